#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ombrel::certhelpers {

// The error of the certificate helpers' Base64 codec.
class QorvBase64EncodingException : public std::exception
{
public:
    explicit QorvBase64EncodingException(const QString &message, const QString &cause = {});

    QString getMessage() const { return m_message; }
    // The underlying failure's description, empty when there is none.
    QString getCause() const { return m_cause; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_cause;
    QByteArray m_what;
};

} // namespace ombrel::certhelpers
