#include "ProgressBarAdvance.h"

#include "util/UiThread.h"
#include "util/WorkerPool.h"

#include <QPointer>
#include <QProgressBar>
#include <QThread>

namespace ombrel::util::ui {

void UpdateProgressBar1Sec(QProgressBar *bar, int start, int steps, int waitMs)
{
    // The guard is made here, on the main thread, while the bar is known to be alive.
    const QPointer<QProgressBar> guard(bar);
    windowTaskPool().start([guard, start, steps, waitMs] {
        for (int i = 0; i < steps; ++i) {
            QThread::msleep(static_cast<unsigned long>(waitMs > 0 ? waitMs : 0));
            callOnUi(guard, [guard, value = start + i] {
                if (guard->isVisible())
                    guard->setValue(value);
            });
        }
    });
}

} // namespace ombrel::util::ui
