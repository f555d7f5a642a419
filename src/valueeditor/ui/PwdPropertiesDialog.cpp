#include "valueeditor/ui/PwdPropertiesDialog.h"

#include "valueeditor/AccountFlags.h"
#include "valueeditor/NumberText.h"

#include <QCheckBox>
#include <QFrame>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

PwdPropertiesDialog::PwdPropertiesDialog(QWidget *parent, const QString &valueText)
    : DialogBase(parent)
    , m_value(NumberText::toInt32(valueText).value_or(0))
    , m_stored(m_value)
{
    setWindowTitle(QStringLiteral("PwdProperties Editor"));
    setSizeGripEnabled(true);
    setAccountFlags();
    auto *layout = new QVBoxLayout(dialogArea());
    for (const AccountFlags::Flag &flag : AccountFlags::pwdProperties()) {
        auto *box = new QCheckBox(flag.label, dialogArea());
        box->setToolTip(flag.toolTip);
        box->setChecked((m_on & flag.bit) != 0);
        const quint32 bit = flag.bit;
        connect(box, &QCheckBox::toggled, this, [this, bit](bool on) { m_on = on ? (m_on | bit) : (m_on & ~bit); });
        layout->addWidget(box);
    }
    auto *separator = new QFrame(dialogArea());
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    layout->addStretch(1);
    createButton(OK, QStringLiteral("Submit"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    resize(493, 346);
}

void PwdPropertiesDialog::setAccountFlags()
{
    m_on = quint32(m_value) & AccountFlags::knownBits(AccountFlags::pwdProperties());
}

qint32 PwdPropertiesDialog::generateLdapAccountInt() const
{
    return AccountFlags::compose(m_stored, AccountFlags::knownBits(AccountFlags::pwdProperties()), m_on);
}

void PwdPropertiesDialog::buttonPressed(int id)
{
    if (id == OK) {
        m_value = generateLdapAccountInt();
        done(OK);
    } else if (id == CANCEL) {
        done(CANCEL);
    }
}

} // namespace ombrel::valueeditor::ui
