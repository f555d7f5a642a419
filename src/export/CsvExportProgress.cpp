#include "CsvExportProgress.h"

#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"
#include "util/DateConverter.h"

namespace ombrel::export_ {

namespace {

// The editors whose values cellText() shows as something else than their text: the binary
// ones by a description, SID and GUID in their string form, the time editors as dates.
bool isDescribedEditor(const QString &editor)
{
    return editor == QLatin1String("File/Hex Dialog") || editor == QLatin1String("Certificate Editor")
           || editor == QLatin1String("Image Editor");
}

bool isSidGuidEditor(const QString &editor)
{
    return editor == QLatin1String("AD SID Editor") || editor == QLatin1String("AD GUID Editor");
}

bool isTimeEditor(const QString &editor)
{
    return editor == util::DateConverter::GENERALIZED_TIME_EDITOR || editor == util::DateConverter::AD_TIME_EDITOR
           || editor == util::DateConverter::UNIX_TIME_EDITOR || editor == util::DateConverter::NANO_100_EDITOR;
}

bool changesText(const QString &editor)
{
    return isDescribedEditor(editor) || isSidGuidEditor(editor) || isTimeEditor(editor);
}

// True when decoding the bytes as UTF-8 and encoding the text again gives the same bytes:
// valid UTF-8 that does not begin with a byte order mark (the decode drops a leading one).
bool isOwnText(QByteArrayView bytes)
{
    return bytes.isValidUtf8() && !bytes.startsWith("\xEF\xBB\xBF");
}

} // namespace

CsvExportProgress::CsvExportProgress(const QString &fileName, const ExportSearch &search, const ExportSource &source,
                                     const Options &options)
    : ExportJob(QStringLiteral("CSV Export"), fileName, search, source), m_options(options)
{
}

CsvExportProgress::Options CsvExportProgress::Options::forDefinition(const connection::ConnectionDO &definition,
                                                                      const QString &delimiter, bool quoteValues,
                                                                      bool exportOperationalAttributes)
{
    Options options;
    options.delimiter = delimiter;
    options.quoteValues = quoteValues;
    options.exportOperationalAttributes = exportOperationalAttributes;
    options.requestedAttributes = definition.getSearchAttributes().value_or(QStringList());
    options.exportDN = definition.isExportDN();
    if (!definition.isExportDN() && !definition.isAllUserAttributes())
        for (const QString &name : std::as_const(options.requestedAttributes))
            if (name.compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0)
                options.exportDN = true;
    return options;
}

QStringList CsvExportProgress::seedColumns(const Options &options, const QString &connectionName)
{
    QStringList columns;
    if (options.exportDN)
        columns << QStringLiteral("dn");
    const QStringList operational = options.exportOperationalAttributes
                                        ? singletons::ReadWriteFileSingleton::getAllOperationalAttr(connectionName)
                                        : QStringList();
    for (const QString &name : options.requestedAttributes) {
        if (name == QLatin1String("*") || operational.contains(name))
            continue;
        const QString lower = name.toLower();
        if (!columns.contains(lower))
            columns << lower;
    }
    return columns;
}

QString CsvExportProgress::cellText(const ldap::LDAPAttribute &attribute, const ExportSource &source,
                                    const QString &editor)
{
    const QString name = attribute.getName();
    const QList<QByteArray> &values = attribute.getByteValueArray();
    QStringList texts;
    if (isDescribedEditor(editor)) {
        if (values.isEmpty() || editor == QLatin1String("File/Hex Dialog"))
            return util::CommonUtil::binaryData;
        for (const QByteArray &value : values)
            texts << (editor == QLatin1String("Image Editor") ? util::CommonUtil::getImageInfo(value)
                                                               : util::CommonUtil::getCertificateInfo(value));
        return texts.join(QLatin1Char('|'));
    }
    if (isSidGuidEditor(editor)) {
        for (const QByteArray &value : values)
            texts << util::DateConverter::converSidGUID(value, name, source.unattended, source.session,
                                                        source.connectionName);
        return texts.join(QLatin1Char('|'));
    }
    // Only values of the time editors can get a date text.
    const bool time = isTimeEditor(editor);
    if (values.size() == 1 && !time)
        return QString::fromUtf8(values.first());
    for (const QByteArray &value : values) {
        const QString text = QString::fromUtf8(value);
        texts << (time ? util::DateConverter::convertDates(name, text, true, source.unattended, source.session,
                                                           source.connectionName)
                             .value_or(text)
                       : text);
    }
    return texts.join(QLatin1Char('|'));
}

void CsvExportProgress::open()
{
    m_file = std::make_unique<CsvFileWriter>(fileName(), m_options.delimiter, m_options.quoteValues,
                                             fileOptions().ownerOnly);
    for (const QString &column : seedColumns(m_options, source().connectionName))
        m_file->addColumn(column);
    // A list of names without wildcards fixes the columns before the first entry (an entry
    // that still brings another attribute widens the file at the end).
    const bool known = !m_options.requestedAttributes.isEmpty()
                       && !m_options.requestedAttributes.contains(QStringLiteral("*"))
                       && !m_options.requestedAttributes.contains(QStringLiteral("+"));
    m_dnColumn = m_options.exportDN ? m_file->columnOf(QStringLiteral("dn")) : -1;
    m_columns.clear();
    m_columnOfName.clear();
    m_lastOrder.clear();
    m_file->open(known ? CsvFileWriter::Columns::KnownBeforehand : CsvFileWriter::Columns::LearntWhileReading);
}

const CsvExportProgress::Column &CsvExportProgress::columnOf(const ldap::LDAPAttribute &attribute, qsizetype position)
{
    const QString name = attribute.getName();
    if (size_t(position) < m_lastOrder.size()) {
        const Column &last = m_columns[size_t(m_lastOrder[size_t(position)])];
        if (last.name == name)
            return last;
    }
    qsizetype at = m_columnOfName.value(name, -1);
    if (at < 0) {
        Column column;
        column.name = name;
        column.column = m_file->columnOf(name.toLower());
        column.editor = source().editorOf ? source().editorOf(name) : QString();
        column.plainText = !changesText(column.editor);
        at = qsizetype(m_columns.size());
        m_columns.push_back(column);
        m_columnOfName.insert(name, at);
    }
    if (size_t(position) >= m_lastOrder.size())
        m_lastOrder.resize(size_t(position) + 1);
    m_lastOrder[size_t(position)] = at;
    return m_columns[size_t(at)];
}

QByteArrayView CsvExportProgress::cellBytes(const ldap::LDAPAttribute &attribute, const Column &column,
                                           QByteArray &text) const
{
    const QList<QByteArray> &values = attribute.getByteValueArray();
    if (!column.plainText) {
        text = cellText(attribute, source(), column.editor).toUtf8();
        return text;
    }
    // Most values are their own text; others are decoded (replacement characters, a byte
    // order mark dropped) and encoded again.
    if (values.size() == 1 && isOwnText(values.first()))
        return values.first();
    text.resize(0);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += '|';
        const QByteArray &value = values.at(i);
        if (isOwnText(value))
            text += value;
        else
            text += QString::fromUtf8(value).toUtf8();
    }
    return text;
}

void CsvExportProgress::write(const ldap::LDAPEntry &entry)
{
    const QList<ldap::LDAPAttribute> &attributes = entry.getAttributeSet();
    if (m_texts.size() < size_t(attributes.size() + 1))
        m_texts.resize(size_t(attributes.size() + 1));
    // Resolve first: a new name may widen the row.
    m_row.clear();
    if (m_dnColumn >= 0) {
        m_dn = entry.getDN().toUtf8();
        m_row.resize(size_t(m_dnColumn) + 1);
        m_row[size_t(m_dnColumn)] = m_dn;
    }
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const ldap::LDAPAttribute &attribute = attributes.at(i);
        const Column &column = columnOf(attribute, i);
        if (size_t(column.column) >= m_row.size())
            m_row.resize(size_t(column.column) + 1);
        m_row[size_t(column.column)] = cellBytes(attribute, column, m_texts[size_t(i)]);
    }
    m_file->writeRow(m_row);
}

void CsvExportProgress::commit()
{
    m_file->finish();
}

void CsvExportProgress::discard()
{
    if (m_file)
        m_file->discard();
}

} // namespace ombrel::export_
