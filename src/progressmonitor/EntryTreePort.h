#pragma once

#include "util/misc/LdapItem.h"

#include <QString>
#include <QStringList>

namespace ombrel::progressmonitor {

// What the entry operations need of a connection tab's entry tree: which items are expanded,
// adding items for new entries, marking an item so that it reads its children again, removing
// items, selecting items and showing an entry in the attribute table. Items are named by their
// entry's DN (compared by structure, letter case ignored).
//
// The operations call these from their worker thread and wait: an implementation over widgets
// does the work on the UI thread (util::callOnUi) and does nothing once its tree is gone.
class EntryTreePort
{
public:
    virtual ~EntryTreePort() = default;

    virtual bool isExpanded(const QString &dn) = 0;
    // Appends an item for the entry as the last child of the item of `parentDn` (nothing
    // when that entry has no item in the tree: it loads its children when it gets one).
    virtual void appendChild(const QString &parentDn, const util::misc::LdapItem &item) = 0;
    // Gives the item an expander (a placeholder child) when it has none, so that expanding
    // it reads its children from the directory; collapses it too when asked.
    virtual void markForReload(const QString &dn, bool collapse) = 0;
    // Removes the item with its children (nothing when it is not in the tree).
    virtual void removeItem(const QString &dn) = 0;
    // The entry of `from`, with everything below it, now lies at `to` (a move or a rename with
    // new superior): its item leaves this tree as removeItem takes it; where the operation's
    // tree is announced, the connection's other views follow the move (each keeps the entry
    // under its new DN while its own search still finds it there).
    virtual void entryMoved(const QString &from, const QString &to)
    {
        Q_UNUSED(to);
        removeItem(from);
    }
    virtual void selectItems(const QStringList &dns) = 0;
    virtual void showEntry(const QString &dn) = 0;
};

} // namespace ombrel::progressmonitor
