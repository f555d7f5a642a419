#pragma once

#include "util/OmbrelException.h"

#include <QString>

namespace ombrel::sql {

// A failure of a statement of the SQL dialect over LDAP: what the SQL engine reports to its
// callers, its message shown as it is.
class SQLException : public util::OmbrelException
{
public:
    explicit SQLException(const QString &message) : util::OmbrelException(message) {}

    QString getMessage() const { return message(); }
};

} // namespace ombrel::sql
