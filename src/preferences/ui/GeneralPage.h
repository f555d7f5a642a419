#pragma once

#include "PreferencePage.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace ombrel::preferences::ui {

// "General": drag and drop, the exit confirmation, the two tips, the start-up connection
// dialog, full-screen start, date formatting (table view and exports) with its pattern, the
// paged-results control with its page size, and the group search time limit.
//
// Apply refuses a date pattern the date formatter does not accept: the page says so and the
// stored pattern and the display format in use stay as they were. After a pattern or the
// table-view switch changed, the attribute tables of the open tabs show their entry again, so
// that their dates follow at once.
class GeneralPage : public PreferencePage
{
    Q_OBJECT
public:
    // The patterns the date combo offers, in order.
    static const QStringList dateFormats;

    struct Options
    {
        // The stand-alone window's variant: no full-screen box; the default-connection box is
        // neither loaded nor stored; "Restore Defaults" sets the page size to 500 and puts the
        // stored pattern back in force.
        bool standAlone = false;
    };

    explicit GeneralPage(Options options, QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createGeneralTab"); }
    bool apply() override;
    void restoreDefaults() override;

    QCheckBox *dragAndDrop() const { return m_dragNDrop; }
    QCheckBox *confirmExit() const { return m_confirmExit; }
    QCheckBox *sslTip() const { return m_sslTip; }
    QCheckBox *ldifTip() const { return m_ldifTip; }
    QCheckBox *defaultConnectionDialog() const { return m_defaultConnection; }
    QCheckBox *noFullScreen() const { return m_noFullScreen; }  // nullptr in the stand-alone window
    QCheckBox *formatDates() const { return m_formatDates; }
    QComboBox *dateFormatCombo() const { return m_dateFormat; }
    QCheckBox *formatDatesWhileExporting() const { return m_formatWhileExporting; }
    QCheckBox *pagedResults() const { return m_paged; }
    QSpinBox *maxPageSize() const { return m_pageSize; }
    QSpinBox *groupSearchTimeLimit() const { return m_groupLimit; }
    QLabel *messageLine() const { return m_message; }

private:
    void updateEnabling();

    Options m_options;
    QCheckBox *m_dragNDrop = nullptr;
    QCheckBox *m_confirmExit = nullptr;
    QCheckBox *m_sslTip = nullptr;
    QCheckBox *m_ldifTip = nullptr;
    QCheckBox *m_defaultConnection = nullptr;
    QCheckBox *m_noFullScreen = nullptr;
    QCheckBox *m_formatDates = nullptr;
    QComboBox *m_dateFormat = nullptr;
    QCheckBox *m_formatWhileExporting = nullptr;
    QCheckBox *m_paged = nullptr;
    QSpinBox *m_pageSize = nullptr;
    QSpinBox *m_groupLimit = nullptr;
    QLabel *m_message = nullptr;
};

// Shows the entry of every open tab's attribute table again (after a change of the date
// display).
void showOpenTablesAgain();

} // namespace ombrel::preferences::ui
