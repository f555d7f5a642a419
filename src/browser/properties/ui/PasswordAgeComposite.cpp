/*
 * Lays out a tab with the two password age intervals and an Apply button. IntervalPolicyComposite
 * supplies the fields, the dialogs and the values to write; the constructor registers both
 * intervals and then fills them from the rows.
 */
#include "PasswordAgeComposite.h"

#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

PasswordAgeComposite::PasswordAgeComposite(PropertyTabContext context, QWidget *parent)
    : IntervalPolicyComposite(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    // The default of 36288000000000 units of 100 ns is 3628800 seconds, or 42 days; the minus sign
    // is part of the stored form.
    addInterval(layout, {.groupCaption = QStringLiteral("Maximum Password Age"),
                         .groupToolTip = QStringLiteral(
                             "This attribute specifies the maximum amount of time that a password is valid. "),
                         .label = QStringLiteral("maxPwdAge: "),
                         .labelToolTip = QStringLiteral(
                             "This attribute specifies the maximum amount of time that a password can be used."),
                         .fieldToolTip = QString(),
                         .attribute = QStringLiteral("maxPwdAge"),
                         .fieldName = QStringLiteral("maxPwdAgeText"),
                         .defaultToSend = QStringLiteral("-36288000000000")});
    // 4320000000000 units are 432000 seconds, so the default minimum age is 5 days.
    addInterval(layout, {.groupCaption = QStringLiteral("Minimum Password Age"),
                         .groupToolTip = QString(),
                         .label = QStringLiteral("minPwdAge: "),
                         .labelToolTip = QStringLiteral(
                             "This attribute specifies the minimum amount of time that a password can be used."),
                         .fieldToolTip = QString(),
                         .attribute = QStringLiteral("minPwdAge"),
                         .fieldName = QStringLiteral("minimumPwdAgeText"),
                         .defaultToSend = QStringLiteral("-4320000000000")});
    layout->addStretch(1);
    addApplyButton(layout);

    // SetValues replaces the defaults with the values read and setFieldValues then shows them, so
    // the order matters and both intervals must already be registered.
    SetValues(m_attributeArray);
    setFieldValues();
}

} // namespace ombrel::browser::properties::ui
