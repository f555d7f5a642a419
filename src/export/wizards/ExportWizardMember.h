#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::export_::wizards {

// The seven export wizards share one page and one wizard; what differs between them is this
// record: texts, stores of the recent values, the task code and which controls the page shows.
enum class ExportKind { Csv, Excel, Pdf, Ldif, SqlInsert, SqlUpdate, SqlDelete };

struct ExportWizardMember
{
    ExportKind kind;
    // The class name the family member goes by ("CsvExportWizard") and of its page.
    QString wizardName;
    QString pageClassName;
    // The page's name and title (they differ only on the three statement pages) and its
    // description.
    QString pageName;
    QString title;
    QString description;
    // The file row's label and the completeness message of an empty file name.
    QString fileLabel;
    QString fileMissing;
    // The three buttons at the page's foot, blanks included.
    QString scheduleCaption;
    QString viewSavedCaption;
    QString restoreCaption;
    // The export type of a scheduled task made from the page.
    QString taskCode;
    // The export format the SQL workbench's export wizard is handed when the SQL pane or an
    // SQL result takes the command over, and its number (position in sqlExportFormats()).
    QString sqlExportFormat;
    int sqlExportFormatNumber;
    // The window titles: opened from the main window's Export menu, from the entry tree's
    // Export sub-menu for an entry, and for the container node of a search result.
    QString mainWindowTitle;
    QString treeCaption;
    QString treeWindowTitle;
    QString treeSearchWindowTitle;
    // The save-file chooser: first filter (pattern and name) and the proposed name.
    QString filePattern;
    QString fileFilterName;
    QString defaultFileName;
    QString helpTopic;
    // The wizard dialog has a help button (not on the three statement wizards).
    bool helpButton;
    // The recent file names and filters of the member, per connection.
    QStringList (*fileNames)(const QString &connectionName);
    void (*saveFileName)(const QString &connectionName, const QString &value);
    QStringList (*filters)(const QString &connectionName);
    void (*saveFilter)(const QString &connectionName, const QString &filter, const QString &rowText);

    bool isStatement() const
    {
        return kind == ExportKind::SqlInsert || kind == ExportKind::SqlUpdate || kind == ExportKind::SqlDelete;
    }
    // CSV and the statement pages carry a delimiter and a quoting switch (shown on CSV only).
    bool hasDelimiter() const { return kind == ExportKind::Csv || isStatement(); }
    bool showsDelimiter() const { return kind == ExportKind::Csv; }
    // "Format DateTime" with its link: shown on CSV, Excel and PDF, built but hidden on the
    // statement pages, absent on LDIF.
    bool hasDateRow() const { return kind != ExportKind::Ldif; }
    bool showsDateRow() const { return kind == ExportKind::Csv || kind == ExportKind::Excel || kind == ExportKind::Pdf; }
    bool hasSeparatorRadios() const { return kind == ExportKind::Excel; }
    bool showsReturningAttributes() const { return kind != ExportKind::SqlDelete; }
    // CSV, Excel and PDF hand the operational-attributes flag to their job.
    bool passesOperationalFlag() const
    {
        return kind == ExportKind::Csv || kind == ExportKind::Excel || kind == ExportKind::Pdf;
    }

    static const QList<ExportWizardMember> &all();
    static const ExportWizardMember &of(ExportKind kind);
    // The member whose task code this is; nullptr for any other text.
    static const ExportWizardMember *forTaskCode(const QString &code);
    // The seven export formats of the SQL workbench's export wizard, in the order of their
    // numbers.
    static const QStringList &sqlExportFormats();
};

} // namespace ombrel::export_::wizards
