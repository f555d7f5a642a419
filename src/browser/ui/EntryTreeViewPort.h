#pragma once

#include "progressmonitor/EntryTreePort.h"

#include <QPointer>

namespace ombrel::browser::ui {

class OmbrelBrowserView;

// The entry operations' view of a connection tab's entry tree (its model and QTreeView).
// Every call does its work on the UI thread (the operations call from their worker and wait)
// and does nothing once the tab is gone.
class EntryTreeViewPort : public progressmonitor::EntryTreePort
{
public:
    explicit EntryTreeViewPort(OmbrelBrowserView *view);

    bool isExpanded(const QString &dn) override;
    void appendChild(const QString &parentDn, const util::misc::LdapItem &item) override;
    void markForReload(const QString &dn, bool collapse) override;
    void removeItem(const QString &dn) override;
    void selectItems(const QStringList &dns) override;
    void showEntry(const QString &dn) override;

private:
    QPointer<OmbrelBrowserView> m_view;
};

} // namespace ombrel::browser::ui
