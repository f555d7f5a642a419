#include "valueeditor/ui/SambAcctFlagsDialog.h"

#include "valueeditor/AccountFlags.h"

#include <QCheckBox>
#include <QFrame>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

SambAcctFlagsDialog::SambAcctFlagsDialog(QWidget *parent, const QString &valueText)
    : DialogBase(parent)
    , m_value(valueText)
{
    setWindowTitle(QStringLiteral("sambaAcctFlags"));
    setSizeGripEnabled(true);
    setAccountFlags();
    auto *layout = new QVBoxLayout(dialogArea());
    for (const AccountFlags::Letter &letter : AccountFlags::sambaAcctFlags()) {
        auto *box = new QCheckBox(letter.label, dialogArea());
        box->setToolTip(letter.toolTip);
        box->setChecked(m_on.contains(letter.letter));
        const QChar c = letter.letter;
        connect(box, &QCheckBox::toggled, this, [this, c](bool on) {
            m_on.remove(c);
            if (on)
                m_on.append(c);
        });
        layout->addWidget(box);
    }
    auto *separator = new QFrame(dialogArea());
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    layout->addStretch(1);
    createButton(OK, QStringLiteral("Submit"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    resize(512, 464);
}

void SambAcctFlagsDialog::setAccountFlags()
{
    m_on.clear();
    for (const AccountFlags::Letter &letter : AccountFlags::sambaAcctFlags()) {
        if (m_value.contains(letter.letter))
            m_on.append(letter.letter);
    }
}

QString SambAcctFlagsDialog::generateLdapAccountInt() const { return AccountFlags::sambaFlagsText(m_on); }

void SambAcctFlagsDialog::buttonPressed(int id)
{
    if (id == OK) {
        m_value = generateLdapAccountInt();
        done(OK);
    } else if (id == CANCEL) {
        done(CANCEL);
    }
}

} // namespace ombrel::valueeditor::ui
