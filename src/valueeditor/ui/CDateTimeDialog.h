#pragma once

#include "messagebox/ui/DialogBase.h"

#include <QDateTime>

#include <optional>

class QDateTimeEdit;

namespace ombrel::valueeditor::ui {

// The date-time picker behind the time editors: one drop-down calendar with long date and
// a 12-hour clock, in the local time zone. Without a date the picker is empty. OK confirms
// the picker's date (return code 0), Cancel returns 1.
//
// The picker shows years 100 to 9999; a later instant (Active Directory's "never",
// 14 September 30828) shows as the last instant it can show. The dialog keeps the instant it
// was given until the user changes the picker, so that nothing is lost when OK is pressed
// without a change.
class CDateTimeDialog : public messagebox::ui::DialogBase
{
    Q_OBJECT
public:
    CDateTimeDialog(QWidget *parent, const std::optional<QDateTime> &date, bool adTime);
    CDateTimeDialog(QWidget *parent, const std::optional<QDateTime> &date, bool adTime, bool unixTime);

    // The picker's instant: the given instant while the picker is unchanged; none when the
    // picker holds no date.
    std::optional<QDateTime> getCdtDateTime() const;
    // The text the picker shows.
    QString getCdtText() const;
    // Whether the user changed the picker's date.
    bool isChanged() const { return m_changed; }
    QDateTimeEdit *picker() const { return m_cdt; }

private:
    QDateTimeEdit *m_cdt;
    std::optional<QDateTime> m_date;
    bool m_adTime;
    bool m_unixTime;
    bool m_changed = false;
};

} // namespace ombrel::valueeditor::ui
