#include "SearchDialog.h"

#include "BrowseSearchBase.h"
#include "FilterBuilder.h"
#include "SearchResultTab.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/Messages.h"
#include "preferences/Preferences.h"
#include "shell/ui/HelpLinks.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/connectionpreferences/ConnectionPreferences.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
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
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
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

QStringList schemaAttributes(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    if (!browser)
        return {};
    auto schema = browser->getSchemaSingleton();
    return schema ? schema->getAttributeList() : QStringList();
}

} // namespace

SearchDialog::SearchDialog(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(std::move(browser))
    , m_connectionName(m_browser ? m_browser->connectionName() : QString())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search"));
    resize(677, 629);
    auto *layout = new QVBoxLayout(this);

    // Header.
    auto *header = new QWidget;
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
    m_baseCombo->setCurrentText(QString());
    baseRow->addWidget(m_baseCombo, 1);
    m_browseButton = new QPushButton(QIcon(QStringLiteral(":/images/Search_16x16.gif")), QString());
    m_browseButton->setFlat(true);
    m_browseButton->setToolTip(QStringLiteral("Browse Directory Tree"));
    baseRow->addWidget(m_browseButton);
    layout->addLayout(baseRow);
    layout->addWidget(separator());

    // Filter tabs.
    m_tabFolder = new QTabWidget;
    m_builder = new FilterBuilder(schemaAttributes(m_browser), QStringLiteral("ldapfilter.txt"));
    m_tabFolder->addTab(m_builder, QStringLiteral("Build Filter"));
    m_text = new QPlainTextEdit;
    m_tabFolder->addTab(m_text, QStringLiteral("Text Filter"));
    layout->addWidget(m_tabFolder, 1);

    // Settings.
    auto *settings = new QHBoxLayout;
    QList<QRadioButton *> scope;
    settings->addWidget(radioGroup(QStringLiteral("Search Scope"),
                                   {QStringLiteral("Base"), QStringLiteral("One Level"), QStringLiteral("Subtree")}, 2,
                                   &scope));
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
    auto *buttons = new QHBoxLayout;
    auto *help = new QPushButton(QIcon(QStringLiteral(":/images/Help_16x16.gif")), QString());
    help->setToolTip(QStringLiteral("Help"));
    m_restoreButton = new QPushButton(QStringLiteral("Restore Defaults"));
    m_searchButton = new QPushButton(QStringLiteral("Search"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(help);
    buttons->addWidget(m_restoreButton);
    buttons->addStretch();
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(help, &QPushButton::clicked, this,
            [this] { shell::ui::HelpLinks::openHelpUrl(QStringLiteral("complexsearch.html"), this); });
    connect(m_restoreButton, &QPushButton::clicked, this, &SearchDialog::restoreDefaults);
    connect(m_searchButton, &QPushButton::clicked, this, &SearchDialog::search);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browseButton, &QPushButton::clicked, this, [this] {
        BrowseSearchBase picker(m_baseCombo, this, m_browser);
        picker.exec();
    });

    // The window opens with the filter of the last search made on this connection.
    const QStringList raw = ReadWriteFileSingleton::getRawFilter(m_connectionName);
    if (!raw.isEmpty() && !raw.first().isEmpty())
        m_builder->buildTableFromString(raw.first());
}

SearchDialog *SearchDialog::openSearchDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, Tab tab)
{
    auto *dialog = new SearchDialog(browser);
    dialog->m_tabFolder->setCurrentIndex(tab);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        dialog->move(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2);
    }
    dialog->show();
    return dialog;
}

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
    if (const QString why = m_builder->refusal(); !typed && !why.isEmpty()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Warning, QStringLiteral("Search"), why);
        return;
    }
    const QString filter = typed ? m_text->toPlainText().trimmed() : m_builder->filter();
    ReadWriteFileSingleton::saveConnectionFilter(m_connectionName, filter, m_builder->saveAsString());
    if (!filter.isEmpty()) {
        SearchRun::Request request;
        request.base = base;
        request.scope = scope;
        request.filter = filter;
        request.attributes = ReadWriteFileSingleton::allUserAttr;
        bool ok = false;
        const int limit = m_countLimitText->text().trimmed().toInt(&ok);
        request.sizeLimit = ok && limit >= 0 ? limit : 1000;
        SearchResults::open(m_browser, QStringLiteral("Search Results"), request);
    }
    close();
}

void SearchDialog::restoreDefaults()
{
    m_builder->restoreDefaults();
    m_enableReferrals->setChecked(true);
    m_timeLimit->setText(QStringLiteral("0"));
    m_countLimitText->setText(QStringLiteral("1000"));
    m_baseCombo->clear();
    m_baseCombo->setCurrentText(QString());
    m_referralButtons[0]->setChecked(true);
    m_derefButtons[0]->setChecked(true);
    m_subtreeButton->setChecked(true);
    auto &map = ReadWriteFileSingleton::preferences().connectionSpecificMap;
    auto it = map.find(m_connectionName);
    if (it != map.end() && it.value()) {
        auto &record = *it.value();
        record.clearCsvFormData();
        for (const char *choice : {"All User Attributes with DN", "All User Attributes without DN",
                                   "All User Attributes with DN and Operational Attributes",
                                   "All User Attributes without DN, with Operational Attributes",
                                   "Select from the List ........"})
            record.addToReturningAttributes(QString::fromLatin1(choice));
    }
}

} // namespace ombrel::search::ui
