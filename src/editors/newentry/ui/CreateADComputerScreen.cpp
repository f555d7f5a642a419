#include "CreateADComputerScreen.h"

#include "NewEntry.h"
#include "editors/newentry/AdScreenRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ombrel::editors::newentry::ui {

CreateADComputerScreen::CreateADComputerScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton,
                                               QLabel *topLabel, QWidget *parent, bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    for (const browser::OmbrelAttribute &row : rows()) {
        if (row.attribute.compare(QLatin1String("cn"), Qt::CaseInsensitive) == 0) {
            m_nameString = row.value.value_or(QString());
            m_preWindowsString = row.value.value_or(QString());
        }
    }
    if (!hasRow(QStringLiteral("sAMAccountName")))
        appendRow(QStringLiteral("sAMAccountName"));
    build(parent);
}

void CreateADComputerScreen::build(QWidget *parent)
{
    auto *composite = new QWidget(parent);
    composite->setObjectName(QStringLiteral("computerComposite"));
    if (parent->layout())
        parent->layout()->addWidget(composite);
    auto *column = new QVBoxLayout(composite);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(7);
    column->addWidget(new QLabel(QStringLiteral("Computer Name:"), composite));
    m_name = new QLineEdit(composite);
    m_name->setObjectName(QStringLiteral("computerNameText"));
    m_name->setEnabled(false);
    column->addWidget(m_name);
    column->addWidget(new QLabel(QStringLiteral("Computer name (pre-Windows 2000) (max 19 chars): "), composite));
    m_preWindows = new QLineEdit(composite);
    m_preWindows->setObjectName(QStringLiteral("computerNamePreWindowsText"));
    m_preWindows->setMaxLength(19);
    column->addWidget(m_preWindows);
    column->addWidget(new QLabel(composite));
    column->addStretch(1);
    if (m_topLabel_1)
        m_topLabel_1->setText(
            QStringLiteral("Please provide value for the attributes. Enter at least the required fields marked with *"));
    if (m_nameString)
        m_name->setText(*m_nameString);
    if (m_preWindowsString)
        m_preWindows->setText(*m_preWindowsString);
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
