#pragma once

namespace ombrel::search::ui {

// Plugs the search windows into the main window's actions: "Search" opens the quick search
// window of the tab in front on its Build Filter tab, "Text Search" on its Text Filter tab,
// "Advanced Search" the full search window, and the quick-search bar's request opens a
// "Search Results" tab.
void registerSearchCommands();

} // namespace ombrel::search::ui
