#pragma once

#include <QString>

#include <functional>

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

} // namespace ombrel::shell::ui
