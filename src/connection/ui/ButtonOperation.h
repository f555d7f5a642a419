#pragma once

#include "progressmonitor/Job.h"
#include "progressmonitor/JobMonitor.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

namespace ombrel::connection::ui {

// Runs one connect operation of a connection window (test, base-DN fetch, credentials check)
// on the job runner, so that the window stays responsive: the button that started it is
// disabled until the run ends, the window's progress bar and label (when it has them) show
// what the job reports, and `finished` runs on the UI thread while `window` lives. The
// returned monitor cancels the run (the window's Cancel or close).
class ButtonOperation
{
public:
    struct Widgets
    {
        QAbstractButton *button = nullptr;
        QProgressBar *bar = nullptr;
        QLabel *label = nullptr;
    };

    static std::shared_ptr<progressmonitor::JobMonitor> start(QWidget *window, const Widgets &widgets,
                                                              std::shared_ptr<progressmonitor::Job> job,
                                                              std::function<void()> finished = {});
};

} // namespace ombrel::connection::ui
