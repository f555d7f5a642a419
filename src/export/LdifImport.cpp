#include "LdifImport.h"

#include "export/LDIFReaderExtend.h"
#include "ldap/UnansweredRequest.h"
#include "export/WritableAttributes.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "singletons/SchemaSingleton.h"
#include "util/OmbrelException.h"
#include "util/UserFilePath.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace ombrel::export_ {

namespace {

QString actionOf(LDAPMessage::Type type)
{
    switch (type) {
    case LDAPMessage::DEL_REQUEST:
        return QStringLiteral("Delete Entry");
    case LDAPMessage::MODIFY_RDN_REQUEST:
        return QStringLiteral("Modify RDN");
    case LDAPMessage::MODIFY_REQUEST:
        return QStringLiteral("Modify Entry");
    case LDAPMessage::ADD_REQUEST:
    case LDAPMessage::SEARCH_RESULT:
        break;
    }
    return QStringLiteral("ADD Entry");
}

// The request a record sends, as a summary names it: "the add of <DN>".
QString requestOf(const LDAPMessage &message)
{
    switch (message.type) {
    case LDAPMessage::DEL_REQUEST:
        return QStringLiteral("the delete of ") + message.dn;
    case LDAPMessage::MODIFY_REQUEST:
        return QStringLiteral("the modify of ") + message.dn;
    case LDAPMessage::MODIFY_RDN_REQUEST:
        return QStringLiteral("the rename of ") + message.dn;
    case LDAPMessage::SEARCH_RESULT:
    case LDAPMessage::ADD_REQUEST:
        break;
    }
    return QStringLiteral("the add of ") + message.getDN();
}

QString fullText(const std::exception &e)
{
    if (const auto *o = dynamic_cast<const util::OmbrelException *>(&e))
        return o->fullText();
    return QString::fromUtf8(e.what());
}

QStringList changedLevels(const LDAPMessage &message)
{
    switch (message.type) {
    case LDAPMessage::SEARCH_RESULT:
    case LDAPMessage::ADD_REQUEST:
        return {progressmonitor::EntryDnRewriter::parentDn(message.entry.getDN())};
    case LDAPMessage::DEL_REQUEST:
        return {progressmonitor::EntryDnRewriter::parentDn(message.dn)};
    case LDAPMessage::MODIFY_RDN_REQUEST:
        if (message.newSuperior && !message.newSuperior->trimmed().isEmpty())
            return {progressmonitor::EntryDnRewriter::parentDn(message.dn), *message.newSuperior};
        return {progressmonitor::EntryDnRewriter::parentDn(message.dn)};
    case LDAPMessage::MODIFY_REQUEST:
        break;
    }
    return {};
}

// The DN a modrdn or moddn record gives its entry: the new RDN below the new superior, or
// below the entry's own parent when the record names none.
QString renamedDn(const LDAPMessage &message)
{
    const QString superior = message.newSuperior && !message.newSuperior->trimmed().isEmpty()
                                 ? *message.newSuperior
                                 : progressmonitor::EntryDnRewriter::parentDn(message.dn);
    return superior.isEmpty() ? message.newRdn : message.newRdn + QLatin1Char(',') + superior;
}

} // namespace

LdifImport::LdifImport(std::shared_ptr<ldap::LDAPConnection> session, bool activeDirectory,
                       std::shared_ptr<singletons::SchemaSingleton> schema)
    : m_session(std::move(session)), m_activeDirectory(activeDirectory), m_schema(std::move(schema))
{
}

LdifImport::~LdifImport() = default;

bool LdifImport::isDirectoryManaged(const QString &attributeName, WritableAttributes &writable)
{
    static const QStringList account{
        QStringLiteral("userAccountControl"), QStringLiteral("pwdLastSet"),       QStringLiteral("lastLogon"),
        QStringLiteral("lastLogonTimestamp"), QStringLiteral("lastLogoff"),       QStringLiteral("logonCount"),
        QStringLiteral("badPwdCount"),        QStringLiteral("badPasswordTime"),  QStringLiteral("accountExpires"),
        QStringLiteral("sAMAccountType"),     QStringLiteral("primaryGroupID"),   QStringLiteral("objectSid"),
        QStringLiteral("objectGUID"),         QStringLiteral("whenCreated"),      QStringLiteral("whenChanged")};
    const QString base = attributeName.section(QLatin1Char(';'), 0, 0);
    if (base.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
        return false;
    if (account.contains(base, Qt::CaseInsensitive))
        return true;
    // The schema's own flag (NO-USER-MODIFICATION, AD's system-only attributes) as the parsed
    // schema holds it, and the names every server keeps itself.
    return !writable.isWritable(attributeName);
}

LdifImport::Stop LdifImport::run(const QString &typedFileName, bool skipAll, const std::function<bool()> &cancelled,
                                 const std::function<void(const Status &)> &report)
{
    // A relative name is found where an export of that name is written, and every message
    // names the full path that was tried.
    const QString fileName = util::userFilePath(typedFileName);
    try {
        if (!m_file) {
            auto file = std::make_unique<QFile>(fileName);
            if (!file->open(QIODevice::ReadOnly))
                // A local file's failure, worded as such: no LDAP result code belongs to it.
                throw util::OmbrelException(
                    QStringLiteral("Cannot read the file %1: %2").arg(fileName, file->errorString()));
            m_file = std::move(file);
        }
        if (!m_reader)
            m_reader = std::make_unique<LDIFReaderExtend>(m_file.get(), 1, 8192);
    } catch (const std::exception &e) {
        // Nothing was sent: the next run starts with the file anew.
        m_reader.reset();
        m_file.reset();
        QString text = fullText(e);
        if (!text.contains(fileName))
            text += QStringLiteral(" - file %1").arg(QDir::toNativeSeparators(fileName));
        report(Status{std::nullopt, true, text, {}});
        return Stop::IoFailure;
    }

    // Whether an attribute is one the directory maintains, asked of the schema once a name per
    // run (the records of a file mostly name the same attributes).
    WritableAttributes writable(m_schema);
    const auto isManaged = [&](const QString &name) { return isDirectoryManaged(name, writable); };
    while (true) {
        if (cancelled && cancelled())
            return Stop::Cancelled;
        std::optional<LDAPMessage> message;
        try {
            message = m_reader->readMessage();
        } catch (const std::exception &e) {
            // A fault of the file, not of the directory: the reader's text without a result
            // code, then the file and its line so that the user can find the record.
            report(Status{std::nullopt, true,
                          util::messageOf(e) + QStringLiteral(" - file %1, line %2")
                                            .arg(QDir::toNativeSeparators(fileName))
                                            .arg(m_reader->errorLine()),
                          {}});
            if (!skipAll)
                return Stop::Failure;
            continue;
        }
        if (!message)
            return Stop::EndOfFile;
        sql::table::AttributeDO row;
        row.setAttributeName(message->getDN());
        row.setModificationType(actionOf(message->type));
        try {
            // Every request goes for the entry the record names, with ManageDsaIT: an alias or
            // referral object is added, deleted, changed or renamed as the entry it is, and a
            // referral answer (a parent that is a referral object) is a failure of the record,
            // never a way to write an entry nobody named.
            switch (message->type) {
            case LDAPMessage::SEARCH_RESULT: {
                ldap::LDAPEntry entry = message->entry;
                if (m_activeDirectory) {
                    QList<ldap::LDAPAttribute> kept;
                    for (const ldap::LDAPAttribute &a : entry.getAttributeSet())
                        if (!isManaged(a.getName()))
                            kept.append(a);
                    entry = ldap::LDAPEntry(entry.getDN(), kept);
                }
                m_session->add(entry, ldap::writeControls());
                break;
            }
            case LDAPMessage::ADD_REQUEST:
                m_session->add(message->entry, ldap::writeControls(message->controls));
                break;
            case LDAPMessage::DEL_REQUEST:
                m_session->deleteEntry(message->dn, ldap::writeControls(message->controls));
                break;
            case LDAPMessage::MODIFY_REQUEST:
                m_session->modify(message->dn, message->modifications, ldap::writeControls(message->controls));
                break;
            case LDAPMessage::MODIFY_RDN_REQUEST:
                m_session->rename(message->dn, message->newRdn, message->newSuperior.value_or(QString()),
                                  message->deleteOldRdn, ldap::writeControls(message->controls));
                break;
            }
            row.setStatus(QStringLiteral("Working"));
            Status done;
            done.row = row;
            done.changedLevels = changedLevels(*message);
            // The entry itself, for the views that show it: one deleted leaves them, one
            // renamed or moved follows to its new DN, one modified is read again.
            if (message->type == LDAPMessage::DEL_REQUEST)
                done.deleted = {message->dn};
            else if (message->type == LDAPMessage::MODIFY_RDN_REQUEST)
                done.moved = {{message->dn, renamedDn(*message)}};
            else if (message->type == LDAPMessage::MODIFY_REQUEST)
                done.modified = {message->dn};
            report(done);
        } catch (const std::exception &e) {
            row.setStatus(QStringLiteral("Error"));
            row.setErrorMessage(util::messageOf(e));
            Status failed{row, true, fullText(e), {}};
            if (const auto *sent = dynamic_cast<const ldap::LDAPException *>(&e); sent && sent->isUnanswered()) {
                failed.unanswered = true;
                failed.error = ldap::unansweredText(*sent, m_session.get(), requestOf(*message));
                failed.row->setErrorMessage(failed.error);
                // The server may have carried the request out: the views read the entry and
                // the levels it would have changed again, and show what the server has.
                failed.changedLevels = changedLevels(*message);
                failed.modified = {message->type == LDAPMessage::SEARCH_RESULT || message->type == LDAPMessage::ADD_REQUEST
                                       ? message->entry.getDN()
                                       : message->dn};
            }
            report(failed);
            if (!skipAll)
                return Stop::Failure;
        }
    }
}

} // namespace ombrel::export_
