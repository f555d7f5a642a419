/*
 * Builds the full search window and turns its input into a search request. The constructor creates
 * the widgets from top to bottom and then loads the connection's stored filter into the builder;
 * openSearchDialog() picks the tab and shows the window. search() takes the filter from the tab in
 * front, saves it under the connection name, opens the results if the filter is not empty, and
 * closes the window. The starting values set in the constructor are repeated in restoreDefaults(),
 * so the two have to be changed together.
 */
#include "SearchDialog.h"

#include "FilterBuilder.h"

#include "browser/OmbrelBrowser.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/ui/PlainTextEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

namespace {

QFrame *separator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A group of radio buttons, the first `checked` one selected.
QGroupBox *radioGroup(const QString &title, const QStringList &captions, int checked, QList<QRadioButton *> *out)
{
    // Buttons are appended to out in the order of the captions, so an index means the same in both
    // lists; callers rely on this when they pick buttons by number. The list is not emptied first,
    // so it should come in empty.
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    // The group makes its buttons exclusive, and as each call creates its own, a choice in one box
    // leaves the other boxes alone.
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i]);
        button->setChecked(i == checked);
        group->addButton(button);
        layout->addWidget(button);
        *out << button;
    }
    return box;
}

// Gives an empty list when there is no browser or no schema, so the filter builder can be created
// without a connection.
QStringList schemaAttributes(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    if (!browser)
        return {};
    auto schema = browser->getSchemaSingleton();
    return schema ? schema->getAttributeList() : QStringList();
}

} // namespace

SearchDialog::SearchDialog(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent)
    : SearchWindowBase(std::move(browser), parent)
{
    resize(677, 629);
    auto *layout = new QVBoxLayout(this);

    // Header.
    auto *header = new QWidget;
    // A plain child widget does not paint its own background unless this is on; without it the
    // white palette below would not show.
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto *headerLayout = new QVBoxLayout(header);
    auto *heading = new QLabel(QStringLiteral("Search"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(10);
    heading->setFont(bold);
    headerLayout->addWidget(heading);
    headerLayout->addWidget(new QLabel(QStringLiteral("Please define search parameters to search")));
    layout->addWidget(header);
    layout->addWidget(separator());

    // Search base.
    auto *baseRow = new QHBoxLayout;
    baseRow->addWidget(new QLabel(QStringLiteral("Search Base:")));
    m_baseCombo = new QComboBox;
    m_baseCombo->setEditable(true);
    m_baseCombo->addItems(ReadWriteFileSingleton::getSearchBase(m_connectionName));
    // Adding the history to the empty box selected its first entry, so the text is cleared again.
    // Unlike the quick search window, this one opens without a search base.
    m_baseCombo->setCurrentText(QString());
    baseRow->addWidget(m_baseCombo, 1);
    m_browseButton = new QPushButton(QIcon(QStringLiteral(":/images/Search_16x16.gif")), QString());
    m_browseButton->setFlat(true);
    m_browseButton->setToolTip(QStringLiteral("Browse Directory Tree"));
    baseRow->addWidget(m_browseButton);
    layout->addLayout(baseRow);
    layout->addWidget(separator());

    // Filter tabs.
    addFilterTabs(layout, new FilterBuilder(schemaAttributes(m_browser), QStringLiteral("ldapfilter.txt")),
                  new util::ui::PlainTextEdit);

    // Settings.
    auto *settings = new QHBoxLayout;
    QList<QRadioButton *> scope;
    settings->addWidget(radioGroup(QStringLiteral("Search Scope"),
                                   {QStringLiteral("Base"), QStringLiteral("One Level"), QStringLiteral("Subtree")}, 2,
                                   &scope));
    // The positions follow the captions above: 0 is "Base", 1 "One Level" and 2 "Subtree", the one
    // selected at the start. Reordering the captions would attach these members to the wrong
    // buttons.
    m_baseButton = scope[0];
    m_oneLevelButton = scope[1];
    m_subtreeButton = scope[2];
    settings->addWidget(radioGroup(QStringLiteral("Dereference Aliases"),
                                   {QStringLiteral("Never"), QStringLiteral("Searching"), QStringLiteral("Finding"),
                                    QStringLiteral("Always")},
                                   0, &m_derefButtons));
    settings->addWidget(radioGroup(QStringLiteral("Referral Handler"),
                                   {QStringLiteral("Default"), QStringLiteral("Bind"), QStringLiteral("Auth"),
                                    QStringLiteral("Rebind")},
                                   0, &m_referralButtons));
    auto *limits = new QGroupBox(QStringLiteral("Search Limits"));
    auto *limitsLayout = new QGridLayout(limits);
    limitsLayout->addWidget(new QLabel(QStringLiteral("Count Limit:")), 0, 0);
    // The same 1000 is the fallback in search() for an unreadable limit and the value that
    // restoreDefaults() puts back.
    m_countLimitText = new QLineEdit(QStringLiteral("1000"));
    limitsLayout->addWidget(m_countLimitText, 0, 1);
    limitsLayout->addWidget(new QLabel(QStringLiteral("Time Limit:")), 1, 0);
    m_timeLimit = new QLineEdit(QStringLiteral("0"));
    limitsLayout->addWidget(m_timeLimit, 1, 1);
    settings->addWidget(limits);
    layout->addLayout(settings);
    m_enableReferrals = new QCheckBox(QStringLiteral("Enable Referrals"));
    m_enableReferrals->setChecked(true);
    layout->addWidget(m_enableReferrals);

    // Buttons.
    auto *help = new QPushButton(QIcon(QStringLiteral(":/images/Help_16x16.gif")), QString());
    help->setToolTip(QStringLiteral("Help"));
    addButtonRow(layout, help, QStringLiteral("Search"), QStringLiteral("Cancel"));

    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(m_browseButton, &QPushButton::clicked, this, [this] { pickSearchBase(m_baseCombo); });

    // The window opens with the filter of the last search made on this connection.
    const QStringList raw = ReadWriteFileSingleton::getRawFilter(m_connectionName);
    if (!raw.isEmpty() && !raw.first().isEmpty())
        m_builder->buildTableFromString(raw.first());
}

// The enum value serves directly as the tab index, so its numbering must match the order in which
// the tabs are added. The tab is chosen before the window is shown, and the call returns while the
// window is still open.
SearchDialog *SearchDialog::openSearchDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, Tab tab)
{
    auto *dialog = new SearchDialog(browser);
    dialog->m_tabFolder->setCurrentIndex(tab);
    showCentred(dialog);
    return dialog;
}

// Returns the LDAP protocol's scope numbers: 0 for the base entry, 1 for one level, 2 for the
// whole subtree. Subtree is also the answer if neither of the first two buttons is checked.
int SearchDialog::ldapScope() const
{
    if (m_baseButton->isChecked())
        return 0;
    if (m_oneLevelButton->isChecked())
        return 1;
    return 2;
}

void SearchDialog::search()
{
    const QString base = m_baseCombo->currentText();
    const int scope = ldapScope();
    // A filter typed in "Text Filter" is taken as it stands (trimmed) when that tab is in front.
    const bool typed = m_tabFolder->currentIndex() == TextFilterTab;
    // A condition that makes no filter keeps the window open with the reason.
    if (!typed && builderRefuses())
        return;
    const QString filter = typed ? m_text->toPlainText().trimmed() : m_builder->filter();
    // Reached only when the builder has not refused, so a refused search stores nothing. The
    // builder's table is saved even if the filter was typed, and an empty filter is saved too,
    // although it starts no search.
    ReadWriteFileSingleton::saveConnectionFilter(m_connectionName, filter, m_builder->saveAsString());
    if (!filter.isEmpty()) {
        SearchRun::Request request;
        request.base = base;
        request.scope = scope;
        request.filter = filter;
        bool ok = false;
        // " 50 " gives 50 after trimming; "abc", "-1" or an empty field gives 1000. 0 counts as
        // valid and is passed on as 0.
        const int limit = m_countLimitText->text().trimmed().toInt(&ok);
        request.sizeLimit = ok && limit >= 0 ? limit : 1000;
        openResults(request);
    }
    // Also reached with an empty filter: the window then closes without opening a result tab.
    close();
}

void SearchDialog::restoreDefaults()
{
    m_builder->restoreDefaults();
    m_enableReferrals->setChecked(true);
    m_timeLimit->setText(QStringLiteral("0"));
    m_countLimitText->setText(QStringLiteral("1000"));
    // Drops the history items from this window's list along with the text; the stored history is
    // not touched.
    m_baseCombo->clear();
    m_baseCombo->setCurrentText(QString());
    // Checking the first button is enough, since the exclusive group unchecks the one chosen
    // before. Index 0 is "Default" here and "Never" for the aliases, as at the start.
    m_referralButtons[0]->setChecked(true);
    m_derefButtons[0]->setChecked(true);
    m_subtreeButton->setChecked(true);
    resetReturningAttributes();
}

} // namespace ombrel::search::ui
