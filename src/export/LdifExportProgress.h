#pragma once

#include "export/ExportJob.h"

#include <memory>

class QSaveFile;

namespace ombrel::export_ {

class LDIFWriter;

// The LDIF export: every entry found becomes one content record (LDIFWriter), no version
// line and no header; a search that finds nothing leaves an empty file.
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
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<LDIFWriter> m_writer;
};

} // namespace ombrel::export_
