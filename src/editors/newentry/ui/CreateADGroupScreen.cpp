#include "CreateADGroupScreen.h"

#include "NewEntry.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::editors::newentry::ui {

CreateADGroupScreen::CreateADGroupScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton,
                                         QLabel *topLabel, QWidget *parent, bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    if (const std::optional<QString> cn = lastRowText(QStringLiteral("cn"))) {
        m_groupNameString = cn;
        m_preWindowsString = cn;
    }
    if (!hasRow(QStringLiteral("sAMAccountName")))
        appendRow(QStringLiteral("sAMAccountName"));
    build(parent);
}

AdScreenRules::GroupScope &CreateADGroupScreen::scope()
{
    static AdScreenRules::GroupScope s;
    return s;
}

void CreateADGroupScreen::build(QWidget *parent)
{
    QWidget *composite = contentArea(parent, QStringLiteral("groupComposite"));
    auto *grid = new QGridLayout(composite);
    grid->setContentsMargins(10, 5, 10, 5);
    grid->setSpacing(7);
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("Group name:"), composite), r++, 0, 1, 2);
    m_groupName = new QLineEdit(composite);
    m_groupName->setObjectName(QStringLiteral("groupNameText"));
    m_groupName->setEnabled(false);
    grid->addWidget(m_groupName, r++, 0, 1, 2);
    m_preWindows = nullptr;
    m_global = m_local = m_universal = m_security = m_distribution = nullptr;
    if (!adam()) {
        grid->addWidget(new QLabel(QStringLiteral("Group name (pre-Windows 2000) (max 19 chars): "), composite), r++, 0, 1, 2);
        m_preWindows = new QLineEdit(composite);
        m_preWindows->setObjectName(QStringLiteral("groupNamePreWindowsText"));
        // Pre-Windows 2000 names are at most 19 characters.
        m_preWindows->setMaxLength(19);
        grid->addWidget(m_preWindows, r++, 0, 1, 2);
        grid->addWidget(new QLabel(composite), r++, 0, 1, 2);
        const auto frame = [&](const QString &title, int column) {
            auto *g = new QGroupBox(title, composite);
            g->setMinimumHeight(90);
            auto *inner = new QVBoxLayout(g);
            inner->setContentsMargins(5, 15, 5, 15);
            grid->addWidget(g, r, column);
            return g;
        };
        QGroupBox *scopeBox = frame(QStringLiteral("Group scope"), 0);
        QGroupBox *typeBox = frame(QStringLiteral("Group type"), 1);
        const auto radio = [](QGroupBox *box, const char *text) {
            auto *b = new QRadioButton(QLatin1String(text), box);
            b->setObjectName(QLatin1String(text));
            box->layout()->addWidget(b);
            return b;
        };
        m_local = radio(scopeBox, "Domain local");
        m_global = radio(scopeBox, "Global");
        m_universal = radio(scopeBox, "Universal");
        m_security = radio(typeBox, "Security");
        m_distribution = radio(typeBox, "Distribution");
        ++r;
        AdScreenRules::GroupScope &s = scope();
        m_global->setChecked(s.global);
        m_local->setChecked(s.local);
        m_universal->setChecked(s.universal);
        m_security->setChecked(s.security);
        m_distribution->setChecked(!s.security);
        QObject::connect(m_local, &QRadioButton::toggled, composite, [](bool on) { scope().local = on; });
        QObject::connect(m_global, &QRadioButton::toggled, composite, [](bool on) { scope().global = on; });
        QObject::connect(m_universal, &QRadioButton::toggled, composite, [](bool on) { scope().universal = on; });
        QObject::connect(m_security, &QRadioButton::toggled, composite, [](bool on) { scope().security = on; });
    }
    grid->setRowStretch(r, 1);
    askForAttributes();
    restoreText(m_groupName, m_groupNameString);
    restoreText(m_preWindows, m_preWindowsString);
    // Finish follows the names as they are typed, as on the computer page.
    for (QLineEdit *field : {m_groupName, m_preWindows})
        if (field)
            QObject::connect(field, &QLineEdit::textChanged, composite, [this] { userDialogChanged(); });
}

void CreateADGroupScreen::userDialogChanged()
{
    if (!m_groupName)
        return;
    if (m_groupName->text().isEmpty())
        updateStatus(QStringLiteral("Please provide Group name"), true);
    else if (m_preWindows && m_preWindows->text().isEmpty())
        updateStatus(QStringLiteral("Please provide Group name (pre-Windows 2000)"), true);
    else
        updateStatus(QStringLiteral("Click Finish to create an entry"), false);
}

void CreateADGroupScreen::setUserFields()
{
    if (m_groupName)
        m_groupNameString = m_groupName->text();
    if (m_preWindows)
        m_preWindowsString = m_preWindows->text();
}

qint32 CreateADGroupScreen::generateLdapAccountInt() const
{
    return AdScreenRules::groupType(scope());
}

void CreateADGroupScreen::copyUserAttributeToLatestAttribute()
{
    if (adam())
        return;
    setRowValue(QStringLiteral("sAMAccountName"), m_preWindows ? m_preWindows->text() : QString());
    // The chosen scope and type must reach the server even when the schema did not list the
    // attribute among the group's rows.
    if (!hasRow(QStringLiteral("groupType")))
        appendRow(QStringLiteral("groupType"));
    setRowValue(QStringLiteral("groupType"), QString::number(generateLdapAccountInt()));
}

} // namespace ombrel::editors::newentry::ui
