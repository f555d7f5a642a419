/*
 * Does the directory-side work behind entry editing and export: paged listings, attribute rows for
 * new and copied entries, the modifications and entries sent to the server, group membership,
 * report filter fragments, a country table and tests of an attribute's value editor. Many
 * functions ask the browser in front for schema and editors, while those named Unattended work on
 * the session passed to them. The listings share runPasses and differ in how they prepare a pass.
 * Attribute and class names are compared ignoring case, editor names exactly; the editor name
 * decides whether a row's bytes or its text are written.
 */
#include "CreateAttributeList.h"
#include "SessionSettings.h"

#include "browser/properties/AccountDisabledFlags.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "util/IgnoreCaseComparator.h"
#include "util/LogCategories.h"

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
    // runPasses pages by this returned size and keeps its own cookie. It does not read the shared
    // slot, so another listing that changes the slot meanwhile does not disturb its paging.
    return size;
}

// The current browser is eDirectory when it has a session, a schema, and the schema says so.
bool currentBrowserIsEDirectory()
{
    // Without a browser, session or schema the answer is no, and the listing is then paged as the
    // settings say.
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
    // Read again, because a reconnect puts a new session into the browser. A reconnect that
    // returns without one still ends in an exception, so callers get a session that is not null.
    auto session = browser->getConn();
    if (!session)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                         QStringLiteral("The connection could not be re-established"));
    return session;
}

// The cookie of the last paged-results response among the controls (empty: none).
QByteArray responseCookie(const ldap::LDAPControls &controls)
{
    // If several responses are present the last one wins. An empty cookie ends the listing, as
    // that is how a server marks the last page.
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
    // With a page size of 1000 and 2500 entries the loop runs three times, for 1000, 1000 and 500
    // entries, and the third response brings an empty cookie. An unpaged listing leaves the loop
    // after one pass.
    QList<ombrel::util::misc::LdapItem> items;
    QByteArray cookie;
    do {
        // Called for every pass, so a session or settings that changed between two pages are
        // picked up. `constraints` is this pass's own copy: the paging control appended to it
        // stays out of the settings that the session keeps.
        auto [session, constraints] = prepare();
        if (pageSize)
            constraints.controls.append(LDAPPagedResultsControl(*pageSize, cookie).toControl());
        auto results = session->search(baseDn, scope, filter, attributes, typesOnly, &constraints);
        // The results have to be read to the end before the response controls are asked for, as
        // the paging cookie comes with the message that closes the search.
        while (results->hasMore()) {
            // The try stands inside the loop so that a dropped referral costs one result and the
            // reading goes on. Another error leaves the function, and the items collected so far
            // are lost.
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
    // Pages arrive in the server's order, hence one sort over the whole list at the end; being
    // stable, it keeps items that compare equal in the order they arrived.
    std::stable_sort(items.begin(), items.end());
    return items;
}

// Puts the session's own settings back when a listing that replaced them ends.
class ConstraintsRestorer
{
public:
    // Takes its copy at construction, so it must be created before the listing first replaces the
    // settings. Controls are dropped from the copy, so the session does not repeat them on later
    // requests.
    explicit ConstraintsRestorer(LDAPConnection &session)
        : m_session(session), m_saved(session.getSearchConstraints())
    {
        m_saved.controls.clear();
    }
    // Runs on an exception as well, so a failed listing also gives the session its settings back.
    ~ConstraintsRestorer() { m_session.setConstraints(m_saved); }
    // A copy would put the settings back a second time, at the end of its own life.
    ConstraintsRestorer(const ConstraintsRestorer &) = delete;
    ConstraintsRestorer &operator=(const ConstraintsRestorer &) = delete;

private:
    // Held by reference, so the session must outlive this object.
    LDAPConnection &m_session;
    LDAPSearchConstraints m_saved;
};

// The unattended form reads the time-out leniently (not a number: no limit).
int timeoutSeconds(const QString &text)
{
    // QString::toInt accepts blanks around a number; the comparison with the trimmed text turns
    // them away. "30" gives 30, while " 30", "abc" and a number too large for int give 0.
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
    // Paging and session follow the browser in front and not the `browser` argument, which may be
    // null and is used at the end alone.
    const PageSize pageSize = preparePaging(currentBrowserIsEDirectory());
    // Held outside the lambda so that the session stays alive while runPasses searches through the
    // bare pointer, even if the browser gives it up meanwhile.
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
        // Unlike the form above, which copies the session's settings, this one builds them for
        // each pass from the current maximum-results text and the given control OIDs.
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
    // Stands before the passes, because each of them overwrites the settings of `connection`; the
    // restorer has then already saved the first ones.
    ConstraintsRestorer restore(connection);
    return runPasses(baseDn, scope, filter, attributes, typesOnly, pageSize, true, [&] {
        LDAPSearchConstraints c;
        // One text sets two limits in different units: "30" gives 30000 milliseconds for
        // timeLimitMs and 30 seconds for serverTimeLimit.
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
        // The session gets these settings before runPasses adds the paging control to the returned
        // copy, so no paging cookie stays behind in the session.
        connection.setConstraints(c);
        return std::make_pair(&connection, c);
    });
}

QList<CreateAttributeList::LdapItem> CreateAttributeList::ChildListForRootDSE(LDAPConnection &connection)
{
    return SessionSettings::namingContexts(connection);
}

LDAPSearchConstraints CreateAttributeList::setConnectionConstraint(int maxResults,
                                                                   const std::optional<QStringList> &controlOids,
                                                                   const std::optional<LDAPControl> &extra)
{
    return SessionSettings::connectionConstraint(maxResults, controlOids, extra);
}

void CreateAttributeList::setConnectionConstraintUnattended(LDAPSearchConstraints constraints,
                                                            LDAPConnection &connection)
{
    // The argument is a copy, so the caller's controls stay. The session gets the settings without
    // them, and later requests on it do not repeat a control meant for one search.
    constraints.controls.clear();
    connection.setConstraints(constraints);
}

bool CreateAttributeList::confirmEntryInDirectory(const QString &dn, LDAPConnection &connection, bool cancelled,
                                                  const std::function<bool()> &windowClosed)
{
    // Once the user has cancelled or the window has closed the server is not asked, so false means
    // "absent or given up" and not surely absent.
    if (cancelled || (windowClosed && windowClosed()))
        return false;
    try {
        // The entry this server holds under the DN, as the write that asks left it: an alias
        // or referral object is the entry, never a way to another one or another server.
        const ldap::LDAPSearchConstraints asWritten = connection.getSearchConstraints().forWriteTargets();
        // The base scope, with a filter that an existing entry satisfies, makes this a question
        // about the one DN, with its children left out.
        auto results = connection.search(dn, LDAPConnection::SCOPE_BASE, QStringLiteral("(objectclass=*)"), {},
                                         false, &asWritten);
        if (!results->hasMore())
            return false;
        // Called although the entry itself is not used: an error that comes in place of the entry
        // is thrown here and not mistaken for a hit.
        results->next();
        return true;
    } catch (const LDAPException &e) {
        // Only the server's "no such object" says the entry is absent; a lost connection, a
        // time-out or any other failure leaves the question open and goes to the caller.
        if (e.getResultCode() == LDAPException::NO_SUCH_OBJECT)
            return false;
        throw;
    }
}

// =======================================================================================
// Attribute lists of a new entry, entry type and small look-ups

namespace {

using browser::OmbrelAttribute;
using Rows = QList<OmbrelAttribute>;

// The directory treats "objectClass" and "objectclass" as one name, so the name tests on rows and
// classes below go through this function.
bool same(const QString &a, const QString &b)
{
    return ombrel::util::IgnoreCaseComparator::compare(a, b) == 0;
}

bool containsName(const QStringList &names, const QString &name)
{
    return std::any_of(names.cbegin(), names.cend(), [&name](const QString &n) { return same(n, name); });
}

void addOnce(QStringList &names, const QString &name)
{
    // The first spelling wins: once "sn" is in the list, an "SN" from another class is not added.
    if (!containsName(names, name))
        names.append(name);
}

Rows sorted(Rows rows)
{
    // `rows` is the function's own copy, so the caller's list keeps its order. Rows that compare
    // equal stay in the order in which they were added.
    std::stable_sort(rows.begin(), rows.end());
    return rows;
}

std::shared_ptr<singletons::SchemaSingleton> schemaOf(const CreateAttributeList::BrowserPtr &browser)
{
    return browser ? browser->getSchemaSingleton() : nullptr;
}

// The object classes named by the rows, each once, in row order.
QStringList objectClassesOf(const Rows &rows)
{
    QStringList classes;
    for (const OmbrelAttribute &row : rows) {
        // The attribute name may be spelled in either case, and a row whose value is missing adds
        // no class.
        if (same(row.attribute, QStringLiteral("objectclass")) && row.value)
            addOnce(classes, *row.value);
    }
    return classes;
}

QStringList namesOfClasses(const CreateAttributeList::BrowserPtr &browser, const QStringList &classes,
                           const QString &property)
{
    QStringList names;
    // Without a schema the list stays empty, and the callers then see neither required nor
    // optional attributes. A name that several classes share, such as cn, appears once.
    if (const auto schema = schemaOf(browser)) {
        for (const QString &c : classes) {
            for (const QString &n : schema->getObjectClassAttributes(c, property))
                addOnce(names, n);
        }
    }
    return names;
}

// The description of a required attribute; a text type ("... String") or none gives the
// description of attributes of unknown type.
QString requiredDescription(const QString &connectionName, const QString &name, const QString &syntax)
{
    using singletons::ReadWriteFileSingleton;
    const QString description = ReadWriteFileSingleton::getAttributeDescription(syntax, name, connectionName);
    if (description.isEmpty() || description.toLower().contains(QLatin1String("string")))
        return ReadWriteFileSingleton::getAttributeDescription(syntax, QStringLiteral("unknownType"), connectionName);
    return description;
}

OmbrelAttribute emptyRow(const QString &name, const QString &type, bool required)
{
    // The value is missing and not an empty text. With `required` set, this is a row whose name
    // the value table shows in red until the user fills it in.
    OmbrelAttribute row(name, std::nullopt);
    row.attributeType = type;
    row.required = required;
    return row;
}

const QString &valueAt(const QStringList &values, qsizetype i)
{
    // The names and values of an RDN are parallel lists; a value list shorter than the name list
    // ends in this exception and not in a read past the end.
    if (i < 0 || i >= values.size())
        throw std::out_of_range("no RDN value at this position");
    return values.at(i);
}

} // namespace

// Gives the required attributes that still have to be filled in. If the classes require cn and sn,
// and the rows hold cn with a value and no sn, then cn is struck from the list and the result is
// one empty sn row.
CreateAttributeList::Rows CreateAttributeList::prepareNewAttributeList(const BrowserPtr &browser, const Rows &rows)
{
    const QStringList classes = objectClassesOf(rows);
    QStringList required = namesOfClasses(browser, classes, QStringLiteral("Required"));
    // A name is struck as soon as it has a row, even an empty one. The loop after this brings an
    // empty row back if it is marked required, so such an attribute is not listed twice.
    for (const OmbrelAttribute &row : rows)
        required.erase(std::remove_if(required.begin(), required.end(),
                                      [&row](const QString &n) { return same(n, row.attribute); }),
                       required.end());
    Rows result;
    for (const OmbrelAttribute &row : rows) {
        if (row.required && !same(row.attributeType, QStringLiteral("objectClass"))
            && (!row.value || row.value->isEmpty()))
            result.append(row);
    }
    const auto schema = schemaOf(browser);
    const QString connectionName = browser ? browser->connectionName() : QString();
    // What is left in `required` has no row yet, so a name gets an empty one with a description of
    // its type. std::as_const keeps the range loop from detaching the list.
    for (const QString &name : std::as_const(required)) {
        if (same(name, QStringLiteral("objectClass")))
            continue;
        // An attribute unknown to the schema, or no schema at all, gives an empty syntax;
        // requiredDescription is still asked and supplies the text.
        const QString syntax = schema ? schema->getAttributeSyntax(name).value_or(QString()) : QString();
        result.append(emptyRow(name, requiredDescription(connectionName, name, syntax), true));
    }
    return sorted(result);
}

// Builds the form for a new entry: a filled row for each class found in `rows`, then an empty row
// for each optional and required attribute of these classes. objectClass itself gets no empty row,
// because the class rows already stand for it.
CreateAttributeList::Rows CreateAttributeList::prepareAttributeListForNew(const BrowserPtr &browser, const Rows &rows,
                                                                          QList<bool> &markers, bool password)
{
    const QStringList classes = objectClassesOf(rows);
    const QStringList required = namesOfClasses(browser, classes, QStringLiteral("Required"));
    QStringList optional;
    // A name that one class requires and another merely allows counts as required, so it gets one
    // row and not two.
    for (const QString &n : namesOfClasses(browser, classes, QStringLiteral("Optional"))) {
        if (!containsName(required, n))
            optional.append(n);
    }
    const auto typeOf = [&browser](const QString &name) { return browser ? browser->getAttributeType(name) : QString(); };
    Rows result;
    for (const QString &c : classes) {
        OmbrelAttribute row(QStringLiteral("objectclass"), c);
        row.attributeType = QStringLiteral("ObjectClass");
        result.append(row);
    }
    // With `password` the userPassword row is marked required although the schema lists it as
    // optional. Where the schema already requires it, the row comes from the loop below.
    for (const QString &n : std::as_const(optional)) {
        if (!same(n, QStringLiteral("objectClass")))
            result.append(emptyRow(n, typeOf(n), password && same(n, QStringLiteral("userpassword"))));
    }
    for (const QString &n : required) {
        if (!same(n, QStringLiteral("objectClass")))
            result.append(emptyRow(n, typeOf(n), true));
    }
    // Adds to the caller's list and does not clear it. A list that was empty before the call and
    // is empty after it means that the classes require nothing.
    if (!required.isEmpty())
        markers.append(true);
    return sorted(result);
}

// Assembles rows in order of precedence: the RDN attributes with their values, then for a copy the
// source entry's rows, then the schema's empty rows for names not yet covered. Copying an entry
// that has sn filled and no mail gives sn once, with its value, and an empty mail row.
CreateAttributeList::Rows CreateAttributeList::getAttributeListWithRdn(const QStringList &rdnNames,
                                                                       const QStringList &rdnValues,
                                                                       const BrowserPtr &browser, const Rows &rows,
                                                                       QList<bool> &markers, bool password, bool copy)
{
    const Rows schemaRows = prepareAttributeListForNew(browser, rows, markers, password);
    Rows result;
    for (qsizetype i = 0; i < rdnNames.size(); ++i) {
        // Name and value belong together by index. An unused RDN slot has an empty name and is
        // passed over, so its value is not looked at.
        const QString &name = rdnNames.at(i);
        if (name.isEmpty())
            continue;
        OmbrelAttribute row(name, valueAt(rdnValues, i));
        row.required = true;
        row.attributeType = browser ? browser->getAttributeType(name) : QString();
        result.append(row);
    }
    if (copy) {
        const QString connectionName = browser ? browser->connectionName() : QString();
        // The source's naming values give way to the new ones added above, and its operational
        // attributes are left out because the server maintains those itself.
        for (const OmbrelAttribute &row : rows) {
            if (!compareRdnAttribute(rdnNames, row.attribute)
                && !singletons::ReadWriteFileSingleton::checkOperationalAttribute(row.attribute, connectionName))
                result.append(row);
        }
    }
    for (const OmbrelAttribute &row : schemaRows) {
        // Needed for a plain new entry as well: without it the naming attribute would appear a
        // second time as an empty row.
        if (compareRdnAttribute(rdnNames, row.attribute))
            continue;
        // Limited to copies, because a new entry can have several objectclass rows and a test by
        // name would keep just the first. In a copy these rows have already come with the source
        // entry.
        if (copy && checkForAttributeInList(row.attribute, result))
            continue;
        result.append(row);
    }
    return sorted(result);
}

QString CreateAttributeList::getEntryTypeFromAttributeArray(const Rows &rows)
{
    // Account states are looked at for Active Directory and ADAM; with another server, or without
    // a browser, the second form passes over them.
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    return getEntryTypeFromAttributeArray(rows,
                                          browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory()));
}

QString CreateAttributeList::getEntryTypeFromAttributeArray(const Rows &rows, bool activeOrAdam)
{
    QString type = QStringLiteral("container");
    browser::properties::AccountDisabledFlags flags;
    // The account flags are worked out from the rows before the classes are looked at:
    // getSingleEntryType needs them, and a userAccountControl row may come after the objectClass
    // rows.
    if (activeOrAdam) {
        for (const OmbrelAttribute &row : rows) {
            if (same(row.attribute, QStringLiteral("userAccountControl")) && row.value) {
                bool ok = false;
                // Read as 64 bits and then narrowed, so that the signed and the unsigned spelling
                // of a 32-bit value are both accepted: 4294967295 becomes -1. Text that is not a
                // number leaves the field at its initial value.
                const qint64 value = row.value->toLongLong(&ok);
                if (ok)
                    flags.userAccountControl = qint32(value);
            } else if (same(row.attribute, QStringLiteral("lockouttime")) && row.value && !row.value->isEmpty()) {
                flags.lockOutTime = row.value;
            }
        }
        flags.setAccountFlags(flags.userAccountControl);
        flags.setUserMustChangePassword();
    }
    // The types that a further object class may still replace. Once a class gives a type outside
    // this list, that type stands and the remaining rows have no say.
    static const QStringList open = {QStringLiteral("container"), QStringLiteral("user"), QStringLiteral("userDisabled"),
                                     QStringLiteral("userLockedOut")};
    for (const OmbrelAttribute &row : rows) {
        if (open.contains(type) && same(row.attribute, QStringLiteral("objectClass")))
            type = browser::OmbrelBrowser::getSingleEntryType(row.value, flags.ACCOUNTDISABLE_FLAG,
                                                              flags.ACCOUNT_IS_LOCKED);
    }
    return type;
}

bool CreateAttributeList::compareRdnAttribute(const QStringList &rdnNames, const QString &name)
{
    // An empty name stands for an unused RDN slot and matches nothing.
    return std::any_of(rdnNames.cbegin(), rdnNames.cend(),
                       [&name](const QString &n) { return !n.isEmpty() && same(n, name); });
}

bool CreateAttributeList::checkForAttributeInList(const QString &name, const Rows &rows)
{
    // A row counts by its name even when it has no value.
    return std::any_of(rows.cbegin(), rows.cend(), [&name](const OmbrelAttribute &r) { return same(r.attribute, name); });
}

std::optional<QString> CreateAttributeList::getPrimaryGroupId(const Rows &rows)
{
    // The first row of that name decides; if its value is missing, the answer is nullopt, the same
    // as for no row at all.
    for (const OmbrelAttribute &row : rows) {
        if (same(row.attribute, QStringLiteral("primaryGroupID")))
            return row.value;
    }
    return std::nullopt;
}

std::optional<QString> CreateAttributeList::getRDNValue(const std::optional<QString> &rdn)
{
    if (!rdn)
        return std::nullopt;
    // Cuts at the first equals sign, so "cn=a=b" gives "a=b". Text without one, such as "Smith",
    // comes back whole, and escapes stay as written.
    const qsizetype equals = rdn->indexOf(QLatin1Char('='));
    return equals < 0 ? *rdn : rdn->mid(equals + 1);
}

QString CreateAttributeList::subStringParentDn(const QString &dn)
{
    // The parent is a DN the caller may send: its escapes stay as they are.
    const qsizetype comma = ldap::LDAPDN::firstRdnSeparator(dn);
    // "cn=a,ou=b,dc=c" gives "ou=b,dc=c". A DN of a single RDN has no separator and comes back
    // unchanged, so a loop that climbs from parent to parent must stop when the result no longer
    // differs.
    return comma < 0 ? dn : dn.mid(comma + 1);
}

QString CreateAttributeList::subStringFirstPart(const QString &dn)
{
    // The first RDN for display: an escaped comma shows as a plain comma; an escaped
    // backslash ("\\") stays as written, so "\\," is a backslash and a separator.
    const qsizetype comma = ldap::LDAPDN::firstRdnSeparator(dn);
    const QString first = comma < 0 ? dn : dn.left(comma);
    QString out;
    out.reserve(first.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        // An escape is taken as a pair. In "cn=a\,b" the backslash is dropped and the comma
        // copied, which gives "cn=a,b". Of two backslashes both are copied and stepped over
        // together, so the second is not read as the start of another escape. A lone backslash at
        // the end goes to the else branch and stays.
        if (first.at(i) == QLatin1Char('\\') && i + 1 < first.size()) {
            if (first.at(i + 1) != QLatin1Char(','))
                out += first.at(i);
            out += first.at(++i);
        } else {
            out += first.at(i);
        }
    }
    return out;
}

bool CreateAttributeList::checkIfActiveOrAdamDirectoryForUnattendedExport(
    const std::shared_ptr<ldap::LDAPConnection> &session)
{
    // The kind of server is inferred from its schema: sAMAccountName speaks for Active Directory,
    // msDS-UserAccountDisabled for ADAM. Without a schema the answer is no.
    const auto schema = singletons::ValueEditorLookup::schemaFor(true, session, QString());
    return schema
           && (schema->checkAttributeExist(QStringLiteral("sAMAccountName"))
               || schema->checkAttributeExist(QStringLiteral("msDS-UserAccountDisabled")));
}

bool CreateAttributeList::checkIfEdirectoryForUnattendedExport(const std::shared_ptr<ldap::LDAPConnection> &session)
{
    const auto schema = singletons::ValueEditorLookup::schemaFor(true, session, QString());
    // Active Directory and ADAM are ruled out first, so a schema that has one of their marker
    // attributes is not taken for eDirectory even if it has one of the two below as well.
    if (!schema || checkIfActiveOrAdamDirectoryForUnattendedExport(session))
        return false;
    return schema->checkAttributeExist(QStringLiteral("ndspkiDirectory"))
           || schema->checkAttributeExist(QStringLiteral("ndapLoginMgmt"));
}

// =======================================================================================
// Modification lists and new-entry lists

namespace {

// The same names for which the value table opens a byte editor (byteEditorFor). The two lists have
// to agree: a name missing here would have the row's text sent to the server in place of its
// bytes.
const QStringList kBinaryEditors = {QStringLiteral("Password Editor"), QStringLiteral("Certificate Editor"),
                                    QStringLiteral("AD GUID Editor"),  QStringLiteral("AD SID Editor"),
                                    QStringLiteral("File/Hex Dialog"), QStringLiteral("Image Editor")};

// The editor the browser in front names for an attribute.
QString currentEditor(const QString &attributeName)
{
    // The answer depends on which tab is in front at the time of the call. Without a browser the
    // name is empty, and the row is then treated as text.
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    return browser ? browser->getValueEditors(attributeName) : QString();
}

// Editors whose rows carry their value as bytes; the Boolean editor counts where the
// modification and entry builders say so.
bool isByteEditor(const QString &editor, bool booleanToo)
{
    return kBinaryEditors.contains(editor) || (booleanToo && editor == QLatin1String("Boolean Editor"));
}

void requireName(const OmbrelAttribute &row)
{
    if (row.attribute.isEmpty())
        throw std::invalid_argument("Attribute name cannot be null");
}

// Adds the row's value to the attribute set of an entry being built: a new attribute, or
// one more value of an attribute the set already has (names compared ignoring case).
void addRowToEntry(QList<ldap::LDAPAttribute> &attributes, const OmbrelAttribute &row, bool booleanIsByte)
{
    // The row must have a value, as the text paths dereference it; both callers pass over rows
    // without one.
    const QString editor = currentEditor(row.attribute);
    const auto existing = std::find_if(attributes.begin(), attributes.end(), [&row](const ldap::LDAPAttribute &a) {
        return same(a.getName(), row.attribute);
    });
    // Two mail rows thus become one attribute with two values and not two attributes of the same
    // name.
    if (existing != attributes.end()) {
        if (!isByteEditor(editor, false))
            existing->addValue(row.value->toUtf8());
        else if (row.binaryValue)
            existing->addValue(*row.binaryValue);
        return;
    }
    if (isByteEditor(editor, booleanIsByte)) {
        if (!row.binaryValue)
            throw std::invalid_argument("Attribute value cannot be null");
        attributes.append(ldap::LDAPAttribute(row.attribute, QList<QByteArray>{*row.binaryValue}));
    } else {
        attributes.append(ldap::LDAPAttribute(row.attribute, QList<QByteArray>{row.value->toUtf8()}));
    }
}

} // namespace

void CreateAttributeList::createModifyArrayList(QList<ldap::LDAPModification> &modifications,
                                                const std::optional<QString> &newText,
                                                const std::optional<QString> &oldText, const OmbrelAttribute &row,
                                                const BrowserPtr &browser)
{
    using ldap::LDAPAttribute;
    using ldap::LDAPModification;
    // Checked before a change is built, so a nameless row throws and leaves `modifications` as it
    // was.
    requireName(row);
    // Going from "a" to "b" deletes a and adds b; from "a" to an empty text deletes; from no old
    // text to "b" adds; equal texts give nothing. A missing new text also gives nothing, as it is
    // not the same as an emptied one.
    const bool deleteOld = oldText && !oldText->isEmpty() && newText && *newText != *oldText;
    const bool addNew = newText && !newText->isEmpty() && (!oldText || *newText != *oldText);
    QList<LDAPModification> changes;
    if (deleteOld) {
        // In LDAP a delete that names no value removes the whole attribute. That fits an attribute
        // with one value; where there are several, the old one has to be named or the others would
        // go with it.
        LDAPAttribute removed(row.attribute);
        if (row.multiple) {
            // One value of several goes: name it. A byte row without bytes has only its text.
            const QString editor = browser ? browser->getValueEditors(row.attribute) : QString();
            if (isByteEditor(editor, true) && row.binaryValue)
                removed.addValue(*row.binaryValue);
            else
                removed.addValue(oldText->toUtf8());
        }
        changes.append(LDAPModification(LDAPModification::DELETE, removed));
    }
    // The addition follows the deletion: the server applies the changes in order, and a
    // single-valued attribute would refuse the new value while the old one is still there.
    if (addNew)
        changes.append(LDAPModification(LDAPModification::ADD, LDAPAttribute(row.attribute, *newText)));
    modifications += changes;
}

std::optional<ldap::LDAPAttribute> CreateAttributeList::createLdapAttribute(const OmbrelAttribute &row)
{
    requireName(row);
    // Absence has two meanings here. A byte row without bytes gives nullopt, which the caller has
    // to expect, while a text row without a value throws. An empty text is a value and goes
    // through.
    if (isByteEditor(currentEditor(row.attribute), true)) {
        if (!row.binaryValue)
            return std::nullopt;
        return ldap::LDAPAttribute(row.attribute, QList<QByteArray>{*row.binaryValue});
    }
    if (!row.value)
        throw std::invalid_argument("Attribute value cannot be null");
    return ldap::LDAPAttribute(row.attribute, *row.value);
}

std::optional<ldap::LDAPAttribute> CreateAttributeList::createDeleteAttribute(const OmbrelAttribute &row)
{
    requireName(row);
    // A row that is one of several values names its own value, so the others stay; otherwise the
    // attribute name alone removes it all. A byte row without bytes can make the result nullopt
    // here too.
    if (row.multiple)
        return createLdapAttribute(row);
    return ldap::LDAPAttribute(row.attribute);
}

namespace {

enum class ServerKind { ActiveDirectory, Adam, Other };

ServerKind kindOf(const CreateAttributeList::BrowserPtr &browser)
{
    // Active Directory is asked first, so a server for which both tests hold counts as that.
    if (browser && browser->checkIfActiveDirectory())
        return ServerKind::ActiveDirectory;
    if (browser && browser->checkIfADAMDirectory())
        return ServerKind::Adam;
    return ServerKind::Other;
}

bool known(const CreateAttributeList::BrowserPtr &browser, const QString &objectClass)
{
    // Without a schema no class is known, so a template built with addKnown alone comes out empty.
    const auto schema = schemaOf(browser);
    return schema && schema->hasObjectClass(objectClass);
}

// The classes of a template, each only when known where the template says so.
class Template
{
public:
    explicit Template(CreateAttributeList::BrowserPtr browser) : m_browser(std::move(browser)) {}
    // Returns the object itself so that calls can be chained. The classes keep the order in which
    // they were added, and getMemberAttribute relies on the last one.
    Template &add(std::initializer_list<const char *> classes)
    {
        for (const char *c : classes)
            m_classes.append(QString::fromLatin1(c));
        return *this;
    }
    Template &addKnown(std::initializer_list<const char *> classes)
    {
        for (const char *c : classes) {
            if (known(m_browser, QString::fromLatin1(c)))
                m_classes.append(QString::fromLatin1(c));
        }
        return *this;
    }
    Rows rows() const
    {
        // Looked up once for the template, since its rows are all objectclass rows and share the
        // type.
        const QString type = m_browser ? m_browser->getAttributeType(QStringLiteral("objectClass")) : QString();
        Rows rows;
        for (const QString &c : m_classes) {
            OmbrelAttribute row(QStringLiteral("objectclass"), c);
            row.required = true;
            row.attributeType = type;
            // Counted in characters, which for these ASCII class names is the same as their length
            // in bytes.
            row.size = int(c.size());
            rows.append(row);
        }
        return rows;
    }

private:
    CreateAttributeList::BrowserPtr m_browser;
    QStringList m_classes;
};

} // namespace

CreateAttributeList::Rows CreateAttributeList::createSimpleUserAttributes(const BrowserPtr &browser)
{
    Template t(browser);
    // The classes are offered to the schema one by one, so a server that lacks securityPrincipal,
    // for instance, still gets the others.
    switch (kindOf(browser)) {
    case ServerKind::ActiveDirectory: t.addKnown({"top", "person", "organizationalPerson", "user"}); break;
    case ServerKind::Adam:
        t.addKnown({"top", "person", "organizationalPerson", "user", "msDS-BindableObject", "securityPrincipal"});
        break;
    case ServerKind::Other: t.addKnown({"top", "person", "organizationalPerson", "inetOrgPerson"}); break;
    }
    return t.rows();
}

CreateAttributeList::Rows CreateAttributeList::createSimpleGroupAttributes(const BrowserPtr &browser)
{
    Template t(browser);
    // On Active Directory and ADAM group is the one candidate; elsewhere the first class that the
    // schema knows wins, and the break keeps it at one. A schema with both groupOfNames and
    // groupOfUniqueNames gives top and groupOfNames. With no candidate known the list is empty,
    // without even top.
    if (kindOf(browser) != ServerKind::Other) {
        if (known(browser, QStringLiteral("group")))
            t.add({"top", "group"});
    } else {
        for (const char *c : {"group", "groupOfNames", "groupOfUniqueNames"}) {
            if (known(browser, QString::fromLatin1(c))) {
                t.add({"top", c});
                break;
            }
        }
    }
    return t.rows();
}

CreateAttributeList::Rows CreateAttributeList::createSimpleGroupAttributesAllGroups(const BrowserPtr &browser)
{
    Template t(browser);
    // The classes here are alternatives, which queryForAllGroups joins with "or", and not the
    // classes of one entry. That is why top is left out: as an alternative it would match other
    // entries too.
    if (kindOf(browser) != ServerKind::Other)
        t.addKnown({"group"});
    else
        t.add({"group", "groupOfNames", "groupOfUniqueNames", "groupOfURLs"});
    return t.rows();
}

CreateAttributeList::Rows CreateAttributeList::createInetOrgPersonObject(const BrowserPtr &browser)
{
    Template t(browser);
    // The chain is split in three so that inetOrgPerson, which is added without asking the schema,
    // keeps its place between user and msDS-BindableObject, which are added when known. Other
    // servers get a fixed list.
    if (kindOf(browser) == ServerKind::Adam)
        t.addKnown({"top", "person", "organizationalPerson", "user"}).add({"inetOrgPerson"}).addKnown(
            {"msDS-BindableObject", "securityPrincipal"});
    else
        t.add({"top", "person", "organizationalPerson", "user", "inetOrgPerson"});
    return t.rows();
}

// This template and those after it, down to createSharedFolderObject, use add and not addKnown:
// their class lists are fixed, and a class that the server lacks is not filtered out before the
// entry is sent.
CreateAttributeList::Rows CreateAttributeList::createPersonObject(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "person"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createOrganizationalPersonObject(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "person", "organizationalPerson"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createAddressBookObject(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "person", "organizationalPerson", "inetOrgPerson"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createComputerObject(const BrowserPtr &browser)
{
    // The list goes from top down to the most specific class, a superclass before its subclass: in
    // Active Directory a computer is a kind of user.
    return Template(browser).add({"top", "person", "organizationalPerson", "user", "computer"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createContactObject(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "person", "organizationalPerson", "contact"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createContainer(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "container"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createOrganization(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "organization"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createOrganizationalUnit(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "organizationalUnit"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createUniqueGroup(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "groupOfUniqueNames"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createEdirNestedGroup(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "groupOfNames", "nestedGroupAux"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createGroupOfUrls(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "groupOfURLs"}).rows();
}

CreateAttributeList::Rows CreateAttributeList::createSharedFolderObject(const BrowserPtr &browser)
{
    return Template(browser).add({"top", "leaf", "connectionPoint", "volume"}).rows();
}

// Builds `count` entries from one set of rows. With count 3, prefix "x", RDN cn=Smith and parent
// ou=Sales the DNs are `firstDn` as given, then cn=x1Smith,ou=Sales and cn=x2Smith,ou=Sales. With
// a count above 1, `rows` is changed on the way: its text RDN rows end up with the values of the
// last entry.
std::optional<CreateAttributeList::NewEntries>
CreateAttributeList::createEntryList(Rows &rows, const QString &firstDn, int count, const QString &prefix,
                                     const QStringList &rdnNames, const QStringList &rdnValues, const QString &parentDn)
{
    if (count <= 0)
        return std::nullopt;
    NewEntries created;
    created.parentDn = parentDn;
    // The first entry has to be built before the loop, while the rows still hold the values as
    // entered; addMultipleUsers overwrites the naming ones.
    created.entryType = addNewUser(created.entries, rows, firstDn);
    for (int i = 1; i < count; ++i) {
        QString dn;
        for (qsizetype p = 0; p < rdnNames.size(); ++p) {
            if (rdnNames.at(p).isEmpty())
                continue;
            // The value is the user's text: escaped so that it stays one RDN value.
            dn += rdnNames.at(p) + QLatin1Char('=')
                  + ldap::LDAPDN::escapeValue(prefix + QString::number(i) + valueAt(rdnValues, p)) + QLatin1Char(',');
        }
        dn += parentDn;
        addMultipleUsers(created.entries, rows, dn, rdnNames, i, prefix, rdnValues);
    }
    return created;
}

QString CreateAttributeList::addNewUser(QList<ldap::LDAPEntry> &entries, const Rows &rows, const QString &dn)
{
    QString type = QStringLiteral("container");
    // Remembers that a user class was met. If a later class gives container by itself, the return
    // line still answers user.
    bool wasUser = false;
    QList<ldap::LDAPAttribute> attributes;
    for (const OmbrelAttribute &row : rows) {
        // Container and user may be replaced by a later class row; another type is kept once it is
        // found.
        if ((type == QLatin1String("container") || type == QLatin1String("user"))
            && same(row.attribute, QStringLiteral("objectClass"))) {
            // The two false flags say that an entry yet to be created is neither disabled nor
            // locked.
            type = browser::OmbrelBrowser::getSingleEntryType(row.value, false, false);
            if (type == QLatin1String("user"))
                wasUser = true;
        }
        // Fields left blank are passed over: addRowToEntry needs a value, and the new entry gets
        // no attribute for them.
        if (!row.value || row.value->isEmpty())
            continue;
        addRowToEntry(attributes, row, true);
    }
    entries.append(ldap::LDAPEntry(dn, attributes));
    return type == QLatin1String("container") && wasUser ? QStringLiteral("user") : type;
}

void CreateAttributeList::addMultipleUsers(QList<ldap::LDAPEntry> &entries, Rows &rows, const QString &dn,
                                           const QStringList &rdnNames, int number, const QString &prefix,
                                           const QStringList &rdnValues)
{
    QList<ldap::LDAPAttribute> attributes;
    for (OmbrelAttribute &row : rows) {
        if (!row.value || row.value->isEmpty())
            continue;
        // Rows with a byte editor are taken as they are, since a prefix and a number make sense
        // for text alone.
        if (!isByteEditor(currentEditor(row.attribute), false)) {
            for (qsizetype p = 0; p < rdnNames.size(); ++p) {
                if (!rdnNames.at(p).isEmpty() && same(rdnNames.at(p), row.attribute)) {
                    // Built from the original RDN value and not from the row, which still holds
                    // the previous entry's value: the second pass gives x2Smith and not x2x1Smith.
                    // It is not escaped, unlike in the DN, because an attribute value does not
                    // follow DN syntax.
                    row.value = prefix + QString::number(number) + valueAt(rdnValues, p);
                    break;
                }
            }
        }
        addRowToEntry(attributes, row, false);
    }
    entries.append(ldap::LDAPEntry(dn, attributes));
}

// =======================================================================================
// Group membership, report filter fragments and the country table

namespace {

bool schemaHas(const std::shared_ptr<singletons::SchemaSingleton> &schema, const char *attribute)
{
    // Without a schema no attribute is found, and AddRemoveUserToFromGroup then ends in its own
    // exception before a request is sent.
    return schema && schema->checkAttributeExist(QString::fromLatin1(attribute));
}

ldap::LDAPModification membershipChange(ldap::LDAPModification::Op op, const char *attribute, const QString &dn)
{
    return ldap::LDAPModification(op, ldap::LDAPAttribute(QString::fromLatin1(attribute), dn));
}

QStringList classesOf(const Rows &templateRows)
{
    QStringList classes;
    // A row without a value gives an empty text and keeps its place, so the list has one item for
    // each row.
    for (const OmbrelAttribute &row : templateRows)
        classes.append(row.value.value_or(QString()));
    return classes;
}

} // namespace

void CreateAttributeList::AddRemoveUserToFromGroup(LDAPConnection &connection, const QString &userDn,
                                                   const QString &groupDn, ldap::LDAPModification::Op op)
{
    using ldap::LDAPModification;
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    const auto schema = schemaOf(browser);
    // A membership can be stored on two entries, the user and the group. An LDAP modify changes
    // one entry, so the halves are separate requests, and the first has to be undone if the second
    // fails.
    QList<LDAPModification> userSide;
    QList<LDAPModification> groupSide;
    // Active Directory and ADAM keep the membership on the group alone: the server derives the
    // user's memberOf from the group's member values, and it cannot be written.
    if (kindOf(browser) != ServerKind::Other) {
        if (schemaHas(schema, "member"))
            groupSide.append(membershipChange(op, "member", userDn));
    } else {
        if (schemaHas(schema, "groupMembership"))
            userSide.append(membershipChange(op, "groupMembership", groupDn));
        if (schemaHas(schema, "securityEquals"))
            userSide.append(membershipChange(op, "securityEquals", groupDn));
        if (schemaHas(schema, "uniqueMember"))
            groupSide.append(membershipChange(op, "uniqueMember", userDn));
        if (schemaHas(schema, "equivalentToMe"))
            groupSide.append(membershipChange(op, "equivalentToMe", userDn));
        // A server that knows only one group-side attribute gets a change of that one: a
        // uniqueMember change on a schema without uniqueMember fails with an error that names
        // an attribute the user never had.
    }
    if (userSide.isEmpty() && groupSide.isEmpty())
        throw LDAPException::withMessage(LDAPException::NO_SUCH_ATTRIBUTE, QStringLiteral("Unable to change group membership"),
                                         QStringLiteral("No uniquemember attribute available"));
    bool userChanged = false;
    try {
        if (!userSide.isEmpty()) {
            connection.modify(userDn, userSide);
            userChanged = true;
        }
        if (!groupSide.isEmpty())
            connection.modify(groupDn, groupSide);
    } catch (const LDAPException &e) {
        qCWarning(ombrel::util::lcLdap).noquote().nospace() << e.toString();
        // Only the user's half that this call changed is taken back: when the user's own
        // request failed, its values may have been there before and must stay. An addition
        // is undone by removing the values, a removal by adding them again, so that a failed
        // change never leaves the membership half-done.
        if (userChanged) {
            // Has a try of its own, so that a failed undo is logged and does not hide the first
            // error: the throw after it passes on the exception that started the undo.
            try {
                if (op == LDAPModification::ADD) {
                    doCleanup(connection, userDn, groupDn);
                } else {
                    // Turns each deletion sent before into an addition of the same attribute and
                    // value, for instance groupMembership with the group's DN.
                    QList<LDAPModification> restore;
                    for (const LDAPModification &removed : std::as_const(userSide))
                        restore.append(LDAPModification(LDAPModification::ADD, removed.getAttribute()));
                    connection.modify(userDn, restore);
                }
            } catch (const LDAPException &cleanup) {
                qCWarning(ombrel::util::lcLdap).noquote().nospace() << cleanup.toString();
            }
        }
        throw;
    }
}

void CreateAttributeList::doCleanup(LDAPConnection &connection, const QString &userDn, const QString &groupDn)
{
    using ldap::LDAPModification;
    // Makes the same schema tests as the addition did, so it deletes the attributes that were
    // added. A further user-side attribute would have to be entered in both functions.
    const auto schema = schemaOf(OmbrelMainApp::currentOmbrelBrowser());
    QList<LDAPModification> changes;
    if (schemaHas(schema, "groupMembership"))
        changes.append(membershipChange(LDAPModification::DELETE, "groupMembership", groupDn));
    if (schemaHas(schema, "securityEquals"))
        changes.append(membershipChange(LDAPModification::DELETE, "securityEquals", groupDn));
    if (!changes.isEmpty())
        connection.modify(userDn, changes);
}

QString CreateAttributeList::queryForUser()
{
    // Joined with "and", since a user entry has the classes together: top and person give
    // "objectClass=top and objectClass=person". This is the wording of the report filter and not
    // LDAP filter syntax.
    return QStringLiteral("objectClass=")
           + classesOf(createSimpleUserAttributes(OmbrelMainApp::currentOmbrelBrowser())).join(QStringLiteral(" and objectClass="));
}

QString CreateAttributeList::queryForGroup()
{
    // Covers the one group class that createSimpleGroupAttributes picks, for example
    // "objectClass=top and objectClass=groupOfNames". Groups of the other classes are met by
    // queryForAllGroups.
    return QStringLiteral("objectClass=")
           + classesOf(createSimpleGroupAttributes(OmbrelMainApp::currentOmbrelBrowser())).join(QStringLiteral(" and objectClass="));
}

QString CreateAttributeList::queryForAllGroups()
{
    // The parentheses keep the alternatives together when the fragment is combined with a further
    // condition; without them an "and" would normally bind to the last alternative alone.
    return QStringLiteral("(objectClass=")
           + classesOf(createSimpleGroupAttributesAllGroups(OmbrelMainApp::currentOmbrelBrowser()))
                 .join(QStringLiteral(" or objectClass="))
           + QLatin1Char(')');
}

QString CreateAttributeList::getMemberAttribute()
{
    const QStringList classes = classesOf(createSimpleGroupAttributes(OmbrelMainApp::currentOmbrelBrowser()));
    if (classes.isEmpty())
        return QStringLiteral("");
    // The template ends with the group class itself, so the last item decides: groupOfUniqueNames
    // keeps its members in uniqueMember, group and groupOfNames in member.
    return same(classes.last(), QStringLiteral("groupOfUniqueNames")) ? QStringLiteral("uniqueMember")
                                                                      : QStringLiteral("member");
}

QString CreateAttributeList::queryForGroupWithMembers(bool emptyGroups)
{
    // With groupOfNames this gives "member is null" for empty groups and "member is not null" for
    // the others. Where no group class is known the fragment is empty and not a condition on a
    // nameless attribute.
    const QString attribute = getMemberAttribute();
    if (attribute.isEmpty())
        return QStringLiteral("");
    return attribute + (emptyGroups ? QStringLiteral(" is null") : QStringLiteral(" is not null"));
}

namespace {

// Country names as the Address tab shows them, with their two-letter codes, in table order.
const char *const kCountries[][2] = {
    {"Afghanistan", "AF"},
    {"Albania", "AL"},
    {"Algeria", "DZ"},
    {"American Samoa", "AS"},
    {"Andorra", "AD"},
    {"Angola", "AO"},
    {"Anguilla", "AI"},
    {"Antarctica", "AQ"},
    {"Antigua & Barbuda", "AG"},
    {"Argentina", "AR"},
    {"Armenia", "AM"},
    {"Aruba", "AW"},
    {"Australia", "AU"},
    {"Austria", "AT"},
    {"Azerbaijan", "AZ"},
    {"Bahama", "BS"},
    {"Bahrain", "BH"},
    {"Bangladesh", "BD"},
    {"Barbados", "BB"},
    {"Belarus", "BY"},
    {"Belgium", "BE"},
    {"Belize", "BZ"},
    {"Benin", "BJ"},
    {"Bermuda", "BM"},
    {"Bhutan", "BT"},
    {"Bolivia", "BO"},
    {"Bosnia and Herzegovina", "BA"},
    {"Botswana", "BW"},
    {"Bouvet Island", "BV"},
    {"Brazil", "BR"},
    {"British Indian Ocean Territory", "IO"},
    {"British Virgin Islands", "VG"},
    {"Brunei Darussalam", "BN"},
    {"Bulgaria", "BG"},
    {"Burkina Faso", "BF"},
    {"Burma (no longer exists)", "BU"},
    {"Burundi", "BI"},
    {"Cambodia", "KH"},
    {"Cameroon", "CM"},
    {"Canada", "CA"},
    {"Cape Verde", "CV"},
    {"Cayman Islands", "KY"},
    {"Central African Republic", "CF"},
    {"Chad", "TD"},
    {"Chile", "CL"},
    {"China", "CN"},
    {"Christmas Island", "CX"},
    {"Cocos (Keeling) Islands", "CC"},
    {"Colombia", "CO"},
    {"Comoros", "KM"},
    {"Congo", "CG"},
    {"Cook Iislands", "CK"},
    {"Costa Rica", "CR"},
    {"Côte D'ivoire (Ivory Coast)", "CI"},
    {"Croatia", "HR"},
    {"Cuba", "CU"},
    {"Cyprus", "CY"},
    {"Czech Republic", "CZ"},
    {"Czechoslovakia (no longer exists)", "CS"},
    {"Democratic Yemen (no longer exists)", "YD"},
    {"Denmark", "DK"},
    {"Djibouti", "DJ"},
    {"Dominica", "DM"},
    {"Dominican Republic", "DO"},
    {"East Timor", "TP"},
    {"Ecuador", "EC"},
    {"Egypt", "EG"},
    {"El Salvador", "SV"},
    {"Equatorial Guinea", "GQ"},
    {"Eritrea", "ER"},
    {"Estonia", "EE"},
    {"Ethiopia", "ET"},
    {"Falkland Islands (Malvinas)", "FK"},
    {"Faroe Islands", "FO"},
    {"Fiji", "FJ"},
    {"Finland", "FI"},
    {"France", "FR"},
    {"France, Metropolitan", "FX"},
    {"French Guiana", "GF"},
    {"French Polynesia", "PF"},
    {"French Southern Territories", "TF"},
    {"Gabon", "GA"},
    {"Gambia", "GM"},
    {"Georgia", "GE"},
    {"German Democratic Republic (no longer exists)", "DD"},
    {"Germany", "DE"},
    {"Ghana", "GH"},
    {"Gibraltar", "GI"},
    {"Greece", "GR"},
    {"Greenland", "GL"},
    {"Grenada", "GD"},
    {"Guadeloupe", "GP"},
    {"Guam", "GU"},
    {"Guatemala", "GT"},
    {"Guinea", "GN"},
    {"Guinea-Bissau", "GW"},
    {"Guyana", "GY"},
    {"Haiti", "HT"},
    {"Heard & McDonald Islands", "HM"},
    {"Honduras", "HN"},
    {"Hong Kong", "HK"},
    {"Hungary", "HU"},
    {"Iceland", "IS"},
    {"India", "IN"},
    {"Indonesia", "ID"},
    {"Iraq", "IQ"},
    {"Ireland", "IE"},
    {"Islamic Republic of Iran", "IR"},
    {"Israel", "IL"},
    {"Italy", "IT"},
    {"Jamaica", "JM"},
    {"Japan", "JP"},
    {"Jordan", "JO"},
    {"Kazakhstan", "KZ"},
    {"Kenya", "KE"},
    {"Kiribati", "KI"},
    {"Korea, Democratic People's Republic of", "KP"},
    {"Korea, Republic of", "KR"},
    {"Kuwait", "KW"},
    {"Kyrgyzstan", "KG"},
    {"Lao People's Democratic Republic", "LA"},
    {"Latvia", "LV"},
    {"Lebanon", "LB"},
    {"Lesotho", "LS"},
    {"Liberia", "LR"},
    {"Libyan Arab Jamahiriya", "LY"},
    {"Liechtenstein", "LI"},
    {"Lithuania", "LT"},
    {"Luxembourg", "LU"},
    {"Macau", "MO"},
    {"Madagascar", "MG"},
    {"Malawi", "MW"},
    {"Malaysia", "MY"},
    {"Maldives", "MV"},
    {"Mali", "ML"},
    {"Malta", "MT"},
    {"Marshall Islands", "MH"},
    {"Martinique", "MQ"},
    {"Mauritania", "MR"},
    {"Mauritius", "MU"},
    {"Mayotte", "YT"},
    {"Mexico", "MX"},
    {"Micronesia", "FM"},
    {"Moldova, Republic of", "MD"},
    {"Monaco", "MC"},
    {"Mongolia", "MN"},
    {"Monserrat", "MS"},
    {"Morocco", "MA"},
    {"Mozambique", "MZ"},
    {"Myanmar", "MM"},
    {"Namibia", "NA"},
    {"Nauru", "NR"},
    {"Nepal", "NP"},
    {"Netherlands", "NL"},
    {"Netherlands Antilles", "AN"},
    {"Neutral Zone (no longer exists)", "NT"},
    {"New Caledonia", "NC"},
    {"New Zealand", "NZ"},
    {"Nicaragua", "NI"},
    {"Niger", "NE"},
    {"Nigeria", "NG"},
    {"Niue", "NU"},
    {"Norfolk Island", "NF"},
    {"Northern Mariana Islands", "MP"},
    {"Norway", "NO"},
    {"Oman", "OM"},
    {"Pakistan", "PK"},
    {"Palau", "PW"},
    {"Panama", "PA"},
    {"Papua New Guinea", "PG"},
    {"Paraguay", "PY"},
    {"Peru", "PE"},
    {"Philippines", "PH"},
    {"Pitcairn", "PN"},
    {"Poland", "PL"},
    {"Portugal", "PT"},
    {"Puerto Rico", "PR"},
    {"Qatar", "QA"},
    {"Réunion", "RE"},
    {"Romania", "RO"},
    {"Russian Federation", "RU"},
    {"Rwanda", "RW"},
    {"Saint Lucia", "LC"},
    {"Samoa", "WS"},
    {"San Marino", "SM"},
    {"Sao Tome & Principe", "ST"},
    {"Saudi Arabia", "SA"},
    {"Senegal", "SN"},
    {"Seychelles", "SC"},
    {"Sierra Leone", "SL"},
    {"Singapore", "SG"},
    {"Slovakia", "SK"},
    {"Slovenia", "SI"},
    {"Solomon Islands", "SB"},
    {"Somalia", "SO"},
    {"South Africa", "ZA"},
    {"South Georgia and the South Sandwich Islands", "GS"},
    {"Spain", "ES"},
    {"Sri Lanka", "LK"},
    {"St. Helena", "SH"},
    {"St. Kitts and Nevis", "KN"},
    {"St. Pierre & Miquelon", "PM"},
    {"St. Vincent & the Grenadines", "VC"},
    {"Sudan", "SD"},
    {"Suriname", "SR"},
    {"Svalbard & Jan Mayen Islands", "SJ"},
    {"Swaziland", "SZ"},
    {"Sweden", "SE"},
    {"Switzerland", "CH"},
    {"Syrian Arab Republic", "SY"},
    {"Taiwan, Province of China", "TW"},
    {"Tajikistan", "TJ"},
    {"Tanzania, United Republic of", "TZ"},
    {"Thailand", "TH"},
    {"Togo", "TG"},
    {"Tokelau", "TK"},
    {"Tonga", "TO"},
    {"Trinidad & Tobago", "TT"},
    {"Tunisia", "TN"},
    {"Turkey", "TR"},
    {"Turkmenistan", "TM"},
    {"Turks & Caicos Islands", "TC"},
    {"Tuvalu", "TV"},
    {"Uganda", "UG"},
    {"Ukraine", "UA"},
    {"Union of Soviet Socialist Republics (no longer exists)", "SU"},
    {"United Arab Emirates", "AE"},
    {"United Kingdom", "GB"},
    {"United States Minor Outlying Islands", "UM"},
    {"United States of America", "US"},
    {"United States Virgin Islands", "VI"},
    {"Uruguay", "UY"},
    {"Uzbekistan", "UZ"},
    {"Vanuatu", "VU"},
    {"Vatican City State (Holy See)", "VA"},
    {"Venezuela", "VE"},
    {"Viet Nam", "VN"},
    {"Wallis & Futuna Islands", "WF"},
    {"Western Sahara", "EH"},
    {"Yemen", "YE"},
    {"Yugoslavia", "YU"},
    {"Zaire", "ZR"},
    {"Zambia", "ZM"},
    {"Zimbabwe", "ZW"},
};

const QHash<QString, QString> &countryMap()
{
    // Built on first use. C++ initialises a static local a single time even if several threads
    // arrive together, and afterwards the map is just read.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        // The names are read as UTF-8 because some have accents, such as Réunion; the codes are
        // plain ASCII.
        for (const auto &c : kCountries)
            m.insert(QString::fromUtf8(c[0]), QString::fromLatin1(c[1]));
        return m;
    }();
    return map;
}

} // namespace

void CreateAttributeList::createCountryHashMap()
{
    // Calling this is optional: it builds the map ahead of time, and getCountryCode would
    // otherwise do so on its first call.
    countryMap();
}

QString CreateAttributeList::getCountryCode(const QString &countryName)
{
    // The name must match the table exactly, case included: "Germany" gives DE, while "germany"
    // gives an empty text.
    return countryMap().value(countryName, QStringLiteral(""));
}

QStringList CreateAttributeList::countryNames()
{
    // Goes through the array and not the map, because a QHash has no dependable order and the
    // names are wanted in table order.
    QStringList names;
    for (const auto &c : kCountries)
        names.append(QString::fromUtf8(c[0]));
    return names;
}

// =======================================================================================
// Value editors by attribute

namespace {

const QStringList kTimeEditors = {QStringLiteral("AD Time Editor"), QStringLiteral("Generalized Time Editor"),
                                  QStringLiteral("Unix Time Editor")};
// Three of the six names in kBinaryEditors; the password, SID and GUID editors are left out.
const QStringList kFileEditors = {QStringLiteral("File/Hex Dialog"), QStringLiteral("Certificate Editor"),
                                  QStringLiteral("Image Editor")};

bool isSidOrGuid(const QString &editor)
{
    return editor == QLatin1String("AD SID Editor") || editor == QLatin1String("AD GUID Editor");
}

std::optional<QString> timeEditorOf(const QString &editor, const QString &attributeName, const QString &connectionName)
{
    // The operational test comes first and returns a heading, not an editor name, even for an
    // attribute that has a time editor. A caller therefore has to look at the text and not take a
    // result as proof of a time editor; nullopt means neither.
    if (singletons::ReadWriteFileSingleton::checkOperationalAttribute(attributeName, connectionName))
        return QStringLiteral("Operational attributes:");
    return kTimeEditors.contains(editor) ? std::optional(editor) : std::nullopt;
}

} // namespace

QString CreateAttributeList::getValueEditorsForUnattendedExport(const QString &attributeName,
                                                                const std::shared_ptr<ldap::LDAPConnection> &session,
                                                                const QString &connectionName)
{
    // The editor comes from the schema of the given session, so no browser needs to be in front.
    // The local keeps the schema alive while the look-up uses the bare pointer.
    const auto schema = singletons::ValueEditorLookup::schemaFor(true, session, connectionName);
    return singletons::ValueEditorLookup::getValueEditors(attributeName, schema.get());
}

// Goes from the attribute to its editor by way of the browser in front; without a browser the
// answer is false.
bool CreateAttributeList::checkForBinaryEditor(const QString &attributeName)
{
    return checkForBinaryEditors(currentEditor(attributeName));
}

// Decides by the row's attribute name and not by whether the row holds bytes.
bool CreateAttributeList::checkForBinaryEditors(const OmbrelAttribute &row)
{
    return checkForBinaryEditor(row.attribute);
}

// Takes an editor name, unlike its neighbours that take an attribute name. Passing an attribute
// such as jpegPhoto here compiles and gives false.
bool CreateAttributeList::checkForBinaryEditors(const QString &editorName)
{
    return kBinaryEditors.contains(editorName);
}

// Leaves out the SID and GUID editors as well as the password editor, so it is narrower than
// checkForBinaryEditor by three names.
bool CreateAttributeList::checkForBinaryEditorNoPassword(const QString &attributeName)
{
    return kFileEditors.contains(currentEditor(attributeName));
}

// Tests for the same three editors as the function above, with the editor taken from the session's
// schema and not from the browser in front.
bool CreateAttributeList::checkForBinaryEditorUnattendedExport(const QString &attributeName,
                                                               const std::shared_ptr<ldap::LDAPConnection> &session,
                                                               const QString &connectionName)
{
    return kFileEditors.contains(getValueEditorsForUnattendedExport(attributeName, session, connectionName));
}

// Covers the two binary identifiers that checkForBinaryEditorNoPassword leaves out, so a caller
// that wants both groups has to make both tests.
bool CreateAttributeList::checkForSidorGUIDEditor(const QString &attributeName)
{
    return isSidOrGuid(currentEditor(attributeName));
}

bool CreateAttributeList::checkForSidOrGuidUnattendedExport(const QString &attributeName,
                                                            const std::shared_ptr<ldap::LDAPConnection> &session,
                                                            const QString &connectionName)
{
    return isSidOrGuid(getValueEditorsForUnattendedExport(attributeName, session, connectionName));
}

bool CreateAttributeList::checkForCertEditor(const QString &attributeName)
{
    return currentEditor(attributeName) == QLatin1String("Certificate Editor");
}

// Like the other unattended tests, this repeats the schema and editor look-up on each call, so a
// loop over many values of one attribute can ask once and keep the answer.
bool CreateAttributeList::checkForCertEditorUnattendedExport(const QString &attributeName,
                                                             const std::shared_ptr<ldap::LDAPConnection> &session,
                                                             const QString &connectionName)
{
    return getValueEditorsForUnattendedExport(attributeName, session, connectionName) == QLatin1String("Certificate Editor");
}

bool CreateAttributeList::checkForImageEditor(const QString &attributeName)
{
    return currentEditor(attributeName) == QLatin1String("Image Editor");
}

bool CreateAttributeList::checkForImageEditorUnattendedExport(const QString &attributeName,
                                                              const std::shared_ptr<ldap::LDAPConnection> &session,
                                                              const QString &connectionName)
{
    return getValueEditorsForUnattendedExport(attributeName, session, connectionName) == QLatin1String("Image Editor");
}

// checkForBinaryEditor is false for such a row, because kBinaryEditors does not hold the Boolean
// editor, although createLdapAttribute takes the row's value from its bytes.
bool CreateAttributeList::checkForBooleanEditor(const OmbrelAttribute &row)
{
    return currentEditor(row.attribute) == QLatin1String("Boolean Editor");
}

bool CreateAttributeList::checkForIntegerEditor(const QString &attributeName)
{
    return currentEditor(attributeName) == QLatin1String("Integer Editor");
}

// The editor comes from the browser in front while the operational test uses the connection name
// given, so the two have to belong to the same connection.
std::optional<QString> CreateAttributeList::checkForTimeEditor(const QString &attributeName, const QString &connectionName)
{
    return timeEditorOf(currentEditor(attributeName), attributeName, connectionName);
}

// Takes the editor and the connection name from one browser, so the two cannot disagree whichever
// tab is in front.
std::optional<QString> CreateAttributeList::checkForTimeEditor(const QString &attributeName,
                                                               const browser::OmbrelBrowser &browser)
{
    return timeEditorOf(browser.getValueEditors(attributeName), attributeName, browser.connectionName());
}

// For a caller that has a schema at hand: no browser is asked, and the connection name serves the
// operational test alone.
std::optional<QString> CreateAttributeList::checkForTimeEditor(const QString &attributeName,
                                                               singletons::SchemaSingleton *schema,
                                                               const QString &connectionName)
{
    return timeEditorOf(singletons::ValueEditorLookup::getValueEditors(attributeName, schema), attributeName,
                        connectionName);
}

// The connection name is used twice here, to find the schema for the editor and again for the
// operational test.
std::optional<QString> CreateAttributeList::checkForTimeEditorUnattendedExport(
    const QString &attributeName, const std::shared_ptr<ldap::LDAPConnection> &session, const QString &connectionName)
{
    return timeEditorOf(getValueEditorsForUnattendedExport(attributeName, session, connectionName), attributeName,
                        connectionName);
}

} // namespace ombrel::editors::add::util
