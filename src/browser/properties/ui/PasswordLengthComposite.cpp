/*
 * Lays out a tab with two password counts on spinners and an Apply button, using the bindings that
 * addCount makes.
 */
#include "PasswordLengthComposite.h"

#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

PasswordLengthComposite::PasswordLengthComposite(PropertyTabContext context, QWidget *parent)
    : IntervalPolicyComposite(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    addCount(layout, QStringLiteral("Minimum Password Length"), QStringLiteral("minPwdLength: "),
             QStringLiteral("This attribute specifies the minimum number of characters that a password must contain"),
             QStringLiteral("minPwdLength"), QStringLiteral("minPwdLengthSpinner"));
    addCount(layout, QStringLiteral("Password History Length"), QStringLiteral("pwdHistoryLength: "),
             QStringLiteral("This attribute specifies the number of old passwords to save."),
             QStringLiteral("pwdHistoryLength"), QStringLiteral("pwdHistoryLengthSpinner"));
    layout->addStretch(1);
    addApplyButton(layout);

    // Runs after both addCount calls, because the rows reach a spinner only through its binding. A
    // spinner whose attribute has no value in the rows stays at 0.
    SetValues(m_attributeArray);
    setFieldValues();
}

} // namespace ombrel::browser::properties::ui
