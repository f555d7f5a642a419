#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ombrel::sql {

// A failure of a statement of the SQL dialect over LDAP: what the SQL engine reports to its
// callers, its message shown as it is.
class SQLException : public std::exception
{
public:
    explicit SQLException(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

    QString getMessage() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace ombrel::sql
