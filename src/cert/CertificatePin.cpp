/*
 * Turns a certificate, host and port into an alias and back, so a pin needs nothing beyond an
 * ordinary trusted entry of the key store. Whether binding() can parse an alias is the one test
 * that separates the entries: holds() accepts those that parse for their own host and port, and
 * authorities() returns the certificates under the others.
 */
#include "CertificatePin.h"

#include "cert/CertificateSummary.h"

#include <QRegularExpression>

namespace ombrel::cert {

namespace {
const QString pinnedFor = QStringLiteral(" pinned for ");
}

QString CertificatePin::alias(const QByteArray &certificate, const QString &host, int port)
{
    return CertificateSummary(certificate).alias() + pinnedFor + host + QLatin1Char(':') + QString::number(port);
}

std::optional<CertificatePin::Binding> CertificatePin::binding(const QString &alias)
{
    // The host may itself hold colons (an IPv6 address): the port is what follows the last.
    static const QRegularExpression pattern(QStringLiteral("^.* pinned for (.+):([0-9]{1,5})$"));
    // Both groups are greedy: "CN=a (5) pinned for ::1:636" gives the host "::1" and the port 636.
    const QRegularExpressionMatch match = pattern.match(alias);
    if (!match.hasMatch())
        return std::nullopt;
    return Binding{match.captured(1), match.captured(2).toInt()};
}

bool CertificatePin::holds(const KeyStore &store, const QByteArray &certificate, const QString &host, int port,
                           const QDateTime &now)
{
    if (!store.isLoaded() || certificate.isEmpty())
        return false;
    for (const QString &name : store.aliases()) {
        const auto bound = binding(name);
        if (!bound || bound->port != port || bound->host.compare(host, Qt::CaseInsensitive) != 0)
            continue;
        if (!store.isCertificateEntry(name) || store.getCertificate(name) != certificate)
            continue;
        const CertificateSummary summary(certificate);
        // Both ends of the validity period still count as valid.
        if (summary.isValid() && summary.notBefore() <= now && now <= summary.notAfter())
            return true;
    }
    return false;
}

QList<QByteArray> CertificatePin::authorities(const KeyStore &store)
{
    QList<QByteArray> result;
    if (!store.isLoaded())
        return result;
    for (const QString &name : store.aliases()) {
        if (store.isCertificateEntry(name) && !binding(name))
            result.append(store.getCertificate(name));
    }
    return result;
}

} // namespace ombrel::cert
