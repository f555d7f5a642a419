#include "SQLStatementExportProgress.h"

#include "singletons/SchemaSingleton.h"
#include "util/OmbrelException.h"

#include <QDir>
#include <QSaveFile>

namespace ombrel::export_ {

SQLStatementExportProgress::SQLStatementExportProgress(Kind kind, const QString &fileName, const ExportSearch &search,
                                                       const ExportSource &source)
    : ExportJob(titleOf(kind), fileName, search, source), m_kind(kind)
{
}

SQLStatementExportProgress::~SQLStatementExportProgress() = default;

QString SQLStatementExportProgress::titleOf(Kind kind)
{
    switch (kind) {
    case Kind::Insert:
        return QStringLiteral("SQL Insert Export");
    case Kind::Update:
        return QStringLiteral("SQL Update Export");
    case Kind::Delete:
        break;
    }
    return QStringLiteral("SQL Delete Export");
}

void SQLStatementExportProgress::put(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (m_file->write(bytes) != bytes.size()) {
        const QString message = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName()),
                                                                           m_file->errorString());
        throw util::OmbrelException(message, message);
    }
}

void SQLStatementExportProgress::open()
{
    m_file = std::make_unique<QSaveFile>(fileName());
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString message = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName()),
                                                                           m_file->errorString());
        m_file.reset();
        throw util::OmbrelException(message, message);
    }
    put(SqlStatementFormat::header(m_kind));
}

void SQLStatementExportProgress::write(const ldap::LDAPEntry &entry)
{
    const auto schema = source().schema;
    put(SqlStatementFormat::statement(m_kind, entry, source().editorOf, [schema](const QString &objectClass) {
        return schema ? schema->getObjectClassAttributes(objectClass, QStringLiteral("Required")) : QStringList();
    }));
}

void SQLStatementExportProgress::commit()
{
    if (!m_file->commit()) {
        const QString message = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName()),
                                                                           m_file->errorString());
        m_file.reset();
        throw util::OmbrelException(message, message);
    }
    m_file.reset();
}

void SQLStatementExportProgress::discard()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

} // namespace ombrel::export_
