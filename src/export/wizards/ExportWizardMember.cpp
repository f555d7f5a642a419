/*
 * Supplies the constant records that tell the export kinds apart, so the page and wizard code can
 * read a field instead of branching on the kind. The table is built on first use and then only
 * read; lookups by kind or by task code walk it and hand out references or pointers into it. Each
 * record also carries functions of ReadWriteFileSingleton, through which the recent file names and
 * filters of its kind are reached. Its SQL format name and number refer to a second list, so the
 * two have to be changed together.
 */
#include "ExportWizardMember.h"

#include "singletons/ReadWriteFileSingleton.h"

namespace ombrel::export_::wizards {

namespace {

using MemberStore = singletons::ReadWriteFileSingleton;

// These shared texts are globals of this file, while the records that copy them are built at the
// first call of all(). That call therefore has to come after this file's globals are initialised;
// a static initialiser in another file that called all() could run first and read strings not yet
// constructed.
const QString memberStatementPattern = QStringLiteral("*.sql");
// The pattern is written out again inside this name, so a change of extension has to be made here,
// in memberStatementPattern and in the export.sql proposed by each statement record, or the
// chooser would show one extension and filter by another.
const QString memberStatementFilterName = QStringLiteral("Sql File(*.sql)");
const QString memberStatementFileLabel = QStringLiteral("File Name:");
const QString memberStatementFileMissing = QStringLiteral("File name must be specified");
const QString memberStatementSchedule = QStringLiteral("     Schedule this Export     ");
// Six records use this caption and the next one. The LDIF record spells both out itself, with the
// same words between extra blanks, so a new wording has to be entered there as well or the LDIF
// page keeps the old one.
const QString memberViewSaved = QStringLiteral("View Saved for Scheduling");
const QString memberRestore = QStringLiteral("Restore Defaults");

} // namespace

// An entry's position is the sqlExportFormatNumber of a record, and its text is that record's
// sqlExportFormat: number 5 leads to "SQL Export as Insert Statements", as in the SqlInsert
// record. The order is not that of all(), where CSV comes before Excel, so an index into one list
// must not be used in the other.
const QStringList &ExportWizardMember::sqlExportFormats()
{
    // The rows read across, two entries at a time, so the numbers run Excel 0, CSV 1, PDF 2, LDIF
    // 3, Update 4, Insert 5 and Delete 6. Inserting a format anywhere but at the end shifts those
    // after it, and their records' numbers must then move too.
    static const QStringList formats{
        QStringLiteral("SQL Export in Excel Format"),      QStringLiteral("SQL Export in CSV Format"),
        QStringLiteral("SQL Export in PDF Format"),        QStringLiteral("SQL Export in LDIF Format"),
        QStringLiteral("SQL Export as Update Statements"), QStringLiteral("SQL Export as Insert Statements"),
        QStringLiteral("SQL Export as Delete Statements"),
    };
    return formats;
}

// A field left out of a record still compiles: a string becomes empty, the number 0, which is
// Excel's, helpButton false and a store function null, which must not be called. The store fields
// are plain function pointers, so what is put there must be a static member function with exactly
// the parameters the header declares.
const QList<ExportWizardMember> &ExportWizardMember::all()
{
    // Each record has its own pair of functions for file names, but CSV and the three statement
    // kinds share getFileFilter and saveFileFilter, so a filter saved from the CSV page is also
    // read back for the Insert page of the same connection. The designators must keep the order in
    // which the struct declares its fields, as C++20 requires; moving a field in the header means
    // moving it in every record. CSV has to stay first, since of() falls back on the first record.
    static const QList<ExportWizardMember> members{
        {
            .kind = ExportKind::Csv,
            .wizardName = QStringLiteral("CsvExportWizard"),
            .pageClassName = QStringLiteral("CsvExportWizardPage1"),
            .pageName = QStringLiteral(" CSV (Comma Seperated) Format"),
            .title = QStringLiteral(" CSV (Comma Seperated) Format"),
            .description = QStringLiteral("Please Click Finish to export the data in csv format"),
            .fileLabel = QStringLiteral("Csv File Name:"),
            .fileMissing = QStringLiteral("Csv File Name must be specified"),
            .scheduleCaption = QStringLiteral("   Schedule this CSV Export   "),
            .viewSavedCaption = memberViewSaved,
            .restoreCaption = memberRestore,
            .taskCode = QStringLiteral("CSVEXPORT"),
            .sqlExportFormat = QStringLiteral("SQL Export in CSV Format"),
            .sqlExportFormatNumber = 1,
            .mainWindowTitle = QStringLiteral("Export Data in Csv format"),
            .treeCaption = QStringLiteral("CSV Export"),
            .treeWindowTitle = QStringLiteral("Export Data in Csv format"),
            .treeSearchWindowTitle = QStringLiteral("Export Data in Csv format"),
            .filePattern = QStringLiteral("*.csv"),
            .fileFilterName = QStringLiteral("Csv File(*.csv)"),
            .defaultFileName = QStringLiteral("export.csv"),
            .helpTopic = QStringLiteral("exportdataincsvformat.html"),
            .helpButton = true,
            .fileNames = &MemberStore::getCsvFileName,
            .saveFileName = &MemberStore::saveCsvFileName,
            .filters = &MemberStore::getFileFilter,
            .saveFilter = &MemberStore::saveFileFilter,
        },
        {
            .kind = ExportKind::Excel,
            .wizardName = QStringLiteral("ExcelExportWizard"),
            .pageClassName = QStringLiteral("ExcelExportWizardPage1"),
            .pageName = QStringLiteral("Export in Excel Format"),
            .title = QStringLiteral("Export in Excel Format"),
            .description = QStringLiteral("Excel export is a very memory intensive operation, please use csv export for \n"
                                          "larger export(more than 10,000 records) and then open the file in excel"),
            .fileLabel = QStringLiteral("Excel File Name:"),
            .fileMissing = QStringLiteral("Excel File Name must be specified"),
            .scheduleCaption = QStringLiteral("   Schedule this Excel Export   "),
            .viewSavedCaption = memberViewSaved,
            .restoreCaption = memberRestore,
            .taskCode = QStringLiteral("EXCELEXPORT"),
            .sqlExportFormat = QStringLiteral("SQL Export in Excel Format"),
            .sqlExportFormatNumber = 0,
            .mainWindowTitle = QStringLiteral("Export Data in Excel format"),
            .treeCaption = QStringLiteral("Excel Export"),
            .treeWindowTitle = QStringLiteral("Export Data as Excel sheet"),
            .treeSearchWindowTitle = QStringLiteral("Export Data as Excel sheet"),
            .filePattern = QStringLiteral("*.xls"),
            .fileFilterName = QStringLiteral("Excel File(*.xls)"),
            .defaultFileName = QStringLiteral("export.xls"),
            .helpTopic = QStringLiteral("exportinexcelformat.html"),
            .helpButton = true,
            .fileNames = &MemberStore::getExcelFileName,
            .saveFileName = &MemberStore::saveExcelFileName,
            .filters = &MemberStore::getExcelFileFilter,
            .saveFilter = &MemberStore::saveExcelFileFilter,
        },
        {
            .kind = ExportKind::Pdf,
            .wizardName = QStringLiteral("PdfExportWizard"),
            .pageClassName = QStringLiteral("PdfExportWizardPage1"),
            .pageName = QStringLiteral("Export in Pdf Format"),
            .title = QStringLiteral("Export in Pdf Format"),
            .description = QStringLiteral("Please Click Finish to export the data in Pdf format"),
            .fileLabel = QStringLiteral("Pdf File Name:"),
            .fileMissing = QStringLiteral("Pdf File Name must be specified"),
            .scheduleCaption = QStringLiteral("   Schedule this Pdf Export   "),
            .viewSavedCaption = memberViewSaved,
            .restoreCaption = memberRestore,
            .taskCode = QStringLiteral("PDFEXPORT"),
            .sqlExportFormat = QStringLiteral("SQL Export in PDF Format"),
            .sqlExportFormatNumber = 2,
            .mainWindowTitle = QStringLiteral("Export Data in Pdf format"),
            .treeCaption = QStringLiteral("Pdf Export"),
            .treeWindowTitle = QStringLiteral("Export Data as PDF File"),
            .treeSearchWindowTitle = QStringLiteral("Export Data as Pdf File"),
            .filePattern = QStringLiteral("*.pdf"),
            .fileFilterName = QStringLiteral("Pdf File(*.pdf)"),
            .defaultFileName = QStringLiteral("export.pdf"),
            .helpTopic = QStringLiteral("exportinpdformat.html"),
            .helpButton = true,
            .fileNames = &MemberStore::getPdfFileName,
            .saveFileName = &MemberStore::savePdfFileName,
            .filters = &MemberStore::getPdfFileFilter,
            .saveFilter = &MemberStore::savePdfFileFilter,
        },
        {
            .kind = ExportKind::Ldif,
            .wizardName = QStringLiteral("LdifExportWizard"),
            .pageClassName = QStringLiteral("LdifExportWizardPage1"),
            .pageName = QStringLiteral("Ldif Export"),
            .title = QStringLiteral("Ldif Export"),
            .description = QStringLiteral("Please Click Finish to export the data in Ldif format"),
            .fileLabel = QStringLiteral("Ldif File Name:"),
            .fileMissing = QStringLiteral("Ldif File Name must be specified"),
            .scheduleCaption = QStringLiteral("   Schedule this LDIF Export   "),
            .viewSavedCaption = QStringLiteral("   View Saved for Scheduling   "),
            .restoreCaption = QStringLiteral("      Restore Defaults       "),
            .taskCode = QStringLiteral("LDIFEXPORT"),
            .sqlExportFormat = QStringLiteral("SQL Export in LDIF Format"),
            .sqlExportFormatNumber = 3,
            .mainWindowTitle = QStringLiteral("Ldif Export"),
            .treeCaption = QStringLiteral("LDIF Export"),
            .treeWindowTitle = QStringLiteral("Ldif Export"),
            .treeSearchWindowTitle = QStringLiteral("Ldif Export"),
            .filePattern = QStringLiteral("*.ldif"),
            .fileFilterName = QStringLiteral("Ldif File(*.ldif)"),
            .defaultFileName = QStringLiteral("export.ldif"),
            .helpTopic = QStringLiteral("exportinldifformat.html"),
            .helpButton = true,
            .fileNames = &MemberStore::getLdifFileName,
            .saveFileName = &MemberStore::saveLdifFileName,
            .filters = &MemberStore::getLdifFileFilter,
            .saveFilter = &MemberStore::saveLdifFileFilter,
        },
        {
            .kind = ExportKind::SqlInsert,
            .wizardName = QStringLiteral("SQLInsertExportWizard"),
            .pageClassName = QStringLiteral("SQLInsertExportWizardPage1"),
            .pageName = QStringLiteral(" Insert Statements"),
            .title = QStringLiteral("Insert Statements"),
            .description = QStringLiteral("Please Click Finish to export data as insert statements"),
            .fileLabel = memberStatementFileLabel,
            .fileMissing = memberStatementFileMissing,
            .scheduleCaption = memberStatementSchedule,
            .viewSavedCaption = memberViewSaved,
            .restoreCaption = memberRestore,
            .taskCode = QStringLiteral("SQLINSERTEXPORT"),
            .sqlExportFormat = QStringLiteral("SQL Export as Insert Statements"),
            .sqlExportFormatNumber = 5,
            .mainWindowTitle = QStringLiteral("SQL Export as Insert Statements"),
            .treeCaption = QStringLiteral("Insert Statements"),
            .treeWindowTitle = QStringLiteral("Export Data as Insert Statements"),
            .treeSearchWindowTitle = QStringLiteral("Export Data as Insert Statements"),
            .filePattern = memberStatementPattern,
            .fileFilterName = memberStatementFilterName,
            .defaultFileName = QStringLiteral("export.sql"),
            .helpTopic = QStringLiteral("exportdataasupdatestatements.html"),
            .helpButton = false,
            .fileNames = &MemberStore::getInsertStatementFileName,
            .saveFileName = &MemberStore::saveInsertStatementFileName,
            .filters = &MemberStore::getFileFilter,
            .saveFilter = &MemberStore::saveFileFilter,
        },
        {
            .kind = ExportKind::SqlUpdate,
            .wizardName = QStringLiteral("SQLUpdateExportWizard"),
            .pageClassName = QStringLiteral("SQLUpdateExportWizardPage1"),
            .pageName = QStringLiteral(" Update Statements"),
            .title = QStringLiteral("Update Statements"),
            .description = QStringLiteral("Please Click Finish to export data as update statements"),
            .fileLabel = memberStatementFileLabel,
            .fileMissing = memberStatementFileMissing,
            .scheduleCaption = memberStatementSchedule,
            .viewSavedCaption = memberViewSaved,
            .restoreCaption = memberRestore,
            .taskCode = QStringLiteral("SQLUPDATEEXPORT"),
            .sqlExportFormat = QStringLiteral("SQL Export as Update Statements"),
            .sqlExportFormatNumber = 4,
            .mainWindowTitle = QStringLiteral("SQL Export as Update Statements"),
            .treeCaption = QStringLiteral("Update Statements"),
            .treeWindowTitle = QStringLiteral("Export Data as Update Statements"),
            .treeSearchWindowTitle = QStringLiteral("Export Data as Update Statements"),
            .filePattern = memberStatementPattern,
            .fileFilterName = memberStatementFilterName,
            .defaultFileName = QStringLiteral("export.sql"),
            .helpTopic = QStringLiteral("exportdatainExportformat.html"),
            .helpButton = false,
            .fileNames = &MemberStore::getUpdateStatementFileName,
            .saveFileName = &MemberStore::saveUpdateStatementFileName,
            .filters = &MemberStore::getFileFilter,
            .saveFilter = &MemberStore::saveFileFilter,
        },
        {
            .kind = ExportKind::SqlDelete,
            .wizardName = QStringLiteral("SQLDeleteExportWizard"),
            .pageClassName = QStringLiteral("SQLDeleteExportWizardPage1"),
            .pageName = QStringLiteral(" Delete Statements"),
            .title = QStringLiteral("Delete Statements"),
            .description = QStringLiteral("Please Click Finish to export data as delete statements"),
            .fileLabel = memberStatementFileLabel,
            .fileMissing = memberStatementFileMissing,
            .scheduleCaption = memberStatementSchedule,
            .viewSavedCaption = memberViewSaved,
            .restoreCaption = memberRestore,
            .taskCode = QStringLiteral("SQLDELETEEXPORT"),
            .sqlExportFormat = QStringLiteral("SQL Export as Delete Statements"),
            .sqlExportFormatNumber = 6,
            .mainWindowTitle = QStringLiteral("SQL Export as Delete Statements"),
            .treeCaption = QStringLiteral("Delete Statements"),
            .treeWindowTitle = QStringLiteral("Export Data as Delete Statements"),
            .treeSearchWindowTitle = QStringLiteral("Export Data as Delete Statements"),
            .filePattern = memberStatementPattern,
            .fileFilterName = memberStatementFilterName,
            .defaultFileName = QStringLiteral("export.sql"),
            .helpTopic = QStringLiteral("exportdataasupdatestatements.html"),
            .helpButton = false,
            .fileNames = &MemberStore::getDeleteStatementFileName,
            .saveFileName = &MemberStore::saveDeleteStatementFileName,
            .filters = &MemberStore::getFileFilter,
            .saveFilter = &MemberStore::saveFileFilter,
        },
    };
    // The list is const and never changed after this point, so its elements keep their addresses
    // until the program's statics are destroyed. of() and forTaskCode() rely on that when they
    // return a record without copying it.
    return members;
}

// The kind is compared record by record, not used as an index, so the table's order need not
// follow the enum's. For SqlUpdate the loop passes Csv, Excel, Pdf, Ldif and SqlInsert and returns
// the sixth record. Callers need no null check, as a reference comes back in every case.
const ExportWizardMember &ExportWizardMember::of(ExportKind kind)
{
    // The loop variable has to stay a reference: with a copy, the return below would refer to a
    // local that is gone when the function ends. The same holds for the address taken in
    // forTaskCode().
    for (const ExportWizardMember &member : all())
        if (member.kind == kind)
            return member;
    // Reached only by a kind that has no record, which none of the present enumerators is. An
    // enumerator added without a record would end here and open a CSV wizard with no error, so a
    // wizard of the wrong format points to a gap in the table.
    return all().first();
}

// The whole text must match, letter case and blanks included: "PDFEXPORT" finds the PDF record,
// "pdfexport" finds none, and neither does an empty text. Unlike of() there is no fallback, so a
// caller has to test the pointer before using it. After a change of a record's taskCode, a task
// still carrying the old text is no longer found.
const ExportWizardMember *ExportWizardMember::forTaskCode(const QString &code)
{
    for (const ExportWizardMember &member : all())
        if (member.taskCode == code)
            return &member;
    return nullptr;
}

} // namespace ombrel::export_::wizards
