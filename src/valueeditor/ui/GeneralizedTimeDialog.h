#pragma once

#include "messagebox/ui/DialogBase.h"

class QComboBox;
class QLineEdit;

namespace ombrel::valueeditor::ui {

// A field-by-field time dialog: "  Now  ", "UTC" and drop-downs for day, month, hour, minute,
// second and millisecond with a year field. Nothing in the program opens it yet; its
// drop-downs are empty and it hands back no value.
class GeneralizedTimeDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    explicit GeneralizedTimeDialog(QWidget *parent);

private:
    QComboBox *m_dayCombo;
    QComboBox *m_monthCombo;
    QLineEdit *m_yearTextField;
    QComboBox *m_hourCombo;
    QComboBox *m_minuteCombo;
    QComboBox *m_secondCombo;
    QComboBox *m_milliSecondCombo;
};

} // namespace ombrel::valueeditor::ui
