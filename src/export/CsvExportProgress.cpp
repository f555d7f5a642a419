#include "CsvExportProgress.h"

#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"
#include "util/DateConverter.h"

namespace ombrel::export_ {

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
    if (editor == QLatin1String("File/Hex Dialog") || editor == QLatin1String("Certificate Editor")
        || editor == QLatin1String("Image Editor")) {
        if (values.isEmpty() || editor == QLatin1String("File/Hex Dialog"))
            return util::CommonUtil::binaryData;
        for (const QByteArray &value : values)
            texts << (editor == QLatin1String("Image Editor") ? util::CommonUtil::getImageInfo(value)
                                                               : util::CommonUtil::getCertificateInfo(value));
        return texts.join(QLatin1Char('|'));
    }
    if (editor == QLatin1String("AD SID Editor") || editor == QLatin1String("AD GUID Editor")) {
        for (const QByteArray &value : values)
            texts << util::DateConverter::converSidGUID(value, name, source.unattended, source.session,
                                                        source.connectionName);
        return texts.join(QLatin1Char('|'));
    }
    // Only values of the time editors can get a date text.
    const bool time = editor == util::DateConverter::GENERALIZED_TIME_EDITOR
                      || editor == util::DateConverter::AD_TIME_EDITOR
                      || editor == util::DateConverter::UNIX_TIME_EDITOR || editor == util::DateConverter::NANO_100_EDITOR;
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
    m_file = std::make_unique<CsvFileWriter>(fileName(), m_options.delimiter, m_options.quoteValues);
    for (const QString &column : seedColumns(m_options, source().connectionName))
        m_file->addColumn(column);
    m_file->open();
}

void CsvExportProgress::write(const ldap::LDAPEntry &entry)
{
    CsvFileWriter::Cells cells;
    if (m_options.exportDN)
        cells.append({QStringLiteral("dn"), entry.getDN()});
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        const QString name = attribute.getName();
        auto editor = m_editors.constFind(name);
        if (editor == m_editors.cend())
            editor = m_editors.insert(name, source().editorOf ? source().editorOf(name) : QString());
        cells.append({name.toLower(), cellText(attribute, source(), *editor)});
    }
    m_file->writeRow(cells);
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
