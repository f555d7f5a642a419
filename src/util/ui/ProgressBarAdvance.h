#pragma once

class QProgressBar;

namespace ombrel::util::ui {

// Advances a progress bar on a timer of its own, for work that gives no progress of its own:
// returns at once; a window-task thread then waits waitMs before each of `steps` steps and,
// on the main thread (waiting until it is done), sets the bar to start + i at step i. A step
// where the bar is gone or hidden changes nothing and the next step follows. The thread ends
// after its last step.
void UpdateProgressBar1Sec(QProgressBar *bar, int start, int steps, int waitMs);

} // namespace ombrel::util::ui
