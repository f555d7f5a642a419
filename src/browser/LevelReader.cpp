#include "LevelReader.h"

#include "DCEUtil.h"
#include "OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"

#include <QMutexLocker>

#include <algorithm>
#include <stdexcept>

namespace ombrel::browser {

using ldap::LDAPException;
using util::misc::LdapItem;

namespace {

bool reportProgressAt(int index)
{
    return index == 0 || index % 50 == 1;
}

// Clears the running session when the read ends, however it ends.
struct RunningSession
{
    QMutex &mutex;
    std::shared_ptr<ldap::LDAPConnection> &slot;
    RunningSession(QMutex &m, std::shared_ptr<ldap::LDAPConnection> &s, std::shared_ptr<ldap::LDAPConnection> conn)
        : mutex(m), slot(s)
    {
        QMutexLocker lock(&mutex);
        slot = std::move(conn);
    }
    ~RunningSession()
    {
        QMutexLocker lock(&mutex);
        slot.reset();
    }
};

} // namespace

LevelReader::LevelReader(std::shared_ptr<OmbrelBrowser> browser) : m_browser(std::move(browser)) {}

std::shared_ptr<ldap::LDAPConnection> LevelReader::session() const
{
    auto conn = m_browser->sessionForWork();
    if (!conn)
        throw LDAPException(LDAPException::CONNECT_ERROR, QStringLiteral("The connection is closed"));
    return conn;
}

void LevelReader::cancel()
{
    m_cancelled = true;
    std::shared_ptr<ldap::LDAPConnection> running;
    {
        QMutexLocker lock(&m_sessionMutex);
        running = m_running;
    }
    if (running)
        running->cancel();
}

int LevelReader::parseMaxResults(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 0)
        throw std::invalid_argument("Max Results is not a number: " + text.toStdString());
    return value;
}

QString LevelReader::displayName(const QString &dn)
{
    if (dn.isEmpty() || !dn.contains(QLatin1Char(',')))
        return dn;
    return OmbrelBrowser::subStringDn(dn);
}

LevelReader::Result LevelReader::readLevel(const Request &request, const Progress &progress)
{
    Result result;
    const bool activeDirectory = m_browser->checkIfActiveDirectory();
    int index = 0;
    QByteArray cookie;
    try {
        const auto conn = session();
        RunningSession running(m_sessionMutex, m_running, conn);
        // A server keeps one paged search per connection: a paged search abandoned just before
        // (a cancelled read of this tab) can still be replacing that state when this read asks
        // for its second page, which the server then refuses as a protocol error. Such a read
        // starts again from its first page, once.
        bool restarted = false;
        bool restart = false;
        int page = 0;
        do {
            if (restart) {
                restart = false;
                restarted = true;
                result.items.clear();
                result.readErrors.clear();
                index = 0;
                page = 0;
            }
            if (m_cancelled)
                break;  // cancelled before this page was asked for: nothing is sent
            std::optional<ldap::LDAPControl> paged;
            if (request.pageSize > 0)
                paged = ldap::LDAPPagedResultsControl(request.pageSize, cookie).toControl();
            const ldap::LDAPSearchConstraints constraints =
                OmbrelBrowser::setConnectionConstraint(request.maxResults, request.controlOids, paged);
            cookie.clear();
            auto results = conn->search(request.base, request.scope, request.filter, request.attributes, false,
                                        &constraints);
            try {
                while (!m_cancelled && results->hasMore()) {
                    const ldap::LDAPEntry entry = results->next();
                    if (progress && reportProgressAt(index))
                        progress(index, entry.getDN());
                    result.items.append(LdapItem(request.base, entry.getDN(), DCEUtil::childFlag(entry),
                                                 m_browser->getEntryType(entry)));
                    ++index;
                }
            } catch (const LDAPException &e) {
                const int code = e.getResultCode();
                if (m_cancelled || code == LDAPException::USER_CANCELLED) {
                    m_cancelled = true;
                } else if (code == LDAPException::SIZE_LIMIT_EXCEEDED) {
                    // A truncated level is always marked, on every kind of server.
                    result.sizeLimitAt = result.items.size();
                } else if (code == LDAPException::SERVER_DOWN || code == LDAPException::CONNECT_ERROR) {
                    // The server went away mid-read: the level is left unread so that it can
                    // be expanded again.
                    result.failure = e;
                    break;
                } else if (code == LDAPException::PROTOCOL_ERROR && request.pageSize > 0 && page > 0 && !restarted) {
                    restart = true;
                } else if (code == LDAPException::NO_SUCH_OBJECT
                           || (activeDirectory && code == LDAPException::REFERRAL)) {
                    // Quiet: a vanished base, or a referral to another partition.
                } else {
                    result.readErrors.append(e);
                }
            }
            if (request.pageSize > 0 && !restart) {
                if (const auto response = ldap::LDAPPagedResultsControl::findResponse(results->getResponseControls()))
                    cookie = response->cookie;
            }
            ++page;
        } while ((restart || !cookie.isEmpty()) && !m_cancelled && !result.sizeLimitAt);
    } catch (const LDAPException &e) {
        if (m_cancelled || e.getResultCode() == LDAPException::USER_CANCELLED)
            m_cancelled = true;
        else
            result.failure = e;
    }
    result.cancelled = m_cancelled;
    std::sort(result.items.begin(), result.items.end());
    return result;
}

LevelReader::Result LevelReader::readNamingContexts(bool useCache, const Progress &progress)
{
    Result result;
    if (useCache) {
        if (auto cached = m_browser->rootDSEList()) {
            result.items = *cached;
            return result;
        }
    }
    try {
        const auto conn = session();
        RunningSession running(m_sessionMutex, m_running, conn);
        const ldap::LDAPSearchConstraints constraints =
            OmbrelBrowser::setConnectionConstraint(0, std::nullopt, std::nullopt);
        auto results = conn->search(QString(), 0, QStringLiteral("(objectclass=*)"),
                                    QStringList{QStringLiteral("*"), QStringLiteral("+")}, false, &constraints);
        int index = 0;
        while (!m_cancelled && results->hasMore()) {
            try {
                const ldap::LDAPEntry entry = results->next();
                if (progress && reportProgressAt(index))
                    progress(index, entry.getDN());
                ++index;
                for (const ldap::LDAPAttribute &a : entry.getAttributeSet()) {
                    if (a.getName().compare(QLatin1String("namingcontexts"), Qt::CaseInsensitive) != 0)
                        continue;
                    for (const QString &dn : a.getStringValueArray())
                        result.items.append(LdapItem(QString(), dn, QStringLiteral("true"),
                                                     QStringLiteral("container")));
                }
            } catch (const LDAPException &e) {
                if (m_cancelled || e.getResultCode() == LDAPException::USER_CANCELLED) {
                    m_cancelled = true;
                    break;
                }
                if (e.getResultCode() != LDAPException::NO_SUCH_OBJECT)
                    result.readErrors.append(e);
            }
        }
    } catch (const LDAPException &e) {
        if (m_cancelled || e.getResultCode() == LDAPException::USER_CANCELLED)
            m_cancelled = true;
        else
            result.failure = e;
    }
    result.cancelled = m_cancelled;
    std::sort(result.items.begin(), result.items.end());
    if (useCache && !result.cancelled && !result.failure)
        m_browser->setRootDSEList(result.items);
    return result;
}

} // namespace ombrel::browser
