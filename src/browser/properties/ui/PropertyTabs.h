#pragma once

#include "PropertiesSuper.h"

namespace ombrel::browser::properties::ui {

// The property tabs of the Entry Properties window, made by their tab-item class names
// ("UserGeneralTabItem", "UserAccountTabItem" ...) as the tab choice lists them.
class PropertyTabs
{
public:
    // The body of the tab, filled from the context's rows; nullptr for a name that is not a
    // property tab (the membership tabs are made elsewhere).
    static PropertiesSuper *createTabItem(const QString &tabClass, const PropertyTabContext &context);
};

} // namespace ombrel::browser::properties::ui
