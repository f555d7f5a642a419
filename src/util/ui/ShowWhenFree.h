#pragma once

#include <functional>

class QWidget;

namespace ombrel::util::ui {

// Shows a window that comes up by itself some time after its work began (the progress window of
// a read) once it does not get in the user's way. While a menu is open it waits: a modal window
// shown closes every open popup, so the read a right-click starts would close the context menu
// it opened. While the user works in another window than the one it belongs to (its parent's
// window), such as an import window whose writes the main window follows, it waits too: it
// would come up over that window, take the keys and raise its own window with it. It shows as
// soon as neither holds and `wanted` still says yes (the work has not ended); with no active
// window at all it shows at once.
void showWhenFree(QWidget *window, std::function<bool()> wanted);

} // namespace ombrel::util::ui
