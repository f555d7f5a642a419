#pragma once

#include "PropertiesSuper.h"

class QGroupBox;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace ombrel::browser::properties::ui {

// What the domain policy tabs share. An interval attribute (a negative count of 100-ns
// units) is never typed: its read-only field shows the value editor's display text
// ("-36288000000000 (42 days)") and "..." opens the interval dialog; the text Apply writes
// starts as a default, becomes the stored value when rows are read and the dialog's result
// after "...". A count attribute is a spinner from 0 to 1000; a stored count outside that
// range is shown as stored and written only when the user changes it.
class IntervalPolicyComposite : public PropertiesSuper
{
    Q_OBJECT
public:
    void SetValues(const QList<OmbrelAttribute> &rows) override;
    void setFieldValues() override;

    // The display text of a value under an attribute; none when it has none.
    std::optional<QString> getDisplayValue(const QString &value, const QString &attribute) const;
    // "..." of an interval and OK with the count chosen: the text to send and the field.
    void takeInterval(const QString &attribute, qint64 count);
    void openIntervalDialog(const QString &attribute);
    QString toSend(const QString &attribute) const;
    QLineEdit *intervalField(const QString &attribute) const;
    QSpinBox *countSpinner(const QString &attribute) const;

protected:
    explicit IntervalPolicyComposite(PropertyTabContext context, QWidget *parent = nullptr);

    struct IntervalField
    {
        QString groupCaption;
        QString groupToolTip;
        QString label;
        QString labelToolTip;
        QString fieldToolTip;
        QString attribute;
        QString fieldName;
        QString defaultToSend;
    };
    QGroupBox *addInterval(QVBoxLayout *layout, const IntervalField &interval);
    QGroupBox *addCount(QVBoxLayout *layout, const QString &groupCaption, const QString &label,
                        const QString &toolTip, const QString &attribute, const QString &spinnerName);
    bool newValueOf(const OmbrelAttribute &row, std::optional<QString> &newValue) const override;

private:
    struct Interval
    {
        QString attribute;
        std::optional<QString> value;
        QString toSend;
        QLineEdit *field = nullptr;
    };
    Interval *intervalOf(const QString &attribute);
    const Interval *intervalOf(const QString &attribute) const;

    QList<Interval> m_intervals;
    QList<std::pair<QString, QSpinBox *>> m_spinners;
};

} // namespace ombrel::browser::properties::ui
