#include "SQLStatementExportProgress.h"

#include "export/WritableAttributes.h"
#include "singletons/SchemaSingleton.h"
#include "util/AtomicFileWriter.h"

namespace ombrel::export_ {

namespace {

constexpr qsizetype BUFFER_SIZE = 1 << 16;

} // namespace

SQLStatementExportProgress::SQLStatementExportProgress(Kind kind, const QString &fileName, const ExportSearch &search,
                                                       const ExportSource &source)
    : ExportJob(titleOf(kind), fileName, search, source), m_kind(kind),
      m_writable(std::make_unique<WritableAttributes>(source.schema))
{
}

SQLStatementExportProgress::~SQLStatementExportProgress() = default;

QString SQLStatementExportProgress::titleOf(Kind kind)
{
    switch (kind) {
    case Kind::Insert:
        return QStringLiteral("SQL Export as Insert Statements");
    case Kind::Update:
        return QStringLiteral("SQL Export as Update Statements");
    case Kind::Delete:
        break;
    }
    return QStringLiteral("SQL Export as Delete Statements");
}

void SQLStatementExportProgress::put(const QString &text)
{
    m_buffer += text.toUtf8();
    if (m_buffer.size() >= BUFFER_SIZE)
        flushBuffer();
}

void SQLStatementExportProgress::flushBuffer()
{
    if (!m_buffer.isEmpty() && !m_file->append(m_buffer))
        m_file->throwFailure();
    m_buffer.clear();
}

void SQLStatementExportProgress::open()
{
    m_buffer.clear();
    m_file = std::make_unique<util::AtomicFileWriter>(fileName(), util::AtomicFileWriter::Options{.createFolders = true});
    if (!m_file->open())
        m_file->throwFailure();
    put(SqlStatementFormat::header(m_kind));
}

void SQLStatementExportProgress::write(const ldap::LDAPEntry &entry)
{
    const auto schema = source().schema;
    // Only what the import can write back; a DELETE names no attribute.
    ldap::LDAPEntry kept = m_kind == Kind::Delete ? entry : m_writable->of(entry);
    if (m_kind == Kind::Update && source().activeDirectory)
        kept = WritableAttributes::withoutNamingValue(kept);
    put(SqlStatementFormat::statement(m_kind, kept, source().editorOf, [schema](const QString &objectClass) {
        return schema ? schema->getObjectClassAttributes(objectClass, QStringLiteral("Required")) : QStringList();
    }));
}

void SQLStatementExportProgress::commit()
{
    flushBuffer();
    if (!m_file->commit())
        m_file->throwFailure();
    m_file.reset();
}

void SQLStatementExportProgress::discard()
{
    m_buffer.clear();
    m_file.reset();  // removes the temporary
}

} // namespace ombrel::export_
