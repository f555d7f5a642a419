#include "CreateADComputerScreen.h"

#include "NewEntry.h"
#include "editors/newentry/AdScreenRules.h"

#include <QLineEdit>

namespace ombrel::editors::newentry::ui {

CreateADComputerScreen::CreateADComputerScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton,
                                               QLabel *topLabel, QWidget *parent, bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    if (const std::optional<QString> cn = lastRowText(QStringLiteral("cn"))) {
        m_nameString = cn;
        m_preWindowsString = cn;
    }
    if (!hasRow(QStringLiteral("sAMAccountName")))
        appendRow(QStringLiteral("sAMAccountName"));
    build(parent);
}

void CreateADComputerScreen::build(QWidget *parent)
{
    QWidget *composite = contentArea(parent, QStringLiteral("computerComposite"));
    QVBoxLayout *column = fieldColumn(composite);
    m_name = addColumnField(column, QStringLiteral("Computer Name:"), QStringLiteral("computerNameText"));
    m_name->setEnabled(false);
    m_preWindows = addColumnField(column, QStringLiteral("Computer name (pre-Windows 2000) (max 19 chars): "),
                                  QStringLiteral("computerNamePreWindowsText"));
    m_preWindows->setMaxLength(19);
    closeColumn(column);
    askForAttributes();
    restoreText(m_name, m_nameString);
    restoreText(m_preWindows, m_preWindowsString);
    // Finish follows the names as they are typed: off while one is empty, on again as soon as
    // it is filled (not only when the page is built again).
    for (QLineEdit *field : {m_name, m_preWindows})
        QObject::connect(field, &QLineEdit::textChanged, composite, [this] { userDialogChanged(); });
}

void CreateADComputerScreen::userDialogChanged()
{
    if (!m_name)
        return;
    if (m_name->text().isEmpty())
        updateStatus(QStringLiteral("Please provide Computer name"), true);
    else if (m_preWindows->text().isEmpty())
        updateStatus(QStringLiteral("Please provide Computer name (pre-Windows 2000)"), true);
    else
        updateStatus(QStringLiteral("Click Finish to create an entry"), false);
}

void CreateADComputerScreen::setUserFields()
{
    if (m_name)
        m_nameString = m_name->text();
    if (m_preWindows)
        m_preWindowsString = m_preWindows->text();
}

void CreateADComputerScreen::copyUserAttributeToLatestAttribute()
{
    setRowValue(QStringLiteral("sAMAccountName"), m_preWindows ? m_preWindows->text() : QString());
    if (!hasRow(QStringLiteral("userAccountControl")))
        appendRow(QStringLiteral("userAccountControl"));
    setRowValue(QStringLiteral("userAccountControl"), AdScreenRules::WORKSTATION_TRUST_ACCOUNT);
}

} // namespace ombrel::editors::newentry::ui
