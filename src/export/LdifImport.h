#pragma once

#include "sql/table/AttributeDO.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <utility>

#include <functional>
#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::export_ {

class LDIFReaderExtend;
class WritableAttributes;

// Applies an LDIF file to a directory, record by record, on the session it is given: a content
// record is added as a new entry (on Active Directory without the attributes the directory
// manages itself), a change record is sent as its add, delete, modify or modify-DN request.
// The file and its reader stay open across calls of run(), so an import stopped at a failure
// goes on with the next record.
class LdifImport
{
public:
    // What one record (or a failure that belongs to no record) came to.
    struct Status
    {
        // The record's row: DN, action ("ADD Entry", "Delete Entry", "Modify RDN",
        // "Modify Entry"), status "Working" or "Error", the message. Absent for a failure of
        // the reader or the file.
        std::optional<sql::table::AttributeDO> row;
        bool failed = false;
        // The failure's full text (LDAP errors with their result code and server message).
        QString error;
        // After success (or without an answer): the entries (parents) whose children the
        // record changed, an add, delete or rename; none for a modify.
        QStringList changedLevels;
        // After success: the entry deleted, or the entry modified.
        QStringList deleted = {};
        QStringList modified = {};
        // After success: the entry a modrdn or moddn record renamed or moved (old DN, new DN),
        // which the views follow to its new DN as after a rename in the tree.
        QList<std::pair<QString, QString>> moved = {};
        // The record's request was sent whole and its answer never came (Cancel, the silence
        // bound, a lost connection): the server may or may not have carried it out, so the
        // record is neither done nor failed. error then says so, naming the request (and the
        // server whose connection was lost). changedLevels and modified then name what the
        // request may have changed, for the views to read again; deleted stays empty.
        bool unanswered = false;
    };
    // IoFailure: the file could not be opened, or its start could not be read; nothing was
    // sent and the next run opens the file again.
    enum class Stop { EndOfFile, Failure, IoFailure, Cancelled };

    LdifImport(std::shared_ptr<ldap::LDAPConnection> session, bool activeDirectory,
               std::shared_ptr<singletons::SchemaSingleton> schema);
    ~LdifImport();

    // Reads records from the file (opened at the first call; fileName is read then, a relative
    // name as util::userFilePath resolves it: under the home folder) until
    // the end, a failure without skip-all, a file that cannot be read (always a stop), or cancelled()
    // answers true before a record. Each outcome goes to report, in file order.
    Stop run(const QString &fileName, bool skipAll, const std::function<bool()> &cancelled,
             const std::function<void(const Status &)> &report);

    // Whether Active Directory maintains the attribute itself (not sent on import): the account
    // attributes it sets, and what `writable` (over the session's schema) does not let a client
    // write. "name" and "objectClass" are always sent.
    static bool isDirectoryManaged(const QString &attributeName, WritableAttributes &writable);

private:
    std::shared_ptr<ldap::LDAPConnection> m_session;
    bool m_activeDirectory;
    std::shared_ptr<singletons::SchemaSingleton> m_schema;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<LDIFReaderExtend> m_reader;
};

} // namespace ombrel::export_
