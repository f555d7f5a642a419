#pragma once

#include "progressmonitor/DirectoryServices.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/LdapCopyPasteEntryProgress.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ombrel::progressmonitor {

class EntryOperationWindow;
class EntryTreePort;

// The tree commands of a connection tab (copy the DN, copy, cut, paste, delete, rename and the
// Active Directory password reset): what is selected, what is remembered between copy or cut
// and paste, which confirmation is asked, and which entry operation starts with which texts.
// The entry tree hands over what the commands need (TreeTab) each time one runs.
//
// What copy and cut remember is shared by all tabs; the tab that copied is remembered by its
// session, so a paste after that tab was closed is refused instead of reading from nowhere.
class TreeOperations
{
public:
    using Selected = LdapCopyPasteEntryProgress::Selected;

    // One connection tab as the commands see it.
    struct TreeTab
    {
        QWidget *shell = nullptr;
        EntryOperationTarget target;
        std::shared_ptr<EntryTreePort> tree;
        DirectoryServices services;
        // The commands act only while the tab's "Table View" is in front.
        bool tableViewInFront = true;
        // The selected tree items in tree order (DN and parent DN).
        QList<Selected> selection;
        // The entry the attribute table shows (the password reset's entry).
        QString currentDn;
        // Asks for a new password (the reset); nothing when cancelled. Without one a plain
        // password prompt asks.
        std::function<std::optional<QString>(const QString &dn)> askPassword;
        // Tells the connection's open views that the values of an entry changed (after the
        // password reset); none: nobody is told.
        std::function<void(const QString &dn)> entryModified;
    };

    // DN of the first selected entry to the clipboard.
    static void copyDnOperation(const TreeTab &tab);
    static void copyFromTreeOperation(const TreeTab &tab);
    static void cutFromTreeOperation(const TreeTab &tab);
    // Starts the copy or move of the remembered entries under the first selected entry;
    // the window, or nothing when nothing started (a copy into itself is refused with
    // copyRefusal's message).
    static EntryOperationWindow *pasteFromTreeOperation(const TreeTab &tab);
    // Dropping dragged items on an item: a move or a copy, each after its "Are you sure ..."
    // question while that confirmation is on (No starts nothing), from `source` (the tab
    // dragged from) to the item dropped on (the first of `tab.selection`). A copy into itself
    // is refused before the question (copyRefusal).
    static EntryOperationWindow *dropOperation(const TreeTab &source, const TreeTab &tab, bool move);
    // "Cannot copy an entry into itself or one of its subentries\n DN: <dn>" when a copy from
    // `source` to `target` would put a copied entry into its own subtree (the paste target is a
    // copied entry or lies below one, on the same server); nothing otherwise.
    static std::optional<QString> copyRefusal(const EntryOperationTarget &source, const QList<Selected> &selected,
                                              const EntryOperationTarget &target, const QString &pasteDn);
    // Asks the delete confirmation when the setting is on, then starts the delete.
    static EntryOperationWindow *deleteTreeOperation(const TreeTab &tab);
    // The rename of one item after the in-place editor confirmed the new RDN.
    static EntryOperationWindow *renameEntry(const TreeTab &tab, const QString &oldDn, const QString &oldText,
                                             const QString &newRdn,
                                             std::function<void(const QString &text, const QString &dn)> updateItem);
    // The password reset of the entry shown (Active Directory and AD LDS only).
    static EntryOperationWindow *activeDirectoryResetPassword(const TreeTab &tab);

    // What copy or cut remembered: "CUT" after a cut, "" after a copy.
    static QString latestOperation();
    static QList<Selected> copiedItems();
    static QList<Selected> cutItems();
    static QString copyFromConnectionName();
    // An entry of the connection has the DN newDn since a rename: what copy or cut remembered
    // at or below its old DN is remembered under the new one, so that a later paste reads the
    // entries the server holds.
    static void entryRenamed(const QString &connectionName, const QString &oldDn, const QString &newDn);
    // Forgets what was copied or cut (tests, and closing the program).
    static void clear();

private:
    static bool requireSelection(const TreeTab &tab);
};

} // namespace ombrel::progressmonitor
