/*
 * Lets the user choose between no expiry and a picked date for one attribute. Two texts are kept
 * apart: m_value is the one last read and shown, m_endOfTextToSend the one "End of:" would write,
 * and a pick changes only the second. The radio buttons reach m_accountNeverExpiresFlag through
 * setStringValues, and newValueOf chooses by that flag, so setStringValues has to come first.
 */
#include "UserAccountExpiresComposite.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/ui/DialogAnswer.h"
#include "util/DateConverter.h"
#include "valueeditor/DateTimeValues.h"
#include "valueeditor/ui/CDateTimeDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::browser::properties::ui {

// The current time is only a starting value. It stays when the rows hold no accountExpires, and
// the tab then opens on "End of:" showing the present moment.
UserAccountExpiresComposite::UserAccountExpiresComposite(PropertyTabContext context, QWidget *parent)
    : PropertiesSuper(std::move(context), parent), m_value(getCurrentADTime())
{
    SetValues(m_attributeArray);
    m_accountNeverExpiresFlag = m_value == accountExpireValue || m_value == QLatin1String("0");

    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Account Expires"));
    auto *grid = new QGridLayout(group);
    m_neverButton = new QRadioButton(QStringLiteral("Never"));
    m_neverButton->setObjectName(QStringLiteral("neverButton"));
    m_endOfButton = new QRadioButton(QStringLiteral("End of:"));
    m_endOfButton->setObjectName(QStringLiteral("endOfButton"));
    m_endOfText = textField(QStringLiteral("endOfText"));
    // The date changes through the picker only, so the text shown cannot drift from
    // m_endOfTextToSend by typing.
    m_endOfText->setReadOnly(true);
    auto *pickButton = new QPushButton(QStringLiteral("..."));
    pickButton->setObjectName(QStringLiteral("pickButton"));
    pickButton->setAutoDefault(false);
    connect(pickButton, &QPushButton::clicked, this, &UserAccountExpiresComposite::openPicker);
    grid->addWidget(m_neverButton, 0, 0);
    grid->addWidget(m_endOfButton, 1, 0);
    grid->addWidget(m_endOfText, 1, 1);
    grid->addWidget(pickButton, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);
    layout->addStretch(1);
    addApplyButton(layout);
    setFieldValues();
}

QString UserAccountExpiresComposite::getCurrentADTime()
{
    return getFormattedString(QDateTime::currentDateTime());
}

std::optional<QDateTime> UserAccountExpiresComposite::getDisplayValue(const QString &value)
{
    return valueeditor::DateTimeValues::readAdTime(value);
}

QString UserAccountExpiresComposite::getFormattedString(const QDateTime &instant)
{
    // Midnight UTC on 1 January 1970, for example, becomes "116444736000000000".
    return valueeditor::DateTimeValues::writeAdTime(instant);
}

void UserAccountExpiresComposite::SetValues(const QList<OmbrelAttribute> &rows)
{
    for (const OmbrelAttribute &row : rows) {
        if (named(row, QStringLiteral("accountExpires"))) {
            m_value = textOrEmpty(row.getValue());
            // A new reading also replaces a date that was picked but not applied.
            m_endOfTextToSend = m_value;
        }
    }
}

void UserAccountExpiresComposite::showDate(const QString &value)
{
    const auto browser = m_context.browser;
    // Without a browser the conversion runs with no connection and an empty name. If it yields no
    // text, the field keeps what it showed before.
    const auto text = ombrel::util::DateConverter::convertDates(
        QStringLiteral("accountExpires"), value, false, false, browser ? browser->getConn() : nullptr,
        browser ? browser->connectionName() : QString());
    if (text)
        m_endOfText->setText(*text);
}

void UserAccountExpiresComposite::setFieldValues()
{
    // The two buttons exclude each other, so the one set to true also clears the other. Both calls
    // are needed, as setting false alone does not uncheck the active button of such a pair.
    m_neverButton->setChecked(m_accountNeverExpiresFlag);
    m_endOfButton->setChecked(!m_accountNeverExpiresFlag);
    showDate(m_value);
}

void UserAccountExpiresComposite::setStringValues()
{
    m_accountNeverExpiresFlag = m_neverButton->isChecked();
}

void UserAccountExpiresComposite::pick(const QDateTime &instant)
{
    // Picking does not touch the radio buttons: the date is written only if "End of:" is selected
    // when Apply reads them.
    m_endOfTextToSend = getFormattedString(instant);
    showDate(m_endOfTextToSend);
}

void UserAccountExpiresComposite::openPicker()
{
    valueeditor::ui::CDateTimeDialog dialog(window(), getDisplayValue(m_endOfTextToSend), true);
    if (!messagebox::ui::execConfirmed(dialog))
        return;
    // OK without a date (a stored value that is not a number) keeps the value.
    if (const auto instant = dialog.getCdtDateTime())
        pick(*instant);
}

bool UserAccountExpiresComposite::newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const
{
    if (!named(row, QStringLiteral("accountExpires")))
        return false;
    newValue = m_accountNeverExpiresFlag ? accountExpireValue : m_endOfTextToSend;
    return true;
}

} // namespace ombrel::browser::properties::ui
