/*
 * Binds the address fields to their attributes, so that the base class loads, compares and writes
 * them like other text fields. The country is the exception: the combo is bound to co, while c has
 * no field of its own. newValueOf therefore derives c from the change in co and passes the other
 * rows on to the base class.
 */
#include "UserAddressComposite.h"

#include "editors/add/util/CreateAttributeList.h"
#include "util/ui/PlainTextEdit.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

using editors::add::util::CreateAttributeList;

UserAddressComposite::UserAddressComposite(PropertyTabContext context, QWidget *parent)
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

    auto *street = new util::ui::PlainTextEdit;
    street->setObjectName(QStringLiteral("streetText"));
    street->setFixedHeight(70);
    grid->addWidget(new QLabel(QStringLiteral("Street:")), row, 0, Qt::AlignTop);
    grid->addWidget(street, row++, 1);
    // A multi-line field is no QLineEdit, so it is bound by a reader and a writer function instead
    // of bindLineEdit.
    bindText(QStringLiteral("streetAddress"), [street] { return street->toPlainText(); },
             [street](const QString &text) {
                 // Left alone when it holds the text already: the user may be typing in it.
                 if (street->toPlainText() != text)
                     street->setPlainText(text);
             });
    // Capturing by reference is enough because the lambda is used only inside this constructor.
    // The row is advanced with the field, after the label, so both land on the same line.
    const auto add = [&](const QString &label, const char *name, const char *attribute) {
        QLineEdit *field = textField(QString::fromLatin1(name));
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row++, 1);
        bindLineEdit(QString::fromLatin1(attribute), field);
    };
    add(QStringLiteral("P.O.Box:"), "poBoxText", "postOfficeBox");
    add(QStringLiteral("City:"), "cityText", "l");
    add(QStringLiteral("State/province:"), "stateText", "st");
    add(QStringLiteral("Zip/Postal Code:"), "zipCodeText", "postalCode");

    m_countryCombo = new QComboBox;
    m_countryCombo->setObjectName(QStringLiteral("countryCombo"));
    m_countryCombo->setEditable(true);
    m_countryCombo->setInsertPolicy(QComboBox::NoInsert);
    m_countryCombo->addItems(countryList());
    // Adding items to an empty combo selects the first one. Without this reset, an entry with no
    // co would show "United States of America" as if it were stored.
    m_countryCombo->setCurrentIndex(-1);
    grid->addWidget(new QLabel(QStringLiteral("Country/region:")), row, 0);
    grid->addWidget(m_countryCombo, row++, 1);
    QComboBox *combo = m_countryCombo;
    // The text is bound rather than the index, so a stored name that is not in the list is still
    // shown and kept.
    bindText(QStringLiteral("co"), [combo] { return combo->currentText(); },
             [combo](const QString &text) {
                 if (combo->currentText() != text)
                     combo->setEditText(text);
             });
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    addApplyButton(layout);

    SetValues(m_attributeArray);
    setFieldValues();
}

QStringList UserAddressComposite::countryList()
{
    const QStringList first{QStringLiteral("United States of America"), QStringLiteral("United Kingdom"),
                            QStringLiteral("Germany")};
    QStringList names = first;
    for (const QString &name : CreateAttributeList::countryNames()) {
        // Skips the three names already placed at the top, which would otherwise appear twice.
        if (!first.contains(name))
            names.append(name);
    }
    return names;
}

std::optional<QString> UserAddressComposite::countryCodeToSend(const std::optional<QString> &storedCo,
                                                               const QString &countryText)
{
    // With "Germany" stored and still shown, c stays as it is, even if it holds some other code.
    // Changing the text to "France" goes on to look up the code of that name.
    if (storedCo && *storedCo == countryText)
        return std::nullopt;
    const QString code = CreateAttributeList::getCountryCode(countryText);
    // Free text such as "Atlantis" has no code. It is still written to co, but c is not
    // overwritten with an empty value.
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

bool UserAddressComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    if (named(row, QStringLiteral("c"))) {
        // Compares co as stored in the rows with co as held by the form, so the form's text has to
        // be collected before this is asked.
        newValue = countryCodeToSend(lastValue(m_attributeArray, QStringLiteral("co")),
                                     textOrEmpty(stringOf(QStringLiteral("co"))));
        return true;
    }
    return PropertiesSuper::newValueOf(row, newValue);
}

} // namespace ombrel::browser::properties::ui
