#pragma once

#include "util/DesktopOpener.h"

class QWidget;

namespace ombrel::util::ui {

// DesktopOpener for windows: a target that cannot be opened is reported in a warning box
// titled for what was asked (and one log line); the box says why and gives the full path.
class DesktopOpenerUi
{
public:
    static bool open(QWidget *parent, const QUrl &url, DesktopOpener::Target target);
    static bool openPath(QWidget *parent, const QString &path, DesktopOpener::Target target);
};

} // namespace ombrel::util::ui
