#pragma once

#include "progressmonitor/EntryTreePort.h"

#include <QModelIndex>
#include <QPointer>

#include <optional>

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
    // A port that selects and shows items only while the site's user choices are still
    // `userChoices` (EntryTreeSite::commandPort).
    EntryTreeViewPort(EntryTreeSite *site, quint64 userChoices);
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

    // Whether the user has chosen nothing in the tree since this port was made for a command.
    bool userChoseNothing() const;

    QPointer<EntryTreeSite> m_site;
    std::optional<quint64> m_userChoices;
};

} // namespace ombrel::browser::ui
