#pragma once

#include "AdScreen.h"

#include <QPointer>
#include <QLineEdit>

#include <optional>


namespace ombrel::editors::newentry::ui {

// The Active Directory container screen: shows the container's name and writes nothing.
class CreateADContainerScreen : public AdScreen
{
public:
    CreateADContainerScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel, QWidget *parent,
       bool backFlag);

    void userDialogChanged() override;
    void setUserFields() override;
    void copyUserAttributeToLatestAttribute() override;

    QLineEdit *nameText() const { return m_name; }

protected:
    void build(QWidget *parent) override;

private:
    QPointer<QLineEdit> m_name;
    std::optional<QString> m_nameString;
};

} // namespace ombrel::editors::newentry::ui
