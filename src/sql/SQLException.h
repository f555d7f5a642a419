#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ombrel::sql {

// A failure of a statement of the SQL dialect over LDAP: what the SQL engine reports to its
// callers, its message shown as it is. Parse errors carry the engine's own message; errors
// that come from the directory are the subclass SQLNamingException.
class SQLException : public std::exception
{
public:
    explicit SQLException(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

    virtual QString getMessage() const { return m_message; }
    QString getLocalizedMessage() const { return getMessage(); }
    // The vendor code: the LDAP result code for directory failures, 0 otherwise.
    virtual int getErrorCode() const { return 0; }
    // The SQL state (none for the engine's own errors).
    virtual QString getSQLState() const { return QString(); }
    virtual QString toString() const { return QStringLiteral("SQLException: ") + m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

protected:
    void setWhat(const QString &text) { m_utf8 = text.toUtf8(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace ombrel::sql
