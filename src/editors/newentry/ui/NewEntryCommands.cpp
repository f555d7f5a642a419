#include "NewEntryCommands.h"

#include "ADPasswordDialog.h"
#include "NewEntry.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TabFeatures.h"
#include "browser/ui/TreeCommands.h"
#include "editors/newentry/NewEntryRules.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QHeaderView>
#include <QPointer>

namespace ombrel::editors::newentry::ui {

const QList<QPair<QString, QString>> &NewEntryCommands::mainWindowCommands()
{
    static const QList<QPair<QString, QString>> commands = {
        {QStringLiteral("newUserAction"), NewEntryRules::user_screen},
        {QStringLiteral("newGroupAction"), NewEntryRules::group_screen},
        {QStringLiteral("newEntryWizardAction"), NewEntryRules::selection_screen},
        {QStringLiteral("newEntryFromAction"), NewEntryRules::scratch_screen},
        {QStringLiteral("newLdapPersonAction"), NewEntryRules::person_screen},
        {QStringLiteral("newOrganizationalPersonAction"), NewEntryRules::oranizationalperson_screeen},
        {QStringLiteral("newAddressBookAction"), NewEntryRules::addressbookentry_screen},
        {QStringLiteral("newOrganizationAction"), NewEntryRules::organization_screen},
        {QStringLiteral("newOrganizationalUnitAction"), NewEntryRules::organizationunit_screen},
        {QStringLiteral("newUniqueGroupAction"), NewEntryRules::uniquegroup_screen},
        {QStringLiteral("newAdContainerAction"), NewEntryRules::container_screen},
        {QStringLiteral("newAdComputerAction"), NewEntryRules::computer_screen},
    };
    return commands;
}

QString NewEntryCommands::screenOfCaption(const QString &caption)
{
    static const QList<QPair<QString, QString>> captions = {
        {QStringLiteral("New Entry Wizard"), NewEntryRules::selection_screen},
        {QStringLiteral("New User"), NewEntryRules::user_screen},
        {QStringLiteral("New Group"), NewEntryRules::group_screen},
        {QStringLiteral("New Entry like this entry"), NewEntryRules::existing_screen},
        {QStringLiteral("New Entry from scratch"), NewEntryRules::scratch_screen},
        {QStringLiteral("New LDAP Person"), NewEntryRules::person_screen},
        {QStringLiteral("New Organizational Person"), NewEntryRules::oranizationalperson_screeen},
        {QStringLiteral("New Address Book Entry"), NewEntryRules::addressbookentry_screen},
        {QStringLiteral("New Organization"), NewEntryRules::organization_screen},
        {QStringLiteral("New Organizational Unit"), NewEntryRules::organizationunit_screen},
        {QStringLiteral("New Unique Group"), NewEntryRules::uniquegroup_screen},
        {QStringLiteral("New Nested Group"), NewEntryRules::edirectoryNestedGroup_screen},
        {QStringLiteral("New Group Of URLs"), NewEntryRules::groupOfUrls_screen},
        {QStringLiteral("New Container"), NewEntryRules::container_screen},
        {QStringLiteral("New Computer"), NewEntryRules::computer_screen},
        {QStringLiteral("New Shared Folder"), NewEntryRules::sharedFolder_screen},
        {QStringLiteral("New InetOrgPerson"), NewEntryRules::inetOrgPerson_screen},
        {QStringLiteral("New Contact"), NewEntryRules::contact_screen},
    };
    for (const auto &[text, screen] : captions) {
        if (text == caption)
            return screen;
    }
    return QString();
}

NewEntry *NewEntryCommands::openFromMainWindow(shell::ui::OmbrelMainAppWindow &window, const QString &screen)
{
    shell::ui::BrowserTabFrame *frame = window.currentFrame();
    browser::ui::OmbrelBrowserView *view = frame ? frame->browserView() : nullptr;
    if (!view || !view->browser())
        return nullptr;
    // The entry last shown in the attribute table, with its rows; none before the first.
    const QString dn = view->attributeTable()->entryDn();
    const QList<browser::OmbrelAttribute> rows = dn.isEmpty() ? QList<browser::OmbrelAttribute>()
                                                              : view->attributeTable()->rowsModel()->rows();
    return new NewEntry(&window, view->browser(), rows, dn, QString(), screen);
}

NewEntry *NewEntryCommands::openFromTree(browser::ui::OmbrelBrowserView &view, const QString &screen)
{
    if (!view.browser())
        return nullptr;
    QString dn = browser::ui::TreeCommands::treeTab(view).currentDn;
    if (dn.isEmpty())
        dn = view.attributeTable()->entryDn();
    const QList<browser::OmbrelAttribute> rows = view.attributeTable()->entryDn() == dn && !dn.isEmpty()
                                                     ? view.attributeTable()->rowsModel()->rows()
                                                     : QList<browser::OmbrelAttribute>();
    return new NewEntry(view.window(), view.browser(), rows, dn, QString(), screen);
}

NewEntry *NewEntryCommands::openForPaste(browser::ui::OmbrelBrowserView &view,
                                         const QList<browser::OmbrelAttribute> &rows, const QString &copiedDn,
                                         const QString &pasteDn)
{
    if (!view.browser())
        return nullptr;
    return new NewEntry(view.window(), view.browser(), rows, copiedDn, pasteDn, NewEntryRules::existing_screen, true);
}

std::function<std::optional<QString>(const QString &dn)>
NewEntryCommands::passwordAsker(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser)
{
    QPointer<QWidget> guard(parent);
    return [guard, browser](const QString &dn) { return ADPasswordDialog::ask(guard.data(), dn, browser); };
}

namespace {

// The new-entry wizard as the connection tab's menus open it (browser/ui/TabFeatures) and as
// the main window's New Entry commands open it (shell/ui/CommandRegistry's built-in list),
// installed when the widget library loads.
[[maybe_unused]] const bool newEntryTabFeaturesInstalled = [] {
    using browser::ui::OmbrelBrowserView;
    browser::ui::TabFeatures &features = browser::ui::tabFeatures();
    features.newEntryScreenOfCaption = [](const QString &caption) { return NewEntryCommands::screenOfCaption(caption); };
    features.openNewEntryFromTree = [](OmbrelBrowserView &view, const QString &screen) {
        NewEntryCommands::openFromTree(view, screen);
    };
    features.openNewEntry = [](QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                               const QList<browser::OmbrelAttribute> &rows, const QString &dn, const QString &screen) {
        new NewEntry(parent, browser, rows, dn, QString(), screen);
    };
    features.openNewEntryForPaste = [](OmbrelBrowserView &view, const QList<browser::OmbrelAttribute> &rows,
                                       const QString &copiedDn, const QString &pasteDn) {
        NewEntryCommands::openForPaste(view, rows, copiedDn, pasteDn);
    };
    features.passwordAsker = [](QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser) {
        return NewEntryCommands::passwordAsker(parent, browser);
    };
    shell::ui::addBuiltInCommands([] {
        shell::ui::BuiltInCommands commands;
        for (const auto &[name, screen] : NewEntryCommands::mainWindowCommands())
            commands.append({name, [screen = screen](shell::ui::OmbrelMainAppWindow &window) {
                                 NewEntryCommands::openFromMainWindow(window, screen);
                             }});
        return commands;
    });
    return true;
}();

} // namespace

} // namespace ombrel::editors::newentry::ui
