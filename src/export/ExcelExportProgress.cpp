/*
 * Turns the entries of an LDAP search into the rows of one .xls sheet, finding columns as it goes.
 * A Settings factory fixes file, search and starting columns; open() resets the run's state and
 * makes the workbook, write() adds a row per entry that fits, and commit() writes header and file,
 * or discard() drops them. write() and commit() need the workbook that open() makes. Column
 * positions live in m_columns, m_columnOfName and the facts cached in m_names, which must stay in
 * step.
 */
#include "ExcelExportProgress.h"

#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPException.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"
#include "util/AtomicFileWriter.h"
#include "util/CommonUtil.h"
#include "util/DateConverter.h"

#include <mutex>

#include <QLocale>

namespace ombrel::export_ {

namespace {

bool convertsToDate(const QString &editor)
{
    return editor == util::DateConverter::GENERALIZED_TIME_EDITOR || editor == util::DateConverter::AD_TIME_EDITOR
           || editor == util::DateConverter::UNIX_TIME_EDITOR || editor == util::DateConverter::NANO_100_EDITOR;
}

} // namespace

bool ExcelExportProgress::Settings::asksForDn(const connection::ConnectionDO &definition, const QStringList &names)
{
    if (definition.isExportDN())
        return true;
    // Tested before the names: when every user attribute is requested, a "dn" among them does not
    // count. With neither flag set, the names cn and DN give true.
    if (definition.isAllUserAttributes())
        return false;
    for (const QString &name : names)
        if (name.compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ExcelExportProgress::Settings ExcelExportProgress::Settings::forDefinition(const connection::ConnectionDO &definition,
                                                                          bool exportOperationalAttributes,
                                                                          const QStringList &controlOids)
{
    Settings s;
    s.fileName = definition.getExportFileName();
    s.search = ExportSearch::fromConnectionDO(definition);
    s.search.controlOids = controlOids;
    // The DN choice has to be settled before setAttributeList(), which takes it as input. Without
    // returning attributes the name list is empty, so the two flags alone decide.
    s.exportDN = asksForDn(definition, definition.getSearchAttributes().value_or(QStringList()));
    s.exportOperationalAttributes = exportOperationalAttributes;
    util::CommonUtil::setAttributeList(s.exportDN, s.columns, false, std::nullopt, exportOperationalAttributes,
                                       definition);
    return s;
}

ExcelExportProgress::Settings ExcelExportProgress::Settings::forStatement(const sql::PageObject &page,
                                                                         const connection::ConnectionDO &definition,
                                                                         bool exportOperationalAttributes,
                                                                         const QStringList &controlOids)
{
    Settings s;
    s.fileName = definition.getExportFileName();
    s.search = ExportSearch::fromPageObject(page, definition.getEntryCountLimit(), controlOids, false);
    s.exportDN = asksForDn(definition, page.getSearchAttribs());
    s.fromStatement = true;
    s.exportOperationalAttributes = exportOperationalAttributes;
    util::CommonUtil::setAttributeList(s.exportDN, s.columns, true, page.getSearchAttribs(),
                                       exportOperationalAttributes, definition);
    return s;
}

ExcelExportProgress::ExcelExportProgress(const Settings &settings, const ExportSource &source)
    : ExportJob(QStringLiteral("Excel Export"), settings.fileName, settings.search, source), m_settings(settings)
{
}

ExcelExportProgress::~ExcelExportProgress() = default;

QString ExcelExportProgress::sheetFullMessage()
{
    return QStringLiteral("The sheet is full: an Excel sheet holds %1 rows of entries. The export stopped there; "
                          "the entries after them were not written.")
        .arg(QLocale(QLocale::English).toString(ExcelWorkbook::MaxDataRows));
}

QString ExcelExportProgress::leftOutNote() const
{
    QStringList parts;
    if (!m_leftOutColumns.isEmpty())
        parts << QStringLiteral("An Excel sheet holds %1 columns; left out: %2.")
                     .arg(ExcelWorkbook::MaxColumns)
                     .arg(m_leftOutColumns.join(QStringLiteral(", ")));
    if (!m_tooLong.isEmpty())
        parts << QStringLiteral("Left out, a value longer than %1 characters: %2.")
                     .arg(ExcelWorkbook::MaxCellLength)
                     .arg(m_tooLong.join(QStringLiteral("; ")));
    return parts.join(QLatin1Char(' '));
}

QString ExcelExportProgress::cellText(const ldap::LDAPAttribute &attribute, const ExportSource &source,
                                      const QString &editor, const QString &separator)
{
    const QString name = attribute.getName();
    const QList<QByteArray> &values = attribute.getByteValueArray();
    QStringList texts;
    if (editor == QLatin1String("Image Editor") || editor == QLatin1String("Certificate Editor")) {
        for (const QByteArray &value : values)
            texts << (editor == QLatin1String("Image Editor") ? util::CommonUtil::getImageInfo(value)
                                                               : util::CommonUtil::getCertificateInfo(value));
        return texts.join(separator);
    }
    // One quoted marker stands for the whole attribute, however many values it has; the bytes are
    // not looked at.
    if (editor == QLatin1String("File/Hex Dialog"))
        return QLatin1Char('"') + util::CommonUtil::binaryData + QLatin1Char('"');
    if (editor == QLatin1String("AD SID Editor") || editor == QLatin1String("AD GUID Editor")) {
        for (const QByteArray &value : values)
            texts << util::DateConverter::converSidGUID(value, name, source.unattended, source.session,
                                                        source.connectionName);
        return texts.join(separator);
    }
    // Only values of the time editors can get a date text.
    const bool time = convertsToDate(editor);
    // A time value must not take this short cut, or it would be exported unconverted. With no
    // values at all the loop below adds nothing and the cell is empty.
    if (!time && values.size() == 1)
        return QString::fromUtf8(values.first());  // most attributes hold one value
    for (const QByteArray &value : values) {
        const QString text = QString::fromUtf8(value);
        texts << (time ? util::DateConverter::convertDates(name, text, true, source.unattended, source.session,
                                                           source.connectionName)
                             .value_or(text)
                       : text);
    }
    return texts.join(separator);
}

void ExcelExportProgress::prepare()
{
    static std::once_flag prepared;
    // open() is never called on this workbook, so no file appears. An exception caught inside the
    // lambda still counts as a finished call; if it escaped, call_once would run the lambda again
    // for the next caller.
    std::call_once(prepared, [] {
        ExcelWorkbook book(QString{});
        try {
            book.writeRow(1, {QStringLiteral("cn=prepare")});
            book.writeHeader({QStringLiteral("dn")});
            (void)book.toBytes();
        } catch (const std::exception &) {
            // Nothing is lost: the export itself reports what fails.
        }
    });
}

void ExcelExportProgress::open()
{
    prepare();
    m_separator = !m_settings.separator.isEmpty()
                      ? m_settings.separator
                      : ExcelWorkbook::separatorText(
                            singletons::ReadWriteFileSingleton::getExcelSeprateByNewLine(source().connectionName)
                                ? ExcelWorkbook::Separator::NewLine
                                : ExcelWorkbook::Separator::Pipe);
    // The three are cleared together: facts kept from an earlier run would hold column numbers of
    // the old list. m_editors may stay, as it holds no positions.
    m_columns.clear();
    m_columnOfName.clear();
    m_names.clear();
    m_dnColumn = -1;
    for (const QString &name : std::as_const(m_settings.columns))
        columnOf(name);
    m_rowNumber = 1;
    m_leftOutEntries = 0;
    m_leftOutColumns.clear();
    m_tooLong.clear();
    m_workbook = std::make_unique<ExcelWorkbook>(fileName(), fileOptions().ownerOnly);
    // finish() would open the file too, but opening it here lets an unusable path fail before any
    // row is collected.
    m_workbook->open();
}

// Columns are only appended during a run, so an index once handed out stays valid. The name is not
// folded here; mixed case would get a second column.
qsizetype ExcelExportProgress::columnOf(const QString &lowerName)
{
    auto it = m_columnOfName.constFind(lowerName);
    if (it != m_columnOfName.constEnd())
        return *it;
    m_columns << lowerName;
    m_columnOfName.insert(lowerName, m_columns.size() - 1);
    return m_columns.size() - 1;
}

// Asks the source once per spelling. The reference points into a QHash and a later insertion may
// invalidate it, so NameFacts takes a copy.
const QString &ExcelExportProgress::editorOf(const QString &attributeName)
{
    auto it = m_editors.find(attributeName);
    if (it == m_editors.end())
        it = m_editors.insert(attributeName, source().editorOf ? source().editorOf(attributeName) : QString());
    return *it;
}

// Kept apart from the creation of the facts, because write() needs the name's editor before it may
// give the name a column.
qsizetype ExcelExportProgress::columnOfFacts(NameFacts &facts)
{
    if (facts.column < 0)
        facts.column = columnOf(facts.lower);
    return facts.column;
}

void ExcelExportProgress::write(const ldap::LDAPEntry &entry)
{
    // With no entry left out, entry 65,535 fills the last row and raises the number to 65,536, so
    // only a further entry throws.
    if (m_rowNumber > ExcelWorkbook::MaxDataRows)
        // Ends the search like a size limit: the rows written stay, the window shows why.
        throw ldap::LDAPException::withMessage(ldap::LDAPException::SIZE_LIMIT_EXCEEDED, sheetFullMessage());

    // The entry's texts by lower-case name, in order; a later attribute of the same name
    // replaces one. No column is added before every text is known to fit its cell.
    m_entryTexts.clear();
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        const qsizetype facts = m_names.find(attribute.getName(), [this](const QString &name) {
            return NameFacts{name.toLower(), editorOf(name)};
        });
        const NameFacts &f = m_names.at(facts);
        QString text = cellText(attribute, source(), f.editor, m_separator);
        if (text.size() > ExcelWorkbook::MaxCellLength) {
            // Left out before any column is added for it, so it leaves no trace in the file.
            ++m_leftOutEntries;
            // Returning here names only the first text that is too long. The row number is
            // unchanged, so the next entry takes this row and no gap arises.
            m_tooLong << QStringLiteral("%1 (%2)").arg(entry.getDN(), f.lower);
            return;
        }
        m_entryTexts.append({facts, std::move(text)});
    }
    if (m_settings.exportDN && m_dnColumn < 0)
        m_dnColumn = columnOf(QStringLiteral("dn"));
    // All columns are assigned before the row is sized. With dn and cn known, a first mail gets
    // column 2 and the row three cells; earlier rows keep two.
    for (const auto &cell : std::as_const(m_entryTexts))
        columnOfFacts(m_names.at(cell.first));
    m_row.resize(m_columns.size());
    // The row is reused, so without this an attribute the entry lacks would show the previous
    // entry's text.
    for (QString &cell : m_row)
        cell.clear();
    if (m_dnColumn >= 0)
        m_row[m_dnColumn] = entry.getDN();
    for (auto &[facts, text] : m_entryTexts)
        m_row[m_names.at(facts).column] = std::move(text);
    m_workbook->writeRow(m_rowNumber, m_row);
    ++m_rowNumber;
}

void ExcelExportProgress::commit()
{
    // With 258 columns, writeRow() has dropped the cells at indexes 256 and 257, and writeHeader()
    // returns those two names. If finish() throws, m_workbook stays set for discard().
    m_leftOutColumns = m_workbook->writeHeader(m_columns);
    m_workbook->finish();
    m_workbook.reset();
}

void ExcelExportProgress::discard()
{
    // Null when open() failed before making the workbook or when commit() has completed; a second
    // call does nothing.
    if (m_workbook)
        m_workbook->discard();
    m_workbook.reset();
}

} // namespace ombrel::export_
