#pragma once

#include "PropertiesSuper.h"

namespace ombrel::browser::properties::ui {

// The "Telephones" tab of users and contacts: ten telephone fields and the notes (info),
// which it shows read-only and never changes.
class UserTelephoneComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit UserTelephoneComposite(PropertyTabContext context, QWidget *parent = nullptr);
};

} // namespace ombrel::browser::properties::ui
