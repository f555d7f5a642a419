#pragma once

#include "export/AttributeNameFacts.h"
#include "export/ExcelWorkbook.h"
#include "export/ExportJob.h"

#include <QHash>

#include <atomic>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPAttribute;
}
namespace ombrel::sql {
class PageObject;
}

namespace ombrel::export_ {

// The interactive Excel export: one workbook row per entry, written while the search runs;
// the header row ("dn" when asked for, then lower-case attribute names) is written last, once
// every column is known. Columns start with the requested names; an attribute met later in
// the search gets the next column, and rows written before it have no cell there. An entry
// that lacks an attribute of a known column gets an empty cell. Several values share one cell,
// separated by "\n" or "|" as the connection's Excel option says.
//
// The sheet holds 65,535 data rows: the search stops at the next entry and the window shows
// why in red; the rows written stay in the file. Columns past the 256th are left out and
// named in the outcome. An entry with a value the sheet cannot hold (over 32,767 characters)
// is left out of the file and of the count, and named in the outcome.
class ExcelExportProgress : public ExportJob
{
public:
    // Loads, once per process, what the first .xls export would otherwise load on its way (the
    // compound-file library's types and tables), by making a one-row workbook in memory.
    // Thread-safe: a caller while it runs waits for it. Every export calls it;
    // PdfExportProgress::startPreparing() runs it early.
    static void prepare();
    // What to export and where: the search, the columns to start with and the file.
    struct Settings
    {
        QString fileName;
        ExportSearch search;
        bool exportDN = false;
        bool exportOperationalAttributes = false;
        // "dn" (when exportDN), then the requested names, lower-case, in their order.
        QStringList columns;
        // Started from the SQL workbench (its window is a little larger).
        bool fromStatement = false;
        // Between two values of a cell; empty: "\n" or "|" as the connection's Excel option says.
        QString separator;

        // The DN is exported when the definition says so, or when "dn" (any case) is among the
        // requested names and not every user attribute is asked for.
        static bool asksForDn(const connection::ConnectionDO &definition, const QStringList &names);
        // The settings of the Excel wizard: the definition's file, search, DN flag and
        // returning attributes; `controlOids` are sent critical with the search.
        static Settings forDefinition(const connection::ConnectionDO &definition, bool exportOperationalAttributes,
                                      const QStringList &controlOids = {});
        // The settings of the SQL workbench: the statement's search and attribute list, the
        // file and DN flag of the definition.
        static Settings forStatement(const sql::PageObject &page, const connection::ConnectionDO &definition,
                                     bool exportOperationalAttributes, const QStringList &controlOids = {});
    };

    ExcelExportProgress(const Settings &settings, const ExportSource &source);
    ~ExcelExportProgress() override;

    // The records in the file: the entries found less those left out.
    int exported() const override { return count() - m_leftOutEntries.load(); }
    // What did not reach the file although the export succeeded: columns past the 256th and
    // entries with a value too long for a cell. Empty when everything was written. Read it
    // after the job has ended.
    QString leftOutNote() const override;

    // The cell text of one attribute whose value editor is `editor`: the values in their
    // order with `separator` between two of them.
    static QString cellText(const ldap::LDAPAttribute &attribute, const ExportSource &source, const QString &editor,
                            const QString &separator);

    // The text the search stops with when the sheet is full.
    static QString sheetFullMessage();

protected:
    void open() override;
    void write(const ldap::LDAPEntry &entry) override;
    void commit() override;
    void discard() override;
    // The column of a lower-case attribute name ("dn" for the DN), added after the known ones
    // when first met; every row written after it has a cell there.
    qsizetype columnOf(const QString &lowerName);

private:
    const QString &editorOf(const QString &attributeName);

    // What write() needs of an attribute name as the search spells it: its lower-case name, its
    // value editor and its column once it has one.
    struct NameFacts
    {
        QString lower;
        QString editor;
        qsizetype column = -1;  // -1: no column yet (see columnOf)
    };
    qsizetype columnOfFacts(NameFacts &facts);

    Settings m_settings;
    std::unique_ptr<ExcelWorkbook> m_workbook;
    QString m_separator;
    QStringList m_columns;
    QHash<QString, qsizetype> m_columnOfName;
    QHash<QString, QString> m_editors;
    AttributeNameFacts<NameFacts> m_names;
    qsizetype m_dnColumn = -1;
    QList<std::pair<qsizetype, QString>> m_entryTexts;  // the entry being written (facts, text), kept for its storage
    QStringList m_row;                                // likewise
    int m_rowNumber = 1;
    std::atomic<int> m_leftOutEntries{0};
    // Written by the worker, read after it ended.
    QStringList m_leftOutColumns;
    QStringList m_tooLong;
};

} // namespace ombrel::export_
