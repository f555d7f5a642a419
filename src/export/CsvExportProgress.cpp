#include "CsvExportProgress.h"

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

QString CsvExportProgress::cellText(const ldap::LDAPAttribute &attribute, const ExportSource &source)
{
    const QString name = attribute.getName();
    const QString editor = source.editorOf ? source.editorOf(name) : QString();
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
    for (const QByteArray &value : values) {
        const QString text = QString::fromUtf8(value);
        texts << util::DateConverter::convertDates(name, text, true, source.unattended, source.session,
                                                   source.connectionName)
                     .value_or(text);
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
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet())
        cells.append({attribute.getName().toLower(), cellText(attribute, source())});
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
