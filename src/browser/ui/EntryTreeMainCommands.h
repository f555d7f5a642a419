#pragma once

namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}

namespace ombrel::browser::ui {

// The main window's entry-tree commands that act on the connection tab in front. Up and Copy
// Entry as Ldif work only while its "    Table View   " tab is in front; Properties acts on the
// tree in front (the Table View's or a result tab's) and Refresh on whatever the tab in front
// refreshes. Each asks for a selected entry first where it needs one.
class EntryTreeMainCommands
{
public:
    // "Refresh" (F5): the selected entries of the tree in front read their children anew; a
    // report tab runs again.
    static void refresh(shell::ui::OmbrelMainAppWindow &window);
    // "Up": selects the parent of the first selected entry.
    static void up(shell::ui::OmbrelMainAppWindow &window);
    // "Copy Entry as Ldif": the first selected entry's LDIF on the clipboard.
    static void copyEntryAsLdif(shell::ui::OmbrelMainAppWindow &window);
    // "Properties": the first selected entry's properties dialog.
    static void viewProperties(shell::ui::OmbrelMainAppWindow &window);
};

} // namespace ombrel::browser::ui
