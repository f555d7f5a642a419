#pragma once

#include "AdScreen.h"

#include <QPointer>
#include <QLineEdit>

#include <optional>


namespace ombrel::editors::newentry::ui {

// The Active Directory contact screen: first name, initials, last name and display name,
// written into givenName, initials, sn and displayName on Finish. The first name starts as
// the RDN value unless the rows carry a givenName.
class CreateADContactScreen : public AdScreen
{
public:
    CreateADContactScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel, QWidget *parent,
       bool backFlag);

    void userDialogChanged() override;
    void setUserFields() override;
    void copyUserAttributeToLatestAttribute() override;
    void setFieldsForSameEntry() override;

    QLineEdit *firstNameText() const { return m_firstName; }
    QLineEdit *initialText() const { return m_initials; }
    QLineEdit *lastNameText() const { return m_lastName; }
    QLineEdit *displayNameText() const { return m_displayName; }

protected:
    void build(QWidget *parent) override;

private:
    void initializeUserFields();

    QPointer<QLineEdit> m_firstName, m_initials, m_lastName, m_displayName;
    std::optional<QString> m_firstNameString, m_initialsString, m_lastNameString, m_displayNameString;
};

} // namespace ombrel::editors::newentry::ui
