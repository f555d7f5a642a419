#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::sql {

// A failure of a statement of the SQL dialect over LDAP: what the SQL engine reports to its
// callers, its message shown as it is. Parse errors carry the engine's own message; errors
// that come from the directory are the subclass SQLNamingException.
class SQLException : public util::OmbrelException
{
public:
    explicit SQLException(const QString &message) : util::OmbrelException(message) {}

    virtual QString getMessage() const { return message(); }
    QString getLocalizedMessage() const { return getMessage(); }
    // The vendor code: the LDAP result code for directory failures, 0 otherwise.
    virtual int getErrorCode() const { return 0; }
    // The SQL state (none for the engine's own errors).
    virtual QString getSQLState() const { return QString(); }
    // The text of the error's details: the message as it is, naming no class.
    virtual QString toString() const { return message(); }
};

} // namespace ombrel::sql
