#include "BindImpl.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "util/LogCategories.h"

#include <QCryptographicHash>
#include <QScopeGuard>

#include <ldap.h>

namespace ombrel::connection {

using ldap::LDAPConnection;
using ldap::LDAPException;

namespace {

struct UrlTarget
{
    QString host;
    int port = 389;
    bool ldaps = false;
    QString key() const { return (host.isEmpty() ? QStringLiteral("null") : host) + QLatin1Char(':') + QString::number(port); }
};

std::optional<UrlTarget> parseUrl(const QString &url)
{
    LDAPURLDesc *desc = nullptr;
    if (ldap_url_parse(url.toUtf8().constData(), &desc) != LDAP_URL_SUCCESS || !desc)
        return std::nullopt;
    UrlTarget t;
    t.ldaps = desc->lud_scheme && qstrcmp(desc->lud_scheme, "ldaps") == 0;
    t.host = QString::fromUtf8(desc->lud_host ? desc->lud_host : "");
    t.port = desc->lud_port > 0 ? desc->lud_port : (t.ldaps ? 636 : 389);
    ldap_free_urldesc(desc);
    return t;
}

} // namespace

QByteArray BindImpl::identityKey(const LDAPConnection &from)
{
    const std::optional<ldap::LDAPAuthProvider> own = from.simpleBindCredentials();
    if (!own)
        return {};
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(own->dn.toUtf8());
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(own->password);
    return digest.result();
}

BindImpl::~BindImpl()
{
    ownerClosed(m_owner);
}

LDAPConnection *BindImpl::bind(const QStringList &urls, LDAPConnection &from)
{
    // Sessions of an earlier identity close outside the lock: closing one tells this handler.
    QList<std::shared_ptr<LDAPConnection>> stale;
    const auto closeStale = qScopeGuard([&stale] {
        for (const auto &session : std::as_const(stale))
            session->disconnect();
    });
    {
        QMutexLocker lock(&m_mutex);
        const QString fromKey = (from.getHost().isEmpty() ? QStringLiteral("null") : from.getHost())
                                + QLatin1Char(':') + QString::number(from.getPort());
        if (!m_connections.contains(fromKey))
            m_connections.insert(fromKey, Known{&from, nullptr, {}});
        if (!m_owner)
            m_owner = &from;
        // A session opened for another identity (before a rebind of `from`) is not reused:
        // referrals are followed as `from` is bound now.
        const QString identity = identityKey(from);
        for (const QString &url : urls) {
            const auto t = parseUrl(url);
            if (!t)
                continue;
            const auto known = m_connections.find(t->key());
            if (known == m_connections.end())
                continue;
            if (!known->owned || known->identity == identity)
                return known->session;
            stale.append(known->owned);
            m_connections.erase(known);
        }
    }
    if (urls.isEmpty())
        return nullptr;

    std::optional<LDAPException> pending;
    for (const QString &url : urls) {
        const auto t = parseUrl(url);
        const QString key = t ? t->key() : url;
        std::shared_ptr<LDAPConnection> referral;
        try {
            if (!t)
                throw LDAPException::withMessage(LDAPException::PARAM_ERROR,
                                                 QStringLiteral("Invalid referral URL \"%1\"").arg(url));
            referral = from.openLike(t->host, t->port, t->ldaps);
            if (from.isBound()) {
                const QString method = from.getAuthenticationMethod();
                if (method == QLatin1String("sasl"))
                    throw LDAPException::withMessage(LDAPException::AUTH_UNKNOWN,
                                                     QStringLiteral("Bind: %1 not implemented").arg(method));
                if (method != QLatin1String("simple"))
                    throw LDAPException::withMessage(LDAPException::AUTH_UNKNOWN,
                                                     QStringLiteral("Bind: %1 unknown").arg(method));
                // The bind itself: no referral following, and at most BIND_TIMEOUT ms.
                ldap::LDAPSearchConstraints forBind = from.getSearchConstraints();
                forBind.referralFollowing = false;
                forBind.timeLimitMs = BIND_TIMEOUT;
                forBind.referralHandler.reset();
                referral->setConstraints(forBind);
                // As `from` is bound now (after a rebind too), else the handler's own.
                const std::optional<ldap::LDAPAuthProvider> own = from.simpleBindCredentials();
                referral->bind(from.getProtocolVersion(), own ? own->dn : dn, own ? own->password : passwd);
                referral->setConstraints(from.getSearchConstraints());
            }
            QMutexLocker lock(&m_mutex);
            m_connections.insert(key, Known{referral.get(), referral, identityKey(from)});
            return referral.get();
        } catch (const LDAPException &e) {
            if (referral)
                referral->disconnect();
            qCWarning(util::lcLdap).noquote().nospace() << "Bind: Exception on  Bind to host " << key << " - " << e.toString();
            pending = e.getResultCode() == LDAPException::REFERRAL
                          ? e
                          : LDAPException::withMessage(LDAPException::REFERRAL,
                                                       QStringLiteral("Bind: Could not follow referrals"), url);
        }
    }
    throw *pending;
}

void BindImpl::ownerClosed(const LDAPConnection *owner)
{
    QHash<QString, Known> closing;
    {
        QMutexLocker lock(&m_mutex);
        if (!owner || owner != m_owner)
            return;
        closing.swap(m_connections);
        m_owner = nullptr;
    }
    // Closed outside the lock: a closing session tells its handler (this one) as well.
    for (Known &known : closing) {
        if (known.owned)
            known.owned->disconnect();
    }
}

QStringList BindImpl::connectionKeys() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections.keys();
}

LDAPConnection *BindImpl::connection(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_connections.value(key).session;
}

} // namespace ombrel::connection
