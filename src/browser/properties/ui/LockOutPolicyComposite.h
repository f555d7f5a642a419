#pragma once

#include "IntervalPolicyComposite.h"

namespace ombrel::browser::properties::ui {

// The "Lockout Policies" tab of a domain object: lockoutDuration and lockOutObservationWindow
// as intervals, and the count lockoutThreshold.
class LockOutPolicyComposite : public IntervalPolicyComposite
{
    Q_OBJECT
public:
    explicit LockOutPolicyComposite(PropertyTabContext context, QWidget *parent = nullptr);
};

} // namespace ombrel::browser::properties::ui
