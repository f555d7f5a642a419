/*
 * Collects the entries of a search as report rows and writes the sheet only at commit, when the
 * full set of columns is known. While entries arrive, their new column keys are added behind the
 * ones given at construction. commit then looks up a text for each row and column, writes the
 * header last and releases the workbook; discard drops rows and workbook instead. All rows stay in
 * memory until one of the two runs.
 */
#include "ReportColumnExcelExport.h"

#include "browser/OmbrelAttribute.h"
#include "export/ExcelWorkbook.h"
#include "ldap/LDAPEntry.h"
#include "util/CommonUtil.h"

#include <cstdio>

namespace ombrel::samples::progressmonitor {

namespace {

// One diagnostic line on the standard output, written at once (the job runs on a worker).
void consoleLine(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

ReportColumnExcelExport::ReportColumnExcelExport(const QString &fileName, const export_::ExportSearch &search,
                                                 const export_::ExportSource &source, const QStringList &reportColumns)
    : ExportJob(QStringLiteral("Excel Export"), fileName, search, source), m_columns(reportColumns)
{
}

ReportColumnExcelExport::~ReportColumnExcelExport() = default;

// Maps a column key to its heading: two fixed keys and the DN key have their own texts, and
// another key is cut at the separator. A key without the separator is its own heading.
QString ReportColumnExcelExport::headerOf(const QString &key)
{
    if (key == QLatin1String("AAAAentry"))
        return QString();
    if (key == QLatin1String("AAAB#"))
        return QStringLiteral("#");
    if (key == util::CommonUtil::dnReportKey)
        return QStringLiteral("dn");
    const qsizetype cut = key.indexOf(util::CommonUtil::reportKeySeparator);
    return cut < 0 ? key : key.left(cut);
}

void ReportColumnExcelExport::open()
{
    m_rows.clear();
    consoleLine(QStringLiteral("GetChild List Base dn is : ") + search().base.value_or(QString()));
    m_book = std::make_unique<export_::ExcelWorkbook>(fileName());
    m_book->open();
}

void ReportColumnExcelExport::write(const ldap::LDAPEntry &entry)
{
    const QList<browser::OmbrelAttribute> cells = util::CommonUtil::ChildAttributeListForReport(
        entry, true, source().connectionName, source().schema.get());
    // New keys go to the end in order of first appearance: with columns A and B given, an entry
    // with B and C makes A, B, C. Rows read earlier get an empty text for C.
    for (const browser::OmbrelAttribute &cell : cells) {
        if (!m_columns.contains(cell.getReportingAttribute()))
            m_columns.append(cell.getReportingAttribute());
    }
    m_rows.append(export_::reports::ReportsDO(entry.getDN(), cells, QString(), int(m_rows.size())));
}

// Finds the text by key, as a row need not have a cell for each column; without a match the result
// is empty. The loop does not stop at a match, so the last cell with the key wins.
QString ReportColumnExcelExport::cellOf(const export_::reports::ReportsDO &row, const QString &key)
{
    QString text;
    for (const browser::OmbrelAttribute &cell : row.getOmbrelAttributeArray()) {
        if (cell.getReportingAttribute() != key)
            continue;
        const QString editor = source().editorOf ? source().editorOf(cell.getAttribute()) : QString();
        const std::optional<QByteArray> bytes = cell.getBinaryValue();
        const bool hasBytes = bytes && !bytes->isEmpty();
        if (editor == QLatin1String("Image Editor"))
            text = hasBytes ? util::CommonUtil::getImageInfo(bytes) : QString();
        else if (editor == QLatin1String("Certificate Editor"))
            text = hasBytes ? util::CommonUtil::getCertificateInfo(*bytes) : QString();
        else if (editor == QLatin1String("File/Hex Dialog"))
            text = QString();  // the cell keeps its style and no value
        else
            text = cell.getValue().value_or(QString());  // rendered by its value editor when the row was read
    }
    return text;
}

void ReportColumnExcelExport::commit()
{
    consoleLine(QStringLiteral("Return list size: ") + QString::number(m_rows.size()));
    consoleLine(QStringLiteral("Return Array Lenght: ") + QString::number(m_rows.size()));
    // Columns beyond the sheet's limit are dropped from the rows and the header alike, which keeps
    // the two aligned.
    const QStringList columns = m_columns.mid(0, export_::ExcelWorkbook::MaxColumns);
    // Data starts at 1, so the check below lets exactly MaxDataRows rows through and leaves out
    // the rest.
    int sheetRow = 1;
    for (const export_::reports::ReportsDO &row : std::as_const(m_rows)) {
        if (sheetRow > export_::ExcelWorkbook::MaxDataRows)
            break;
        QStringList texts;
        texts.reserve(columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            consoleLine(QStringLiteral("colum name: ") + columns.at(c) + QStringLiteral(" count: ") + QString::number(c));
            texts.append(cellOf(row, columns.at(c)));
        }
        m_book->writeRow(sheetRow++, texts);
    }
    QStringList header;
    for (const QString &key : columns)
        header.append(headerOf(key));
    m_book->writeHeader(header);
    m_book->finish();
    // With the pointer cleared, a later discard() does not touch the finished workbook.
    m_book.reset();
    m_rows.clear();
}

void ReportColumnExcelExport::discard()
{
    // There is no workbook before open() or after commit().
    if (m_book)
        m_book->discard();
    m_book.reset();
    m_rows.clear();
}

} // namespace ombrel::samples::progressmonitor
