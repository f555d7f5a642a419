#pragma once

#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "sql/SqlStatementRunner.h"
#include "util/dos/SQLQueryDO.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace ombrel::export_::reports::ui {
class InitializeTreeEntryReportsProgressWindow;
}

namespace ombrel::browser::ui {

class OmbrelBrowserView;
class ReportTable;

// One report of a connection tab, shown as a spreadsheet in an inner tab: the search base
// and the tab's buttons above the report table (DN filter, counts, rows). Every run goes
// through the report runner on the session of the browser tab the report was opened on,
// whichever tab is in front when the run starts or ends. The first run renames the tab
// after the rows read; later runs (refresh, a new column choice) keep the name and put the
// new rows in place of the old ones.
class ReportTab : public QWidget
{
    Q_OBJECT
public:
    using SelectRequest = sql::SqlStatementRunner::SelectRequest;

    static inline const QString setSearchBaseText = QStringLiteral("Set Search Base");
    static inline const QString addRemoveColumnsText = QStringLiteral("Add/Remove Columns");
    static inline const QString exportToolTip = QStringLiteral("Export or Schedule");
    static inline const QString refreshToolTip = QStringLiteral("Refresh");
    static inline const QString searchBasePrefix = QStringLiteral("Search Base: ");
    static inline const QString initialCounts = QStringLiteral("Rows Returned:0   Columns Returned:0");
    // The counts line after a run again into the tab failed, with the failure's reason; when
    // the run ended before any row, the rows of the run before stay, and the line says so.
    static inline const QString readFailedText = QStringLiteral("The read failed: %1.");
    static inline const QString rowsBeforeText = QStringLiteral(" The rows shown are those read before.");

    // Makes the report tab in the view's inner folder under the request's title, selects it
    // and starts its first run. `report` is the catalogue entry the statement came from (the
    // Reports menu); without one the tab's title names the report's column choice.
    static ReportTab *createTabItemForReports(OmbrelBrowserView &view, const SelectRequest &request,
                                              std::optional<util::dos::SQLQueryDO> report = std::nullopt);

    // The tab's count in the status bar: "<n> Items", with " - Size Limit Exceeded" for a
    // listing cut by the size limit and " - Cancelled" for a run broken off by Cancel, as the
    // result tree says it.
    static QString itemsText(int rows, bool sizeLimitExceeded, bool cancelled);

    // The stock image number of an entry type in a report: the entry-type images, and the
    // closed folder for an absent or unknown type.
    static int getImageForReports(const QString &entryType);

    // The inner tab shown after a tab was closed: after an "SQL Search" result tab the
    // "   SQL   " pane when there is one, else the first tab; and whenever two tabs are left,
    // the first of them.
    static void selectAfterClosing(OmbrelBrowserView &view, const QString &closedCaption);

    ~ReportTab() override;

    OmbrelBrowserView *view() const;
    const SelectRequest &request() const { return m_request; }
    // The report definition the tab reruns with (a copy).
    const util::dos::SQLQueryDO &sqlQueryDO() const { return m_report; }
    // The statement with its scope word, as the export takes it.
    QString sqlForExport() const;
    // The tab's caption in the inner folder ("" when it is not in one).
    QString title() const;

    QLabel *baseDNText() const { return m_baseDNText; }
    QToolButton *setSearchBaseButton() const { return m_setSearchBase; }
    QToolButton *addRemoveColumnsButton() const { return m_addRemoveColumns; }
    QToolButton *exportButton() const { return m_export; }
    QToolButton *refreshButton() const { return m_refresh; }
    // The table of the last run (an empty one before it).
    ReportTable *reportTable() const { return m_table; }
    QLabel *numberOfRecordsText() const;
    QLineEdit *filterBox() const;
    // The progress window of the run going on, if any.
    export_::reports::ui::InitializeTreeEntryReportsProgressWindow *runWindow() const;

    // Runs the report again into this tab (the refresh button). A report from the catalogue
    // takes its search base from the settings again.
    void refresh();
    // "Set Search Base": the report search base of the connection. Confirmed with a base
    // other than the tab's, the report runs again into this tab from the new base.
    void setSearchBase();
    // "Add/Remove Columns": the column chooser; OK with a changed choice runs the report
    // again into this tab with the new columns.
    void addRemoveColumns();
    // "Export or Schedule".
    void exportOrSchedule();

Q_SIGNALS:
    // A run has ended (its rows shown, or its failure told).
    void runEnded();

private:
    ReportTab(OmbrelBrowserView &view, const SelectRequest &request, std::optional<util::dos::SQLQueryDO> report);
    void run(bool refreshAll);
    // A run that failed (its failure already told), or read nothing for a read error: the
    // first run's tab, which holds nothing, goes and the tab in front before it comes back;
    // after a run again the counts line says that the read failed.
    void runFailed(const export_::reports::InitializeTreeEntryReportsProgress::Result &result, bool refreshAll);
    void showRows(const ReportTable *old, ReportTable *replacement);
    QString reportSearchBase() const;
    // The base a report search base setting searches on this tab's connection.
    QString resolvedReportBase(const QString &chosen) const;

    QPointer<OmbrelBrowserView> m_view;
    SelectRequest m_request;
    util::dos::SQLQueryDO m_report;
    bool m_fromCatalogue = false;
    QLabel *m_baseDNText = nullptr;
    QToolButton *m_setSearchBase = nullptr;
    QToolButton *m_addRemoveColumns = nullptr;
    QToolButton *m_export = nullptr;
    QToolButton *m_refresh = nullptr;
    QVBoxLayout *m_layout = nullptr;
    ReportTable *m_table = nullptr;
    QPointer<QObject> m_runWindow;
    // The number of the run whose rows the tab is to show: a choice made while a run reads
    // (columns, search base, refresh) counts up, so the run going on shows nothing and the
    // run with the last choice follows it.
    int m_runNumber = 0;
    bool m_runAgain = false;
    // Whether the run that follows reads every row again: what the last choice asked for.
    bool m_runAgainRefreshAll = false;
    // The tab in front of the folder when this one opened.
    QPointer<QWidget> m_frontBefore;
    // How the last run ended, for the count after a line is deleted.
    bool m_sizeLimitExceeded = false;
    bool m_cancelled = false;
};

} // namespace ombrel::browser::ui
