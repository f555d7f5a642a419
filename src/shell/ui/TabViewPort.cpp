#include "TabViewPort.h"

namespace ombrel::shell::ui {

TabViewPort &tabViewPort()
{
    static TabViewPort port;
    return port;
}

} // namespace ombrel::shell::ui
