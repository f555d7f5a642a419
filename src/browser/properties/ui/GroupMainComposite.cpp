/*
 * Builds a tab of group attributes, with three text fields that can be edited and two sets of
 * radio buttons that only display groupType. The constructor creates the widgets and binds
 * attributes to them, then SetValues copies the rows into the bindings and setFieldValues pushes
 * them on to the widgets. setFieldValues also takes the groupType text, which has no setter of its
 * own, through decodeGroupType to setButtons. The same two calls run again when the base class
 * refills the tab after an Apply, so the buttons follow the rows then shown.
 */
#include "GroupMainComposite.h"

#include "util/LogCategories.h"
#include "valueeditor/AccountFlags.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace ombrel::browser::properties::ui {

using valueeditor::AccountFlags;

GroupMainComposite::GroupMainComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Entry DN:")), row, 0);
    grid->addWidget(entryDnField(), row++, 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);
    // The label and the field share one grid row, so row advances only once the field has been
    // placed. bindLineEdit ties the field to its attribute for both reading and Apply.
    const auto add = [&](const QString &label, const char *name, const char *attribute) {
        QLineEdit *field = textField(QString::fromLatin1(name));
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row++, 1);
        bindLineEdit(QString::fromLatin1(attribute), field);
    };
    add(QStringLiteral("Group name (pre-Windows 2000):"), "groupNameText", "sAMAccountName");
    add(QStringLiteral("Description:"), "descriptionText", "description");
    add(QStringLiteral("Email:"), "emailText", "mail");
    // Read for the buttons only: never written (no getter, so Apply sends the stored text).
    bindText(QStringLiteral("groupType"), {}, {});

    const auto radio = [](const QString &caption, const char *name, QLayout *into) {
        // The button is made without a parent; adding it to the layout of a group box gives it to
        // that box, which then owns it.
        auto *button = new QRadioButton(caption);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(false);
        into->addWidget(button);
        return button;
    };
    auto *kinds = new QHBoxLayout;
    auto *scope = new QGroupBox(QStringLiteral("Group scope"));
    auto *scopeLayout = new QVBoxLayout(scope);
    m_domainLocalButton = radio(QStringLiteral("Domain Local"), "domainLocalButton", scopeLayout);
    m_globalButton = radio(QStringLiteral("Global"), "globalButton", scopeLayout);
    m_universalButton = radio(QStringLiteral("Universal"), "universalButton", scopeLayout);
    auto *type = new QGroupBox(QStringLiteral("Group type"));
    auto *typeLayout = new QVBoxLayout(type);
    m_securityButton = radio(QStringLiteral("Security"), "securityButton", typeLayout);
    m_distributionButton = radio(QStringLiteral("Distribution"), "distributionButton", typeLayout);
    // "no scope" must be showable: the scope buttons are not exclusive among themselves.
    for (QRadioButton *b : {m_domainLocalButton, m_globalButton, m_universalButton})
        b->setAutoExclusive(false);
    kinds->addWidget(scope);
    kinds->addWidget(type);
    grid->addLayout(kinds, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    addApplyButton(layout);

    // These calls come last: SetValues fills just the attributes bound so far, and setFieldValues
    // uses the five button pointers.
    SetValues(m_attributeArray);
    setFieldValues();
}

GroupMainComposite::GroupKind GroupMainComposite::decodeGroupType(qint32 groupType)
{
    // groupType is stored as a signed decimal, so the security bit makes it negative: -2147483646
    // becomes 0x80000002, a global security group.
    const quint32 bits = quint32(groupType);
    GroupKind kind;
    kind.security = (bits & AccountFlags::UNIVERSAL_SECURITY_GROUP) != 0;
    // The masked scope must equal one bit exactly. With global and universal both set it is 0xA,
    // which matches no case and leaves Scope::None.
    const quint32 scope = bits & (AccountFlags::GLOBAL | AccountFlags::LOCAL | AccountFlags::UNIVERSAL);
    if (scope == AccountFlags::GLOBAL)
        kind.scope = Scope::Global;
    else if (scope == AccountFlags::LOCAL)
        kind.scope = Scope::DomainLocal;
    else if (scope == AccountFlags::UNIVERSAL)
        kind.scope = Scope::Universal;
    return kind;
}

void GroupMainComposite::setFieldValues()
{
    PropertiesSuper::setFieldValues();
    const QString text = textOrEmpty(stringOf(QStringLiteral("groupType")));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // The text is parsed as 64 bits and checked before the cast, which would otherwise cut
    // 4294967296 down to 0. Text that fails, the empty text included, leaves the buttons as they
    // were.
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        qCWarning(ombrel::util::lcUtil) << "groupType is not a 32-bit number:" << text;
        return;
    }
    setButtons(decodeGroupType(qint32(value)));
}

void GroupMainComposite::setButtons(const GroupKind &kind)
{
    const QList<std::pair<QRadioButton *, bool>> states{
        {m_domainLocalButton, kind.scope == Scope::DomainLocal}, {m_globalButton, kind.scope == Scope::Global},
        {m_universalButton, kind.scope == Scope::Universal},     {m_securityButton, kind.security},
        {m_distributionButton, !kind.security}};
    // Only the shown state is enabled: seen, never changed.
    for (const auto &[button, on] : states) {
        // The two type buttons are still auto-exclusive, and Qt ignores unchecking the checked one
        // of such a pair. The result is right all the same, because checking the other button
        // clears it.
        button->setChecked(on);
        button->setEnabled(on);
    }
}

} // namespace ombrel::browser::properties::ui
