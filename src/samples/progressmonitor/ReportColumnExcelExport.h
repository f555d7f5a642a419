#pragma once

#include "export/ExportJob.h"
#include "export/reports/ReportsDO.h"

#include <QStringList>

#include <memory>

namespace ombrel::export_ {
class ExcelWorkbook;
}

namespace ombrel::samples::progressmonitor {

// The report-column workbook of the earlier export job: every entry read as a report row (one
// attribute row per value, the tab's report keys), then one sheet "Export" written with a
// column per report key, so the values of a multi-valued attribute spread over several columns
// that share one header. Columns start with the tab's report column list; keys first met in
// the entries follow. All rows are read before the sheet is written. Its diagnostic lines go to
// the standard output: the base ("GetChild List Base dn is : "), the rows read ("Return list
// size: ", "Return Array Lenght: ") and each cell's column ("colum name: <key> count: <c>").
class ReportColumnExcelExport : public export_::ExportJob
{
public:
    ReportColumnExcelExport(const QString &fileName, const export_::ExportSearch &search,
                            const export_::ExportSource &source, const QStringList &reportColumns);
    ~ReportColumnExcelExport() override;

    // The header of a report key: "" for "AAAAentry", "#" for "AAAB#", "dn" for "AAACdn",
    // otherwise the key up to "_$%$_".
    static QString headerOf(const QString &key);
    QStringList columns() const { return m_columns; }

protected:
    void open() override;
    void write(const ldap::LDAPEntry &entry) override;
    void commit() override;
    void discard() override;

private:
    QString cellOf(const export_::reports::ReportsDO &row, const QString &key);

    QStringList m_columns;
    QList<export_::reports::ReportsDO> m_rows;
    std::unique_ptr<export_::ExcelWorkbook> m_book;
};

} // namespace ombrel::samples::progressmonitor
