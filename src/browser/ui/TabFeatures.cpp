#include "TabFeatures.h"

namespace ombrel::browser::ui {

TabFeatures &tabFeatures()
{
    static TabFeatures features;
    return features;
}

} // namespace ombrel::browser::ui
