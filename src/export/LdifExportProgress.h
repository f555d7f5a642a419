#pragma once

#include "export/ExportJob.h"

#include <memory>

namespace ombrel::util {
class AtomicFileWriter;
}

namespace ombrel::export_ {

class LDIFWriter;
class WritableAttributes;

// The LDIF export: every entry found becomes one content record (LDIFWriter), no version
// line and no header; a search that finds nothing leaves an empty file. The records stream to
// the temporary of an atomic writer as they come. A record holds only attributes that an import
// can write back (WritableAttributes), so that the file adds its entries again.
class LdifExportProgress : public ExportJob
{
public:
    LdifExportProgress(const QString &fileName, const ExportSearch &search, const ExportSource &source);
    ~LdifExportProgress() override;

protected:
    void open() override;
    void write(const ldap::LDAPEntry &entry) override;
    void commit() override;
    void discard() override;

private:
    std::unique_ptr<util::AtomicFileWriter> m_file;
    std::unique_ptr<LDIFWriter> m_writer;
    std::unique_ptr<WritableAttributes> m_writable;
};

} // namespace ombrel::export_
