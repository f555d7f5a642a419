/*
 * Builds a form in which each text field is bound to one attribute, and leaves loading, comparing
 * and writing to the base class, as nothing is overridden here. The constructor makes and binds
 * the fields first and fills them last. A new field needs no more than another call of the local
 * helper with a free grid position.
 */
#include "UserGeneralComposite.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

namespace {

// The line is created without a parent. Adding it to the tab's layout gives it one, and with that
// an owner.
QFrame *generalSeparator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

UserGeneralComposite::UserGeneralComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Entry DN:")), 0, 0);
    top->addWidget(entryDnField(), 0, 1);
    layout->addLayout(top);
    layout->addWidget(generalSeparator());

    // A label and its field on a line of a four-column grid; wide fields span three columns.
    const auto add = [this](QGridLayout *grid, int row, int column, const QString &label, const char *name,
                            const char *attribute, bool wide) {
        QLineEdit *field = textField(QString::fromLatin1(name));
        grid->addWidget(new QLabel(label), row, column);
        // A wide field covers columns 1 to 3. A narrow one takes column 1 only, which leaves
        // columns 2 and 3 for a second label and field on the same row.
        grid->addWidget(field, row, column + 1, 1, wide ? 3 : 1);
        bindLineEdit(QString::fromLatin1(attribute), field);
        return field;
    };
    auto *names = new QGridLayout;
    add(names, 0, 0, QStringLiteral("First name:"), "firstNameText", "givenName", false);
    add(names, 0, 2, QStringLiteral("Initials:"), "initialText", "initials", false)->setMaximumWidth(60);
    add(names, 1, 0, QStringLiteral("Last name:"), "lastNameText", "sn", true);
    add(names, 2, 0, QStringLiteral("Display name:"), "displayNameText", "displayName", true);
    add(names, 3, 0, QStringLiteral("Description:"), "descriptionText", "description", true);
    add(names, 4, 0, QStringLiteral("Office:"), "officeText", "physicalDeliveryOfficeName", true);
    // The grid has no parent while it is being filled; joining the tab's layout here makes the tab
    // the parent of its labels and fields.
    layout->addLayout(names);
    layout->addWidget(generalSeparator());
    auto *contact = new QGridLayout;
    add(contact, 0, 0, QStringLiteral("Telephone #:  "), "telephoneNumberText", "telephoneNumber", false);
    add(contact, 0, 2, QStringLiteral("Other Telephone:"), "otherTelephoneText", "otherTelephone", false);
    add(contact, 1, 0, QStringLiteral("Email:"), "emailText", "mail", true);
    add(contact, 2, 0, QStringLiteral("Web page:"), "webPageText", "wWWHomePage", true);
    add(contact, 3, 0, QStringLiteral("Url:"), "urlText", "url", true);
    layout->addLayout(contact);
    layout->addStretch(1);
    addApplyButton(layout);

    // Runs after the last binding, so that every field takes part in the first fill.
    SetValues(m_attributeArray);
    setFieldValues();
}

} // namespace ombrel::browser::properties::ui
