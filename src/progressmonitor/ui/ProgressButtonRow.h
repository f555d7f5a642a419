#pragma once

#include <initializer_list>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ombrel::progressmonitor::ui {

// The foot of a progress window: a separator line, then a row with the `leading` buttons on
// the left, a stretch, and the "   Cancel   " button (object name "cancelButton") on the
// right. Both are appended to `layout`; the widgets belong to `window`.
class ProgressButtonRow
{
public:
    static QPushButton *add(QVBoxLayout *layout, QWidget *window, std::initializer_list<QPushButton *> leading = {});
};

} // namespace ombrel::progressmonitor::ui
