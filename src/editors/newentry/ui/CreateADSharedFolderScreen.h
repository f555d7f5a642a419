#pragma once

#include "AdScreen.h"

#include <QPointer>
#include <QLineEdit>

#include <optional>


namespace ombrel::editors::newentry::ui {

// The Active Directory shared-folder screen: the folder's name (the RDN value) and its network
// path, written into uNCName on Finish. Finish stays disabled while the path is empty. The
// path has no length limit: UNC paths are commonly longer than a pre-Windows 2000 name.
class CreateADSharedFolderScreen : public AdScreen
{
public:
    CreateADSharedFolderScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton, QLabel *topLabel, QWidget *parent,
       bool backFlag);

    void userDialogChanged() override;
    void setUserFields() override;
    void copyUserAttributeToLatestAttribute() override;

    QLineEdit *sharedFolderText() const { return m_name; }
    QLineEdit *networkPathText() const { return m_path; }

protected:
    void build(QWidget *parent) override;

private:
    QPointer<QLineEdit> m_name, m_path;
    std::optional<QString> m_nameString, m_pathString;
};

} // namespace ombrel::editors::newentry::ui
