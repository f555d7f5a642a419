/*
 * Lays out a tab with two lockout intervals and one count, all of whose behaviour comes from
 * IntervalPolicyComposite. The constructor registers the inputs, adds the Apply button and then
 * fills the inputs from the rows held by the base class.
 */
#include "LockOutPolicyComposite.h"

#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

LockOutPolicyComposite::LockOutPolicyComposite(PropertyTabContext context, QWidget *parent)
    : IntervalPolicyComposite(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    const QString durationTip = QStringLiteral(
        "This attribute specifies the amount of time an account is locked due to the Lockout-Threshold being "
        "exceeded. \n This value is stored as a large integer. It represents the negative of the number of 100 "
        "nanosecond intervals that \nmust elapse, from the time the Lockout-Threshold is exceeded, before the account "
        "is unlocked.");
    // The default is a negative count of 100-ns units: 216000000000 units are 21600 seconds, or 6
    // hours. It is replaced as soon as a row of the attribute is read.
    addInterval(layout, {.groupCaption = QStringLiteral("Account Lockout Duration"),
                         .groupToolTip = QString(),
                         .label = QStringLiteral("lockoutDuration:"),
                         .labelToolTip = durationTip,
                         .fieldToolTip = durationTip,
                         .attribute = QStringLiteral("lockoutDuration"),
                         .fieldName = QStringLiteral("lockoutDurationText"),
                         .defaultToSend = QStringLiteral("-216000000000")});
    const QString windowTip = QStringLiteral(
        "This attribute specifies the window of time in which the system increments the bad logon count.");
    // 126000000000 units of 100 ns are 12600 seconds, so this default stands for 3 hours 30
    // minutes.
    addInterval(layout, {.groupCaption = QStringLiteral("Lockout Observation Window"),
                         .groupToolTip = QString(),
                         .label = QStringLiteral("lockOutObservationWindow:"),
                         .labelToolTip = windowTip,
                         .fieldToolTip = windowTip,
                         .attribute = QStringLiteral("lockOutObservationWindow"),
                         .fieldName = QStringLiteral("lockOutObservationWindowText"),
                         .defaultToSend = QStringLiteral("-126000000000")});
    addCount(layout, QStringLiteral("Invalid logon attempts that are permitted "), QStringLiteral("lockoutThreshold:"),
             QStringLiteral("This attribute specifies the number of invalid logon attempts that are permitted before "
                            "the account is locked out."),
             QStringLiteral("lockoutThreshold"), QStringLiteral("lockoutThreshold"));
    layout->addStretch(1);
    addApplyButton(layout);

    // Filling has to wait until the inputs are registered, since SetValues passes over attributes
    // it does not find. It is done here and not in a base constructor, where no input would exist
    // yet and a virtual call would not reach the overrides of the classes derived from it.
    SetValues(m_attributeArray);
    setFieldValues();
}

} // namespace ombrel::browser::properties::ui
