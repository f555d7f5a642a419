#pragma once

#include <QStringList>

class QWidget;

namespace ombrel::editors::add::ui {

// Centres a window of its current size on the primary monitor (integer division), and gives it
// the edition's window icon.
void centreOnPrimaryMonitor(QWidget *window);
// The right edge of a column of labels that starts at `left`: wide enough for the longest
// text in the window's font, so that none is cut.
int labelColumnRight(const QWidget *window, int left, const QStringList &texts);
void setEditionWindowIcon(QWidget *window);

} // namespace ombrel::editors::add::ui
