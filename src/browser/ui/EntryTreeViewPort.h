#pragma once

#include "progressmonitor/EntryTreePort.h"

#include <QModelIndex>
#include <QPointer>

namespace ombrel::browser::ui {

class EntryTreeSite;
class OmbrelBrowserView;

// The entry operations' view of an entry tree of a connection tab (the Table View's or a
// search result's: its model, QTreeView and attribute table, as its site names them).
// Every call does its work on the UI thread (the operations call from their worker and wait)
// and does nothing once the tree is gone.
class EntryTreeViewPort : public progressmonitor::EntryTreePort
{
public:
    explicit EntryTreeViewPort(EntryTreeSite *site);
    // The Table View's tree of the tab.
    explicit EntryTreeViewPort(OmbrelBrowserView *view);

    bool isExpanded(const QString &dn) override;
    void appendChild(const QString &parentDn, const util::misc::LdapItem &item) override;
    void markForReload(const QString &dn, bool collapse) override;
    void removeItem(const QString &dn) override;
    void selectItems(const QStringList &dns) override;
    void showEntry(const QString &dn) override;

private:
    // The status bar's "<n> Items" for the children of `level` (UI thread).
    void showLevelCount(const QModelIndex &level);

    QPointer<EntryTreeSite> m_site;
};

} // namespace ombrel::browser::ui
