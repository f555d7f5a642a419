#pragma once

#include "messagebox/ui/DialogBase.h"

class QLineEdit;
class QSpinBox;

namespace ombrel::valueeditor::ui {

// "100-nanosecond Editor": an interval as days, hours, minutes and seconds with a preview of
// the count. It opens on the stored count unchanged (positive counts and sub-second
// remainders included, so OK without a change returns it); from the first spinner change on
// the count is minus the sum of the parts.
class Nano100NumberDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    // The value text is read as a signed decimal 64-bit number; anything else counts as 0.
    Nano100NumberDialog(QWidget *parent, const QString &valueText);

    // The count the preview shows and OK yields.
    qint64 getLongValue() const { return m_longValue; }
    // Recomputes the count from the parts.
    void convertDDHHMMSS();
    void showPreview();

    QSpinBox *daysSpinner() const { return m_daysSpinner; }
    QSpinBox *hoursSpinner() const { return m_hoursSpinner; }
    QSpinBox *minutesSpinner() const { return m_minutesSpinner; }
    QSpinBox *secondsSpinner() const { return m_secondsSpinner; }
    QLineEdit *previewText() const { return m_previewText; }

private:
    QSpinBox *addSpinner(int maximum, int part, int *field);

    qint64 m_longValue = 0;
    int m_days = 0;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    QSpinBox *m_daysSpinner = nullptr;
    QSpinBox *m_hoursSpinner = nullptr;
    QSpinBox *m_minutesSpinner = nullptr;
    QSpinBox *m_secondsSpinner = nullptr;
    QLineEdit *m_previewText = nullptr;
};

} // namespace ombrel::valueeditor::ui
