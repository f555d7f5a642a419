#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace ombrel::shell::ui {

class OmbrelMainAppWindow;

// The commands behind the main window's actions, registered by the packages that build them.
// The window keeps every action of its catalogue (caption, key, image, enabling rules); when
// one is triggered it runs the command registered under the action's object name, and only
// when none is registered its own behaviour (or the not-in-this-build message). Packages
// register at start-up (from main) and in their tests; a later registration for a name
// replaces the earlier one.
using Command = std::function<void(OmbrelMainAppWindow &window)>;

void registerCommand(const QString &actionName, Command command);
// Removes a registration (tests that want the window's own behaviour back).
void unregisterCommand(const QString &actionName);
bool hasRegisteredCommand(const QString &actionName);
// Runs the command registered under the name; false (and nothing done) when there is none.
bool runRegisteredCommand(const QString &actionName, OmbrelMainAppWindow &window);

// The window's own behaviour for the actions whose commands other packages build (New Entry,
// the exports, the group and SQL commands, Refresh, Preferences, the audit exports): those
// packages build on the window, so it reaches them only through this list. Each adds its
// commands when the widget library loads; a window takes them as built-in when it is made,
// so a registered command of the same name still comes first. A source is read when a window
// is made, not when it is added (it may name texts of other files).
using BuiltInCommands = QList<std::pair<QString, Command>>;
void addBuiltInCommands(std::function<BuiltInCommands()> source);
// Every source's commands, in the order the sources were added.
BuiltInCommands builtInCommands();

} // namespace ombrel::shell::ui
