#pragma once

#include "ldap/LDAPException.h"
#include "sql/SQLException.h"

#include <QStringList>

#include <optional>

namespace ombrel::sql {

// The engine's error for failures that come from the directory or from reaching it. It
// wraps the original error and answers with its texts: the LDAP result code as the error
// code, the LDAP client's text as the message. The SQL state is always "ERROR"; there is no
// chain of further exceptions.
class SQLNamingException : public SQLException
{
public:
    explicit SQLNamingException(const ldap::LDAPException &e);
    // A non-LDAP failure (I/O, malformed URL): its kind as toString() shows it ("IOException")
    // and its message.
    SQLNamingException(const QString &kind, const QString &message);

    QString getMessage() const override;
    int getErrorCode() const override;
    QString getSQLState() const override { return QStringLiteral("ERROR"); }
    // For an LDAP error: the error's toString(), " -- " and the server's message ("null"
    // when it has none). Otherwise the wrapped error's own toString().
    QString toString() const override;
    // The wrapped LDAP error, when it is one.
    const std::optional<ldap::LDAPException> &getNamingException() const { return m_ldap; }
    // No chain: the engine keeps one error.
    const SQLException *getNextException() const { return nullptr; }

    // The entries changed before a run that applies changes one entry at a time was stopped
    // by this error (a failed run has no rollback).
    QStringList getAppliedEntries() const { return m_applied; }
    void setAppliedEntries(const QStringList &dns) { m_applied = dns; }
    // The entry whose change the directory refused (empty when not known).
    QString getFailedEntry() const { return m_failedEntry; }
    void setFailedEntry(const QString &dn);

private:
    std::optional<ldap::LDAPException> m_ldap;
    QString m_kind;
    QString m_otherMessage;
    QStringList m_applied;
    QString m_failedEntry;
};

} // namespace ombrel::sql
