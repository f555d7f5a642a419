#include "CreateAttributeList.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace ombrel::editors::add::util {

using ldap::LDAPConnection;
using ldap::LDAPControl;
using ldap::LDAPException;
using ldap::LDAPPagedResultsControl;
using ldap::LDAPSearchConstraints;
using shell::OmbrelMainApp;

namespace {

// The page size of a listing; none when it does not page.
using PageSize = std::optional<int>;

// Decides the paging of a new listing. eDirectory servers are never paged (and the shared
// slot is left alone); otherwise the slot gets a cookie-less copy of the listing's control,
// or none when paging is off.
PageSize preparePaging(bool eDirectory)
{
    if (eDirectory)
        return std::nullopt;
    if (!singletons::ReadWriteFileSingleton::getLdapPagedResultControlFlag()) {
        OmbrelMainApp::setPrc(nullptr);
        return std::nullopt;
    }
    // A page-size text that is not a number is repaired to "1000" in the settings record.
    const int size = singletons::ReadWriteFileSingleton::getPageSizeLimit();
    OmbrelMainApp::setPrc(std::make_shared<const LDAPPagedResultsControl>(size));
    return size;
}

// The current browser is eDirectory when it has a session, a schema, and the schema says so.
bool currentBrowserIsEDirectory()
{
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    return browser && browser->getConn() && browser->getSchemaSingleton() && browser->checkIfEDirectory();
}

// The session of the browser in front; reconnects it first when it has none.
std::shared_ptr<LDAPConnection> currentSession()
{
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    if (!browser)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR, QStringLiteral("No connection is open"));
    if (!browser->getConn())
        OmbrelMainApp::reconnect(browser);
    auto session = browser->getConn();
    if (!session)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                         QStringLiteral("The connection could not be re-established"));
    return session;
}

LDAPControl criticalControl(const QString &oid)
{
    if (oid.isNull())
        throw std::invalid_argument("An OID must be specified");
    LDAPControl control;
    control.oid = oid;
    control.critical = true;
    return control;
}

// The cookie of the last paged-results response among the controls (empty: none).
QByteArray responseCookie(const ldap::LDAPControls &controls)
{
    QByteArray cookie;
    for (const LDAPControl &c : controls) {
        if (c.oid != QLatin1String(LDAPPagedResultsControl::OID))
            continue;
        if (const auto response = LDAPPagedResultsControl::findResponse({c}))
            cookie = response->cookie;
    }
    return cookie;
}

// Runs the passes of one listing. `prepare` gives the session and the settings of a pass
// (without the paging control, which is added here); `skipReferrals` drops referrals met
// among the results (they are no entries of this server: an Active Directory domain refers
// to its DNS and configuration partitions from every subtree search of its root).
QList<ombrel::util::misc::LdapItem>
runPasses(const QString &baseDn, int scope, const QString &filter, const QStringList &attributes, bool typesOnly,
          const PageSize &pageSize, bool skipReferrals,
          const std::function<std::pair<LDAPConnection *, LDAPSearchConstraints>()> &prepare)
{
    QList<ombrel::util::misc::LdapItem> items;
    QByteArray cookie;
    do {
        auto [session, constraints] = prepare();
        if (pageSize)
            constraints.controls.append(LDAPPagedResultsControl(*pageSize, cookie).toControl());
        auto results = session->search(baseDn, scope, filter, attributes, typesOnly, &constraints);
        while (results->hasMore()) {
            try {
                const ldap::LDAPEntry entry = results->next();
                items.append(ombrel::util::misc::LdapItem(baseDn, entry.getDN()));
            } catch (const LDAPException &e) {
                if (!(skipReferrals && e.getResultCode() == LDAPException::REFERRAL))
                    throw;
            }
        }
        // Without a control the listing is one pass and response controls are ignored.
        cookie = pageSize ? responseCookie(results->getResponseControls()) : QByteArray();
    } while (!cookie.isEmpty());
    std::stable_sort(items.begin(), items.end());
    return items;
}

// Puts the session's own settings back when a listing that replaced them ends.
class ConstraintsRestorer
{
public:
    explicit ConstraintsRestorer(LDAPConnection &session)
        : m_session(session), m_saved(session.getSearchConstraints())
    {
        m_saved.controls.clear();
    }
    ~ConstraintsRestorer() { m_session.setConstraints(m_saved); }
    ConstraintsRestorer(const ConstraintsRestorer &) = delete;
    ConstraintsRestorer &operator=(const ConstraintsRestorer &) = delete;

private:
    LDAPConnection &m_session;
    LDAPSearchConstraints m_saved;
};

// The unattended form reads the time-out leniently (not a number: no limit).
int timeoutSeconds(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && text == text.trimmed() ? value : 0;
}

} // namespace

QList<CreateAttributeList::LdapItem> CreateAttributeList::LdapItemChildList(const QString &baseDn, int scope,
                                                                          const QString &filter,
                                                                          const QStringList &attributes,
                                                                          bool typesOnly, const BrowserPtr &browser)
{
    const PageSize pageSize = preparePaging(currentBrowserIsEDirectory());
    std::shared_ptr<LDAPConnection> session;
    QList<LdapItem> items = runPasses(baseDn, scope, filter, attributes, typesOnly, pageSize, true, [&] {
        session = currentSession();
        return std::make_pair(session.get(), session->getSearchConstraints());
    });
    if (browser)
        browser->setConnectionConstraint();
    return items;
}

QList<CreateAttributeList::LdapItem>
CreateAttributeList::LdapItemChildList(const QString &baseDn, int scope, const QString &filter,
                                       const QStringList &attributes, bool typesOnly, const BrowserPtr &browser,
                                       const QStringList &controlOids)
{
    const PageSize pageSize = preparePaging(currentBrowserIsEDirectory());
    std::shared_ptr<LDAPConnection> session;
    QList<LdapItem> items = runPasses(baseDn, scope, filter, attributes, typesOnly, pageSize, true, [&] {
        session = currentSession();
        const int maxResults = connection::OmbrelConnection::parseDecimalInteger(OmbrelMainApp::maxResultsText(),
                                                                                 "maximum results");
        return std::make_pair(session.get(), setConnectionConstraint(maxResults, controlOids, std::nullopt));
    });
    if (browser)
        browser->setConnectionConstraint();
    return items;
}

QList<CreateAttributeList::LdapItem> CreateAttributeList::LdapItemChildListUnattended(
    const QString &baseDn, int scope, const QString &filter, const QStringList &attributes, bool typesOnly,
    LDAPConnection &connection, const connection::ConnectionDO &definition,
    const singletons::SchemaSingleton *schema)
{
    // Paging is decided on the schema of the session searched here.
    const PageSize pageSize = preparePaging(schema && schema->isEDirectory());
    ConstraintsRestorer restore(connection);
    return runPasses(baseDn, scope, filter, attributes, typesOnly, pageSize, true, [&] {
        LDAPSearchConstraints c;
        const int timeout = timeoutSeconds(definition.getTimeout());
        c.timeLimitMs = timeout * 1000;
        c.serverTimeLimit = timeout;
        c.dereference = definition.getDereference();
        c.maxResults = connection::OmbrelConnection::parseDecimalInteger(definition.getEntryCountLimit(),
                                                                        "entry count limit");
        c.referralFollowing = definition.isEnableReferals();
        c.referralHandler = connection::OmbrelConnection::getReferralHandler(
            definition.getReferral(), definition.getBindDN(), definition.getSavedPassword());
        c.hopLimit = 10;
        c.batchSize = 1;
        connection.setConstraints(c);
        return std::make_pair(&connection, c);
    });
}

QList<CreateAttributeList::LdapItem> CreateAttributeList::ChildListForRootDSE(LDAPConnection &connection)
{
    QList<LdapItem> items;
    auto results = connection.search(QString(), LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"),
                                     {QStringLiteral("*"), QStringLiteral("+")}, false);
    while (results->hasMore()) {
        try {
            const ldap::LDAPEntry entry = results->next();
            for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
                if (attribute.getName().compare(QLatin1String("namingcontexts"), Qt::CaseInsensitive) != 0)
                    continue;
                for (const QString &value : attribute.getStringValueArray())
                    items.append(LdapItem(QString(), value));
            }
        } catch (const LDAPException &e) {
            QTextStream(stderr) << e.toString() << Qt::endl;
        }
    }
    std::stable_sort(items.begin(), items.end());
    return items;
}

LDAPSearchConstraints CreateAttributeList::setConnectionConstraint(int maxResults,
                                                                   const std::optional<QStringList> &controlOids,
                                                                   const std::optional<LDAPControl> &extra)
{
    LDAPSearchConstraints c;
    c.timeLimitMs = 0;
    c.serverTimeLimit = 0;
    c.dereference = LDAPSearchConstraints::DEREF_NEVER;
    c.referralFollowing = false;
    c.hopLimit = 10;
    c.batchSize = 1;
    c.maxResults = maxResults;
    if (controlOids) {
        for (const QString &oid : *controlOids)
            c.controls.append(criticalControl(oid));
    }
    if (extra)
        c.controls.append(*extra);  // a copy: later changes to the caller's control do not reach it
    return c;
}

void CreateAttributeList::setConnectionConstraintUnattended(LDAPSearchConstraints constraints,
                                                            LDAPConnection &connection)
{
    constraints.controls.clear();
    connection.setConstraints(constraints);
}

bool CreateAttributeList::confirmEntryInDirectory(const QString &dn, LDAPConnection &connection, bool cancelled,
                                                  const std::function<bool()> &windowClosed)
{
    if (cancelled || (windowClosed && windowClosed()))
        return false;
    try {
        auto results = connection.search(dn, LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"), {},
                                         false);
        if (!results->hasMore())
            return false;
        results->next();
        return true;
    } catch (const LDAPException &) {
        return false;
    }
}

} // namespace ombrel::editors::add::util
