#pragma once

#include "IntervalPolicyComposite.h"

namespace ombrel::browser::properties::ui {

// The "Password Length" tab of a domain object: the counts minPwdLength and pwdHistoryLength.
class PasswordLengthComposite : public IntervalPolicyComposite
{
    Q_OBJECT
public:
    explicit PasswordLengthComposite(PropertyTabContext context, QWidget *parent = nullptr);
};

} // namespace ombrel::browser::properties::ui
