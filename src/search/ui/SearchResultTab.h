#pragma once

#include "search/SearchRun.h"
#include "ldap/LDAPException.h"
#include "browser/ui/LevelLoadOperation.h"
#include "util/misc/LdapItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace ombrel::browser {
class OmbrelBrowser;
class LevelReader;
}
namespace ombrel::browser::ui {
class AttributeTableView;
class EntryTreeModel;
class LevelLoadOperation;
}

namespace ombrel::progressmonitor {
class ProgressOperation;
}

namespace ombrel::search::ui {

// The result of one search of a browser tab, laid out like the tab's Table View: on the left
// the tab's entry tree under a "Search Results" root with one item per entry found (full DNs,
// expandable below like any tree item), on the right the tab's attribute table showing the
// selected entry. The search reads the tree's attributes only, paged like the tree's levels;
// the table reads an entry when it is selected. All work runs on the browser's own session,
// taken when the tab is made; results that arrive after the tab closed are dropped.
//
// A search that fails without finding anything leaves no tab: the tab takes itself out of its
// folder and is deleted once finished() is emitted, and the error is shown with the server's
// or the library's text. A failure after some entries were read keeps them in the tab.
class SearchResultTab : public QWidget
{
    Q_OBJECT
public:
    struct Outcome
    {
        QList<util::misc::LdapItem> entries;   // sorted as the tree shows them
        std::optional<int> sizeLimitAt;        // entries read when the server's size limit hit
        bool cancelled = false;
        int resultCode = 0;                    // 0 unless the search itself failed
        QString error;                         // the message for the user, with the server's text
        std::optional<ldap::LDAPException> failure;  // what failed, when the directory said so
        bool sizeLimitExceeded() const { return sizeLimitAt.has_value(); }
    };

    // The root text and tab caption after a search of n entries. The root reads the tab's
    // caption (trimmed) + " (n)", or "Search Results(n)" when the tab has no caption; the tab
    // caption becomes "  <caption> (n)  ", which "Close All Search Tabs" recognises.
    struct Captions
    {
        QString rootText;
        QString tabCaption;
    };
    // A search the user cancelled keeps the count of the entries it shows and says so:
    // " (n, cancelled)" (never " (0)" as if nothing matched).
    static Captions countCaptions(int count, const QString &tabCaption, bool cancelled = false);

    SearchResultTab(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &title,
                    const SearchRun::Request &request, QWidget *parent = nullptr);
    // Breaks off a search or level read still running.
    ~SearchResultTab() override;

    QString title() const { return m_title; }
    // The SELECT the tab shows the result of, as its SQL export takes it (the statement and
    // its scope word): kept on the "Search Results" item, where the tree's and the main
    // window's Export find it.
    void keepStatement(const QString &sqlForExport);
    // The tab that was in front of the folder when this one opened: it comes back to the
    // front when this tab's search fails with nothing read and the tab goes.
    void setFrontBefore(QWidget *front) { m_frontBefore = front; }
    const SearchRun::Request &request() const { return m_request; }
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }
    bool isFinished() const { return m_finished; }
    const Outcome &outcome() const { return m_outcome; }

    QTreeView *tree() const { return m_tree; }
    browser::ui::EntryTreeModel *model() const { return m_model; }
    browser::ui::AttributeTableView *table() const { return m_table; }
    QLabel *statusLabel() const { return m_status; }
    // Breaks off the search while it runs ("   Cancel   ", hidden once the search ended).
    QPushButton *cancelButton() const { return m_cancel; }
    // The "Search Results" item.
    QModelIndex rootItem() const;
    // The entry item of the DN (letter case ignored); invalid when the search did not find it.
    QModelIndex findDn(const QString &dn) const;

    // Reads the entry of the item into the attribute table (the search root is left alone);
    // done: after the rows are in.
    void setTableViewerInput(const QModelIndex &item, std::function<void()> done = {});
    // Reads the entry of the DN into the attribute table (after an edit of its values too).
    void readEntry(const QString &dn, std::function<void()> done = {});
    // Reads the level below an entry item on its first expansion.
    void treeExpandItem(const QModelIndex &item);
    // "Refresh": reads the item's level again when it was read, then its entry once the level
    // is in; a cancelled or failed level read ends it there.
    void refreshItem(const QModelIndex &item);
    // A write on the connection (OmbrelBrowser::announceWrites): the items of deleted or moved
    // entries leave the tree with everything below them (a result list holds entries below
    // one another as items of their own), the counts line, the root item and the tab caption
    // count what is left, levels whose children changed read again when they were read, and
    // the attribute table reads its entry again when its values changed.
    void dropEntries(const QStringList &dns);
    // The entries the search found that were renamed or moved (or lie below one), old DN to
    // new DN: one whose new DN is out of the search's base and scope, or that a base read of
    // the new DN with the search's filter no longer finds, leaves the list; the others stay
    // under their new DN. ownTree: the tab's own tree made the change (its items may name
    // the new DN already).
    void followMoves(const QList<std::pair<QString, QString>> &moved, bool ownTree);
    void reloadLevels(QStringList levels);
    browser::ui::LevelLoadOperation *runningLevelLoad() const { return m_levelLoad.data(); }

    // "n Items" (" Item" for one), with " - Size Limit Exceeded" when the limit cut the list.
    static QString countText(int count, bool sizeLimitExceeded);
    // What follows the count of a search the user cancelled.
    static inline const QString cancelledText = QStringLiteral(" - Cancelled");

Q_SIGNALS:
    // The search ended; a failed search's tab is deleted after this.
    void finished();
    // The rows of a selected entry are in the table.
    void entryShown();

private:
    void showOutcome(Outcome outcome);
    // Widens the tree pane to the DN column's width, leaving the attribute table its share.
    void fitTreePane();
    void reportFailure();
    void markSizeLimit(int count);
    // The counts of the entries left under the root after some left the tree: the line under
    // the tree, the root item and the tab caption.
    void showCounts();
    void showSelectionStatus();
    QTabWidget *folder() const;
    void setMainStatus(const QString &text, bool red);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_title;
    SearchRun::Request m_request;
    Outcome m_outcome;
    bool m_finished = false;
    std::shared_ptr<browser::LevelReader> m_reader;
    QTreeView *m_tree = nullptr;
    browser::ui::EntryTreeModel *m_model = nullptr;
    browser::ui::AttributeTableView *m_table = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_cancel = nullptr;
    QPointer<browser::ui::LevelLoadOperation> m_levelLoad;
    QPointer<QWidget> m_frontBefore;
    // The tab's caption before the search put its count into it.
    QString m_captionBase;
    quint64 m_readNumber = 0;
    // The table's read in progress; a later selection cancels it.
    QPointer<progressmonitor::ProgressOperation> m_entryRead;
};

// Where result tabs are shown: the registered host (the connection tab's inner tab folder),
// else one "Search Results" window per connection with a tab folder of its results (a
// connection without a tab, as in unattended use); closing a tab selects the one left.
class SearchResults
{
public:
    // A host takes the tab, shows it selected and returns the tab folder now holding it;
    // nullptr leaves it to the default window.
    using Host = std::function<QTabWidget *(const std::shared_ptr<browser::OmbrelBrowser> &browser, SearchResultTab *tab)>;
    static void setHost(Host host);

    // Makes a result tab for the browser, shows it selected and starts its search.
    static SearchResultTab *open(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &title,
                                 const SearchRun::Request &request);
    // The tab folder that got the connection's last result tab (nullptr when none).
    static QTabWidget *tabFolder(const QString &connectionName);
    static void closeAll();
};

} // namespace ombrel::search::ui
