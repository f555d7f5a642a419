#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ombrel::cert {

// A TLS set-up failure of a connect: no usable key-store file, a protocol that is refused or
// unknown, an unreadable key-store list file.
class SSLException : public std::exception
{
public:
    explicit SSLException(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

    QString getMessage() const { return m_message; }
    QString toString() const { return QStringLiteral("SSLException: ") + m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace ombrel::cert
