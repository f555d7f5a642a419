#include "LdifExportProgress.h"

#include "export/LDIFWriter.h"
#include "util/OmbrelException.h"

#include <QDir>
#include <QSaveFile>

namespace ombrel::export_ {

LdifExportProgress::LdifExportProgress(const QString &fileName, const ExportSearch &search,
                                       const ExportSource &source)
    : ExportJob(QStringLiteral("Ldif Export"), fileName, search, source)
{
}

LdifExportProgress::~LdifExportProgress() = default;

void LdifExportProgress::open()
{
    m_file = std::make_unique<QSaveFile>(fileName());
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString text = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName()),
                                                                        m_file->errorString());
        m_file.reset();
        throw util::OmbrelException(text, text);
    }
    m_writer = std::make_unique<LDIFWriter>(m_file.get());
}

void LdifExportProgress::write(const ldap::LDAPEntry &entry)
{
    m_writer->writeEntry(entry);
}

void LdifExportProgress::commit()
{
    m_writer->finish();
    m_writer.reset();
    if (!m_file->commit()) {
        const QString text = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName()),
                                                                        m_file->errorString());
        m_file.reset();
        throw util::OmbrelException(text, text);
    }
    m_file.reset();
}

void LdifExportProgress::discard()
{
    m_writer.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

} // namespace ombrel::export_
