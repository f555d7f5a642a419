/*
 * Lets the user pick directory entries from a lazily read tree or from the results of a subtree
 * search. Expanding an item reads its level once, while findNow() adds a "Search Results" item and
 * fills it when the search returns. The user's selections in either place feed m_textData and
 * m_dnList, and accept() passes the chosen DN to the drop-down and the saved bases. Items carry
 * their DN and a flag for levels already read, and m_loading counts searches under way.
 */
#include "BrowseSearchBase.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/FilterValue.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "search/SearchRun.h"
#include "shell/OmbrelMainApp.h"
#include "shell/QuickSearch.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "valueeditor/ui/DNDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

namespace {

// Text that is no number, or a negative one, gives 1000: " 500 " gives 500, while "abc" and "-1"
// give 1000. Zero is passed on as it is. The setting is read at each call, so a change applies
// from the next read.
int treeLimit()
{
    bool ok = false;
    const int limit = shell::OmbrelMainApp::maxResultsText().trimmed().toInt(&ok);
    return ok && limit >= 0 ? limit : 1000;
}

} // namespace

BrowseSearchBase::BrowseSearchBase(QComboBox *searchBase, QWidget *parent,
                                   const std::shared_ptr<browser::OmbrelBrowser> &browser, bool multiSelection)
    : DirectoryPicker(parent)
    , m_browser(browser)
    , m_searchBase(searchBase)
{
    setWindowTitle(QStringLiteral("Browse Directory Tree"));
    resize(459, 473);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Search:")));
    m_lookFor = new QComboBox;
    m_lookFor->setEditable(true);
    m_lookFor->addItems(browser && browser->checkIfActiveDirectory() ? shell::OmbrelMainApp::quickSearchAD
                                                                     : shell::OmbrelMainApp::quickSearch);
    m_lookFor->setCurrentIndex(0);
    row->addWidget(m_lookFor, 1);
    m_operationButton = new QToolButton;
    m_operationButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(m_operationButton);
    // Each action keeps its own copy of the operator, as it is used long after the loop has ended.
    for (const QString &op : shell::QuickSearch::operators)
        menu->addAction(op, this, [this, op] { setOperation(op); });
    m_operationButton->setMenu(menu);
    // This writes to m_operationButton, so it can only follow the button's creation.
    setOperation(QStringLiteral("="));
    row->addWidget(m_operationButton);
    m_searchIn = new QLineEdit(QStringLiteral("*"));
    row->addWidget(m_searchIn, 1);
    auto *find = new QPushButton(QStringLiteral("Find Now"));
    // Push buttons in a dialog are auto-default, so without this the Enter key could start a
    // search instead of confirming.
    find->setAutoDefault(false);
    row->addWidget(find);
    layout->addLayout(row);

    QDialogButtonBox *buttons = addTreeArea(layout, QStringLiteral("Please select entry:"));
    m_tree->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    connect(buttons, &QDialogButtonBox::accepted, this, &BrowseSearchBase::accept);
    connect(find, &QPushButton::clicked, this, &BrowseSearchBase::findNow);
    // The chosen DN follows the user's own selections only (the picker's selections block
    // the tree's signals); a press on an item already selected chooses it again. In
    // multi-selection a selection emptied by Ctrl+click empties the list.
    const auto takeSelection = [this] {
        const auto selected = m_tree->selectedItems();
        if (selected.isEmpty()) {
            if (m_tree->selectionMode() == QAbstractItemView::ExtendedSelection)
                m_dnList.clear();
            return;
        }
        m_dnList.clear();
        for (QTreeWidgetItem *item : selected)
            m_dnList << item->data(0, dnRole).toString();
        // The optional is set even when the item's DN is empty, which is how the root DSE counts
        // as a choice.
        m_textData = m_dnList.last();
    };
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, takeSelection);
    connect(m_tree, &QTreeWidget::itemPressed, this, takeSelection);
    // A virtual call in a constructor runs this class's refill(); an override in a further
    // subclass would not be reached.
    refill();
}

// Clearing the tree deletes its items, including a "Search Results" item whose search is still
// running; findNow() checks for that. With no base DN the item is labelled "RootDSE" but carries
// the empty DN.
void BrowseSearchBase::refill()
{
    m_tree->clear();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    const QString base = definition ? definition->getBaseDn() : QString();
    QTreeWidgetItem *root = makeItem(nullptr, base, base.isEmpty() ? QStringLiteral("RootDSE") : base);
    root->setExpanded(true);
}

void BrowseSearchBase::expand(QTreeWidgetItem *item)
{
    if (item->data(0, readRole).toBool())
        return;
    // The mark is set before the read starts, so collapsing and expanding the item meanwhile does
    // not start a second one.
    item->setData(0, readRole, true);
    if (m_browser)
        readLevel(item, m_browser, treeLimit());
}

// findNow() also sends its result code here, so a session lost during a search gives the same
// prompt as one lost while reading a level.
void BrowseSearchBase::levelFailed(const ldap::LDAPException &failure)
{
    if (m_browser && (failure.getResultCode() == ldap::LDAPException::CONNECT_ERROR
                      || failure.getResultCode() == ldap::LDAPException::SERVER_DOWN))
        m_browser->displayError(failure, QStringLiteral("Error"));
}

// The operator becomes part of the filter text, so one that is not in the list falls back to "=".
void BrowseSearchBase::setOperation(const QString &operation)
{
    m_operation = shell::QuickSearch::operators.contains(operation) ? operation : QStringLiteral("=");
    m_operationButton->setText(m_operation);
    m_operationButton->setIcon(QIcon(QStringLiteral(":/") + shell::QuickSearch::operatorImage(m_operation)));
}

QString BrowseSearchBase::searchRowFilter() const
{
    return shell::QuickSearch::buildFilter(m_lookFor->currentText(), m_operation, m_searchIn->text());
}

void BrowseSearchBase::findNow()
{
    // The attribute name goes into the filter as typed, so it has to be a valid attribute
    // description before a filter is built from it.
    if (!ldap::FilterValue::isAttributeDescription(m_lookFor->currentText())) {
        m_status->setText(QStringLiteral("Please enter an attribute name to search for"));
        return;
    }
    m_searchFilter = searchRowFilter();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    SearchRun::Request request;
    request.base = definition ? definition->getBaseDn() : QString();
    // Scope 2 covers the base and everything below it, unlike the single levels that expand()
    // reads.
    request.scope = 2;
    request.filter = m_searchFilter;
    request.attributes = {QStringLiteral("1.1")};
    request.sizeLimit = treeLimit();
    auto session = m_browser ? m_browser->getConn() : nullptr;
    auto *root = new QTreeWidgetItem(m_tree, {QStringLiteral("Search Results")});
    root->setData(0, dnRole, QString());
    // Marked as read, so that expanding this item does not start a level read for its empty DN.
    root->setData(0, readRole, true);
    // Every way out has to lower this count once: the callback without a result, the result
    // callback, or the branch for a search that did not start.
    ++m_loading;
    // The progress window and its Cancel show once the search takes a moment; a cancelled
    // search leaves its "Search Results" item empty.
    const auto started = progressmonitor::runReadWithProgress(
        this, {.title = windowTitle(), .withoutResult = [this] { --m_loading; }},
        [session, request] { return SearchRun::run(session, request); },
        [this, root](SearchRun::Outcome outcome) {
            // The count drops before the check on root, because the early return would otherwise
            // leave it raised. After that check root is known to be still in the tree and can be
            // used.
            --m_loading;
            if (!holds(root))
                return;
            for (const ldap::LDAPEntry &entry : outcome.entries)
                makeItem(root, entry.getDN(), entry.getDN());
            if (outcome.sizeLimitExceeded)
                m_status->setText(QStringLiteral("Size Limit Exceeded"));
            else if (!outcome.error.isEmpty())
                m_status->setText(outcome.error);
            // The status line is set first, so the failure is already visible there when
            // levelFailed() opens a prompt.
            if (outcome.resultCode != 0)
                levelFailed(ldap::LDAPException(outcome.resultCode, outcome.error));
            {
                // Showing the results is not a choice: the chosen DN stays the one clicked.
                const QSignalBlocker quiet(m_tree);
                m_tree->clearSelection();
                root->setSelected(true);
            }
            m_tree->scrollToItem(root);
            root->setExpanded(true);
        });
    // Without a start there will be no results, so the count and the item added above are taken
    // back. Deleting the item also removes it from the tree.
    if (!started) {
        --m_loading;
        delete root;
    }
}

void BrowseSearchBase::accept()
{
    // Only an unset optional means that nothing was chosen; an empty string is the root DSE.
    if (!m_textData)
        return;
    const QString chosen = *m_textData;
    const QString name = m_browser ? m_browser->connectionName() : QString();
    const auto &map = ReadWriteFileSingleton::preferences().connectionSpecificMap;
    if (m_searchBase) {
        // The items are replaced only if the preferences know this connection; otherwise the box
        // keeps those it had. This comes before showChosen(), as clearing the box would wipe the
        // DN again.
        if (map.contains(name)) {
            m_searchBase->clear();
            m_searchBase->addItems(ReadWriteFileSingleton::getSearchBase(name));
        }
        showChosen(m_searchBase, chosen);
    }
    ReadWriteFileSingleton::saveSearchBase(name, chosen);
    QDialog::accept();
}

void BrowseSearchBase::showChosen(QComboBox *box, const QString &dn)
{
    if (box->isEditable()) {
        box->setEditText(dn);
        return;
    }
    // A box without an edit field shows only its items: setCurrentText would keep whatever
    // item was current (the first recent base) when the DN is not among them.
    int index = box->findText(dn, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The match is case-sensitive, so a DN that differs from an item only in case is added as an
    // item of its own.
    if (index < 0) {
        box->insertItem(0, dn);
        index = 0;
    }
    box->setCurrentIndex(index);
}

// The browser is looked up each time the handler runs, so the picker follows the tab that is
// current then. exec() blocks until the window closes, so the picker can live on the stack, and
// its accept() writes the DN into the target.
void BrowseSearchBase::registerAsDnBrowser()
{
    valueeditor::ui::DNDialog::setBrowseHandler([](QWidget *dialog, QComboBox *target) {
        BrowseSearchBase picker(target, dialog, shell::OmbrelMainApp::currentOmbrelBrowser());
        picker.exec();
    });
}

} // namespace ombrel::search::ui
