#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QTabWidget;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::browser::ui {
class OmbrelBrowserView;
}
namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}

namespace ombrel::groups::ui {

// The membership commands of a connection tab: "View/Edit Group Membership" (or "Member Of"),
// "View/Edit Members", the nested views and "Show Values from All DC's". Each tab keeps at
// most one window of each kind: a command that finds its window open gives it the focus (the
// nested views are also refreshed for the entry now selected).
class GroupCommands
{
public:
    // On the entry selected in the tab's Table View tree; nothing with another inner tab in
    // front, "Select an Entry" without a selection.
    static void changeGroupMemberShipOperation(browser::ui::OmbrelBrowserView &view);
    static void editGroupOperation(browser::ui::OmbrelBrowserView &view);
    static void showNestedMemberOfOperation(browser::ui::OmbrelBrowserView &view);
    static void showNestedMemberListOperation(browser::ui::OmbrelBrowserView &view);
    // The attribute of the entry the table shows, on every domain controller of the tab.
    static void ShowOtherDCValues(browser::ui::OmbrelBrowserView &view, const QString &attributeName);
    // The same commands from the main window, on the tab in front.
    static void runOnFrontTab(shell::ui::OmbrelMainAppWindow &window, const QString &actionName);

    // The windows (focused instead when the tab has one open already).
    static QDialog *openMembersDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &groupDn,
                                      QWidget *parent);
    static QDialog *openMemberOfDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn,
                                       const std::optional<QString> &primaryGroupId,
                                       const QList<browser::OmbrelAttribute> &rows, QWidget *parent);
    static QDialog *openNestedMemberOf(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn,
                                       const std::optional<QString> &primaryGroup, QWidget *parent);
    static QDialog *openNestedMembers(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &groupDn,
                                      QWidget *parent);
    // Runs the open nested member-of view of the tab again.
    static void refreshNestedMemberOf(const browser::OmbrelBrowser &browser);
};

// Adds the membership tab of an entry properties window named by its class
// ("GroupMemberShipTabItem": "View/Edit Members"; "UserGroupMemberShipTabItem": "Member of").
// Returns false (and adds nothing) for any other tab class.
bool addMembershipTab(const QString &tabClass, QTabWidget *folder, QWidget *shell,
                      const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn,
                      const std::optional<QString> &primaryGroupId, const QList<browser::OmbrelAttribute> &rows);

} // namespace ombrel::groups::ui
