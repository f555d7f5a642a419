#include "valueeditor/ui/UserAccountControlDialog.h"

#include "valueeditor/AccountFlags.h"
#include "valueeditor/NumberText.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

const QString UserAccountControlDialog::moreOptions = QStringLiteral("More Options >>");
const QString UserAccountControlDialog::lessOptions = QStringLiteral("<< Less Options");

UserAccountControlDialog::UserAccountControlDialog(QWidget *parent, const QString &valueText)
    : DialogBase(parent)
    , m_value(NumberText::toInt32(valueText).value_or(0))
    , m_stored(m_value)
{
    setWindowTitle(QStringLiteral("userAccountControl Editor"));
    setSizeGripEnabled(true);
    setAccountFlags();

    auto *layout = new QVBoxLayout(dialogArea());
    for (const AccountFlags::Flag &flag : AccountFlags::userAccountControlMainPane())
        addBox(dialogArea(), layout, flag.bit, flag.label, flag.toolTip, flag.editable);
    m_optionsPane = new QWidget(dialogArea());
    m_optionsLayout = new QVBoxLayout(m_optionsPane);
    m_optionsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_optionsPane);
    m_toggle = new QPushButton(moreOptions, dialogArea());
    m_toggle->setAutoDefault(false);
    connect(m_toggle, &QPushButton::clicked, this, &UserAccountControlDialog::toggleOptions);
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    auto *separator = new QFrame(dialogArea());
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    layout->addStretch(1);

    createButton(OK, QStringLiteral("Submit"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    // The window keeps the sizes it is given below (512 wide in both states) whatever the
    // font: the layout does not raise its minimum size to the widest label's, which a larger
    // desktop font makes wider than the window (a label then ends at the window's edge).
    QWidget::layout()->setSizeConstraint(QLayout::SetNoConstraint);
    resize(512, 514);
}

QCheckBox *UserAccountControlDialog::addBox(QWidget *pane, QVBoxLayout *layout, quint32 bit, const QString &label,
                                            const QString &tip, bool editable)
{
    auto *box = new QCheckBox(label, pane);
    box->setToolTip(tip);
    box->setChecked(isFlagOn(bit));
    box->setEnabled(editable);
    connect(box, &QCheckBox::toggled, this, [this, bit](bool on) { m_on = on ? (m_on | bit) : (m_on & ~bit); });
    layout->addWidget(box);
    return box;
}

void UserAccountControlDialog::setAccountFlags()
{
    m_on = quint32(m_value) & AccountFlags::knownBits(AccountFlags::userAccountControl());
}

qint32 UserAccountControlDialog::generateLdapAccountInt() const
{
    return AccountFlags::compose(m_stored, AccountFlags::knownBits(AccountFlags::userAccountControl()), m_on);
}

void UserAccountControlDialog::toggleOptions()
{
    if (m_toggle->text() == moreOptions) {
        m_toggle->setText(lessOptions);
        createBottomPane();
        layout()->activate();
        resize(512, 760);
    } else {
        m_toggle->setText(moreOptions);
        disposeBottomPane();
        layout()->activate();
        resize(512, 514);
    }
}

void UserAccountControlDialog::createBottomPane()
{
    for (const AccountFlags::Flag &flag : AccountFlags::userAccountControlOptionsPane())
        m_optionBoxes.append(addBox(m_optionsPane, m_optionsLayout, flag.bit, flag.label, flag.toolTip, true));
    m_optionsPane->updateGeometry();
}

void UserAccountControlDialog::disposeBottomPane()
{
    // The flags of the removed boxes stay as they are.
    for (QCheckBox *box : std::as_const(m_optionBoxes)) {
        box->disconnect(this);
        delete box;
    }
    m_optionBoxes.clear();
    m_optionsPane->updateGeometry();
}

void UserAccountControlDialog::buttonPressed(int id)
{
    if (id == OK) {
        m_value = generateLdapAccountInt();
        done(OK);
    } else if (id == CANCEL) {
        done(CANCEL);
    }
}

} // namespace ombrel::valueeditor::ui
