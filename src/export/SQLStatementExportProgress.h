#pragma once

#include "export/ExportJob.h"
#include "export/SqlStatementFormat.h"

#include <atomic>
#include <memory>

namespace ombrel::util {
class AtomicFileWriter;
}

namespace ombrel::export_ {

class WritableAttributes;

// The export of search results as a file of INSERT, UPDATE or DELETE statements
// (SqlStatementFormat): the header of its kind, then one statement per entry found. The
// statements hold only attributes that the SQL import can write back (WritableAttributes); on
// Active Directory an UPDATE leaves out the naming attribute's value that the DN carries, which
// the server refuses to have replaced, even by itself. An INSERT or UPDATE that would set no
// value (every chosen attribute kept by the server) is not written: a comment names the entry,
// and the entry is counted as left out, not as exported.
class SQLStatementExportProgress : public ExportJob
{
public:
    using Kind = SqlStatementFormat::Kind;

    SQLStatementExportProgress(Kind kind, const QString &fileName, const ExportSearch &search,
                               const ExportSource &source);
    ~SQLStatementExportProgress() override;

    Kind kind() const { return m_kind; }
    // "SQL Export as Insert Statements", "SQL Export as Update Statements",
    // "SQL Export as Delete Statements".
    static QString titleOf(Kind kind);

    // The statements written: the entries found less those left out (named in the file as
    // comments: a DN a statement cannot carry, or no value an import could write back).
    int exported() const override;
    QString leftOutNote() const override;

protected:
    void open() override;
    void write(const ldap::LDAPEntry &entry) override;
    void commit() override;
    void discard() override;

private:
    void put(const QString &text);
    void flushBuffer();

    Kind m_kind;
    std::unique_ptr<WritableAttributes> m_writable;
    std::unique_ptr<util::AtomicFileWriter> m_file;
    // Statements gathered for one write to the file.
    QByteArray m_buffer;
    std::atomic<int> m_withoutValues{0};
};

} // namespace ombrel::export_
