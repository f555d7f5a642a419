#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ombrel::browser::ui {

class OmbrelBrowserView;

// The windows that the tab's menus and tool bars open but that live in other packages of the
// widget layer (the attribute and object-class dialogs, the property dialogs, the operational
// attributes chooser). Each package installs its window here from its register function at
// start-up; a hook that no package installed is a set-up fault, and the command says so
// (showCommandUnavailable, naming it).
// The menus call these instead of including the windows, so a window can change without the
// menus being rebuilt.
struct BrowserCommandHooks
{
    // "Add New Attributes" for the entry (tree menu, table menu, tool bar).
    std::function<void(OmbrelBrowserView &view, const QString &dn)> addAttributes;
    // "Add/Remove objectClass" for the entry.
    std::function<void(OmbrelBrowserView &view, const QString &dn)> addRemoveObjectClass;
    // Removes these object classes from the entry without a window (the table's Delete on
    // objectClass values); the attributes no remaining class allows go with them.
    std::function<void(OmbrelBrowserView &view, const QString &dn, const QStringList &classes)> removeObjectClasses;
    // "Entry Properties - <DN>".
    std::function<void(OmbrelBrowserView &view, const QString &dn)> entryProperties;
    // "Attribute Properties" of one attribute type.
    std::function<void(OmbrelBrowserView &view, const QString &attributeName)> attributeProperties;
    // "Select Operational Attributes to Display".
    std::function<void(OmbrelBrowserView &view)> selectOperationalAttributes;
};

// The hooks in force (process-wide; set at start-up before any tab opens).
BrowserCommandHooks &browserCommandHooks();

// Run a hook, or show the set-up fault naming the command when nothing is installed.
void runAddAttributes(OmbrelBrowserView &view, const QString &dn);
void runAddRemoveObjectClass(OmbrelBrowserView &view, const QString &dn);
void runRemoveObjectClasses(OmbrelBrowserView &view, const QString &dn, const QStringList &classes);
void runEntryProperties(OmbrelBrowserView &view, const QString &dn);
void runAttributeProperties(OmbrelBrowserView &view, const QString &attributeName);
void runSelectOperationalAttributes(OmbrelBrowserView &view);

} // namespace ombrel::browser::ui
