#pragma once

#include "PropertiesSuper.h"

class QRadioButton;

namespace ombrel::browser::properties::ui {

// The "Remote Access" tab: msNPAllowDialin as "Allow access" ("TRUE"), "Deny access"
// ("FALSE") or "Control access through Remote Access Policy" (the attribute removed). A
// stored value equal to "true" in any letter case allows, any other non-empty value denies.
class DialInComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit DialInComposite(PropertyTabContext context, QWidget *parent = nullptr);

    void SetValues(const QList<OmbrelAttribute> &rows) override;
    void setFieldValues() override;
    void setStringValues() override;

    QRadioButton *allowButton() const { return m_allowButton; }
    QRadioButton *denyButton() const { return m_denyButton; }
    QRadioButton *policyButton() const { return m_policyButton; }

protected:
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;

private:
    bool m_allowAccess = false;
    bool m_denyAccess = false;
    bool m_controlAccessThroughRemoteAccessPolicy = true;
    QRadioButton *m_allowButton = nullptr;
    QRadioButton *m_denyButton = nullptr;
    QRadioButton *m_policyButton = nullptr;
};

} // namespace ombrel::browser::properties::ui
