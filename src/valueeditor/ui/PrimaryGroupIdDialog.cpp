#include "valueeditor/ui/PrimaryGroupIdDialog.h"

#include "valueeditor/AccountFlags.h"
#include "valueeditor/NumberText.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

PrimaryGroupIdDialog::PrimaryGroupIdDialog(QWidget *parent, const QString &valueText)
    : DialogBase(parent)
    , m_value(NumberText::toInt32(valueText).value_or(0))
    , m_group(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Primary Group Id Editor"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dialogArea());
    auto *box = new QGroupBox(QStringLiteral("Primary Group"), dialogArea());
    auto *boxLayout = new QVBoxLayout(box);
    const auto &choices = AccountFlags::primaryGroups();
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices[i].label, box);
        m_group->addButton(button, i);
        boxLayout->addWidget(button);
    }
    layout->addWidget(box);
    auto *separator = new QFrame(dialogArea());
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    layout->addStretch(1);
    setAccountFlags();
    createButton(OK, QStringLiteral("Submit"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    resize(390, 260);
}

void PrimaryGroupIdDialog::setAccountFlags()
{
    const auto &choices = AccountFlags::primaryGroups();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].value == m_value)
            m_group->button(i)->setChecked(true);
    }
}

qint32 PrimaryGroupIdDialog::generateLdapAccountInt() const
{
    const int chosen = m_group->checkedId();
    return chosen < 0 ? 0 : AccountFlags::primaryGroups().at(chosen).value;
}

void PrimaryGroupIdDialog::buttonPressed(int id)
{
    if (id == OK) {
        m_value = generateLdapAccountInt();
        done(OK);
    } else if (id == CANCEL) {
        done(CANCEL);
    }
}

} // namespace ombrel::valueeditor::ui
