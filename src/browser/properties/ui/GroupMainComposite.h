#pragma once

#include "PropertiesSuper.h"

class QRadioButton;

namespace ombrel::browser::properties::ui {

// The "Group" tab of Active Directory groups: the pre-Windows 2000 name, description and
// mail, which Apply writes, and the scope and type of groupType, shown on disabled radio
// buttons and never written.
class GroupMainComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit GroupMainComposite(PropertyTabContext context, QWidget *parent = nullptr);

    void setFieldValues() override;

    // What a groupType shows, decoded by its bits: the scope (global 0x2, domain local 0x4,
    // universal 0x8; none when no or more than one scope bit is set) and the security bit
    // 0x80000000.
    enum class Scope { None, DomainLocal, Global, Universal };
    struct GroupKind
    {
        Scope scope = Scope::None;
        bool security = false;
    };
    static GroupKind decodeGroupType(qint32 groupType);

    QRadioButton *domainLocalButton() const { return m_domainLocalButton; }
    QRadioButton *globalButton() const { return m_globalButton; }
    QRadioButton *universalButton() const { return m_universalButton; }
    QRadioButton *securityButton() const { return m_securityButton; }
    QRadioButton *distributionButton() const { return m_distributionButton; }

private:
    void setButtons(const GroupKind &kind);

    QRadioButton *m_domainLocalButton = nullptr;
    QRadioButton *m_globalButton = nullptr;
    QRadioButton *m_universalButton = nullptr;
    QRadioButton *m_securityButton = nullptr;
    QRadioButton *m_distributionButton = nullptr;
};

} // namespace ombrel::browser::properties::ui
