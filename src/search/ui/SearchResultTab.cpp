#include "SearchResultTab.h"
#include "PrequeryBaseDNDialog.h"
#include "QuickSearchDialog.h"
#include "messagebox/ui/DialogAnswer.h"

#include "browser/EntryReader.h"
#include "browser/LevelReader.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/AttributeTableEdits.h"
#include "browser/ui/AttributeTableMenu.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeSite.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TabFeatures.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "sql/SqlStatementRunner.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"
#include "util/ui/ColumnFit.h"
#include "util/ui/UserText.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrel::search::ui {

using browser::LevelReader;
using browser::OmbrelBrowser;
using browser::ui::EntryTreeModel;
using singletons::ReadWriteFileSingleton;
using util::misc::LdapItem;

namespace {

const QString searchResultsText = QStringLiteral("Search Results");

QString messageOf(const ldap::LDAPException &e)
{
    QString text = e.getMessage();
    if (!e.getLDAPErrorMessage().isEmpty() && !text.contains(e.getLDAPErrorMessage()))
        text += QStringLiteral(": ") + e.getLDAPErrorMessage();
    return text;
}

bool isRootDse(const QString &base)
{
    return base.isEmpty() || base.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0;
}

// The Max Results field of the main window as a number; an empty or wrong text reads as the
// start-up value, as the tab's own tree does.
int mainMaxResults()
{
    try {
        const QString text = shell::OmbrelMainApp::maxResultsText();
        return text.trimmed().isEmpty() ? 1000 : LevelReader::parseMaxResults(text);
    } catch (const std::exception &) {
        return 1000;
    }
}

// The level reads of this tab's tree: the tree's attributes, paged as the settings say.
LevelReader::Request levelRequest(const std::shared_ptr<OmbrelBrowser> &browser, const QString &base, int scope,
                                  const QString &filter, int maxResults, const QStringList &controls)
{
    LevelReader::Request request;
    request.base = base;
    request.scope = scope;
    request.filter = filter;
    request.attributes = OmbrelBrowser::subAttr;
    request.maxResults = maxResults;
    if (ReadWriteFileSingleton::getLdapPagedResultControlFlag() && !browser->checkIfEDirectory())
        request.pageSize = ReadWriteFileSingleton::getPageSizeLimit();
    const QStringList sendable = SearchRun::sendableControls(controls);
    if (!sendable.isEmpty())
        request.controlOids = sendable;
    return request;
}

// The whole search, on a worker: one level read of the given scope below the base, or below
// every naming context for an empty or "RootDSE" base, merged and sorted.
SearchResultTab::Outcome runSearch(const std::shared_ptr<LevelReader> &reader, LevelReader::Request request,
                                   const std::shared_ptr<OmbrelBrowser> &browser, bool fromStatement)
{
    SearchResultTab::Outcome outcome;
    // A SELECT's failure at its base names the base of its FROM clause.
    const auto failureText = [fromStatement](const ldap::LDAPException &e, const QString &base) {
        const QString statement = fromStatement ? sql::SqlStatementRunner::searchBaseFailure(base, e) : QString();
        return statement.isEmpty() ? messageOf(e) : statement;
    };
    QStringList bases{request.base};
    if (isRootDse(request.base)) {
        bases = {QString()};
        if (request.scope != 0) {
            const LevelReader::Result contexts = reader->readNamingContexts(true);
            if (contexts.failure) {
                outcome.resultCode = contexts.failure->getResultCode();
                outcome.error = messageOf(*contexts.failure);
                outcome.failure = *contexts.failure;
                return outcome;
            }
            if (contexts.cancelled) {
                outcome.cancelled = true;
                return outcome;
            }
            bases.clear();
            for (const LdapItem &context : contexts.items)
                bases << context.getDn();
        }
    }
    for (const QString &base : std::as_const(bases)) {
        request.base = base;
        const LevelReader::Result level = reader->readLevel(request);
        outcome.entries += level.items;
        if (level.sizeLimitAt && !outcome.sizeLimitAt)
            outcome.sizeLimitAt = int(outcome.entries.size());
        if (level.cancelled) {
            outcome.cancelled = true;
            break;
        }
        // A search the server ended with an error failed, as one that could not be sent.
        const std::optional<ldap::LDAPException> failure =
            level.failure ? level.failure
                          : (level.readErrors.isEmpty() ? std::nullopt : std::optional(level.readErrors.first()));
        if (failure) {
            outcome.resultCode = failure->getResultCode();
            outcome.error = failureText(*failure, base);
            outcome.failure = *failure;
            break;
        }
    }
    // The level reads pass over a base that does not exist as an empty level; a search base
    // the user gave is worth an error instead, with the server's words.
    if (outcome.entries.isEmpty() && !outcome.cancelled && outcome.error.isEmpty() && !isRootDse(bases.value(0))) {
        try {
            if (const auto session = browser->sessionForWork())
                session->read(bases.value(0), {QStringLiteral("1.1")});
        } catch (const ldap::LDAPException &e) {
            if (e.getResultCode() == ldap::LDAPException::NO_SUCH_OBJECT) {
                outcome.resultCode = e.getResultCode();
                outcome.error = failureText(e, bases.value(0));
                outcome.failure = e;
            }
        }
    }
    std::sort(outcome.entries.begin(), outcome.entries.end());
    return outcome;
}

browser::ui::OmbrelBrowserView *viewOf(const QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<browser::ui::OmbrelBrowserView *>(w))
            return view;
    }
    return nullptr;
}

} // namespace

SearchResultTab::Captions SearchResultTab::countCaptions(int count, const QString &tabCaption, bool cancelled)
{
    const QString number = QString::number(count) + (cancelled ? QStringLiteral(", cancelled") : QString());
    Captions captions;
    const QString prefix = tabCaption.isEmpty() ? searchResultsText : tabCaption.trimmed() + QLatin1Char(' ');
    captions.rootText = prefix + QLatin1Char('(') + number + QLatin1Char(')');
    captions.tabCaption = QStringLiteral("  ") + tabCaption + QStringLiteral(" (") + number + QStringLiteral(")  ");
    return captions;
}

SearchResultTab::SearchResultTab(std::shared_ptr<OmbrelBrowser> browser, const QString &title,
                                 const SearchRun::Request &request, QWidget *parent)
    : QWidget(parent)
    , m_browser(std::move(browser))
    , m_title(title)
    , m_request(request)
{
    setObjectName(QStringLiteral("searchResultTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal);
    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("searchResultTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_model = new EntryTreeModel(this);
    m_tree->setModel(m_model);
    m_table = new browser::ui::AttributeTableView(m_browser);
    split->addWidget(m_tree);
    split->addWidget(m_table);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel;
    statusRow->addWidget(m_status, 1);
    // A long search can be broken off; the entries read until then are shown.
    m_cancel = new QPushButton(QStringLiteral("   Cancel   "));
    m_cancel->setObjectName(QStringLiteral("cancelSearchButton"));
    statusRow->addWidget(m_cancel);
    layout->addLayout(statusRow);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_reader && !m_finished) {
            m_cancel->setText(QStringLiteral("Wait.."));
            m_cancel->setEnabled(false);
            m_reader->cancel();
        }
    });

    const int maxResults = request.sizeLimit;
    QHash<QString, QVariant> rootData{
        {QStringLiteral("baseDn"), request.base},
        {QStringLiteral("LdapScope"), request.scope},
        {QStringLiteral("searchFilter"), request.filter},
        {QStringLiteral("searchAttributes"), request.attributes},
        {QStringLiteral("maxCount"), maxResults},
        {QStringLiteral("sqlFlag"), QStringLiteral("False")},
    };
    const QModelIndex root = m_model->setSearchRoot(rootData);
    m_tree->setCurrentIndex(root);
    m_status->setText(QStringLiteral("Searching..."));
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &item) { treeExpandItem(item); });
    // The tree is an entry tree of the connection's tab: its menu, keys and rename; the table
    // is the tab's attribute table, editable, with its menu.
    browser::ui::EntryTreeSite::Hooks hooks;
    hooks.expandItem = [this](const QModelIndex &item) { treeExpandItem(item); };
    hooks.showEntry = [this](const QModelIndex &item) { setTableViewerInput(item); };
    hooks.refreshItem = [this](const QModelIndex &item) { refreshItem(item); };
    browser::ui::EntryTreeSite::attach(m_tree, m_table, std::move(hooks), true);
    // The items show whole DNs: the tree is as wide as the longest, scrolling when needed.
    util::ui::ColumnFit::install(m_tree, QStringLiteral("searchResultTree"), 0);
    if (auto *view = m_browser ? browser::ui::OmbrelBrowserView::findView(m_browser->connectionName()) : nullptr) {
        browser::ui::EntryTreeMenu::setResultTreeMenu(*view, m_tree, request.controlOids);
        m_table->setReader([this](const QString &dn, std::function<void()> done) { readEntry(dn, std::move(done)); });
        browser::ui::AttributeTableMenu::setTableMenu(*view, m_table);
        browser::ui::AttributeTableEdits::install(*view, m_table);
    }
    // An entry deleted from the tab's own menu, or by any other write, leaves the tree: the
    // counts of the tab (its line, its root, its caption, the status bar) are of the items left.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
        if (m_finished && parent.isValid() && !parent.parent().isValid()) {
            showCounts();
            showSelectionStatus();
        }
    });
    if (m_browser) {
        connect(m_browser.get(), &OmbrelBrowser::entriesWritten, this,
                [this](const OmbrelBrowser::WrittenEntries &written) {
                    if (!m_finished)
                        return;
                    QStringList gone = written.deleted;
                    QStringList levels = written.changedLevels;
                    // The entries the search found follow a rename or move by the tab's own
                    // search; inside the levels read below them (the tab's own tree shows its
                    // own renames and moves there already) the old DN goes and the new parent's
                    // level reads it.
                    followMoves(written.moved, written.origin == m_tree);
                    for (const auto &[from, to] : written.moved) {
                        if (written.origin == m_tree)
                            continue;
                        gone.append(from);
                        levels.append(progressmonitor::EntryDnRewriter::parentDn(to));
                    }
                    dropEntries(gone);
                    if (written.origin != m_tree)
                        reloadLevels(levels);
                    const QString shown = m_table->entryDn();
                    if (!shown.isEmpty() && written.origin != m_table && !m_table->isEditing()
                        && std::any_of(written.modified.cbegin(), written.modified.cend(), [&shown](const QString &dn) {
                               return progressmonitor::EntryDnRewriter::sameDn(dn, shown);
                           }))
                        m_table->reload();
                });
    }
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &item) {
        if (!m_finished)
            return;
        showSelectionStatus();
        // The chosen entry is a place of the navigation history.
        if (auto *view = viewOf(this))
            view->addTreeItemToHistory(item, m_table);
        setTableViewerInput(item);
    });

    // The status line's size-limit notice belongs to the read that met the limit: a new
    // search starts without it (a report tab clears it the same way).
    if (auto *window = shell::ui::OmbrelMainAppWindow::instance())
        window->setLeftStatus(QString(), false);

    if (!m_browser) {
        m_outcome.resultCode = ldap::LDAPException::CONNECT_ERROR;
        m_outcome.error = QStringLiteral("The connection is closed.");
        QMetaObject::invokeMethod(this, [this] { showOutcome(m_outcome); }, Qt::QueuedConnection);
        return;
    }
    // The reader holds the browser's session for this search: a later switch of the tab in
    // front never changes it.
    m_reader = std::make_shared<LevelReader>(m_browser);
    const LevelReader::Request level =
        levelRequest(m_browser, request.base, request.scope, request.filter, request.sizeLimit, request.controlOids);
    auto reader = m_reader;
    auto owner = m_browser;
    const bool fromStatement = request.fromStatement;
    // No ReadWithProgress: the tab shows the search with its own Cancel button.
    util::runThenCallback(
        this, [reader, level, owner, fromStatement] { return runSearch(reader, level, owner, fromStatement); },
        [this](Outcome outcome) { showOutcome(std::move(outcome)); });
}

SearchResultTab::~SearchResultTab()
{
    if (m_reader)
        m_reader->cancel();
}

QString SearchResultTab::countText(int count, bool sizeLimitExceeded)
{
    QString text = QString::number(count) + (count == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"));
    if (sizeLimitExceeded)
        text += QStringLiteral(" - Size Limit Exceeded");
    return text;
}

void SearchResultTab::keepStatement(const QString &sqlForExport)
{
    const QModelIndex root = rootItem();
    if (!root.isValid())
        return;
    m_model->setItemData(root, QStringLiteral("sqlFlag"), QStringLiteral("TRUE"));
    m_model->setItemData(root, QStringLiteral("sql"), sqlForExport);
}

QModelIndex SearchResultTab::rootItem() const
{
    return m_model->index(0, 0);
}

QModelIndex SearchResultTab::findDn(const QString &dn) const
{
    return m_model->findDn(dn, rootItem());
}

QTabWidget *SearchResultTab::folder() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            return tabs->indexOf(const_cast<SearchResultTab *>(this)) >= 0 ? tabs : nullptr;
    }
    return nullptr;
}

void SearchResultTab::setMainStatus(const QString &text, bool red)
{
    // In a connection tab the count is the tab's own, shown while the tab is in front.
    if (viewOf(this)) {
        browser::ui::OmbrelBrowserView::setItemsStatus(this, text, red);
        return;
    }
    if (auto *window = shell::ui::OmbrelMainAppWindow::instance(); window && window->rightLabel()) {
        window->rightLabel()->setText(text);
        window->rightLabel()->setStyleSheet(red ? QStringLiteral("color: red") : QString());
    }
}

void SearchResultTab::showOutcome(Outcome outcome)
{
    m_outcome = std::move(outcome);
    m_finished = true;
    m_cancel->hide();
    const QModelIndex root = rootItem();
    // The entries come in full DNs; each can be expanded like any item of the tab's tree.
    m_model->addChildren(root, m_outcome.entries, true, false);
    for (int row = 0; row < m_model->rowCount(root); ++row)
        m_model->setItemData(m_model->index(row, 0, root), QStringLiteral("SearchFlag"), QStringLiteral("true"));
    m_tree->expand(root);
    if (m_outcome.sizeLimitAt)
        markSizeLimit(*m_outcome.sizeLimitAt);

    // The counts go into the root item and the tab caption.
    QTabWidget *tabs = folder();
    const int at = tabs ? tabs->indexOf(this) : -1;
    m_captionBase = at >= 0 ? util::ui::fromMnemonicSafe(tabs->tabText(at)) : QString();
    const Captions captions = countCaptions(int(m_outcome.entries.size()), m_captionBase, m_outcome.cancelled);
    m_model->setText(root, captions.rootText);
    if (at >= 0)
        tabs->setTabText(at, util::ui::mnemonicSafe(captions.tabCaption));

    QString text = countText(int(m_outcome.entries.size()), m_outcome.sizeLimitExceeded());
    if (m_outcome.cancelled)
        text += cancelledText;
    else if (!m_outcome.error.isEmpty())
        text = QStringLiteral("Search failed: ") + m_outcome.error;
    m_status->setText(text);
    const bool red = m_outcome.sizeLimitExceeded() || !m_outcome.error.isEmpty();
    m_status->setStyleSheet(red ? QStringLiteral("color: red") : QString());
    setMainStatus(text, red);
    const bool failed = !m_outcome.error.isEmpty() && !m_outcome.cancelled;
    const bool failedEmpty = failed && m_outcome.entries.isEmpty();
    if (failedEmpty && tabs) {
        if (auto *view = viewOf(this))
            view->takeOutFailedTab(this, m_frontBefore);
        else
            tabs->removeTab(tabs->indexOf(this));
        hide();
        setParent(nullptr);
        // A results window of its own that held only this tab goes with it.
        if (tabs->count() == 0 && tabs->isWindow())
            tabs->close();
    }
    // The tree pane widens to show the DNs whole once the tree and the table are laid out.
    if (!failedEmpty)
        QTimer::singleShot(0, this, &SearchResultTab::fitTreePane);
    Q_EMIT finished();
    if (failed)
        reportFailure();
    if (failedEmpty)
        deleteLater();
}

void SearchResultTab::fitTreePane()
{
    auto *split = qobject_cast<QSplitter *>(m_tree->parentWidget());
    if (!split || split->count() != 2)
        return;
    if (auto *fit = util::ui::ColumnFit::of(m_tree))
        fit->fit();
    const int total = split->width() - split->handleWidth();
    if (total <= 0)
        return;
    // The DN column with the tree's frame and a vertical scroll bar beside it, within the tab's
    // width less what the attribute table keeps (its minimum, at least a third). The pane only
    // grows: a width the user dragged wider stays.
    const int wanted = m_tree->header()->sectionSize(0) + 2 * m_tree->frameWidth()
                       + m_tree->verticalScrollBar()->sizeHint().width();
    const int room = total - std::max(m_table->minimumSizeHint().width(), total / 3);
    const QList<int> sizes = split->sizes();
    const int width = std::min(wanted, room);
    if (width > sizes.value(0))
        split->setSizes({width, total - width});
}

void SearchResultTab::reportFailure()
{
    const QString title = QStringLiteral("Error Occured");
    // A statement's failure goes into the Messages pane in the words its dialog shows (the
    // base of its FROM clause, what the server found of it), as a statement the engine
    // refuses does; the server's bare result text would not say which statement failed. A
    // lost connection takes the reconnect prompt's road.
    if (m_browser && m_outcome.failure && m_request.fromStatement
        && m_outcome.failure->getResultCode() != ldap::LDAPException::CONNECT_ERROR) {
        if (log::LogListener *log = m_browser->logListener())
            messagebox::ErrorStatus::logError(*log, m_outcome.error);
        messagebox::ErrorReport::current()->showError(title, m_outcome.error,
                                                     messagebox::ErrorStatus::create(*m_outcome.failure));
        return;
    }
    if (m_browser && m_outcome.failure)
        m_browser->displayError(*m_outcome.failure, title, m_outcome.error);
    else
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error, title, m_outcome.error);
}

void SearchResultTab::markSizeLimit(int count)
{
    const QModelIndex root = rootItem();
    m_model->setText(root, QStringLiteral("Search Results (%1+)").arg(count));
    m_model->setForeground(root, ReadWriteFileSingleton::getSizeLimitColor());
    const int height = QApplication::font().pointSize() > 0 ? QApplication::font().pointSize() : 9;
    m_model->setFont(root, ReadWriteFileSingleton::GetFontForSizeLimit(height));
    m_model->setItemData(root, QStringLiteral("Size Limit Exceeded"), count);
    if (auto *window = shell::ui::OmbrelMainAppWindow::instance())
        window->setLeftStatus(QStringLiteral("Displaying first %1 Items - Size Limit Exceeded").arg(count), true);
}

void SearchResultTab::showCounts()
{
    const QModelIndex root = rootItem();
    const int count = m_model->rowCount(root);
    // A list the size limit cut keeps its "(n+)" root: the server had more than it shows.
    if (!m_outcome.sizeLimitAt)
        m_model->setText(root, countCaptions(count, m_captionBase, m_outcome.cancelled).rootText);
    if (QTabWidget *tabs = folder(); tabs && !m_captionBase.isEmpty())
        tabs->setTabText(tabs->indexOf(this),
                         util::ui::mnemonicSafe(countCaptions(count, m_captionBase, m_outcome.cancelled).tabCaption));
    if (!m_outcome.error.isEmpty() && !m_outcome.cancelled)
        return;  // the line keeps saying why the search failed
    QString text = countText(count, m_outcome.sizeLimitExceeded());
    if (m_outcome.cancelled)
        text += cancelledText;
    m_status->setText(text);
}

void SearchResultTab::dropEntries(const QStringList &dns)
{
    if (dns.isEmpty())
        return;
    using progressmonitor::EntryDnRewriter;
    // Items are taken out one at a time, each found again from the top: a removal moves the
    // rows after it.
    const auto gone = [&dns](const QString &dn) {
        return std::any_of(dns.cbegin(), dns.cend(),
                           [&dn](const QString &deleted) { return EntryDnRewriter::isSameOrBelow(dn, deleted); });
    };
    for (;;) {
        QModelIndex found;
        QList<QModelIndex> pending{rootItem()};
        while (!pending.isEmpty() && !found.isValid()) {
            const QModelIndex parent = pending.takeLast();
            for (int row = 0; row < m_model->rowCount(parent); ++row) {
                const QModelIndex child = m_model->index(row, 0, parent);
                if (m_model->isPlaceholder(child))
                    continue;
                if (gone(m_model->itemData(child, QStringLiteral("childDn")).toString())) {
                    found = child;
                    break;
                }
                pending.append(child);
            }
        }
        if (!found.isValid())
            return;
        const QModelIndex parent = found.parent();
        m_model->removeItem(found);
        if (parent.isValid() && parent != rootItem() && m_model->rowCount(parent) == 0)
            m_model->setItemData(parent, QStringLiteral("HasEmptyChilds"), false);
    }
}

void SearchResultTab::followMoves(const QList<std::pair<QString, QString>> &moved, bool ownTree)
{
    using progressmonitor::EntryDnRewriter;
    if (moved.isEmpty() || !m_browser)
        return;
    const QModelIndex root = rootItem();
    QList<std::pair<QPersistentModelIndex, QString>> followed;  // an entry item, its DN now
    QList<QPersistentModelIndex> gone;
    for (int row = 0; row < m_model->rowCount(root); ++row) {
        const QModelIndex item = m_model->index(row, 0, root);
        if (m_model->isPlaceholder(item))
            continue;
        const QString dn = m_model->itemData(item, QStringLiteral("childDn")).toString();
        std::optional<QString> now;
        for (const auto &[from, to] : moved) {
            if ((now = EntryDnRewriter::rebase(dn, from, to)))
                break;
            // An item the tab's own tree renamed names its new DN already.
            if (ownTree && EntryDnRewriter::isSameOrBelow(dn, to)) {
                now = dn;
                break;
            }
        }
        if (!now)
            continue;
        if (SearchRun::reaches(m_request.base, m_request.scope, *now))
            followed.append({QPersistentModelIndex(item), *now});
        else
            gone.append(QPersistentModelIndex(item));
    }
    for (const QPersistentModelIndex &item : std::as_const(gone)) {
        if (item.isValid())
            m_model->removeItem(item);
    }
    const QString filter = m_request.filter.trimmed().isEmpty() ? QStringLiteral("(objectClass=*)") : m_request.filter;
    for (const auto &[item, now] : std::as_const(followed)) {
        // The item names where the entry is now at once (a click reads it there); a base read
        // of the new DN with the search's filter decides whether the search still finds it.
        const QString shown = m_table->entryDn();
        const bool wasShown = !shown.isEmpty()
                              && EntryDnRewriter::sameDn(shown, m_model->itemData(item, QStringLiteral("childDn")).toString());
        m_model->setItemDn(item, now);
        m_model->setText(item, now);
        const auto reader = std::make_shared<LevelReader>(m_browser);
        const LevelReader::Request request =
            levelRequest(m_browser, now, 0, filter, 1, m_request.controlOids);
        util::runThenCallback(
            this, [reader, request] { return reader->readLevel(request); },
            [this, item = item, now = now, wasShown](const LevelReader::Result &result) {
                if (!item.isValid())
                    return;
                const std::optional<ldap::LDAPException> failure =
                    result.failure ? result.failure
                                   : (result.readErrors.isEmpty() ? std::nullopt
                                                                  : std::optional(result.readErrors.first()));
                if (failure) {
                    // The entry stays listed under its new DN; the user is told why it was not
                    // checked.
                    m_browser->displayError(*failure, QStringLiteral("Error Occured"),
                                            browser::EntryReader::readFailureMessage(now));
                    return;
                }
                if (result.cancelled)
                    return;
                if (result.items.isEmpty()) {
                    m_model->removeItem(item);
                    return;
                }
                const LdapItem &entry = result.items.first();
                m_model->setItemDn(item, entry.getDn());
                m_model->setText(item, browser::ui::EntryTreeModel::wholeDnText(entry.getDn()));
                if (entry.getEntryType())
                    m_model->setTreeItemImage(item, *entry.getEntryType());
                if (wasShown && !m_table->isEditing())
                    readEntry(entry.getDn());
            });
    }
}

void SearchResultTab::reloadLevels(QStringList levels)
{
    while (!levels.isEmpty()) {
        // One level read at a time: the others wait for the one running.
        if (m_levelLoad) {
            connect(
                m_levelLoad.data(), &browser::ui::LevelLoadOperation::finished, this,
                [this, levels] { reloadLevels(levels); }, Qt::SingleShotConnection);
            return;
        }
        const QModelIndex item = findDn(levels.takeFirst());
        // A level never read reads the change when it is first opened.
        if (!item.isValid() || item == rootItem()
            || !m_model->itemData(item, QStringLiteral("AlreadyExpanded")).toBool())
            continue;
        const bool open = m_tree->isExpanded(item);
        m_model->resetToPlaceholder(item);
        if (open)
            treeExpandItem(item);
    }
}

// The count of the entries read under the expanded top-level items, in the main window's
// right status label; red with the size-limit notice when the search was cut.
void SearchResultTab::showSelectionStatus()
{
    int count = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex top = m_model->index(row, 0);
        if (m_model->itemData(top, QStringLiteral("AlreadyExpanded")).toBool())
            count += m_model->rowCount(top);
    }
    auto *window = shell::ui::OmbrelMainAppWindow::instance();
    if (count == 0) {
        if (viewOf(this))
            browser::ui::OmbrelBrowserView::setItemsStatus(this, QString());
        if (window) {
            window->rightLabel()->clear();
            window->leftLabel()->clear();
            window->middleLabel()->clear();
        }
        return;
    }
    setMainStatus(countText(count, m_outcome.sizeLimitExceeded()), m_outcome.sizeLimitExceeded());
}

void SearchResultTab::setTableViewerInput(const QModelIndex &item, std::function<void()> done)
{
    if (!item.isValid() || m_model->isPlaceholder(item) || !m_browser)
        return;
    if (m_model->itemData(item, QStringLiteral("searchresults")).isValid())
        return;
    readEntry(m_model->itemData(item, QStringLiteral("childDn")).toString(), std::move(done));
}

void SearchResultTab::readEntry(const QString &dn, std::function<void()> done)
{
    if (!m_browser)
        return;
    m_table->setEntryDn(dn);
    const QStringList attributes = m_request.tableAttributes
                                       ? *m_request.tableAttributes
                                       : ReadWriteFileSingleton::getAllUserAttr(m_browser->connectionName());
    const QStringList sendable = SearchRun::sendableControls(m_request.controlOids);
    const std::optional<QStringList> controls = sendable.isEmpty() ? std::nullopt : std::optional(sendable);
    const int maxResults = mainMaxResults();
    const auto browser = m_browser;
    const quint64 number = ++m_readNumber;
    // The progress window and its Cancel show once the read takes a moment; a later selection
    // cancels this read. A cancelled read empties the table, as a failed one does: it names the
    // new entry already and must not show the rows of the one before.
    if (m_entryRead)
        m_entryRead->monitor().cancel();
    m_entryRead = progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("Reading Entry.."),
         .message = QStringLiteral("Reading ") + dn,
         .oneAtATime = false,
         .withoutResult =
             [this, number] {
                 if (number == m_readNumber)
                     m_table->setRows({});
             }},
        [browser, dn, attributes, controls, maxResults] {
            return browser::EntryReader::read(browser, dn, attributes, controls, maxResults);
        },
        [this, number, dn, done = std::move(done)](browser::EntryReader::Result result) {
            if (number != m_readNumber)
                return;  // a later selection wins
            if (result.error)
                m_browser->displayError(*result.error, QStringLiteral("Error Occured"),
                                        browser::EntryReader::readFailureMessage(dn));
            // The rows the tab's view menu chose (all, required, with values).
            const auto *view = viewOf(this);
            const auto filter = view ? view->currentFilter() : browser::ui::OmbrelBrowserView::RowFilter::All;
            QList<browser::OmbrelAttribute> shown;
            for (const browser::OmbrelAttribute &row : std::as_const(result.rows)) {
                if (browser::ui::OmbrelBrowserView::keepsRow(filter, row))
                    shown.append(row);
            }
            m_table->setRows(shown);
            if (auto *window = shell::ui::OmbrelMainAppWindow::instance(); window && window->middleLabel())
                window->middleLabel()->setText(result.statusText());
            if (done)
                done();
            Q_EMIT entryShown();
        });
}

void SearchResultTab::treeExpandItem(const QModelIndex &item)
{
    if (!item.isValid() || !m_browser || m_levelLoad
        || m_model->itemData(item, QStringLiteral("AlreadyExpanded")).toBool())
        return;
    m_tree->collapse(item);
    const QString filter = m_browser->defaultSearchFilter().isEmpty() ? QStringLiteral("(objectClass=*)")
                                                                       : m_browser->defaultSearchFilter();
    const LevelReader::Request request =
        levelRequest(m_browser, m_model->itemData(item, QStringLiteral("childDn")).toString(), 1, filter,
                     mainMaxResults(), m_request.controlOids);
    browser::ui::LevelLoadOperation::Status status;
    QPointer<SearchResultTab> self(this);
    status.right = [self](const QString &text) {
        if (self)
            self->setMainStatus(text, false);
    };
    status.left = [](const QString &text, bool red) {
        if (auto *window = shell::ui::OmbrelMainAppWindow::instance())
            window->setLeftStatus(text, red);
    };
    auto *operation = new browser::ui::LevelLoadOperation(this, m_browser, m_model, item, request, 800, status);
    m_levelLoad = operation;
    connect(operation, &browser::ui::LevelLoadOperation::finished, this,
            [this](const QPersistentModelIndex &done, int children) {
                m_levelLoad = nullptr;
                if (done.isValid() && children > 0)
                    m_tree->expand(done);
            });
    operation->start();
}

void SearchResultTab::refreshItem(const QModelIndex &item)
{
    if (!item.isValid() || !m_browser)
        return;
    const QPersistentModelIndex shown(item);
    // A level read that runs is the wait of its own command: this one waits for nothing.
    if (!m_model->itemData(item, QStringLiteral("AlreadyExpanded")).toBool() || m_levelLoad) {
        setTableViewerInput(item);
        return;
    }
    m_model->resetToPlaceholder(item);
    treeExpandItem(item);
    if (!m_levelLoad) {
        setTableViewerInput(item);
        return;
    }
    // The entry is read once the level is in; a Cancel or a failure of the level's read
    // ends the refresh there (the failure told once, by the level read).
    const QPointer<browser::ui::LevelLoadOperation> operation = m_levelLoad;
    connect(operation, &browser::ui::LevelLoadOperation::finished, this, [this, operation, shown] {
        if (operation && operation->completed() && shown.isValid())
            setTableViewerInput(shown);
    });
}

// ---- where result tabs are shown ------------------------------------------------------

namespace {

SearchResults::Host &host()
{
    static SearchResults::Host h;
    return h;
}

QHash<QString, QPointer<QTabWidget>> &windows()
{
    static QHash<QString, QPointer<QTabWidget>> w;
    return w;
}

// The folders of hosts, by connection: not ours to delete.
QHash<QString, QPointer<QTabWidget>> &hostedFolders()
{
    static QHash<QString, QPointer<QTabWidget>> h;
    return h;
}

QTabWidget *windowFor(const QString &connectionName)
{
    QPointer<QTabWidget> &folder = windows()[connectionName];
    if (folder)
        return folder;
    folder = new QTabWidget;
    folder->setAttribute(Qt::WA_DeleteOnClose);
    folder->setWindowTitle(util::ui::titleSafe(connectionName) + QStringLiteral(" - Search Results"));
    folder->setTabsClosable(true);
    folder->resize(900, 600);
    QObject::connect(folder, &QTabWidget::tabCloseRequested, folder, [f = folder.data()](int index) {
        QWidget *tab = f->widget(index);
        f->removeTab(index);
        delete tab;
        if (f->count() == 0)
            f->close();
    });
    return folder;
}

} // namespace

void SearchResults::setHost(Host h)
{
    host() = std::move(h);
}

SearchResultTab *SearchResults::open(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &title,
                                     const SearchRun::Request &request)
{
    auto *tab = new SearchResultTab(browser, title, request);
    const QString name = browser ? browser->connectionName() : QString();
    if (host()) {
        if (QTabWidget *hosted = host()(browser, tab)) {
            hostedFolders()[name] = hosted;
            return tab;
        }
    }
    hostedFolders().remove(name);
    QTabWidget *folder = windowFor(name);
    folder->setCurrentIndex(folder->addTab(tab, util::ui::mnemonicSafe(title)));
    folder->show();
    folder->raise();
    return tab;
}

QTabWidget *SearchResults::tabFolder(const QString &connectionName)
{
    if (QTabWidget *hosted = hostedFolders().value(connectionName))
        return hosted;
    return windows().value(connectionName);
}

void SearchResults::closeAll()
{
    for (const QPointer<QTabWidget> &folder : std::as_const(hostedFolders())) {
        if (!folder)
            continue;
        for (int i = folder->count() - 1; i >= 0; --i)
            if (auto *tab = qobject_cast<SearchResultTab *>(folder->widget(i))) {
                folder->removeTab(i);
                delete tab;
            }
    }
    hostedFolders().clear();
    for (const QPointer<QTabWidget> &w : std::as_const(windows()))
        delete w.data();
    windows().clear();
}

namespace {

// The search package's part of the connection tab (a report row shown in the LDAP layout, the
// quick search, a report's search base), installed when the widget library loads.
[[maybe_unused]] const bool searchTabFeaturesInstalled = [] {
    browser::ui::tabFeatures().openSearchResults = [](const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                      const QString &title, const SearchRun::Request &request) -> QWidget * {
        return SearchResults::open(browser, title, request);
    };
    browser::ui::tabFeatures().openQuickSearch = [](const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                    bool fromCurrentDN, const std::optional<QString> &textSearch,
                                                    const QString &currentDn) {
        QuickSearchDialog::openQuickSearchDialog(browser, fromCurrentDN, textSearch, currentDn);
    };
    browser::ui::tabFeatures().chooseReportSearchBase = [](QWidget *parent, const QString &connectionName) {
        PrequeryBaseDNDialog dialog(parent, connectionName, true);
        return messagebox::ui::execConfirmed(dialog);
    };
    return true;
}();

} // namespace

} // namespace ombrel::search::ui
