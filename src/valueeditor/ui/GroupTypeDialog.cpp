#include "valueeditor/ui/GroupTypeDialog.h"

#include "valueeditor/AccountFlags.h"
#include "valueeditor/NumberText.h"

#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

namespace {

constexpr quint32 kKnownBits = AccountFlags::UNIVERSAL_SECURITY_GROUP | AccountFlags::BUILTIN | AccountFlags::GLOBAL
                               | AccountFlags::LOCAL | AccountFlags::UNIVERSAL;

} // namespace

GroupTypeDialog::GroupTypeDialog(QWidget *parent, const QString &valueText)
    : DialogBase(parent)
    , m_value(NumberText::toInt32(valueText).value_or(0))
    , m_stored(m_value)
{
    setWindowTitle(QStringLiteral("groupType Editor"));
    setSizeGripEnabled(true);
    setAccountFlags();

    auto *layout = new QVBoxLayout(dialogArea());
    // Each box is its own exclusive group of radio buttons.
    auto *scope = new QGroupBox(QStringLiteral("Group scope"), dialogArea());
    auto *scopeLayout = new QVBoxLayout(scope);
    m_localButton = new QRadioButton(QStringLiteral("Domain local"), scope);
    m_globalButton = new QRadioButton(QStringLiteral("Global"), scope);
    m_universalButton = new QRadioButton(QStringLiteral("Universal"), scope);
    for (QRadioButton *b : {m_localButton, m_globalButton, m_universalButton})
        scopeLayout->addWidget(b);
    auto *kind = new QGroupBox(QStringLiteral("Group type"), dialogArea());
    auto *kindLayout = new QVBoxLayout(kind);
    m_securityButton = new QRadioButton(QStringLiteral("Security"), kind);
    m_distributionButton = new QRadioButton(QStringLiteral("Distribution"), kind);
    kindLayout->addWidget(m_securityButton);
    kindLayout->addWidget(m_distributionButton);
    auto *row = new QHBoxLayout();
    row->addWidget(scope);
    row->addWidget(kind);
    layout->addLayout(row);
    auto *separator = new QFrame(dialogArea());
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    layout->addStretch(1);

    setButtons();
    // Connected after setButtons: showing the decoded state must not change it (a value
    // with two scope bits shows one button but keeps both flags until the user chooses).
    connect(m_localButton, &QRadioButton::toggled, this, [this](bool on) { m_local = on; });
    connect(m_globalButton, &QRadioButton::toggled, this, [this](bool on) { m_global = on; });
    connect(m_universalButton, &QRadioButton::toggled, this, [this](bool on) { m_universal = on; });
    connect(m_securityButton, &QRadioButton::toggled, this, [this](bool on) { m_security = on; });
    connect(m_distributionButton, &QRadioButton::toggled, this, [this](bool on) { m_security = !on; });

    createButton(OK, QStringLiteral("Submit"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    resize(382, 222);
}

void GroupTypeDialog::setAccountFlags()
{
    const quint32 bits = quint32(m_value);
    m_security = (bits & AccountFlags::UNIVERSAL_SECURITY_GROUP) != 0;
    m_builtin = (bits & AccountFlags::BUILTIN) != 0;
    m_global = (bits & AccountFlags::GLOBAL) != 0;
    m_local = (bits & AccountFlags::LOCAL) != 0;
    m_universal = (bits & AccountFlags::UNIVERSAL) != 0;
}

void GroupTypeDialog::setButtons()
{
    m_localButton->setChecked(m_local);
    m_globalButton->setChecked(m_global);
    m_universalButton->setChecked(m_universal);
    m_securityButton->setChecked(m_security);
    m_distributionButton->setChecked(!m_security);
}

qint32 GroupTypeDialog::generateLdapAccountInt() const
{
    quint32 chosen = 0;
    if (m_security)
        chosen |= AccountFlags::UNIVERSAL_SECURITY_GROUP;
    if (m_builtin)
        chosen |= AccountFlags::BUILTIN;
    if (m_global)
        chosen |= AccountFlags::GLOBAL;
    if (m_local)
        chosen |= AccountFlags::LOCAL;
    if (m_universal)
        chosen |= AccountFlags::UNIVERSAL;
    return AccountFlags::compose(m_stored, kKnownBits, chosen);
}

void GroupTypeDialog::buttonPressed(int id)
{
    if (id == OK) {
        m_value = generateLdapAccountInt();
        done(OK);
    } else if (id == CANCEL) {
        done(CANCEL);
    }
}

} // namespace ombrel::valueeditor::ui
