#pragma once

#include "PropertiesSuper.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ombrel::browser::properties::ui {

// The "Profile" tab of users: profile path, logon script and the home folder, either a local
// path (homeDirectory alone) or a network path connected to a drive (homeDirectory and
// homeDrive), chosen by two radio buttons.
class UserProfileComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    explicit UserProfileComposite(PropertyTabContext context, QWidget *parent = nullptr);

    void SetValues(const QList<OmbrelAttribute> &rows) override;
    void setFieldValues() override;
    void setStringValues() override;

    QRadioButton *localPathButton() const { return m_localPathButton; }
    QRadioButton *connectButton() const { return m_connectButton; }
    QComboBox *homeDirectoryCombo() const { return m_homeDirectoryCombo; }
    QLineEdit *homeDirectoryText() const { return m_homeDirectoryText; }
    QLineEdit *homeDirectoryText2() const { return m_homeDirectoryText2; }

protected:
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;

private:
    QRadioButton *m_localPathButton = nullptr;
    QRadioButton *m_connectButton = nullptr;
    QComboBox *m_homeDirectoryCombo = nullptr;
    QLineEdit *m_homeDirectoryText = nullptr;
    QLineEdit *m_homeDirectoryText2 = nullptr;
    std::optional<QString> m_homeDirectoryString;
    std::optional<QString> m_homeDriveString;
    std::optional<QString> m_homeDirectoryString2;
};

} // namespace ombrel::browser::properties::ui
