#pragma once

#include "progressmonitor/ui/TreeOperations.h"

#include <QList>
#include <QModelIndex>
#include <QString>

class QTreeView;

namespace ombrel::progressmonitor {
class EntryOperationWindow;
}

namespace ombrel::browser::ui {

class OmbrelBrowserView;

// The entry commands of a connection tab's trees (context menu and the main window's Edit
// commands): they collect the selection and the tab's session, log and tree, and hand over
// to the entry operations (copy, cut, paste, delete, rename, password reset). `tree` is the
// entry tree they act on: the Table View's (nullptr) or a search result's.
class TreeCommands
{
public:
    // The selected entry items of the tree in tree order (placeholders left out).
    static QList<QModelIndex> selectedItems(const QTreeView *tree);
    // The tab as the entry operations see it, with the selection of its entry tree.
    static progressmonitor::TreeOperations::TreeTab treeTab(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    // The same with the given items as the selection (items no longer valid left out).
    static progressmonitor::TreeOperations::TreeTab treeTab(OmbrelBrowserView &view, QTreeView *tree,
                                                            const QList<QModelIndex> &items);

    static void copyDn(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static void copy(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static void cut(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static progressmonitor::EntryOperationWindow *paste(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static progressmonitor::EntryOperationWindow *deleteEntries(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    // Opens the in-place editor on the first selected entry; committing it renames.
    static void startRename(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    // The rename of an item to the text typed in its editor, read once as an RDN (newRdnFor).
    // The item shows the new name at once and gets its old name back when the rename fails.
    // Nothing when the text is the editor's start text or empty; a text that is no usable RDN
    // is refused in a message box that says why, and nothing is sent.
    // A write on the item that has not ended yet (an earlier rename whose answer is late) is
    // waited for first; the window is then nullptr. Copy, cut, paste, delete and a drop wait
    // the same way for the writes on the items they act on.
    static progressmonitor::EntryOperationWindow *rename(OmbrelBrowserView &view, const QModelIndex &item,
                                                          const QString &text, QTreeView *tree = nullptr);
    // The RDN a typed text stands for: the text read as a DN the way a server reads the new
    // RDN it is sent (LDAPDN::readDn) and written again as LDAPDN::rdnText writes an RDN, so
    // the entry gets the name that the same text given to ldapmodrdn gives it. "attr=value"
    // or several joined by "+"; only the value (no "=" unescaped), which keeps a single-valued
    // RDN's attribute; or a whole DN whose parent is the old DN's parent. Empty with *problem
    // saying why for a text that is no such RDN (another parent: a rename never moves the
    // entry); empty without a problem for an empty text.
    static QString newRdnFor(const QString &oldDn, const QString &text, QString *problem = nullptr);
    // Entries of a connection's tab (dns) dropped on an item of this tab: a move (after its
    // confirmation when that is on) or a copy; nothing when the source tab is gone.
    static progressmonitor::EntryOperationWindow *drop(OmbrelBrowserView &view, const QModelIndex &item,
                                                        const QString &sourceConnection, const QStringList &dns,
                                                        bool move);
private:
    static progressmonitor::EntryOperationWindow *renameNow(OmbrelBrowserView &view, const QModelIndex &item,
                                                             const QString &text, QTreeView *tree);
    static progressmonitor::EntryOperationWindow *pasteOn(OmbrelBrowserView &view, QTreeView *tree,
                                                           const QList<QModelIndex> &items);

public:
    // "Reset Password.." on Active Directory and AD LDS, else the userPassword row edit.
    static void password(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    // Selects the attribute table's "userPassword" row and opens its value editor; false
    // when the table has no such row.
    static bool editPasswordRow(OmbrelBrowserView &view, QTreeView *tree = nullptr);
};

// Plugs the tree commands into the main window's Edit and tool-bar actions (copyAction,
// cutAction, pasteAction, deleteTreeOperationAction, renameTreeOperationAction,
// copyDnAction, passwordTreeOperationAction); they act on the connection tab in front.
void registerTreeCommands();

} // namespace ombrel::browser::ui
