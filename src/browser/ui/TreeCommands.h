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

    static void copyDn(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static void copy(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static void cut(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static progressmonitor::EntryOperationWindow *paste(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    static progressmonitor::EntryOperationWindow *deleteEntries(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    // Opens the in-place editor on the first selected entry; committing it renames.
    static void startRename(OmbrelBrowserView &view, QTreeView *tree = nullptr);
    // The rename of an item to the text typed in its editor: "attr=value" or only the value
    // (the RDN keeps its attribute); on an item that shows its whole DN (a search result),
    // the typed DN with the same parent. The item shows the new name at once and gets its old
    // name back when the rename fails. Nothing when the text is unchanged or empty.
    static progressmonitor::EntryOperationWindow *rename(OmbrelBrowserView &view, const QModelIndex &item,
                                                          const QString &text, QTreeView *tree = nullptr);
    // The RDN a typed text stands for, its value escaped; empty for an unusable text. With
    // wholeDn the text may be the whole DN: its part before the old DN's parent is the RDN
    // (a text naming another parent is unusable: a rename never moves the entry).
    static QString newRdnFor(const QString &oldDn, const QString &text, bool wholeDn = false);
    // Entries of a connection's tab (dns) dropped on an item of this tab: a move (after its
    // confirmation when that is on) or a copy; nothing when the source tab is gone.
    static progressmonitor::EntryOperationWindow *drop(OmbrelBrowserView &view, const QModelIndex &item,
                                                        const QString &sourceConnection, const QStringList &dns,
                                                        bool move);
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
