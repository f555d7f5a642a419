#pragma once

class QWidget;

namespace ombrel::editors::add::ui {

// Centres a window of its current size on the primary monitor (integer division), and gives it
// the edition's window icon.
void centreOnPrimaryMonitor(QWidget *window);
void setEditionWindowIcon(QWidget *window);

} // namespace ombrel::editors::add::ui
