#pragma once

#include "IntervalPolicyComposite.h"

namespace ombrel::browser::properties::ui {

// The "Password Age" tab of a domain object: maxPwdAge and minPwdAge as intervals.
class PasswordAgeComposite : public IntervalPolicyComposite
{
    Q_OBJECT
public:
    explicit PasswordAgeComposite(PropertyTabContext context, QWidget *parent = nullptr);
};

} // namespace ombrel::browser::properties::ui
