#include "DialInComposite.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

DialInComposite::DialInComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    SetValues(m_attributeArray);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Remote Access Permission (Dial-in or VPN)"));
    auto *buttons = new QVBoxLayout(group);
    m_allowButton = new QRadioButton(QStringLiteral("Allow access"));
    m_allowButton->setObjectName(QStringLiteral("msNPAllowDialinButton"));
    m_denyButton = new QRadioButton(QStringLiteral("Deny access"));
    m_denyButton->setObjectName(QStringLiteral("msNPDenyDialinButton"));
    m_policyButton = new QRadioButton(QStringLiteral("Control access through Remote Access Policy"));
    m_policyButton->setObjectName(QStringLiteral("controlAccessThroughRemoteButton"));
    buttons->addWidget(m_allowButton);
    buttons->addWidget(m_denyButton);
    buttons->addWidget(m_policyButton);
    layout->addWidget(group);
    layout->addStretch(1);
    addApplyButton(layout);
    setFieldValues();
}

void DialInComposite::SetValues(const QList<OmbrelAttribute> &rows)
{
    // Rows without a value change nothing: after the policy choice was applied the entry
    // has none, and the buttons keep that choice.
    for (const OmbrelAttribute &row : rows) {
        if (!named(row, QStringLiteral("msNPAllowDialin")) || textOrEmpty(row.getValue()).isEmpty())
            continue;
        m_allowAccess = row.getValue()->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        m_denyAccess = !m_allowAccess;
        m_controlAccessThroughRemoteAccessPolicy = false;
    }
}

void DialInComposite::setFieldValues()
{
    m_allowButton->setChecked(m_allowAccess);
    m_denyButton->setChecked(m_denyAccess);
    m_policyButton->setChecked(m_controlAccessThroughRemoteAccessPolicy);
}

void DialInComposite::setStringValues()
{
    m_allowAccess = m_allowButton->isChecked();
    m_denyAccess = m_denyButton->isChecked();
    m_controlAccessThroughRemoteAccessPolicy = m_policyButton->isChecked();
}

bool DialInComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    if (!named(row, QStringLiteral("msNPAllowDialin")))
        return false;
    if (m_allowAccess)
        newValue = QStringLiteral("TRUE");
    else if (m_denyAccess)
        newValue = QStringLiteral("FALSE");
    else if (m_controlAccessThroughRemoteAccessPolicy)
        newValue = QString();
    return true;
}

} // namespace ombrel::browser::properties::ui
