#include "CreateADContactScreen.h"

#include "NewEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ombrel::editors::newentry::ui {

namespace {

bool contactRowIs(const browser::OmbrelAttribute &row, const char *name)
{
    return row.attribute.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

CreateADContactScreen::CreateADContactScreen(NewEntry *newEntry, QLabel *topLabel_1, QPushButton *finishButton,
                                             QLabel *topLabel, QWidget *parent, bool backFlag)
    : AdScreen(newEntry, topLabel_1, finishButton, topLabel, backFlag)
{
    if (const std::optional<QString> cn = lastRowText(QStringLiteral("cn")))
        m_firstNameString = cn;
    build(parent);
}

void CreateADContactScreen::build(QWidget *parent)
{
    QWidget *composite = contentArea(parent, QStringLiteral("contactComposite"));
    QGridLayout *grid = fieldGrid(composite);
    const auto line = [composite](const char *name) {
        auto *t = new QLineEdit(composite);
        t->setObjectName(QLatin1String(name));
        return t;
    };
    m_firstName = line("firstNameText");
    m_initials = line("initialText");
    m_lastName = line("lastNameText");
    m_displayName = line("displayNameText");
    grid->addWidget(new QLabel(QStringLiteral("First Name:"), composite), 0, 0);
    grid->addWidget(m_firstName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Initials:"), composite), 0, 2);
    grid->addWidget(m_initials, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Last Name:"), composite), 1, 0);
    grid->addWidget(m_lastName, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Display Name:"), composite), 2, 0);
    grid->addWidget(m_displayName, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    askForAttributes();
    initializeUserFields();
}

void CreateADContactScreen::initializeUserFields()
{
    restoreText(m_firstName, m_firstNameString);
    restoreText(m_initials, m_initialsString);
    restoreText(m_lastName, m_lastNameString);
    restoreText(m_displayName, m_displayNameString);
}

void CreateADContactScreen::setFieldsForSameEntry()
{
    for (const browser::OmbrelAttribute &row : rows()) {
        if (contactRowIs(row, "givenName"))
            m_firstNameString = row.value;
        else if (contactRowIs(row, "sn"))
            m_lastNameString = row.value;
        else if (contactRowIs(row, "initials"))
            m_initialsString = row.value;
        else if (contactRowIs(row, "displayName"))
            m_displayNameString = row.value;
    }
    initializeUserFields();
}

void CreateADContactScreen::userDialogChanged()
{
    updateStatus(QStringLiteral("Click Finish to create an entry"), false);
}

void CreateADContactScreen::setUserFields()
{
    if (!m_firstName)
        return;
    m_firstNameString = m_firstName->text();
    m_initialsString = m_initials->text();
    m_lastNameString = m_lastName->text();
    m_displayNameString = m_displayName->text();
}

void CreateADContactScreen::copyUserAttributeToLatestAttribute()
{
    if (!m_firstName)
        return;
    setRowValue(QStringLiteral("givenName"), m_firstName->text());
    setRowValue(QStringLiteral("sn"), m_lastName->text());
    setRowValue(QStringLiteral("initials"), m_initials->text());
    setRowValue(QStringLiteral("displayName"), m_displayName->text());
}

} // namespace ombrel::editors::newentry::ui
