// The membership windows as the connection tab's menus open them (browser/ui/TabFeatures) and
// the group commands of the main window on the tab in front (shell/ui/CommandRegistry's
// built-in list), installed when the widget library loads.
#include "GroupCommands.h"
#include "GroupUi.h"
#include "NestedMembershipWindow.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TabFeatures.h"
#include "shell/ui/CommandRegistry.h"

#include <QDialog>

namespace ombrel::groups::ui {

namespace {

[[maybe_unused]] const bool groupTabFeaturesInstalled = [] {
    using browser::ui::OmbrelBrowserView;
    using Browser = std::shared_ptr<browser::OmbrelBrowser>;
    browser::ui::TabFeatures &features = browser::ui::tabFeatures();
    features.changeGroupMembership = [](OmbrelBrowserView &view) { GroupCommands::changeGroupMemberShipOperation(view); };
    features.editGroup = [](OmbrelBrowserView &view) { GroupCommands::editGroupOperation(view); };
    features.showNestedMemberOfOfTable = [](OmbrelBrowserView &view) { GroupCommands::showNestedMemberOfOperation(view); };
    features.showNestedMembersOfTable = [](OmbrelBrowserView &view) { GroupCommands::showNestedMemberListOperation(view); };
    features.showOtherDCValues = [](OmbrelBrowserView &view, const QString &attributeName) {
        GroupCommands::ShowOtherDCValues(view, attributeName);
    };
    features.openMemberOf = [](const Browser &browser, const QString &dn, const std::optional<QString> &primaryGroupId,
                               const QList<browser::OmbrelAttribute> &rows, QWidget *parent) {
        GroupCommands::openMemberOfDialog(browser, dn, primaryGroupId, rows, parent);
    };
    features.openMembers = [](const Browser &browser, const QString &groupDn, QWidget *parent) {
        GroupCommands::openMembersDialog(browser, groupDn, parent);
    };
    // The tab's open nested view is refreshed for the entry instead of opening a second one.
    features.showNestedMemberOf = [](const Browser &browser, const QString &dn,
                                     const std::optional<QString> &primaryGroupId, QWidget *parent) {
        GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*browser);
        if (GroupUi::focusIfOpen(open.showNestedMemberOfListDialog)) {
            static_cast<NestedMembershipWindow *>(open.showNestedMemberOfListDialog.data())->refresh(dn);
            return;
        }
        GroupCommands::openNestedMemberOf(browser, dn, primaryGroupId, parent);
    };
    features.showNestedMembers = [](const Browser &browser, const QString &groupDn, QWidget *parent) {
        GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*browser);
        if (GroupUi::focusIfOpen(open.showNestedMembersListDialog)) {
            static_cast<NestedMembershipWindow *>(open.showNestedMembersListDialog.data())->refresh(groupDn);
            return;
        }
        GroupCommands::openNestedMembers(browser, groupDn, parent);
    };
    shell::ui::addBuiltInCommands([] {
        shell::ui::BuiltInCommands commands;
        for (const char *name : {"changeGroupMemberShipOperationAction", "editGroupOperationAction",
                                 "showNestedMemberOfOperationAction", "showNestedMemberListOperationAction"})
            commands.append({QLatin1String(name), [name](shell::ui::OmbrelMainAppWindow &window) {
                                 GroupCommands::runOnFrontTab(window, QLatin1String(name));
                             }});
        return commands;
    });
    return true;
}();

} // namespace

} // namespace ombrel::groups::ui
