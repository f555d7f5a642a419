#pragma once

namespace ombrel::search::ui {

// Plugs the search windows into the main window's actions: "Search" opens the search window
// on its Build Filter tab, "Text Search" on its Text Filter tab, "Advanced Search" the same
// window, and the quick-search bar's request opens a "Search Results" tab.
void registerSearchCommands();

} // namespace ombrel::search::ui
