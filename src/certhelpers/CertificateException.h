#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace ombrel::certhelpers {

// Certificate data that the X.509 parser cannot read.
class CertificateException : public std::exception
{
public:
    explicit CertificateException(const QString &message);

    QString getMessage() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace ombrel::certhelpers
