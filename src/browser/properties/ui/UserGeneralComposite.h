#pragma once

#include "PropertiesSuper.h"

namespace ombrel::browser::properties::ui {

// The General tab of users and contacts (caption " User" or " Contact"): names, description,
// office, telephone numbers, mail and web addresses, each a text field of one attribute.
class UserGeneralComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit UserGeneralComposite(PropertyTabContext context, QWidget *parent = nullptr);
};

} // namespace ombrel::browser::properties::ui
