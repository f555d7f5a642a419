#pragma once

#include "export/ExportJob.h"

#include <memory>

namespace ombrel::util {
class AtomicFileWriter;
}

namespace ombrel::export_ {

class LDIFWriter;

// The LDIF export: every entry found becomes one content record (LDIFWriter), no version
// line and no header; a search that finds nothing leaves an empty file. The records stream to
// the temporary of an atomic writer as they come.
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
};

} // namespace ombrel::export_
