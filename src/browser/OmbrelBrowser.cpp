/*
 * Holds the state of one directory browser tab: its session, connection definition, schema, the
 * answers about the server kind and the lists read from the directory, shared between threads
 * under one mutex. A new tab loads its schema first, because the server kind is decided from the
 * attributes the schema knows. Lookups are mostly lazy: a method checks its cached value under the
 * lock, releases it for the request and stores the answer under it again. Signals go out after the
 * lock is released. Failures are shown on the UI thread, whichever thread reports them.
 */
#include "OmbrelBrowser.h"

#include "OmbrelAttribute.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "editors/add/util/SessionSettings.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"
#include "log/LogListener.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "progressmonitor/EntryErrorMessage.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"
#include "util/UiThread.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ombrel::browser {

using ldap::LDAPConnection;
using ldap::LDAPException;
using ldap::LDAPSearchConstraints;

namespace {

// Guards the two process-wide sources below. Readers copy a source out under the lock and run it
// after releasing it, so a slow lookup holds up neither a setter nor another reader.
QMutex loggedOnUserLock;
OmbrelBrowser::LoggedOnUserSource loggedOnUserSource;
OmbrelBrowser::DomainControllerSource domainControllerSource;

// The DN a session is bound as; "" for an anonymous session (never bound, or a bind the
// server refused). A SASL bind whose identity the server did not tell keeps the
// definition's bind DN.
QString identityOf(const ldap::LDAPConnection &session, const QString &definitionDN)
{
    // An unbound session gives the empty string even when the definition names a bind DN, so a
    // refused bind is not shown under the identity it asked for.
    if (!session.isBound())
        return QString();
    const QString dn = session.getAuthenticationDN();
    return dn.isEmpty() ? definitionDN : dn;
}

// Whether the session is bound as the identity: the same simple bind, or anonymous for an
// empty DN.
bool carries(const ldap::LDAPConnection &session, const ldap::LDAPAuthProvider &identity)
{
    // DN and password must both agree, so a changed password under the same DN counts as another
    // identity. A session without simple credentials matches only the empty DN, and only while it
    // is not bound.
    if (const auto simple = session.simpleBindCredentials())
        return simple->dn == identity.dn && simple->password == identity.password;
    return identity.dn.isEmpty() && !session.isBound();
}

bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Positions of the RDN separators of a DN: commas not escaped by a backslash (a backslash
// escapes the character after it, so "\\," ends a value and "\2C" is no separator).
QList<qsizetype> rdnSeparators(const QString &dn)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < dn.size(); ++i) {
        // The extra increment steps over the escaped character: in cn=a\,b,dc=x the comma at index
        // 5 is skipped and only the one at index 7 is recorded.
        if (dn.at(i) == QLatin1Char('\\'))
            ++i;
        else if (dn.at(i) == QLatin1Char(','))
            positions.append(i);
    }
    return positions;
}

// An RDN as shown to the user: every escape undone alike ("\," and "\2C" a comma, "\2B" and
// "\+" a plus), control characters kept as hexadecimal pairs.
QString displayRdn(const QString &rdn)
{
    return ldap::LDAPDN::unescape(rdn, true);
}

// Splits like Java's String.split: trailing empty pieces dropped.
QStringList javaSplit(const QString &text, const QString &separator)
{
    QStringList pieces = text.split(separator);
    // The text "a,b,," comes out of split as four pieces and leaves this loop as two. Text that is
    // empty or made only of separators ends as an empty list, so callers check the size before
    // they index.
    while (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

// Every entry of a search on one session, paged so no server limit cuts a long answer.
// Entries that fail to read (a referral among them) are written to the error output and
// skipped; a failure of the request itself reaches the caller.
template <class Visit>
void pagedSearch(LDAPConnection &session, const QString &base, int scope, const QString &filter,
                 const QStringList &attributes, LDAPSearchConstraints constraints, Visit visit)
{
    // Zero lifts the limit on the number of entries; the page size below bounds each single answer
    // instead.
    constraints.maxResults = 0;
    const ldap::LDAPControls fixed = constraints.controls;
    QByteArray cookie;
    do {
        // The controls are built anew from the caller's own for each page, so one paging control
        // goes out at a time, with the cookie of the page before. Appending to the previous list
        // would send the used cookies along as well.
        constraints.controls = fixed;
        constraints.controls.append(ldap::LDAPPagedResultsControl(500, cookie).toControl());
        auto results = session.search(base, scope, filter, attributes, false, &constraints);
        while (results->hasMore()) {
            // The try sits inside the loop so that an LDAPException from next or from the visitor
            // costs one entry and not the page. An exception of another type leaves the whole
            // search.
            try {
                visit(results->next());
            } catch (const LDAPException &e) {
                qCWarning(util::lcLdap).noquote() << e.toString();
            }
        }
        // The paging answer comes with the final message of a page, so it is looked for after the
        // results are drained. A missing control or an empty cookie ends the loop, which also
        // covers a server that does not page. With 1200 entries, pages of 500, 500 and 200 take
        // three requests.
        const auto response = ldap::LDAPPagedResultsControl::findResponse(results->getResponseControls());
        cookie = response ? response->cookie : QByteArray();
    } while (!cookie.isEmpty());
}

} // namespace

// ---------------------------------------------------------------------------------------
// Life of a browser

const QStringList OmbrelBrowser::noAttrs{QStringLiteral("1.1")};
const QStringList OmbrelBrowser::onlyUserAttr{QStringLiteral("*")};
// An asterisk asks for the user attributes and a plus sign for the operational ones, which a
// server leaves out unless they are requested.
const QStringList OmbrelBrowser::baseSearchAttributes{QStringLiteral("*"), QStringLiteral("+")};
// Most of these feed getEntryType: the object classes pick the kind, the account attributes its
// disabled or locked variant. An entry read without one of the account attributes looks there as
// if that flag were not set.
const QStringList OmbrelBrowser::subAttr{QStringLiteral("hasSubordinates"),     QStringLiteral("objectclass"),
                                         QStringLiteral("entryFlags"),          QStringLiteral("userAccountControl"),
                                         QStringLiteral("lockouttime"),         QStringLiteral("msDS-UserAccountDisabled"),
                                         QStringLiteral("ms-DS-UserAccountAutoLocked")};
const QStringList OmbrelBrowser::objectClassAttr{QStringLiteral("objectclass")};
const QStringList OmbrelBrowser::adDCAttr{QStringLiteral("ADsPath")};
const QStringList OmbrelBrowser::groupMemberAttr{QStringLiteral("member"), QStringLiteral("uniqueMember"),
                                                 QStringLiteral("memberURL")};
const QStringList OmbrelBrowser::groupMemberOfAttr{QStringLiteral("memberOf")};
const QStringList OmbrelBrowser::primaryGroupID{QStringLiteral("primaryGroupID")};
const QStringList OmbrelBrowser::adSystemAttr{QStringLiteral("lDAPDisplayName")};
// The spelling need not be that of the server: setADDomainAndSchema compares the names in the
// answer ignoring case.
const QStringList OmbrelBrowser::adDomainAndSchemaContainersAttributes{QStringLiteral("DefaultNamingContext"),
                                                                       QStringLiteral("schemaNamingContext")};
const QStringList OmbrelBrowser::adPasswordPropertiesAttributes{QStringLiteral("pwdProperties"),
                                                                QStringLiteral("minPwdLength")};
// Candidates only: applyFirstOpenAttributeLists takes over those the schema knows, in the schema's
// spelling. It drops repeats, so a name listed twice, like localEntryID, is added once.
const QStringList OmbrelBrowser::selectedOperationalListArray{
    QStringLiteral("pwdChangedTime"), QStringLiteral("pwdAccountLockedTime"), QStringLiteral("pwdExpirationWarned"),
    QStringLiteral("pwdFailureTime"), QStringLiteral("pwdGraceUseTime"), QStringLiteral("pwdReset"),
    QStringLiteral("pwdHistory"), QStringLiteral("entryowner"), QStringLiteral("aclentry"),
    QStringLiteral("aclsource"), QStringLiteral("accountUnlockTime"), QStringLiteral("aci"),
    QStringLiteral("passwordAllowChangeTime"), QStringLiteral("passwordExpirationTime"),
    QStringLiteral("passwordExpWarned"), QStringLiteral("passwordHistory"), QStringLiteral("passwordPolicySubentry"),
    QStringLiteral("passwordRetryCount"), QStringLiteral("retryCountResetTime"), QStringLiteral("nsAccountLock"),
    QStringLiteral("nsAIMStatusGraphic"), QStringLiteral("nsIdleTimeout"), QStringLiteral("nsLookThroughLimit"),
    QStringLiteral("nsSizeLimit"), QStringLiteral("nsTimeLimit"), QStringLiteral("passwordGraceUserTime"),
    QStringLiteral("pwdpolicysubentry"), QStringLiteral("pwdPolicySubentry"), QStringLiteral("pwdUniqueAttempts"),
    QStringLiteral("ibm-pwdAccountLocked"), QStringLiteral("createTimeStamp"), QStringLiteral("creatorsName"),
    QStringLiteral("entryFlags"), QStringLiteral("federationBoundary"), QStringLiteral("localEntryID"),
    QStringLiteral("modifiersName"), QStringLiteral("modifyTimeStamp"), QStringLiteral("structuralObjectClass"),
    QStringLiteral("subordinateCount"), QStringLiteral("subschemaSubentry"), QStringLiteral("entryUUID"),
    QStringLiteral("entryDN"), QStringLiteral("entryCSN"), QStringLiteral("GUID"), QStringLiteral("localEntryID")};

namespace {

// Registered once, when the program state is loaded.
OmbrelBrowser::ProgramState &programState()
{
    // A default state holds no callbacks, so each one is tested before it is called. Being local
    // to the function, the object is built on first use and does not depend on the order in which
    // globals are initialised.
    static OmbrelBrowser::ProgramState state;
    return state;
}

} // namespace

void OmbrelBrowser::setProgramState(ProgramState state)
{
    // This write takes no lock, so it has to happen before connect workers start to read the
    // callbacks.
    programState() = std::move(state);
}

void OmbrelBrowser::setLoggedOnUserSource(LoggedOnUserSource source)
{
    QMutexLocker lock(&loggedOnUserLock);
    loggedOnUserSource = std::move(source);
}

void OmbrelBrowser::setDomainControllerSource(DomainControllerSource source)
{
    QMutexLocker lock(&loggedOnUserLock);
    domainControllerSource = std::move(source);
}

QStringList OmbrelBrowser::getDomainControllersName()
{
    DomainControllerSource source;
    {
        QMutexLocker lock(&loggedOnUserLock);
        source = domainControllerSource;
    }
    if (!source)
        return {};
    const DomainControllerPaths found = source();
    // For the controller dc1.corp.test the suffix is .corp.test, with its dot. A name without a
    // dot adds nothing to the names below.
    const qsizetype dot = found.loggedOnController.indexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : found.loggedOnController.mid(dot);
    // Stands in for an escaped comma while the path is cut at its plain commas, and is turned back
    // into a comma after the cuts.
    static const QString placeholder = QStringLiteral("##42#");
    QStringList names;
    for (const QStringList &row : found.adsPaths) {
        for (const QString &path : row) {
            // "LDAP://CN=NTDS Settings,CN=DC1,CN=Servers,..." gives "CN=DC1"; an escaped comma
            // belongs to its RDN.
            QString rest = path;
            rest.replace(QLatin1String("\\,"), placeholder);
            if (rest.contains(QLatin1Char(',')))
                rest = rest.mid(rest.indexOf(QLatin1Char(',')) + 1);
            if (rest.contains(QLatin1Char(',')))
                rest = rest.left(rest.indexOf(QLatin1Char(',')));
            rest.replace(placeholder, QLatin1String(","));
            // With the suffix .corp.test, CN=DC1 becomes CN=DC1.corp.test here, loses the part up
            // to the equals sign below and is stored as dc1.corp.test.
            rest += suffix;
            if (rest.contains(QLatin1Char('=')))
                rest = rest.mid(rest.indexOf(QLatin1Char('=')) + 1);
            names << rest.toLower();
        }
    }
    return names;
}

// Browsers are to be made here and not by the constructor alone: sessionOrReconnect calls
// shared_from_this, which needs a shared_ptr as owner, and the constructor loads no schema. The
// ADAM question is asked only when the server is no Active Directory. The opened callback comes
// last, so it receives a browser whose server kind can be queried. Without a session the schema
// and kind steps are left out, but the callback still runs.
std::shared_ptr<OmbrelBrowser> OmbrelBrowser::create(ConnectionDOPtr connectionDO, SessionPtr conn,
                                                     bool certGuiShowed, bool ignoreAutoDetection)
{
    auto browser = std::make_shared<OmbrelBrowser>(std::move(connectionDO), std::move(conn), certGuiShowed,
                                                   ignoreAutoDetection);
    // The schema and the server kind come from the new session before anything reads them.
    if (browser->getConn()) {
        browser->loadSchema();
        if (!browser->checkIfActiveDirectory())
            browser->checkIfADAMDirectory();
    }
    if (programState().opened)
        programState().opened(browser);
    return browser;
}

OmbrelBrowser::OmbrelBrowser(ConnectionDOPtr connectionDO, SessionPtr conn, bool certGuiShowed,
                             bool ignoreAutoDetection)
    : m_connectionDO(std::move(connectionDO)), m_conn(std::move(conn)), m_certGuiShowed(certGuiShowed),
      m_ignoreAutoDetection(ignoreAutoDetection)
{
    // Browsers are made on connect workers; their signals belong to the UI thread.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
    if (m_connectionDO) {
        m_connectionName = m_connectionDO->getConnectionName();
        m_defaultSearchFilter = m_connectionDO->getFilter();
        m_domainControllerConnected = m_connectionDO->getHostName();
    }
    const QString definitionDN = m_connectionDO ? m_connectionDO->getBindDN() : QString();
    // A session, if there is one, says who is bound. The bind DN of the definition stands in only
    // while no session exists.
    m_boundDN = m_conn ? identityOf(*m_conn, definitionDN) : definitionDN;
    createReportingList();
}

OmbrelBrowser::~OmbrelBrowser() = default;

// Hands out a copy of the pointer, so a caller goes on with the session it got even if another
// thread calls setConn or disposeAll meanwhile. The result may be null.
OmbrelBrowser::SessionPtr OmbrelBrowser::getConn() const
{
    QMutexLocker lock(&m_mutex);
    return m_conn;
}

void OmbrelBrowser::setConn(SessionPtr conn)
{
    // A new session (a reconnect, another domain controller) brings its own certificate, or
    // none over a plain connection: the TLS item follows it.
    std::optional<QByteArray> certificate;
    // The optional tells two cases apart: without a session the stored certificate stays as it is,
    // while a session with no chain gives an empty array, which clears it. The first element of a
    // chain is the certificate of the server itself.
    if (conn) {
        const QList<QByteArray> chain = conn->getPeerCertificateChain();
        certificate = chain.isEmpty() ? QByteArray() : chain.first();
    }
    // A second pointer is kept because conn is moved from under the lock, while the identity is
    // still to be read from the same session afterwards.
    const SessionPtr session = conn;
    {
        QMutexLocker lock(&m_mutex);
        m_conn = std::move(conn);
        // A session bound another way (another controller, an edited definition) ends the
        // rebind's identity; one renewed as it keeps it.
        if (session && m_rebindIdentity && !carries(*session, *m_rebindIdentity))
            m_rebindIdentity.reset();
    }
    // Runs after the lock is released, since cert and setCert lock the mutex themselves. An
    // unchanged certificate is not set again, so an ordinary reconnect emits no certChanged.
    if (certificate && *certificate != cert())
        setCert(*certificate);
    adoptIdentityOf(session);
}

QString OmbrelBrowser::boundDN() const
{
    QMutexLocker lock(&m_mutex);
    return m_boundDN;
}

// To be called after the current session was bound anew. It records the identity that setConn
// compares a later session with. An unbound session is recorded as an empty provider, which stands
// for anonymous; a bind without simple credentials clears the record, so rebindIdentity then has
// no value. Without a session the record stays untouched.
void OmbrelBrowser::sessionBindChanged()
{
    if (const SessionPtr session = getConn()) {
        std::optional<ldap::LDAPAuthProvider> identity = session->simpleBindCredentials();
        if (!identity && !session->isBound())
            identity = ldap::LDAPAuthProvider{};
        QMutexLocker lock(&m_mutex);
        m_rebindIdentity = std::move(identity);
    }
    adoptIdentityOf(getConn());
}

std::optional<ldap::LDAPAuthProvider> OmbrelBrowser::rebindIdentity() const
{
    QMutexLocker lock(&m_mutex);
    return m_rebindIdentity;
}

void OmbrelBrowser::adoptIdentityOf(const SessionPtr &session)
{
    if (!session)
        return;
    // Fetched before the block below, as getConnectionDO locks the mutex itself. A tab without a
    // definition falls back to a null DN.
    const ConnectionDOPtr definition = getConnectionDO();
    const QString dn = identityOf(*session, definition ? definition->getBindDN() : QString());
    log::LogListener *log = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        m_boundDN = dn;
        log = m_log.data();
    }
    // The log learns it before anyone hears of it: a line logged right after the bind
    // already names the new identity.
    if (log)
        log->setBindDN(dn);
    // Emitted without the mutex held, so a directly connected slot may call boundDN or another
    // getter without blocking on it.
    Q_EMIT boundDNChanged(dn);
}

OmbrelBrowser::ConnectionDOPtr OmbrelBrowser::getConnectionDO() const
{
    QMutexLocker lock(&m_mutex);
    return m_connectionDO;
}

void OmbrelBrowser::setConnectionDO(ConnectionDOPtr connectionDO)
{
    QMutexLocker lock(&m_mutex);
    m_connectionDO = std::move(connectionDO);
}

OmbrelBrowser::SchemaPtr OmbrelBrowser::getSchemaSingleton() const
{
    QMutexLocker lock(&m_mutex);
    return m_schema;
}

void OmbrelBrowser::setSchemaSingleton(SchemaPtr schema)
{
    // The server-kind answers come from the schema: another schema asks them again.
    QMutexLocker lock(&m_mutex);
    m_schema = std::move(schema);
    m_activeDirectory.reset();
    m_adam.reset();
    m_eDirectory.reset();
    m_samba.reset();
    m_redHat.reset();
}

QString OmbrelBrowser::connectionName() const
{
    QMutexLocker lock(&m_mutex);
    return m_connectionName;
}

QString OmbrelBrowser::defaultSearchFilter() const
{
    QMutexLocker lock(&m_mutex);
    return m_defaultSearchFilter;
}

QStringList OmbrelBrowser::reportingList() const
{
    QMutexLocker lock(&m_mutex);
    return m_reportingList;
}

void OmbrelBrowser::createReportingList()
{
    QMutexLocker lock(&m_mutex);
    m_reportingList << QStringLiteral("AAAB#") << QStringLiteral("AAAAentry") << QStringLiteral("AAACdn");
}

void OmbrelBrowser::disposeAll()
{
    // The flag and the session change under one lock. If the session could be seen gone with the
    // flag still unset, sessionOrReconnect would take the closed tab for a lost connection and
    // reconnect it.
    QMutexLocker lock(&m_mutex);
    m_disposed = true;
    m_cert.clear();
    m_conn.reset();
    m_defaultSearchFilter.clear();
    m_connectionDO.reset();
    m_schema.reset();
    m_maxConstraints.reset();
}

bool OmbrelBrowser::isDisposed() const
{
    QMutexLocker lock(&m_mutex);
    return m_disposed;
}

QByteArray OmbrelBrowser::cert() const
{
    QMutexLocker lock(&m_mutex);
    return m_cert;
}

bool OmbrelBrowser::certGuiShowed() const
{
    QMutexLocker lock(&m_mutex);
    return m_certGuiShowed;
}

void OmbrelBrowser::setCert(const QByteArray &certificate)
{
    {
        QMutexLocker lock(&m_mutex);
        m_cert = certificate;
        m_certGuiShowed = true;
    }
    // The argument tells whether there is a certificate at all: false after a change to a plain
    // connection, for which setConn passes an empty array.
    Q_EMIT certChanged(!certificate.isEmpty());
}

QList<cert::AcceptedCertificate> OmbrelBrowser::sessionCertificates() const
{
    QMutexLocker lock(&m_mutex);
    return m_sessionCertificates;
}

void OmbrelBrowser::acceptForSession(const cert::AcceptedCertificate &accepted)
{
    QMutexLocker lock(&m_mutex);
    // One per host and port: a controller that shows another certificate later replaces it.
    m_sessionCertificates.removeIf([&](const cert::AcceptedCertificate &held) {
        // Host names compare without letter case and ports exactly: DC1 and dc1 on port 636 share
        // one entry, while DC1 on port 3269 has its own.
        return held.port == accepted.port && held.host.compare(accepted.host, Qt::CaseInsensitive) == 0;
    });
    m_sessionCertificates.append(accepted);
}

QString OmbrelBrowser::domainControllerConnected() const
{
    QMutexLocker lock(&m_mutex);
    return m_domainControllerConnected;
}

void OmbrelBrowser::setDomainControllerConnected(const QString &host)
{
    QMutexLocker lock(&m_mutex);
    m_domainControllerConnected = host;
}

// No value means that no list was set so far, which is different from a list that was set and is
// empty.
std::optional<QList<util::misc::LdapItem>> OmbrelBrowser::rootDSEList() const
{
    QMutexLocker lock(&m_mutex);
    return m_rootDSEList;
}

void OmbrelBrowser::setRootDSEList(const QList<util::misc::LdapItem> &list)
{
    QMutexLocker lock(&m_mutex);
    m_rootDSEList = list;
}

// Asks the program to reconnect when there is no session, at most once per call. The pointer is
// read again because the new session arrives through setConn and not as a return value of the
// callback. The result can still be null, when no callback is registered or the attempt failed, so
// callers test it. A disposed tab is never reconnected.
OmbrelBrowser::SessionPtr OmbrelBrowser::sessionOrReconnect()
{
    SessionPtr conn = getConn();
    if (!conn && !isDisposed()) {
        if (programState().reconnect)
            programState().reconnect(shared_from_this());
        conn = getConn();
    }
    return conn;
}

// ---------------------------------------------------------------------------------------
// DN text helpers

QString OmbrelBrowser::subStringDn(const QString &dn)
{
    if (dn.isNull())
        return dn;
    // The first RDN ends at the first comma that is not escaped. Without an escape before it,
    // the RDN is shown as it is written (no list of separators, no copy made character by
    // character: a members list makes one name per member).
    qsizetype end = dn.size();
    bool escaped = false;
    for (qsizetype i = 0; i < dn.size(); ++i) {
        const QChar c = dn.at(i);
        if (c == QLatin1Char('\\')) {
            escaped = true;
            break;
        }
        if (c == QLatin1Char(',')) {
            end = i;
            break;
        }
    }
    // The short way needs a first RDN with at least one character. An empty DN, or one that begins
    // with a comma, has end at 0 and takes the way below.
    if (!escaped && end > 0)
        return dn.left(end);
    // With an escape in the first RDN the separators are searched properly: cn=Doe\, Jo,ou=x is
    // cut at its second comma and shown as cn=Doe, Jo.
    const auto separators = rdnSeparators(dn);
    return displayRdn(separators.isEmpty() ? dn : dn.left(separators.first()));
}

QString OmbrelBrowser::subStringParentDn(const QString &dn)
{
    if (dn.isNull())
        return dn;
    // The DN cn=a,ou=b,dc=c gives ou=b,dc=c, with escapes left as written because the result is
    // still a DN. A DN of a single RDN comes back whole and not as an empty parent, so a loop that
    // climbs upward needs its own end condition.
    const auto separators = rdnSeparators(dn);
    return separators.isEmpty() ? dn : dn.mid(separators.first() + 1);
}

QString OmbrelBrowser::subStringGetLastContainer(const QString &dn)
{
    if (dn.isNull())
        return dn;
    const auto separators = rdnSeparators(dn);
    // The last separator counts here: cn=a,ou=b,dc=c gives dc=c. The result is unescaped for
    // display and is not meant to be used as a DN again.
    return displayRdn(separators.isEmpty() ? dn : dn.mid(separators.last() + 1));
}

// Splits at the first equals sign, as getRDNValue does: cn=a=b gives cn here and a=b there. Text
// without an equals sign is returned whole by both.
QString OmbrelBrowser::getRDNIdentifier(const QString &rdn)
{
    const qsizetype at = rdn.indexOf(QLatin1Char('='));
    return at < 0 ? rdn : rdn.left(at);
}

QString OmbrelBrowser::getRDNValue(const QString &rdn)
{
    const qsizetype at = rdn.indexOf(QLatin1Char('='));
    return at < 0 ? rdn : rdn.mid(at + 1);
}

QString OmbrelBrowser::domainNameSubSplit(const QString &component)
{
    // The piece after the first equals sign is taken, up to a second one if present: dc=corp gives
    // corp. Both "dc=" and a bare "corp" leave one piece and so give the empty text.
    const QStringList pieces = javaSplit(component, QStringLiteral("="));
    return pieces.size() > 1 ? pieces.at(1) : QStringLiteral("");
}

// Turns DC=Corp,DC=Test into @corp.test: the value of each component, joined by dots, in lower
// case and behind an at sign. Something like DC=DomainDnsZones,DC=corp gives the empty text,
// because it names a DNS partition and no domain of accounts.
QString OmbrelBrowser::domainNameSplit(const QString &dn)
{
    const QStringList pieces = javaSplit(dn, QStringLiteral(","));
    QString result;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        result += domainNameSubSplit(pieces.at(i));
        if (i + 1 < pieces.size())
            result += QLatin1Char('.');
    }
    if (result.isEmpty())
        return QStringLiteral("");
    result = result.toLower();
    if (result.contains(QLatin1String("dnszones")))
        return QStringLiteral("");
    return QLatin1Char('@') + result;
}

QString OmbrelBrowser::subStringGetDomainFromConf(const QString &configurationDn)
{
    // CN=Configuration,DC=corp,DC=test has the parent dc=corp,dc=test. The replacement makes it
    // dc=corp.test, the cut below corp.test, and the result is .corp.test. Lower case has to come
    // first, since both steps look for dc in small letters.
    QString parent = subStringParentDn(configurationDn).toLower();
    parent.replace(QLatin1String(",dc="), QLatin1String("."));
    // The replacement needs a comma in front of dc, so the first component still has its prefix
    // and loses it here.
    if (parent.startsWith(QLatin1String("dc=")))
        parent = parent.mid(3);
    return QLatin1Char('.') + parent;
}

QString OmbrelBrowser::domainSuffixFromConf(const QString &configurationDn, const QString &loggedOnController,
                                            const QString &hostName)
{
    const qsizetype controllerDot = loggedOnController.indexOf(QLatin1Char('.'));
    const qsizetype hostDot = hostName.indexOf(QLatin1Char('.'));
    // When the connected host lies in the same domain as the logged-on controller, for example
    // DC2.CORP.TEST and dc1.corp.test, the controller's suffix .corp.test is used and the
    // configuration DN is not looked at. Both names need a dot for this.
    if (controllerDot >= 0 && hostDot >= 0) {
        const QString controllerSuffix = loggedOnController.mid(controllerDot);
        if (controllerSuffix.compare(hostName.mid(hostDot), Qt::CaseInsensitive) == 0)
            return controllerSuffix;
    }
    if (configurationDn.isEmpty() || !configurationDn.contains(QLatin1Char(',')))
        return configurationDn;
    if (configurationDn.contains(QLatin1String("\\,")))
        return subStringGetDomainFromConf(configurationDn);
    // CN=Configuration,DC=corp,DC=test is cut from its first comma on to ,dc=corp,dc=test, which
    // becomes .corp.test. With an escaped comma the first comma could lie inside a value, so that
    // case goes to the helper above, which knows escapes.
    QString suffix = configurationDn.mid(configurationDn.indexOf(QLatin1Char(','))).toLower();
    suffix.replace(QLatin1String(",dc="), QLatin1String("."));
    return suffix;
}

QString OmbrelBrowser::listToString(const std::optional<QStringList> &list)
{
    return list ? list->join(QLatin1Char(',')) : QStringLiteral("");
}

QString OmbrelBrowser::getDomainStringFromHostName() const
{
    const ConnectionDOPtr d = getConnectionDO();
    if (!d)
        return QString();
    const QString host = d->getHostName();
    const qsizetype dot = host.indexOf(QLatin1Char('.'));
    // The dot itself is dropped here: dc1.corp.test gives corp.test, and a host without a dot is
    // returned as it is.
    return dot < 0 ? host : host.mid(dot + 1);
}

QStringList OmbrelBrowser::getADDomainNameArray()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_adDomainArrayList)
            return *m_adDomainArrayList;
    }
    // Called with the mutex free, because it sends a request and locks the mutex itself to store
    // the result. It stores a list even after a failure, so the next call is answered from the
    // cache.
    setADDomainAndSchema();
    QMutexLocker lock(&m_mutex);
    return m_adDomainArrayList.value_or(QStringList());
}

// ---------------------------------------------------------------------------------------
// Search constraints

LDAPSearchConstraints OmbrelBrowser::setConnectionConstraint(int maxResults,
                                                             const std::optional<QStringList> &controlOids,
                                                             const std::optional<ldap::LDAPControl> &extra)
{
    return editors::add::util::SessionSettings::connectionConstraint(maxResults, controlOids, extra);
}

LDAPSearchConstraints OmbrelBrowser::buildConnectionConstraint() const
{
    const ConnectionDOPtr definition = getConnectionDO();
    if (!definition)
        return {};
    LDAPSearchConstraints constraints = connection::OmbrelConnection::getSearchConstraints(*definition);
    // The main window's maximum results override the connection's own limit.
    const QString maxResultsText =
        programState().maxResultsText ? programState().maxResultsText() : QStringLiteral("1000");
    constraints.maxResults = connection::OmbrelConnection::parseDecimalInteger(maxResultsText, "maximum results");
    // These constraints become the default of the session in setConnectionConstraint, so a control
    // left in would travel with later requests that did not ask for it.
    constraints.controls.clear();
    return constraints;
}

void OmbrelBrowser::setConnectionConstraint()
{
    if (!getConnectionDO())
        return;
    const LDAPSearchConstraints constraints = buildConnectionConstraint();
    if (const SessionPtr conn = sessionOrReconnect())
        conn->setConstraints(constraints);
}

// The copy has neither a result limit nor a time limit. It is made once and shared as const, so no
// holder can change it for another, and later changes to the session's own constraints do not
// reach it. The result is null while there has been no session to copy from, and disposeAll drops
// the copy.
std::shared_ptr<const LDAPSearchConstraints> OmbrelBrowser::getMaxConstraintForConnection()
{
    QMutexLocker lock(&m_mutex);
    if (!m_maxConstraints && m_conn) {
        LDAPSearchConstraints copy = m_conn->getSearchConstraints();
        copy.maxResults = 0;
        copy.timeLimitMs = 0;
        m_maxConstraints = std::make_shared<const LDAPSearchConstraints>(std::move(copy));
    }
    return m_maxConstraints;
}

// ---------------------------------------------------------------------------------------
// Server kind

void OmbrelBrowser::readLoggedOnUser()
{
    LoggedOnUserSource source;
    {
        QMutexLocker lock(&loggedOnUserLock);
        source = loggedOnUserSource;
    }
    if (!source)
        return;
    // The source runs before the mutex is taken, as it may be slow. The three members are set
    // together under one lock after it has returned, so a source that throws leaves them all as
    // they were.
    try {
        const LoggedOnUser user = source();
        QMutexLocker lock(&m_mutex);
        m_adComputerDN = user.userDn;
        m_adComputerDomain = user.domainName;
        m_loggedOnDomainController = user.domainController;
    } catch (const std::exception &e) {
        qCWarning(util::lcLdap, "logged-on user: %s", e.what());
    }
}

// The optional has no value until the question is asked. The answer is yes if the schema knows
// sAMAccountName, and it is kept until reloadSchema or setSchemaSingleton resets it, also when it
// was given without a schema. With m_ignoreAutoDetection set the answer is no, whatever the schema
// holds.
bool OmbrelBrowser::checkIfActiveDirectory()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_activeDirectory)
            return *m_activeDirectory;
    }
    const SchemaPtr schema = getSchemaSingleton();
    const bool answer = !m_ignoreAutoDetection && schema && schema->checkAttributeExist(QStringLiteral("sAMAccountName"));
    {
        QMutexLocker lock(&m_mutex);
        // Stored before the steps below, so that code they call gets the cached answer if it asks
        // the same question, and the steps run once per decision.
        m_activeDirectory = answer;
    }
    if (answer) {
        // Active Directory answers every search in full: no limit by default.
        if (programState().updateMaximumText)
            programState().updateMaximumText(QStringLiteral("0"));
        readLoggedOnUser();
    }
    return answer;
}

// A yes here does not rule out Active Directory, since a schema may know the attributes of both
// tests. getEntryType therefore asks checkIfActiveDirectory first and comes here only after a no.
bool OmbrelBrowser::checkIfADAMDirectory()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_adam)
            return *m_adam;
    }
    const SchemaPtr schema = getSchemaSingleton();
    const bool answer =
        !m_ignoreAutoDetection && schema && schema->checkAttributeExist(QStringLiteral("msDS-UserAccountDisabled"));
    {
        QMutexLocker lock(&m_mutex);
        m_adam = answer;
    }
    if (answer)
        readLoggedOnUser();
    return answer;
}

bool OmbrelBrowser::checkIfEDirectory()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_eDirectory)
            return *m_eDirectory;
    }
    bool answer = false;
    // Both questions are asked with the mutex free, as they lock it themselves. The schema is
    // looked at only when both answers are no.
    if (!checkIfADAMDirectory() && !checkIfActiveDirectory()) {
        const SchemaPtr schema = getSchemaSingleton();
        answer = schema && schema->isEDirectory();
    }
    QMutexLocker lock(&m_mutex);
    m_eDirectory = answer;
    return answer;
}

bool OmbrelBrowser::checkIfSambaDirectory()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_samba)
            return *m_samba;
    }
    const SchemaPtr schema = getSchemaSingleton();
    // This answer stands apart from the other kinds: no other check is asked first, and
    // m_ignoreAutoDetection has no influence on it.
    const bool answer = schema && schema->checkAttributeExist(QStringLiteral("sambaAcctFlags"));
    QMutexLocker lock(&m_mutex);
    m_samba = answer;
    return answer;
}

bool OmbrelBrowser::checkIfRedHat()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_redHat)
            return *m_redHat;
    }
    bool answer = false;
    // The attribute alone does not decide: the three other kinds are ruled out first. The Samba
    // answer is not part of this chain and can be yes beside this one. Each answer in the chain is
    // cached, so repeated questions cost no schema lookup.
    if (!checkIfADAMDirectory() && !checkIfActiveDirectory() && !checkIfEDirectory()) {
        const SchemaPtr schema = getSchemaSingleton();
        answer = schema && schema->checkAttributeExist(QStringLiteral("nsAccountLock"));
    }
    QMutexLocker lock(&m_mutex);
    m_redHat = answer;
    return answer;
}

std::optional<QString> OmbrelBrowser::adComputerDN() const
{
    QMutexLocker lock(&m_mutex);
    return m_adComputerDN;
}

std::optional<QString> OmbrelBrowser::adComputerDomain() const
{
    QMutexLocker lock(&m_mutex);
    return m_adComputerDomain;
}

// ---------------------------------------------------------------------------------------
// Schema

void OmbrelBrowser::loadSchema()
{
    // The new object is published while it is still empty, so code that asks for the schema during
    // the load already gets this one. After a failed read m_schema therefore points to a schema
    // without classes and is not null, which is why reloadSchema looks at the class list too.
    auto schema = std::make_shared<singletons::SchemaSingleton>();
    {
        // A load keeps the answers about the server found so far (they are found once).
        QMutexLocker lock(&m_mutex);
        m_schema = schema;
    }
    bool loaded = false;
    bool cancelled = false;
    if (const SessionPtr conn = getConn()) {
        try {
            schema->load(*conn);
            // A load that ends without an exception but brings no object classes counts as a
            // failure too, as it does when an account may connect but not read the schema.
            loaded = !schema->getObjectClassList().isEmpty();
        } catch (const LDAPException &e) {
            // A read broken off by Cancel (the user gave up on the connect) is no lack of
            // access: there is nothing to tell.
            cancelled = e.getResultCode() == LDAPException::USER_CANCELLED;
            if (cancelled)
                qCDebug(util::lcLdap, "schema of %s: the read was cancelled", qPrintable(connectionName()));
            else
                qCWarning(util::lcLdap, "schema of %s: %s", qPrintable(connectionName()), e.what());
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap, "schema of %s: %s", qPrintable(connectionName()), e.what());
        }
    }
    // Reached without success in three ways: there was no session, the read threw, or the answer
    // held no object classes. Only a cancelled read stays silent.
    if (!loaded && !cancelled) {
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Warning, QStringLiteral("Unable to read schema!!"),
            QStringLiteral("Unable to read schema, please login/bind with an account \nwhich has access to schema - "
                           "You can also rebind with any entry \nusing the right-click context menu and selecting "
                           "rebind\n\nSome functions may not work correctly due to this."));
    }
}

// Does its work only while no object classes are known, for example after a rebind to an account
// that may read the schema. If this read fails as well, loadSchema has told the user, the cached
// server kinds stay and no signal is sent.
void OmbrelBrowser::reloadSchema()
{
    const SchemaPtr schema = getSchemaSingleton();
    if (schema && !schema->getObjectClassList().isEmpty())
        return;
    loadSchema();
    const SchemaPtr read = getSchemaSingleton();
    if (!read || read->getObjectClassList().isEmpty())
        return;
    // Each kind was decided on the schema that could not be read: each is decided again.
    {
        QMutexLocker lock(&m_mutex);
        m_activeDirectory.reset();
        m_adam.reset();
        m_eDirectory.reset();
        m_samba.reset();
        m_redHat.reset();
    }
    // Sent after the answers are reset and the lock is released, so a receiver that asks for the
    // server kind gets an answer from the new schema.
    Q_EMIT serverKindChanged();
}

QStringList OmbrelBrowser::ChildListSchema(const QString &kind) const
{
    const SchemaPtr schema = getSchemaSingleton();
    return schema ? schema->ChildListSchema(kind) : QStringList();
}

std::optional<OmbrelBrowser::Rows> OmbrelBrowser::ChildListSchemaAttributes(const QString &kind,
                                                                            const QString &name) const
{
    const SchemaPtr schema = getSchemaSingleton();
    return schema ? schema->ChildListSchemaAttributes(kind, name) : std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Active Directory domain facts

void OmbrelBrowser::setADDomainAndSchema()
{
    QStringList domains;
    std::optional<QString> schemaContainer;
    if (const SessionPtr conn = getConn()) {
        try {
            // An empty base with base scope reads the root DSE, the entry in which a server names
            // its contexts.
            auto results = conn->search(QString(), LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"),
                                        adDomainAndSchemaContainersAttributes, false);
            while (results->hasMore()) {
                try {
                    const ldap::LDAPEntry entry = results->next();
                    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
                        if (same(attribute.getName(), "DefaultNamingContext"))
                            domains += attribute.getStringValueArray();
                        else if (same(attribute.getName(), "schemaNamingContext"))
                            schemaContainer = attribute.getStringValue();
                    }
                } catch (const LDAPException &e) {
                    qCWarning(util::lcLdap).noquote() << e.toString();
                }
            }
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap, "naming contexts: %s", e.what());
        }
    }
    QMutexLocker lock(&m_mutex);
    // The list is stored even if it is empty after a failure, which marks the names as read and
    // stops further requests for them. The schema container is stored only when it was found, so
    // getADSchemaContainerName asks again the next time.
    m_adDomainArrayList = domains;
    if (schemaContainer)
        m_adSchemaContainerName = schemaContainer;
}

bool OmbrelBrowser::adDomainNamesRead() const
{
    QMutexLocker lock(&m_mutex);
    return m_adDomainArrayList.has_value();
}

bool OmbrelBrowser::adPasswordPolicyRead() const
{
    QMutexLocker lock(&m_mutex);
    return m_passwordRulesFetched;
}

bool OmbrelBrowser::checkADDomain(const QString &name)
{
    // The spelling has to agree exactly: DC=corp,DC=test and dc=corp,dc=test are two names here.
    // The first call may send a request to fill the list.
    return getADDomainNameArray().contains(name, Qt::CaseSensitive);
}

QString OmbrelBrowser::getADSchemaContainerName()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_adSchemaContainerName)
            return *m_adSchemaContainerName;
    }
    setADDomainAndSchema();
    QMutexLocker lock(&m_mutex);
    return m_adSchemaContainerName.value_or(QString());
}

void OmbrelBrowser::setADPasswordPolicy()
{
    QString base;
    const std::optional<QString> computerDomain = adComputerDomain();
    const ConnectionDOPtr d = getConnectionDO();
    const QStringList domains = getADDomainNameArray();
    // The base has to be one of the naming contexts of the server. The domain of the logged-on
    // user comes first, then the host name of the definition if it is itself such a context, then
    // the first context. If none applies the base stays null, which addresses the root DSE.
    if (computerDomain && checkADDomain(*computerDomain))
        base = *computerDomain;
    else if (d && checkADDomain(d->getHostName()))
        base = d->getHostName();
    else if (!domains.isEmpty())
        base = domains.first();
    std::optional<int> length;
    std::optional<bool> complex;
    if (const SessionPtr conn = getConn()) {
        try {
            auto results = conn->search(base, LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"),
                                        adPasswordPropertiesAttributes, false);
            while (results->hasMore()) {
                const ldap::LDAPEntry entry = results->next();
                for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
                    bool ok = false;
                    const int value = attribute.getStringValue().toInt(&ok, 10);
                    // A value that is no decimal number is passed over, so text that cannot be
                    // parsed never replaces a rule with 0.
                    if (!ok)
                        continue;
                    if (same(attribute.getName(), "minPwdLength"))
                        length = value;
                    else if (same(attribute.getName(), "pwdProperties"))
                        complex = checkAdComplexPassword(value);
                }
            }
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap, "password policy: %s", e.what());
        }
    }
    QMutexLocker lock(&m_mutex);
    // Only values that were read replace the members. After a failure, or when the server leaves
    // an attribute out, the value from before stays in force.
    if (length)
        m_adPasswordLength = *length;
    if (complex)
        m_adPasswordComplex = *complex;
    // Read at most once per tab, also after a failure.
    m_passwordRulesFetched = true;
}

bool OmbrelBrowser::getADPasswordComplex()
{
    // The flag is copied out so that the mutex is free when setADPasswordPolicy runs, which locks
    // it more than once. getADPasswordLength works the same way, and whichever is called first
    // reads both rules.
    bool fetched;
    {
        QMutexLocker lock(&m_mutex);
        fetched = m_passwordRulesFetched;
    }
    if (!fetched)
        setADPasswordPolicy();
    QMutexLocker lock(&m_mutex);
    return m_adPasswordComplex;
}

int OmbrelBrowser::getADPasswordLength()
{
    bool fetched;
    {
        QMutexLocker lock(&m_mutex);
        fetched = m_passwordRulesFetched;
    }
    if (!fetched)
        setADPasswordPolicy();
    QMutexLocker lock(&m_mutex);
    return m_adPasswordLength;
}

bool OmbrelBrowser::checkAdComplexPassword(int pwdProperties)
{
    // The complexity switch is bit 0 of pwdProperties. Taking the lower flags off by value
    // would call 64 (store passwords reversibly, no complexity) complex.
    return (pwdProperties & 1) != 0;
}

// For callers that can do without the list: no value means that the read failed or was cancelled,
// which is different from a list that holds only the heading.
std::optional<QStringList> OmbrelBrowser::tryChildListForADDC()
{
    try {
        return ChildListForADDC();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QStringList OmbrelBrowser::ChildListForADDC()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_dcListForAD)
            return *m_dcListForAD;
    }
    // The heading goes through the sort below with the names and stays in front, because a hyphen
    // sorts before digits and letters.
    QStringList list{QStringLiteral("--Domain Controllers--")};
    const SessionPtr conn = sessionOrReconnect();
    if (conn) {
        try {
            QStringList configurations;
            auto root = conn->search(QString(), LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"),
                                     baseSearchAttributes, false);
            while (root->hasMore()) {
                // A failure on an entry is not skipped here, unlike in setADDomainAndSchema:
                // without the configuration context the list would look complete but hold no
                // controllers, so the failure goes to the caller.
                const ldap::LDAPEntry entry = root->next();
                for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
                    if (same(attribute.getName(), "configurationNamingContext"))
                        configurations += attribute.getStringValueArray();
                }
            }
            for (const QString &configuration : std::as_const(configurations)) {
                QString controller;
                {
                    QMutexLocker lock(&m_mutex);
                    controller = m_loggedOnDomainController.value_or(QString());
                }
                const ConnectionDOPtr definition = getConnectionDO();
                const QString suffix =
                    domainSuffixFromConf(configuration, controller, definition ? definition->getHostName() : QString());
                {
                    QMutexLocker lock(&m_mutex);
                    m_dcLastPart = suffix;
                }
                // In Active Directory the nTDSDSA object marks a server as a domain controller, so
                // the search finds these and not the server entries themselves. The controls and
                // the result limit of the copied constraints are adapted inside pagedSearch.
                pagedSearch(*conn, configuration, LDAPConnection::SCOPE_SUB, QStringLiteral("(objectClass=nTDSDSA)"),
                            adDCAttr, conn->getSearchConstraints(), [&](const ldap::LDAPEntry &entry) {
                                // CN=NTDS Settings,CN=<server>,CN=Servers,...: the server is
                                // the first RDN of the parent.
                                const QString server = subStringDn(subStringParentDn(entry.getDN()));
                                // For CN=NTDS Settings,CN=DC1,CN=Servers,... the parent begins
                                // with CN=DC1. Its value DC1 and the suffix .corp.test make
                                // DC1.corp.test, in the letter case of the server.
                                list.append(getRDNValue(server) + suffix);
                            });
            }
        } catch (const std::exception &e) {
            // A read that failed or was cancelled is not kept, and is no list of no controllers:
            // the caller hears of it, and the next one reads again.
            qCDebug(util::lcLdap, "domain controllers: %s", e.what());
            throw;
        }
    }
    std::sort(list.begin(), list.end());
    QMutexLocker lock(&m_mutex);
    m_dcListForAD = list;
    return list;
}

// Looks at the cache alone and sends no request, so it suits code that must not wait. No value
// means that ChildListForADDC has not completed yet.
std::optional<QStringList> OmbrelBrowser::knownDCListForAD() const
{
    QMutexLocker lock(&m_mutex);
    return m_dcListForAD;
}

// Read from the server on each call and not cached. A failure of the context list is logged and
// leaves nothing to search, so the result is then empty.
QStringList OmbrelBrowser::ADDeletedObjects()
{
    QStringList found;
    const SessionPtr conn = getConn();
    if (!conn)
        return found;
    QList<util::misc::LdapItem> contexts;
    try {
        contexts = editors::add::util::SessionSettings::namingContexts(*conn);
    } catch (const std::exception &e) {
        qCWarning(util::lcLdap, "naming contexts: %s", e.what());
    }
    for (const auto &context : std::as_const(contexts)) {
        // Each context has its own try, so one that cannot be searched does not cost the results
        // of the others.
        try {
            LDAPSearchConstraints constraints = conn->getSearchConstraints();
            // This is the Active Directory control that makes a search return deleted objects,
            // which are left out otherwise. It is marked critical, so a server that does not
            // support it has to refuse the search and cannot answer as if nothing were deleted. It
            // replaces the controls the session had set.
            constraints.controls = {ldap::LDAPControl{QStringLiteral("1.2.840.113556.1.4.417"), true, {}}};
            pagedSearch(*conn, context.getDn(), LDAPConnection::SCOPE_SUB,
                        QStringLiteral("(&(objectClass=user)(isDeleted=TRUE))"), {QStringLiteral("distinguishedName")},
                        constraints, [&found](const ldap::LDAPEntry &entry) { found.append(entry.getDN()); });
        } catch (const LDAPException &e) {
            // A context without such a base is an ordinary case here and is passed over without a
            // log line.
            if (e.getResultCode() != LDAPException::NO_SUCH_OBJECT)
                qCWarning(util::lcLdap).noquote() << e.toString();
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap, "deleted objects: %s", e.what());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// ---------------------------------------------------------------------------------------
// Entry types

namespace {

// The kind of one objectClass value depends on its bytes and the two flags only. A level
// repeats the same few values on every entry: the answers are remembered per thread (a small
// table per combination of the flags, emptied when it grows past 64 values), so
// the values are neither turned into text nor compared with every kind's names again.
// A remembered kind, and how getEntryType treats it: a user kind lets a later value decide,
// "container" says nothing, any other kind decides at once.
struct KnownType
{
    QString type;
    enum Role : char { Container, User, Decides } role;
};

// The reference points into a table of the calling thread. A later call on that thread may clear
// the table or make it grow, so the result has to be used before the next value is looked up, as
// getEntryType does.
const KnownType &rememberedSingleEntryType(const QByteArray &objectClass, bool disabled, bool locked)
{
    // A few values, looked through from the one after the value found last (entries repeat
    // their values in the same order): cheaper than hashing each value.
    struct Known
    {
        QByteArray value;
        KnownType type;
    };
    // One table per flag combination, because the same class gives different types: user,
    // userLockedOut or userDisabled. Being thread_local, the tables need no lock.
    thread_local std::vector<Known> known[4];
    thread_local size_t nextOf[4] = {0, 0, 0, 0};
    // Neither flag gives table 0, locked alone 1, disabled alone 2 and both 3.
    const int combination = (disabled ? 2 : 0) + (locked ? 1 : 0);
    std::vector<Known> &table = known[combination];
    size_t &next = nextOf[combination];
    const size_t count = table.size();
    const qsizetype length = objectClass.size();
    for (size_t i = 0; i < count; ++i) {
        // With three values and the last hit at index 0, next is 1 and the slots are tried in the
        // order 1, 2, 0. After a hit in the last slot next equals count, and the remainder brings
        // it back to 0. An empty table never gets here, so there is no division by zero.
        const size_t at = (next + i) % count;
        const QByteArray &value = table[at].value;
        // The lengths are compared first, so memcmp reads within both buffers. The comparison is
        // exact: User and user take two slots with the same type.
        if (value.size() == length && std::memcmp(value.constData(), objectClass.constData(), size_t(length)) == 0) {
            next = at + 1;
            return table[at].type;
        }
    }
    if (count >= 64) {
        table.clear();
        next = 0;
    }
    KnownType type{OmbrelBrowser::getSingleEntryType(QString::fromUtf8(objectClass), disabled, locked),
                   KnownType::Decides};
    if (type.type == QLatin1String("user") || type.type == QLatin1String("userDisabled") ||
        type.type == QLatin1String("userLockedOut"))
        type.role = KnownType::User;
    else if (type.type == QLatin1String("container"))
        type.role = KnownType::Container;
    // A deep copy: the value may lie in a buffer of its reader (QByteArray::fromRawData).
    table.push_back({QByteArray(objectClass.constData(), length), std::move(type)});
    // The search for the following value now wraps to the start of the table, where a repeated
    // sequence of classes begins.
    next = table.size();
    return table.back().type;
}

} // namespace

QString OmbrelBrowser::getEntryType(const ldap::LDAPEntry &entry)
{
    // Only the attributes that matter for this server kind are copied from the entry. The decision
    // is left to the overload that takes the facts, so its rules stand in one place.
    EntryTypeFacts facts;
    const auto first = [&entry](const char *name) -> std::optional<QString> {
        const ldap::LDAPAttribute *a = entry.getAttribute(QLatin1String(name));
        // An attribute without values counts as absent; first must not be called on an empty list.
        if (!a || a->size() == 0)
            return std::nullopt;
        return a->getStringValueArray().first();
    };
    if (checkIfActiveDirectory()) {
        facts.userAccountControl = first("userAccountControl");
        facts.lockoutTime = first("lockouttime");
    } else if (checkIfADAMDirectory()) {
        facts.userAccountDisabled = first("msDS-UserAccountDisabled");
        facts.lockoutTime = first("lockouttime");
        facts.userAccountAutoLocked = first("ms-DS-UserAccountAutoLocked");
    }
    if (const ldap::LDAPAttribute *classes = entry.getAttribute(QStringLiteral("objectclass"))) {
        facts.hasClasses = true;
        facts.classes = classes->getByteValueArray();
    }
    return getEntryType(entry.getDN(), facts);
}

QString OmbrelBrowser::getEntryType(const QString &dn, const EntryTypeFacts &facts)
{
    bool disabled = false;
    bool locked = false;
    if (checkIfActiveDirectory()) {
        if (const auto &flags = facts.userAccountControl) {
            bool ok = false;
            // The value 514 is 512 + 2, has bit 0x2 set and means disabled; 512 does not. Text
            // that is no number leaves the account enabled and is logged.
            const qlonglong value = flags->toLongLong(&ok, 10);
            if (ok)
                disabled = (value & 0x2) != 0;  // ACCOUNTDISABLE
            else
                qCWarning(util::lcLdap, "userAccountControl of %s is no number", qPrintable(dn));
        }
        const auto &lockout = facts.lockoutTime;
        // An absent, empty or zero lockout time means not locked. Other text counts as locked
        // here, without being parsed.
        locked = lockout && !lockout->isEmpty() && *lockout != QLatin1String("0");
    } else if (checkIfADAMDirectory()) {
        const auto &flag = facts.userAccountDisabled;
        disabled = flag && same(*flag, "TRUE");
        const auto &lockout = facts.lockoutTime;
        const auto &autoLocked = facts.userAccountAutoLocked;
        // For ADAM a lockout time alone is not enough: the flag for automatic locking has to say
        // TRUE as well, in whatever letter case.
        locked = lockout && !lockout->isEmpty() && *lockout != QLatin1String("0") && autoLocked &&
                 same(*autoLocked, "TRUE");
    }
    QString type = QStringLiteral("container");
    if (!facts.hasClasses)
        return type;
    // For the classes top, person, user, computer the type goes from container to user, stays
    // user, and computer ends the loop as the answer. A class that says nothing leaves a user kind
    // found earlier in place, so the order of the values matters only among the other kinds.
    for (const QByteArray &value : facts.classes) {
        const KnownType &single = rememberedSingleEntryType(value, disabled, locked);
        // A user value goes on to the next value, so a later kind (computer after user) wins.
        if (single.role == KnownType::User)
            type = single.type;
        else if (single.role == KnownType::Decides)
            return single.type;
    }
    return type;
}

// Maps one class name to a type, ignoring case; a class without a kind of its own, such as top,
// gives container. rememberedSingleEntryType derives the role from the returned text, so a further
// user type added here has to be added there too, or it would end the loop in getEntryType at
// once.
QString OmbrelBrowser::getSingleEntryType(const std::optional<QString> &objectClass, bool disabled, bool locked)
{
    if (!objectClass)
        return QStringLiteral("container");
    const auto is = [&objectClass](std::initializer_list<const char *> names) {
        return std::any_of(names.begin(), names.end(), [&objectClass](const char *n) {
            return objectClass->compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
        });
    };
    // Kinds tested in this order; the second text is the disabled variant, if any.
    const struct
    {
        std::initializer_list<const char *> classes;
        const char *type;
        const char *disabledType;
    } kinds[] = {
        {{"contact"}, "contact", "contactDisabled"},
        {{"sharedFolder", "volume"}, "sharedFolder", "sharedFolderDisabled"},
        {{"computer"}, "computer", "computerDisabled"},
        {{"printer", "PrintQueue"}, "printer", "printerDisabled"},
        {{"domain"}, "domain", "domainDisabled"},
        {{"alias"}, "alias", nullptr},
        {{"Server"}, "Server", nullptr},
        {{"PrintServer", "Print Server"}, "PrintServer", nullptr},
        {{"x509userCertificate", "License Certificate", "LicenseCertificate"}, "x509userCertificate", nullptr},
        {{"groupOfNames", "groupOfUniqueNames", "group", "groupOfURLs"}, "group", "groupDisabled"},
    };
    for (const auto &kind : kinds) {
        // The disabled name is used only where the table has one: a disabled computer gives
        // computerDisabled, a disabled alias stays alias. The locked flag has no effect on these
        // kinds.
        if (is(kind.classes))
            return QString::fromLatin1(disabled && kind.disabledType ? kind.disabledType : kind.type);
    }
    if (is({"user", "inetOrgPerson", "person", "organizationalPerson", "userProxy"})) {
        // Disabled is tested before locked, so an account that is both shows as userDisabled.
        if (disabled)
            return QStringLiteral("userDisabled");
        return locked ? QStringLiteral("userLockedOut") : QStringLiteral("user");
    }
    return QStringLiteral("container");
}

// ---------------------------------------------------------------------------------------
// Attribute classification

QString OmbrelBrowser::getValueEditors(const QString &attributeName, const QString &) const
{
    // The temporary shared pointer lives until the call has returned, so the bare pointer stays
    // valid for the lookup; it may be null when there is no schema.
    return singletons::ValueEditorLookup::getValueEditors(attributeName, getSchemaSingleton().get());
}

QString OmbrelBrowser::getAttributeType(const QString &attributeName) const
{
    const QString name = connectionName();
    const SchemaPtr schema = getSchemaSingleton();
    // Looks up the syntax of an attribute and then its description for this connection. Without a
    // schema or a known syntax the description is sought with an empty syntax.
    const auto typeOf = [&](const QString &attribute) {
        const auto syntax = schema ? schema->getAttributeSyntax(attribute) : std::nullopt;
        return singletons::ReadWriteFileSingleton::getAttributeDescription(syntax.value_or(QString()), attribute,
                                                                           name);
    };
    QString type = attributeName.isNull() ? QString() : typeOf(attributeName);
    // Plain text types ("Directory String" ...) show what the unknown type says.
    if (type.isEmpty() || type.toLower().contains(QLatin1String("string")))
        type = typeOf(QStringLiteral("unknownType"));
    // A null description is turned into an empty text, so callers never get a null string.
    return type.isNull() ? QStringLiteral("") : type;
}

bool OmbrelBrowser::checkForBinaryEditors(const QString &editorName)
{
    // These names are compared exactly, so they have to be spelled as getValueEditors returns
    // them. A renamed editor would otherwise no longer count as binary.
    static const QStringList binary{QStringLiteral("Password Editor"), QStringLiteral("AD SID Editor"),
                                    QStringLiteral("AD GUID Editor"),  QStringLiteral("Certificate Editor"),
                                    QStringLiteral("File/Hex Dialog"), QStringLiteral("Image Editor")};
    return binary.contains(editorName, Qt::CaseSensitive);
}

bool OmbrelBrowser::checkForBinaryEditor(const QString &attributeName) const
{
    return checkForBinaryEditors(getValueEditors(attributeName));
}

bool OmbrelBrowser::checkIfAttributeIsSystem(const QString &attributeName)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_adSystemAttributesArrayList)
            return m_adSystemAttributesArrayList->contains(attributeName, Qt::CaseSensitive);
    }
    QStringList list;
    try {
        // Called with the mutex free, because the container name may have to be read from the
        // server first. Without a session or a container name the search is left out.
        const QString container = getADSchemaContainerName();
        if (const SessionPtr conn = getConn(); conn && !container.isEmpty()) {
            pagedSearch(*conn, container, LDAPConnection::SCOPE_SUB, QStringLiteral("(systemOnly=TRUE)"), adSystemAttr,
                        conn->getSearchConstraints(), [&list](const ldap::LDAPEntry &entry) {
                            for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
                                for (const QString &value : attribute.getStringValueArray()) {
                                    // These two are kept out even when the schema marks them as
                                    // system-only, so the method answers no for them.
                                    if (value != QLatin1String("name") && value != QLatin1String("objectClass"))
                                        list.append(value);
                                }
                            }
                        });
        }
    } catch (const std::exception &e) {
        qCWarning(util::lcLdap, "system attributes: %s", e.what());
    }
    // Added whatever the search brought, so after a failed search the answer still rests on these
    // names. The test for names already present avoids repeats.
    for (const char *fixed : {"sAMAccountType", "manager", "lastLogon", "whenCreated", "badPasswordTime", "lockoutTime",
                              "whenChanged", "primaryGroupID", "badPwdCount", "lastLogoff", "pwdLastSet",
                              "accountExpires", "logonCount", "adminCount", "userAccountControl"}) {
        if (!list.contains(QLatin1String(fixed), Qt::CaseSensitive))
            list.append(QLatin1String(fixed));
    }
    QMutexLocker lock(&m_mutex);
    // Kept also after a failed search, so the schema is searched at most once per completed call
    // and not for each attribute of a table. The names are compared exactly, letter case included.
    m_adSystemAttributesArrayList = list;
    return list.contains(attributeName, Qt::CaseSensitive);
}

// ---------------------------------------------------------------------------------------
// First open

bool OmbrelBrowser::applyFirstOpenAttributeLists()
{
    using singletons::ReadWriteFileSingleton;
    const QString name = connectionName();
    const SchemaPtr schema = getSchemaSingleton();
    // An attribute list that differs from the default is left as it is, so a choice stored earlier
    // is not overwritten. An empty schema stops the method as well: no candidate could be
    // confirmed, and a later open can try again.
    if (!schema || ReadWriteFileSingleton::getAllUserAttr(name) != ReadWriteFileSingleton::allUserAttr ||
        schema->getAttributeList().isEmpty())
        return false;
    QStringList operational;
    for (const QString &candidate : selectedOperationalListArray) {
        // The candidate is brought into the schema's spelling first, so the tests for existence
        // and for repeats both work on that spelling.
        const QString spelled = schema->getCorrectAttributeCase(candidate);
        if (schema->checkAttributeExist(spelled) && !operational.contains(spelled))
            operational.append(spelled);
    }
    // The asterisk covers user attributes only, so the operational ones are added by name. The
    // operational list is also handed over on its own.
    QStringList user{QStringLiteral("*")};
    user += operational;
    ReadWriteFileSingleton::setAllUserAttr(name, user, operational);
    ReadWriteFileSingleton::serializePreferences();
    return true;
}

// ---------------------------------------------------------------------------------------
// Error display

void OmbrelBrowser::setLogListener(log::LogListener *log)
{
    QString dn;
    {
        QMutexLocker lock(&m_mutex);
        m_log = log;
        // Copied together with the listener under one lock and passed on after it, so a log
        // attached late starts with the present identity and does not wait for the next bind. A
        // null listener detaches the log.
        dn = m_boundDN;
    }
    if (log)
        log->setBindDN(dn);
}

log::LogListener *OmbrelBrowser::logListener() const
{
    QMutexLocker lock(&m_mutex);
    return m_log.data();
}

void OmbrelBrowser::displayError(const std::exception &failure, const QString &heading,
                                 const std::optional<QString> &message)
{
    qCWarning(util::lcShown).noquote() << heading << util::messageOf(failure);
    log::LogListener *log = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        log = m_log.data();
    }
    // From a worker the report is posted to the UI thread and this returns at once.
    if (const auto *ldapFailure = dynamic_cast<const LDAPException *>(&failure)) {
        // The failure belongs to the caller and may be gone when a posted report runs, so the
        // lambda carries a copy by value. Copying the LDAPException itself keeps its result code
        // for the test below.
        const LDAPException copy = *ldapFailure;
        const auto show = [copy, heading, message](log::LogListener *to) {
            // A lost connection opens only the reconnect prompt: no error box, no log line.
            if (copy.getResultCode() == LDAPException::CONNECT_ERROR) {
                messagebox::ErrorReport::current()->showReconnect();
                return;
            }
            // A message given by the caller takes precedence over the text made from the failure.
            messagebox::ErrorStatus::report(heading, copy, to, messagebox::ErrorStatus::LostConnection::OfferReconnect,
                                            message ? message
                                                    : std::optional<QString>(progressmonitor::entryErrorMessage(copy)));
        };
        // The listener fetched above serves only this direct call. The posted one reads m_log
        // again when it runs, as the log may have been replaced or deleted by then.
        if (util::isUiThread())
            show(log);
        else
            util::postToUi(this, [this, show] { show(m_log.data()); });
        return;
    }
    // Copying the std::exception base would lose the message of the actual type, so the text is
    // taken out and carried in a runtime_error. There is no result code to keep on this path.
    const std::runtime_error copy(util::messageOf(failure).toStdString());
    if (util::isUiThread())
        messagebox::ErrorStatus::report(heading, copy, log, message);
    else
        util::postToUi(this, [this, heading, copy, message] {
            messagebox::ErrorStatus::report(heading, copy, m_log.data(), message);
        });
}

void OmbrelBrowser::displayError1(const std::exception &failure, const QString &heading)
{
    qCWarning(util::lcShown).noquote() << heading << util::messageOf(failure);
    // callOnUi runs at once on the UI thread and waits from a worker.
    util::callOnUi(this, [&] {
        const auto *ldapFailure = dynamic_cast<const LDAPException *>(&failure);
        // A lost connection opens only the reconnect prompt: no error box, no log line.
        if (ldapFailure && ldapFailure->getResultCode() == LDAPException::CONNECT_ERROR)
            messagebox::ErrorReport::current()->showReconnect();
        else if (ldapFailure)
            messagebox::ErrorStatus::report(heading, *ldapFailure, m_log.data());
        else
            messagebox::ErrorStatus::report(heading, failure, m_log.data());
    });
}

// Returns true only if the user chose to abort. A lost connection leads to the reconnect prompt
// and gives false, so the worker is not told to cancel by this method.
bool OmbrelBrowser::displayErrorNoClose(const LDAPException &failure, const QString &title,
                                        const std::function<void()> &setWorkerCancelled)
{
    qCWarning(util::lcShown).noquote() << title << failure.toString();
    bool aborted = false;
    util::callOnUi(this, [&] {
        // A lost connection opens only the reconnect prompt: no error box, no log line.
        if (failure.getResultCode() == LDAPException::CONNECT_ERROR) {
            messagebox::ErrorReport::current()->showReconnect();
            return;
        }
        aborted = messagebox::ErrorStatus::reportAndAskAbort(title, failure, m_log.data(),
                                                             progressmonitor::entryErrorMessage(failure));
    });
    // Runs on the calling thread after the dialog is closed, not inside the UI call. The function
    // may be empty, and the return value still tells the choice.
    if (aborted && setWorkerCancelled)
        setWorkerCancelled();
    return aborted;
}

// ---------------------------------------------------------------------------------------
// Search property rows

namespace {

OmbrelAttribute propertyRow(const char *name, const QString &value)
{
    OmbrelAttribute row(QLatin1String(name), value);
    row.setAttributeType(QStringLiteral("Text"));
    row.setRequired(false);
    // QString::size counts UTF-16 units, so this is the length of the text and not of its encoded
    // bytes.
    row.setSize(int(value.size()));
    return row;
}

} // namespace

QList<OmbrelAttribute> OmbrelBrowser::createSearchAttributes(bool sql, const SearchProperties &p)
{
    QList<OmbrelAttribute> rows{propertyRow("baseDn", p.baseDn),
                                propertyRow("LdapScope", QString::number(p.scope)),
                                propertyRow("searchFilter", p.searchFilter),
                                propertyRow("searchAttributes", p.searchAttributes.join(QLatin1Char(','))),
                                propertyRow("maxCount", QString::number(p.maxCount))};
    if (sql)
        rows.append(propertyRow("originalsql", p.originalsql));
    // The rows share one type and none is required, so those with a value come first and the name
    // decides within each group. With all values set the order is baseDn, LdapScope, maxCount,
    // originalsql, searchAttributes, searchFilter; an empty searchFilter moves behind the filled
    // rows, as any other empty row does.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<OmbrelAttribute> OmbrelBrowser::createSearchAttributesBrowser(const SearchProperties &p)
{
    QList<OmbrelAttribute> rows{propertyRow("baseDn", p.baseDn), propertyRow("LdapScope", QString::number(p.scope)),
                                propertyRow("searchAttributes", p.searchAttributes.join(QLatin1Char(',')))};
    // With all values set the order is baseDn, LdapScope, searchAttributes.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// An empty set of writes sends no signal. On the browser's own thread the signal goes out before
// this returns; from another thread it is queued, so receivers hear of the writes on the thread of
// the browser and the caller does not wait.
void OmbrelBrowser::announceWrites(const WrittenEntries &written)
{
    if (written.isEmpty())
        return;
    if (QThread::currentThread() == thread()) {
        Q_EMIT entriesWritten(written);
        return;
    }
    // The queued call may run after the caller's object is gone, so written is captured by value.
    // The guarded pointer turns null if the browser is deleted first.
    QPointer<OmbrelBrowser> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, written] {
            if (!self.isNull())
                Q_EMIT self->entriesWritten(written);
        },
        Qt::QueuedConnection);
}

void OmbrelBrowser::setRefreshForDomainChangeAD()
{
    Q_EMIT domainChanged();
}

} // namespace ombrel::browser
