#include "valueeditor/ui/SamAccountTypeDialog.h"

#include "valueeditor/AccountFlags.h"
#include "valueeditor/NumberText.h"

#include <QButtonGroup>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

SamAccountTypeDialog::SamAccountTypeDialog(QWidget *parent, const QString &valueText)
    : DialogBase(parent)
    , m_value(NumberText::toInt32(valueText).value_or(0))
    , m_group(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("sAMAccountType Editor"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dialogArea());
    const auto &choices = AccountFlags::samAccountTypes();
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices[i].label, dialogArea());
        button->setToolTip(choices[i].label);
        m_group->addButton(button, i);
        layout->addWidget(button);
    }
    auto *separator = new QFrame(dialogArea());
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    layout->addStretch(1);
    setSamAccountType();
    createButton(OK, QStringLiteral("Submit"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    resize(474, 510);
}

void SamAccountTypeDialog::setSamAccountType()
{
    const auto &choices = AccountFlags::samAccountTypes();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].value == m_value)
            m_group->button(i)->setChecked(true);
    }
}

qint32 SamAccountTypeDialog::getSamAccountType() const
{
    const int chosen = m_group->checkedId();
    return chosen < 0 ? 0 : AccountFlags::samAccountTypes().at(chosen).value;
}

void SamAccountTypeDialog::buttonPressed(int id)
{
    if (id == OK) {
        m_value = getSamAccountType();
        done(OK);
    } else if (id == CANCEL) {
        done(CANCEL);
    }
}

} // namespace ombrel::valueeditor::ui
