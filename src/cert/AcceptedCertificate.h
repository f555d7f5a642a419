#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::cert {

// The server certificate (DER, the server's own, first of its chain) that a session accepted,
// with the host and port it was accepted at. A later session of the same tab that meets
// exactly this certificate at this host and port is accepted without a question.
struct AcceptedCertificate
{
    QByteArray certificate;
    QString host;
    int port = 0;

    bool matches(const QByteArray &leaf, const QString &otherHost, int otherPort) const
    {
        return !certificate.isEmpty() && certificate == leaf && port == otherPort
               && host.compare(otherHost, Qt::CaseInsensitive) == 0;
    }
};

} // namespace ombrel::cert
