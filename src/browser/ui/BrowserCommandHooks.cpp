/*
 * Keeps one process-wide set of hooks and runs its entries. Each run function looks its hook up at
 * the moment of the call, so a window installed or replaced later is used from the next command
 * on. An empty hook leads to a message naming the command instead of a call.
 */
#include "BrowserCommandHooks.h"

#include "OmbrelBrowserView.h"
#include "shell/ui/CommandUnavailable.h"

namespace ombrel::browser::ui {

BrowserCommandHooks &browserCommandHooks()
{
    // Built on the first call, so a register function in another source file can fill it whatever
    // the order in which static objects are set up.
    static BrowserCommandHooks hooks;
    return hooks;
}

void runAddAttributes(OmbrelBrowserView &view, const QString &dn)
{
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (const auto &hook = browserCommandHooks().addAttributes)
        hook(view, dn);
    else
        shell::ui::showCommandUnavailable(&view, QStringLiteral("Add New Attributes"));
}

void runAddRemoveObjectClass(OmbrelBrowserView &view, const QString &dn)
{
    if (const auto &hook = browserCommandHooks().addRemoveObjectClass)
        hook(view, dn);
    else
        shell::ui::showCommandUnavailable(&view, QStringLiteral("Add/Remove objectClass"));
}

void runRemoveObjectClasses(OmbrelBrowserView &view, const QString &dn, const QStringList &classes)
{
    // Reported under the caption of the add/remove command, as the removal has no window title of
    // its own.
    if (const auto &hook = browserCommandHooks().removeObjectClasses)
        hook(view, dn, classes);
    else
        shell::ui::showCommandUnavailable(&view, QStringLiteral("Add/Remove objectClass"));
}

void runEntryProperties(OmbrelBrowserView &view, const QString &dn)
{
    if (const auto &hook = browserCommandHooks().entryProperties)
        hook(view, dn);
    else
        shell::ui::showCommandUnavailable(&view, QStringLiteral("Properties"));
}

void runAttributeProperties(OmbrelBrowserView &view, const QString &attributeName)
{
    if (const auto &hook = browserCommandHooks().attributeProperties)
        hook(view, attributeName);
    else
        shell::ui::showCommandUnavailable(&view, QStringLiteral("Attribute Properties"));
}

void runSelectOperationalAttributes(OmbrelBrowserView &view)
{
    if (const auto &hook = browserCommandHooks().selectOperationalAttributes)
        hook(view);
    else
        shell::ui::showCommandUnavailable(&view, QStringLiteral("Select Operational Attributes to Display"));
}

} // namespace ombrel::browser::ui
