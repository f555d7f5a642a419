#include "SQLStatementExportProgress.h"

#include "export/WritableAttributes.h"
#include "singletons/SchemaSingleton.h"
#include "sql/StatementDN.h"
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
    m_withoutValues = 0;
    m_file = std::make_unique<util::AtomicFileWriter>(fileName(), fileOptions());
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
    // An entry none of whose chosen values can be written back (the server keeps them all, as
    // for most containers) gives no statement the import could run: it is named in the file
    // as left out, and counted as such, never as a record exported. The DN there is written
    // as the statements write it, so that a line break in it cannot start a line of its own.
    if (m_kind != Kind::Delete && !SqlStatementFormat::setsAValue(kept)) {
        ++m_withoutValues;
        put(QStringLiteral("//Entry left out, none of its chosen values can be written back: ")
            + sql::StatementDN::written(entry.getDN()) + QStringLiteral("\n\n\n"));
        return;
    }
    put(SqlStatementFormat::statement(m_kind, kept, source().editorOf, [schema](const QString &objectClass) {
        return schema ? schema->getObjectClassAttributes(objectClass, QStringLiteral("Required")) : QStringList();
    }));
}

int SQLStatementExportProgress::exported() const
{
    return count() - m_withoutValues.load();
}

QString SQLStatementExportProgress::leftOutNote() const
{
    const auto entries = [](int n) {
        return n == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(n);
    };
    QStringList parts;
    if (const int n = m_withoutValues.load(); n > 0)
        parts << QStringLiteral("%1 left out: none of the chosen values can be written back (the server keeps "
                                "them); choose attributes that can be written.")
                     .arg(entries(n));
    if (parts.isEmpty())
        return {};
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" Each is named in the file.");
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
