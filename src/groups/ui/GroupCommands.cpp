/*
 * Carries out the membership commands of a connection tab. The commands that act on the tree first
 * resolve the selected DN, then open a window or give focus to the one already recorded in the
 * browser's OpenWindows. The open functions fill that record, and the commands and
 * refreshNestedMemberOf consult it to reach a window again. The main window gets to the same
 * commands by action name, while addMembershipTab builds tabs for another window and leaves the
 * record alone.
 */
#include "GroupCommands.h"

#include "GroupMemberShipDialog.h"
#include "GroupMemberShipTabItem.h"
#include "UserGroupMemberShipTabItem.h"
#include "GroupUi.h"
#include "NestedMembershipWindow.h"
#include "ShowMultiDCAttributeValueDialog.h"
#include "UserGroupMemberShip.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "groups/GroupReaders.h"
#include "messagebox/Messages.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QTabWidget>
#include <QTreeView>

namespace ombrel::groups::ui {

using browser::ui::OmbrelBrowserView;

namespace {

// The DN selected in the Table View tree; none with another inner tab in front (nothing
// happens) and for no selection (the user is told).
std::optional<QString> selectedEntry(OmbrelBrowserView &view)
{
    // The inner tab is recognised by its caption, not its index. A folder without a current tab
    // has index -1, for which tabText gives an empty text.
    QTabWidget *folder = view.tabFolder();
    if (!folder || folder->tabText(folder->currentIndex()) != OmbrelBrowserView::tableViewCaption)
        return std::nullopt;
    // Both refusals return nullopt, but only a missing selection gives a message. Callers just
    // return, as the user has been told where needed.
    const QModelIndex item = view.entryTree()->currentIndex();
    if (!item.isValid()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Information,
                                                QStringLiteral("Select an Entry"), QStringLiteral("Please select an Entry"));
        return std::nullopt;
    }
    return view.entryModel()->itemData(item, QStringLiteral("childDn")).toString();
}

QList<browser::OmbrelAttribute> tableRows(OmbrelBrowserView &view)
{
    return view.attributeTable()->rowsModel()->rows();
}

// Works from the rows already in the attribute table, so no read is started here. Without a
// browser the directory flag is simply false.
std::optional<QString> primaryGroupIdOf(OmbrelBrowserView &view)
{
    const auto browser = view.browser();
    const bool adOrAdam = browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory());
    return GroupReaders::getPrimaryGroupId(tableRows(view), adOrAdam);
}

} // namespace

void GroupCommands::changeGroupMemberShipOperation(OmbrelBrowserView &view)
{
    const auto dn = selectedEntry(view);
    if (!dn || !view.browser())
        return;
    // The entry the attribute table shows, with the rows it holds.
    const QString shown = view.attributeTable()->entryDn().isEmpty() ? *dn : view.attributeTable()->entryDn();
    // DN, primary group and rows are all taken from the table, so they describe one entry. With
    // the selected DN instead, a selection that differs from the table would pair one entry's name
    // with another's attributes. The selection serves only when the table has no DN.
    openMemberOfDialog(view.browser(), shown, primaryGroupIdOf(view), tableRows(view), view.window());
}

void GroupCommands::editGroupOperation(OmbrelBrowserView &view)
{
    const auto dn = selectedEntry(view);
    if (dn && view.browser())
        openMembersDialog(view.browser(), *dn, view.window());
}

// Unlike the two editing commands, an open nested view follows the selection: it is focused and
// then walked again for the DN now selected.
void GroupCommands::showNestedMemberOfOperation(OmbrelBrowserView &view)
{
    const auto dn = selectedEntry(view);
    if (!dn || !view.browser())
        return;
    GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*view.browser());
    if (GroupUi::focusIfOpen(open.showNestedMemberOfListDialog)) {
        // The cast relies on openNestedMemberOf, which stores a NestedMembershipWindow in this
        // field. Storing another dialog type there would make it invalid.
        static_cast<NestedMembershipWindow *>(open.showNestedMemberOfListDialog.data())->refresh(*dn);
        return;
    }
    // The focus check above has failed by now, so this call creates a window.
    openNestedMemberOf(view.browser(), *dn, primaryGroupIdOf(view), view.window());
}

void GroupCommands::showNestedMemberListOperation(OmbrelBrowserView &view)
{
    const auto dn = selectedEntry(view);
    if (!dn || !view.browser())
        return;
    GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*view.browser());
    if (GroupUi::focusIfOpen(open.showNestedMembersListDialog)) {
        // The same rule holds for the members field, which openNestedMembers fills with a
        // NestedMembershipWindow.
        static_cast<NestedMembershipWindow *>(open.showNestedMembersListDialog.data())->refresh(*dn);
        return;
    }
    openNestedMembers(view.browser(), *dn, view.window());
}

// Needs no selection in the tree: the entry is the one the attribute table shows. The dialog is
// not entered in OpenWindows, so each call opens a new one.
void GroupCommands::ShowOtherDCValues(OmbrelBrowserView &view, const QString &attributeName)
{
    if (!view.browser())
        return;
    auto *dialog = new ShowMultiDCAttributeValueDialog(view.window(), view.browser(), view.attributeTable()->entryDn(),
                                                       attributeName, view.dcListForAD());
    dialog->show();
}

void GroupCommands::runOnFrontTab(shell::ui::OmbrelMainAppWindow &window, const QString &actionName)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    // The main window may have no frame in front, and a frame may have no browser view; the
    // command is then dropped silently.
    OmbrelBrowserView *view = frame ? frame->browserView() : nullptr;
    if (!view)
        return;
    // The names must match the actions' names letter for letter; an unknown name falls through the
    // chain and does nothing.
    if (actionName == QLatin1String("changeGroupMemberShipOperationAction"))
        changeGroupMemberShipOperation(*view);
    else if (actionName == QLatin1String("editGroupOperationAction"))
        editGroupOperation(*view);
    else if (actionName == QLatin1String("showNestedMemberOfOperationAction"))
        showNestedMemberOfOperation(*view);
    else if (actionName == QLatin1String("showNestedMemberListOperationAction"))
        showNestedMemberListOperation(*view);
}

// When a members window is already open it is focused and returned as it stands, and groupDn is
// ignored. The returned dialog may therefore show another group. The browser must not be null,
// since it is dereferenced at once.
QDialog *GroupCommands::openMembersDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &groupDn,
                                          QWidget *parent)
{
    GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*browser);
    if (GroupUi::focusIfOpen(open.groupMemberShipDialog))
        return open.groupMemberShipDialog;
    auto *dialog = new GroupMemberShipDialog(parent, browser, groupDn);
    // Without this entry the next command would not find the window and would open a second one.
    open.groupMemberShipDialog = dialog;
    dialog->show();
    return dialog;
}

// As with the members window, an open dialog is returned unchanged: the DN, primary group and rows
// passed in reach only a newly created one.
QDialog *GroupCommands::openMemberOfDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn,
                                           const std::optional<QString> &primaryGroupId,
                                           const QList<browser::OmbrelAttribute> &rows, QWidget *parent)
{
    GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*browser);
    if (GroupUi::focusIfOpen(open.userGroupMembership))
        return open.userGroupMembership;
    auto *dialog = new UserGroupMemberShip(parent, browser, dn, primaryGroupId, rows);
    open.userGroupMembership = dialog;
    dialog->show();
    return dialog;
}

// Only focuses an open view and does not refresh it; showNestedMemberOfOperation does that itself
// before it would get here. An absent primary group is passed on as absent.
QDialog *GroupCommands::openNestedMemberOf(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn,
                                           const std::optional<QString> &primaryGroup, QWidget *parent)
{
    GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*browser);
    if (GroupUi::focusIfOpen(open.showNestedMemberOfListDialog))
        return open.showNestedMemberOfListDialog;
    auto *window = new NestedMembershipWindow(NestedMembershipWindow::Kind::MemberOf, browser, dn, primaryGroup, parent);
    open.showNestedMemberOfListDialog = window;
    window->show();
    return window;
}

QDialog *GroupCommands::openNestedMembers(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &groupDn,
                                          QWidget *parent)
{
    GroupUi::OpenWindows &open = GroupUi::openWindowsOf(*browser);
    if (GroupUi::focusIfOpen(open.showNestedMembersListDialog))
        return open.showNestedMembersListDialog;
    // No primary group is given, because the members walk has no use for one: readsOf sets up that
    // read for the member-of kind only.
    auto *window = new NestedMembershipWindow(NestedMembershipWindow::Kind::Members, browser, groupDn, std::nullopt, parent);
    open.showNestedMembersListDialog = window;
    window->show();
    return window;
}

// Calls refresh without a DN, so no new entry is handed to the view. With no such view open
// nothing happens, and none is created or focused.
void GroupCommands::refreshNestedMemberOf(const browser::OmbrelBrowser &browser)
{
    GroupUi::OpenWindows &open = GroupUi::openWindowsOf(browser);
    if (!open.showNestedMemberOfListDialog.isNull())
        static_cast<NestedMembershipWindow *>(open.showNestedMemberOfListDialog.data())->refresh();
}

// A null folder or browser gives false, just like an unknown class, and in each case nothing has
// been added. The primary group and the rows matter only to the member-of tab.
bool addMembershipTab(const QString &tabClass, QTabWidget *folder, QWidget *shell,
                      const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn,
                      const std::optional<QString> &primaryGroupId, const QList<browser::OmbrelAttribute> &rows)
{
    if (!folder || !browser)
        return false;
    if (tabClass == QLatin1String("GroupMemberShipTabItem")) {
        // addTab hands the new page over to the folder, which becomes its parent and deletes it.
        folder->addTab(new GroupMemberShipTabItem(browser, dn, shell), QStringLiteral("View/Edit Members"));
        return true;
    }
    if (tabClass == QLatin1String("UserGroupMemberShipTabItem")) {
        auto *tab = new UserGroupMemberShipTabItem(browser, dn, primaryGroupId, folder);
        // There is no addTab here: this class gets the folder and puts its own page in through
        // createTabItem, which also takes the rows.
        tab->createTabItem(folder, shell, rows);
        return true;
    }
    return false;
}

} // namespace ombrel::groups::ui
