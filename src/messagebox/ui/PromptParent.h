#pragma once

class QWidget;

namespace ombrel::messagebox::ui {

// A window that goes when its operation ends (the progress window of a job): it is deleted
// with everything made its child, so no prompt may be parented to it. A box that reports the
// operation's outcome is opened over the window the progress window was shown for instead.
void markTransient(QWidget *window);
bool isTransient(const QWidget *window);

// The window a prompt is made a child of: the given window, or when it (or a window it was
// shown for) is transient, the nearest window up its parents that is not; nullptr when none
// is (the prompt is then a window of its own, which nothing closes but the user).
QWidget *lastingWindow(QWidget *window);

} // namespace ombrel::messagebox::ui
