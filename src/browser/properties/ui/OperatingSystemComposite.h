#pragma once

#include "PropertiesSuper.h"

namespace ombrel::browser::properties::ui {

// The "Operating System" tab of computers: name, version and service pack, read-only. It has
// no Apply button and sends nothing.
class OperatingSystemComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit OperatingSystemComposite(PropertyTabContext context, QWidget *parent = nullptr);
};

} // namespace ombrel::browser::properties::ui
