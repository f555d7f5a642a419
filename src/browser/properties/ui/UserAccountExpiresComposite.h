#pragma once

#include "PropertiesSuper.h"

#include <QDateTime>

class QLineEdit;
class QRadioButton;

namespace ombrel::browser::properties::ui {

// The "Account Expires" tab: "Never" or "End of:" a date and time picked with "...", written
// to accountExpires (100-nanosecond intervals since 1601 UTC). "0" and
// "9223372036854775807" read as never; Never is written as "9223372036854775807".
class UserAccountExpiresComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    static inline const QString accountExpireValue = QStringLiteral("9223372036854775807");

    explicit UserAccountExpiresComposite(PropertyTabContext context, QWidget *parent = nullptr);

    void SetValues(const QList<OmbrelAttribute> &rows) override;
    void setFieldValues() override;
    void setStringValues() override;

    // The current time as an accountExpires value.
    static QString getCurrentADTime();
    // The instant of a value; none for a text that is not a decimal integer.
    static std::optional<QDateTime> getDisplayValue(const QString &value);
    // The value of an instant: (ms since 1970 - AD_BOT) x 10000.
    static QString getFormattedString(const QDateTime &instant);
    // Takes a picked instant as the value "End of:" writes ("..." and OK).
    void pick(const QDateTime &instant);
    // "...": the picker over the stored or picked value.
    void openPicker();

    QRadioButton *neverButton() const { return m_neverButton; }
    QRadioButton *endOfButton() const { return m_endOfButton; }
    QLineEdit *endOfText() const { return m_endOfText; }
    QString endOfTextToSend() const { return m_endOfTextToSend; }

protected:
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;

private:
    void showDate(const QString &value);

    QString m_value;
    QString m_endOfTextToSend = accountExpireValue;
    bool m_accountNeverExpiresFlag = false;
    QRadioButton *m_neverButton = nullptr;
    QRadioButton *m_endOfButton = nullptr;
    QLineEdit *m_endOfText = nullptr;
};

} // namespace ombrel::browser::properties::ui
