#pragma once

class QMessageBox;
class QString;
class QWidget;

namespace ombrel::util::ui {

// A short message makes a narrow window, and the window manager cuts a longer title to fit it
// ("Inser… ecord"). These give the width a window needs to show its title whole: the title in
// a bold title-bar font with room for the title bar's icon and buttons, within nine tenths of
// the screen the window is on.
inline constexpr int titleBarRoom = 120;
int widthForTitle(const QWidget *window, const QString &title);

// Makes a message box at least as wide as its title needs. A message box sizes itself each
// time it is shown (fixing its size to its layout), so the width goes into its layout.
void fitTitle(QMessageBox *box);

} // namespace ombrel::util::ui
