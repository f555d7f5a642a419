#include "PwdPropertiesComposite.h"

#include "valueeditor/AccountFlags.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

using valueeditor::AccountFlags;

PwdPropertiesComposite::PwdPropertiesComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Domain Password Properties"));
    auto *boxes = new QVBoxLayout(group);
    for (const AccountFlags::Flag &flag : AccountFlags::pwdProperties()) {
        auto *check = new QCheckBox(flag.label);
        check->setObjectName(flag.constant);
        check->setToolTip(flag.toolTip);
        const qint32 weight = qint32(flag.bit);
        connect(check, &QCheckBox::toggled, this, [this, weight](bool on) {
            m_flags = on ? (m_flags | weight) : (m_flags & ~weight);
        });
        boxes->addWidget(check);
        m_boxes.append({weight, check});
    }
    layout->addWidget(group);
    layout->addStretch(1);
    addApplyButton(layout);

    SetValues(m_attributeArray);
    setFieldValues();
}

void PwdPropertiesComposite::SetValues(const QList<OmbrelAttribute> &rows)
{
    for (const OmbrelAttribute &row : rows) {
        if (!named(row, QStringLiteral("pwdProperties")))
            continue;
        bool ok = false;
        const qint32 value = textOrEmpty(row.getValue()).toInt(&ok);
        if (ok) {
            m_stored = value;
            m_flags = value & qint32(AccountFlags::knownBits(AccountFlags::pwdProperties()));
        }
    }
}

void PwdPropertiesComposite::setFieldValues()
{
    for (const auto &[weight, check] : std::as_const(m_boxes)) {
        const QSignalBlocker block(check);
        check->setChecked((m_flags & weight) != 0);
    }
}

QCheckBox *PwdPropertiesComposite::box(const QString &constant) const
{
    for (const auto &[weight, check] : m_boxes) {
        if (check->objectName() == constant)
            return check;
    }
    return nullptr;
}

bool PwdPropertiesComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    if (!named(row, QStringLiteral("pwdProperties")))
        return false;
    const quint32 known = AccountFlags::knownBits(AccountFlags::pwdProperties());
    newValue = QString::number(AccountFlags::compose(m_stored, known, quint32(m_flags)));
    return true;
}

} // namespace ombrel::browser::properties::ui
