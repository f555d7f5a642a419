#include "CreateADContactScreen.h"

#include "NewEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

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
    for (const browser::OmbrelAttribute &row : rows()) {
        if (contactRowIs(row, "cn"))
            m_firstNameString = row.value.value_or(QString());
    }
    build(parent);
}

void CreateADContactScreen::build(QWidget *parent)
{
    auto *composite = new QWidget(parent);
    composite->setObjectName(QStringLiteral("contactComposite"));
    if (parent->layout())
        parent->layout()->addWidget(composite);
    auto *outer = new QVBoxLayout(composite);
    outer->setContentsMargins(10, 5, 10, 5);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(8, 10, 8, 10);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(9);
    outer->addLayout(grid);
    outer->addStretch(1);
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
    if (m_topLabel_1)
        m_topLabel_1->setText(
            QStringLiteral("Please provide value for the attributes. Enter at least the required fields marked with *"));
    initializeUserFields();
}

void CreateADContactScreen::initializeUserFields()
{
    const auto restore = [](QLineEdit *field, const std::optional<QString> &text) {
        if (field && text)
            field->setText(*text);
    };
    restore(m_firstName, m_firstNameString);
    restore(m_initials, m_initialsString);
    restore(m_lastName, m_lastNameString);
    restore(m_displayName, m_displayNameString);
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
