#pragma once

class QApplication;
class QWidget;

namespace ombrel::util::ui {

// Keeps windows on the screen. A window placed by its own code (centred on another window, at a
// remembered position, at its preferred size) can end up partly outside the screen's available
// area: its title bar and buttons out of reach. fitIntoScreen moves the window, and shrinks it
// where its minimum size allows, so that its frame lies inside the available area of the screen
// it is on (or the primary screen). The frame's size is the window manager's once the window is
// framed; before that a safe margin (a title bar's height above, a border around) stands in for
// it, and the client area is put below it. A window not framed yet that nothing has placed is
// left to the window manager. Maximized and full-screen windows are left alone.
void fitIntoScreen(QWidget *window);

// Installs an application-wide watcher that fits every top-level window (windows and dialogs;
// not menus, tool tips or the splash) into its screen each time it is shown, after each move or
// resize until the window manager has framed it (a dialog centres itself once shown), and again
// once it has framed it. Installing twice has no further effect.
void installScreenFit(QApplication &app);

} // namespace ombrel::util::ui
