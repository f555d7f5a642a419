#pragma once

#include "util/DesktopOpener.h"

#include <functional>

class QWidget;

namespace ombrel::util::ui {

// DesktopOpener for windows: a target that cannot be opened is reported in a warning box
// titled for what was asked (and one log line); the box says why and gives the full path.
// Where the desktop's opener program (xdg-open) does the opening, it is started without a
// shell and its exit status is read: it ends at once when it finds no program for the target,
// and that failure is told in the box too, when it comes.
class DesktopOpenerUi
{
public:
    using Failure = std::function<void(const DesktopOpener::Result &)>;

    // Returns false when the failure was known at once (and told); true when the target was
    // handed on. `failed`, when given, tells a failure instead of the warning box.
    static bool open(QWidget *parent, const QUrl &url, DesktopOpener::Target target, Failure failed = {});
    static bool openPath(QWidget *parent, const QString &path, DesktopOpener::Target target);
};

} // namespace ombrel::util::ui
