#pragma once

#include "export/reports/ReportMarkers.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWizard>
#include <QWizardPage>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::schedulerjobs::ui {
class ScheduleJobs;
}

namespace ombrel::sql::ui {

// The only page of the SQL export wizard: the statement to export, one of seven output
// formats, the output file and the format's options, remembered per connection. Every use of
// the connection (memory, engine connection and export job) goes to the tab the page was made
// for, even when another tab comes to front while the wizard is open.
class SQLExportPage : public QWizardPage
{
    Q_OBJECT

public:
    // The tab whose statement the page exports.
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }
    // The seven format titles, in radio order: Excel, CSV, LDIF, PDF, Update, Insert, Delete.
    static const QStringList &formatTitles();

    // What the statement of a Finish becomes before the engine reads it.
    struct Prepared
    {
        QString statement;                    // scope word, controls clause and dates treated
        int scope = -1;                       // 0 base, 1 one level, 2 subtree, -1 none named
        std::optional<QStringList> oids;      // the clause's OIDs after the first marker
        export_::reports::ReportFlags flags;  // set by that marker; all false without one
        QStringList controls;                 // what the job sends: trimmed, no marker at all
    };
    // The pre-processing of a Finish. Throws SQLException for a statement without "select".
    static Prepared prepareStatement(const QString &statement);

    // `format` is one of the seven titles, or empty for the connection's remembered format.
    SQLExportPage(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &format, const QString &sql,
                  const QString &searchScope, int sizeLimit, QWidget *parent = nullptr);

    // The page inside the schedule wizard, editing a saved SQL export task: filled from the
    // task record (format from the task code, statement, file, options), both links hidden;
    // the wizard's task code follows the format chosen, and every time the page is complete
    // its values are written back into the record.
    SQLExportPage(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &taskCode,
                  std::shared_ptr<connection::ConnectionDO> savedDO, schedulerjobs::ui::ScheduleJobs *scheduleJobs,
                  QWidget *parent = nullptr);
    // Makes the schedule wizard show this page for a saved SQL export task it edits.
    static void registerSchedulePage();

    bool isComplete() const override;
    // Steps of the Finish: remember, ask before overwriting, pre-process, parse, start the job.
    // False when the user declines to overwrite; throws for a bad statement or engine failure.
    bool finishPressed();

    // The saved-task record of "Schedule this Export".
    std::shared_ptr<connection::ConnectionDO> createConnectionDOForSchedule() const;
    QString exportFormat() const { return m_exportFormat; }

    // Widgets that tests drive.
    QRadioButton *formatRadio(int index) const { return m_radios.value(index); }
    QComboBox *fileNameCombo() const { return m_fileNameCombo; }
    QPlainTextEdit *statementField() const { return m_statement; }
    QCheckBox *replaceFileButton() const { return m_replaceFile; }
    QCheckBox *exportDnButton() const { return m_exportDn; }
    QCheckBox *operationalButton() const { return m_operational; }
    QCheckBox *formatDatesButton() const { return m_formatDates; }
    QLineEdit *delimiterText() const { return m_delimiter; }
    QCheckBox *quotingButton() const { return m_quoting; }
    QRadioButton *newLineButton() const { return m_newLine; }
    QRadioButton *pipeButton() const { return m_pipe; }
    QWidget *csvRow() const { return m_csvRow; }
    QWidget *excelRow() const { return m_excelRow; }
    QLabel *scheduleLink() const { return m_scheduleLink; }
    QLabel *viewSavedLink() const { return m_viewSavedLink; }
    // The statement field's context menu as it opens: "Cut", "Copy", "Paste", a separator,
    // "Select All"; Cut and Copy only with a selection, Paste only when the clipboard holds
    // text, Select All only when the field holds text. The caller owns the menu.
    QMenu *statementMenu();
    // The filter names and proposed file name of "Browse.." for the selected format.
    QStringList browseFilters() const;
    QString proposedFileName() const;

private:
    int selectedFormat() const;
    // Whether one of the seven format buttons is chosen (none after the controls test took a
    // format that cannot carry the statement's controls clause).
    bool formatChosen() const;
    // CSV, Excel or PDF: the formats with "Export DN" and "Export Operational Attributes".
    bool tabularFormat() const;
    // "Export Operational Attributes" as it applies to the chosen format.
    bool exportsOperationalAttributes() const;
    void setTitleFromFormat();
    void applyControlsTest();
    void browse();
    void saveFileName();
    void saveExportFormat();
    void scheduleThisExport();
    void viewSavedForScheduling();
    QString connectionName() const;
    void initializeFields(const connection::ConnectionDO &task);
    void setFieldsForSavedExports() const;

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_exportFormat;
    QString m_searchScope;
    int m_sizeLimit = 0;
    mutable QString m_message;

    QList<QRadioButton *> m_radios;
    QComboBox *m_fileNameCombo = nullptr;
    QCheckBox *m_replaceFile = nullptr;
    QCheckBox *m_formatDates = nullptr;
    QLabel *m_formatDatesLink = nullptr;
    QCheckBox *m_exportDn = nullptr;
    QCheckBox *m_operational = nullptr;
    QPlainTextEdit *m_statement = nullptr;
    QGridLayout *m_fileGrid = nullptr;
    QWidget *m_csvRow = nullptr;
    QCheckBox *m_quoting = nullptr;
    QLineEdit *m_delimiter = nullptr;
    QWidget *m_excelRow = nullptr;
    QRadioButton *m_newLine = nullptr;
    QRadioButton *m_pipe = nullptr;
    QLabel *m_scheduleLink = nullptr;
    QLabel *m_viewSavedLink = nullptr;
    // The saved task's record being edited and the schedule wizard holding the page.
    std::shared_ptr<connection::ConnectionDO> m_savedDO;
    QPointer<QWizard> m_scheduleJobs;
};

} // namespace ombrel::sql::ui
