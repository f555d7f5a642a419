/*
 * Builds the quick search window, loads into it what earlier searches on the same connection left
 * behind, and turns the input into one search request. The constructor lays out the widgets first
 * and then fills them from ReadWriteFileSingleton under the connection name. search() reads the
 * tab in front, stores its filter, hands a request to openResults() and closes the window. Which
 * tab was used last is kept in a static hash, so that choice lasts only as long as the process.
 */
#include "QuickSearchDialog.h"

#include "FilterBuilder.h"

#include "browser/OmbrelBrowser.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

namespace {

// Per browser tab (by connection name): whether its last quick search used "Text Filter".
QHash<QString, bool> &textSearchFlags()
{
    // Built on first use and shared by the quick search windows of the process. It is returned by
    // reference so that search() can write to it; a connection without an entry reads as false,
    // the builder tab.
    static QHash<QString, bool> flags;
    return flags;
}

} // namespace

QuickSearchDialog::QuickSearchDialog(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &currentDn,
                                     const std::optional<QString> &textSearch, QWidget *parent)
    : SearchWindowBase(std::move(browser), parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/images/Search_16x16.gif")));
    resize(805, 676);
    auto *layout = new QVBoxLayout(this);

    auto *baseRow = new QHBoxLayout;
    baseRow->addWidget(new QLabel(QStringLiteral("Search Base:")));
    m_searchBase = new QComboBox;
    m_searchBase->setEditable(true);
    baseRow->addWidget(m_searchBase, 1);
    auto *browse = new QToolButton;
    browse->setAutoRaise(true);
    browse->setIcon(QIcon(QStringLiteral(":/images/Icon_OpenFolder_16x16.gif")));
    browse->setToolTip(QStringLiteral("Select Search Base"));
    baseRow->addWidget(browse);
    layout->addLayout(baseRow);

    auto *scopeRow = new QHBoxLayout;
    scopeRow->addStretch();
    auto *scope = new QButtonGroup(this);
    m_oneLevelButton = new QRadioButton(QStringLiteral("One Level"));
    m_oneLevelButton->setToolTip(QStringLiteral("Search parent and immediate entries only"));
    m_subtreeButton = new QRadioButton(QStringLiteral("Subtree"));
    m_subtreeButton->setToolTip(QStringLiteral("Search Parent and its subentries"));
    m_subtreeButton->setChecked(true);
    scope->addButton(m_oneLevelButton);
    scope->addButton(m_subtreeButton);
    scopeRow->addWidget(m_oneLevelButton);
    scopeRow->addWidget(m_subtreeButton);
    scopeRow->addStretch();
    layout->addLayout(scopeRow);

    FilterBuilder::Options options;
    options.addJoinToolTip = QStringLiteral("Add Join Filter");
    options.openCaption = QStringLiteral("Open Filter");
    options.openToolTip = QStringLiteral("Open Filter");
    options.openTitle = QStringLiteral("   Open File   ");
    options.saveToolTip = QStringLiteral("Save Filter");
    options.editableAttributes = true;
    // Runs when a file name is needed, not here, so the suggestion follows the search base as it
    // then stands: with "ou=people" in the box the name is "ou=people", with an empty box
    // "searchFilter.txt".
    options.defaultFileName = [this] {
        const QString base = m_searchBase->currentText();
        return base.isEmpty() ? QStringLiteral("searchFilter.txt") : base;
    };
    const auto schema = m_browser ? m_browser->getSchemaSingleton() : nullptr;
    addFilterTabs(layout, new FilterBuilder(schema ? schema->getAttributeList() : QStringList(), options),
                  new util::ui::PlainTextEdit(QStringLiteral("(objectclass=*)")));

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *help = util::ui::makeLinkLabel(QStringLiteral("Help"), [this] { showHelp(); });
    help->setToolTip(QStringLiteral("Online Help"));
    addButtonRow(layout, help, QStringLiteral("   Search   "), QStringLiteral("  Cancel  "))->setSpacing(8);
    m_restoreButton->setToolTip(QStringLiteral("Restore Defaults"));
    m_searchButton->setToolTip(QStringLiteral("Search"));

    connect(browse, &QToolButton::clicked, this, [this] { pickSearchBase(m_searchBase); });

    // The history as it stood, then the current DN goes to its front.
    m_searchBase->addItems(ReadWriteFileSingleton::getSearchBase(m_connectionName));
    // Adding items to an empty combo box selects the first one, so the DN has to be set after
    // them. In an editable box this sets the text even if no item matches.
    m_searchBase->setCurrentText(currentDn);
    ReadWriteFileSingleton::saveSearchBase(m_connectionName, currentDn);
    // Only a null string keeps the starting text "(objectclass=*)"; a stored filter that is empty
    // but not null replaces it.
    const QString text = ReadWriteFileSingleton::getTextConnectionFilter(m_connectionName);
    if (!text.isNull())
        m_text->setPlainText(text);
    const QStringList raw = ReadWriteFileSingleton::getRawFilter(m_connectionName);
    m_builder->table().setFirstLineWithoutOperator(true);
    // The emptiness test must come first, because first() may not be called on an empty list.
    if (!raw.isEmpty() && !raw.first().isEmpty())
        m_builder->buildTableFromString(raw.first());
    // Starts from the remembered tab, which textSearch may override: with true remembered and
    // "False" passed, the builder tab comes to the front. The override does not touch the
    // remembered flag; search() does that.
    bool textTab = textSearchFlags().value(m_connectionName, false);
    if (textSearch == QLatin1String("True"))
        textTab = true;
    else if (textSearch == QLatin1String("False"))
        textTab = false;
    m_tabFolder->setCurrentIndex(textTab ? TextFilterTab : BuildFilterTab);
    // Comes after saveSearchBase(), so the history is given the DN as passed in and not the word
    // "RootDSE".
    if (m_searchBase->currentText().isEmpty())
        m_searchBase->setCurrentText(QStringLiteral("RootDSE"));
}

// The unnamed bool has no effect; the starting entry comes from currentDn alone.
QuickSearchDialog *QuickSearchDialog::openQuickSearchDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                            bool, const std::optional<QString> &textSearch,
                                                            const QString &currentDn)
{
    auto *dialog = new QuickSearchDialog(browser, currentDn, textSearch);
    showCentred(dialog);
    return dialog;
}

// These are the LDAP protocol's scope numbers: 1 for a single level, 2 for the whole subtree. 0,
// the base entry alone, has no button in this window.
int QuickSearchDialog::ldapScope() const
{
    return m_oneLevelButton->isChecked() ? 1 : 2;
}

void QuickSearchDialog::search()
{
    const QString base = m_searchBase->currentText();
    QString filter;
    bool run = true;
    if (m_tabFolder->currentIndex() == TextFilterTab) {
        textSearchFlags()[m_connectionName] = true;
        filter = m_text->toPlainText().trimmed();
        ReadWriteFileSingleton::saveTextConnectionFilter(m_connectionName, filter);
    } else {
        // A condition that makes no filter keeps the window open with the reason.
        if (builderRefuses())
            return;
        // Set only once the builder has accepted its conditions, so a refused search leaves the
        // remembered tab as it was.
        textSearchFlags()[m_connectionName] = false;
        filter = m_builder->filter();
        ReadWriteFileSingleton::saveConnectionFilter(m_connectionName, filter, m_builder->saveAsString());
        run = !filter.isEmpty();
    }
    if (run) {
        // Only base, scope and filter are set here; the other fields go to openResults() with
        // their defaults. The base is passed exactly as it stands in the box.
        SearchRun::Request request;
        request.base = base;
        request.scope = ldapScope();
        request.filter = filter;
        openResults(request);
    }
    close();
}

// clear() removes the history items as well as the typed base, but only from this window; the
// stored history stays.
void QuickSearchDialog::restoreDefaults()
{
    m_builder->restoreDefaults();
    m_searchBase->clear();
    m_subtreeButton->setChecked(true);
    resetReturningAttributes();
}

} // namespace ombrel::search::ui
