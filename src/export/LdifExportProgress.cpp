/*
 * Streams entries as LDIF into an atomic file: open() makes the file, then the writer on its
 * device, write() filters and writes one entry, and commit() or discard() releases the writer
 * before the file.
 */
#include "LdifExportProgress.h"

#include "export/LDIFWriter.h"
#include "export/WritableAttributes.h"
#include "util/AtomicFileWriter.h"

namespace ombrel::export_ {

LdifExportProgress::LdifExportProgress(const QString &fileName, const ExportSearch &search,
                                       const ExportSource &source)
    : ExportJob(QStringLiteral("Ldif Export"), fileName, search, source),
      m_writable(std::make_unique<WritableAttributes>(source.schema))
{
}

// Defaulted here because unique_ptr needs the complete types, which the header only
// forward-declares.
LdifExportProgress::~LdifExportProgress() = default;

void LdifExportProgress::open()
{
    m_file = std::make_unique<util::AtomicFileWriter>(fileName(), fileOptions());
    if (!m_file->open())
        m_file->throwFailure();
    m_writer = std::make_unique<LDIFWriter>(m_file->device());
}

void LdifExportProgress::write(const ldap::LDAPEntry &entry)
{
    try {
        m_writer->writeEntry(m_writable->of(entry));
    } catch (const util::OmbrelException &e) {
        // The writer gives the device's cause; the failure names the target.
        throw util::AtomicFileWriter::Failure(fileName(), e.message());
    }
}

void LdifExportProgress::commit()
{
    // If finish() throws, the file is not committed and both pointers stay set until discard() or
    // the destructor releases them.
    try {
        m_writer->finish();
    } catch (const util::OmbrelException &e) {
        throw util::AtomicFileWriter::Failure(fileName(), e.message());
    }
    m_writer.reset();
    if (!m_file->commit())
        m_file->throwFailure();
    m_file.reset();
}

void LdifExportProgress::discard()
{
    m_writer.reset();
    m_file.reset();  // removes the temporary
}

} // namespace ombrel::export_
