#pragma once

namespace ombrel::browser::ui {

// Plugs the browser tab's commands into the main window's actions ("Close All Search Tabs",
// "Close Selected Bottom Tab"). They work on the connection tab in front and do nothing
// while no connection is open.
void registerBrowserCommands();

} // namespace ombrel::browser::ui
