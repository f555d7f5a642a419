#include "GroupReaders.h"

#include "browser/EntryReader.h"
#include "browser/LevelReader.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"
#include "ldap/ValueBlock.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LargePages.h"

#include <QLoggingCategory>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace ombrel::groups {

Q_LOGGING_CATEGORY(lcGroupReaders, "ombrel.groups.readers")

using browser::OmbrelBrowser;
using ldap::LDAPException;
using singletons::ReadWriteFileSingleton;

// Written out (not taken from NestedMembership): statics of two files have no order of
// initialisation.
const QString GroupReaders::groupFilter = QStringLiteral(
    "(|(objectClass=groupofnames)(objectClass=groupofuniquenames)(objectClass=group)(objectClass=groupOfURLs))");
const QString GroupReaders::sizeLimitAdvice = QStringLiteral(" Please login with an admin account to view members and groups");

namespace {

// Failures that end a whole search, not one entry of it.
bool endsTheSearch(const LDAPException &e)
{
    switch (e.getResultCode()) {
    case LDAPException::SIZE_LIMIT_EXCEEDED:
    case LDAPException::TIME_LIMIT_EXCEEDED:
    case LDAPException::ADMIN_LIMIT_EXCEEDED:
    case LDAPException::SERVER_DOWN:
    case LDAPException::CONNECT_ERROR:
    case LDAPException::TIMEOUT:
    case LDAPException::USER_CANCELLED:
        return true;
    default:
        return false;
    }
}

int pageSizeFor(OmbrelBrowser &browser)
{
    if (!ReadWriteFileSingleton::getLdapPagedResultControlFlag() || browser.checkIfEDirectory())
        return 0;
    return ReadWriteFileSingleton::getPageSizeLimit();
}

QByteArray cookieOf(const ldap::LDAPSearchResults &results)
{
    const auto response = ldap::LDAPPagedResultsControl::findResponse(results.getResponseControls());
    return response ? response->cookie : QByteArray();
}

// One record per value, made by `make(name, value)`: the value as text and its first RDN as
// name. A group's values are mostly DNs in ASCII: the texts of one attribute, DNs and names,
// share one block (ValueBlock.h), not two allocations a value.
template <typename Make>
void forEachMemberText(const ldap::ValueList &values, Make &&make)
{
    // Room for the values and their names: a UTF-8 value of n bytes is at most n UTF-16 units.
    const qsizetype count = values.size();
    qsizetype units = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView v = values.at(i);
        units += v.size() + 1;
        const auto *comma = static_cast<const char *>(std::memchr(v.data(), ',', size_t(v.size())));
        if (comma)
            units += (comma - v.data()) + 1;
    }
    ldap::TextBlock block(count > 1 ? units : 0);
    for (qsizetype i = 0; i < count; ++i) {
        QString value = block.fromUtf8(values.at(i));
        // The first RDN as OmbrelBrowser::subStringDn finds it: up to the first comma when no
        // escape comes before it, else its own reading.
        qsizetype end = -1;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c == QLatin1Char('\\'))
                break;
            if (c == QLatin1Char(',')) {
                end = i;
                break;
            }
        }
        // The name is made before the value is handed on (moved).
        QString name = end > 0 ? block.copy(QStringView(value).left(end)) : OmbrelBrowser::subStringDn(value);
        make(std::move(name), std::move(value));
    }
}

// Each value as text (QString::fromUtf8), the texts of one attribute in one block.
template <typename Take>
void forEachValueText(const ldap::ValueList &values, Take &&take)
{
    const qsizetype count = values.size();
    qsizetype units = 0;
    for (qsizetype i = 0; i < count; ++i)
        units += values.at(i).size() + 1;
    ldap::TextBlock block(count > 1 ? units : 0);
    for (qsizetype i = 0; i < count; ++i)
        take(block.fromUtf8(values.at(i)));
}

} // namespace

GroupReaders::GroupReaders(std::shared_ptr<browser::OmbrelBrowser> browser, GroupSearchState::Token token)
    : m_browser(std::move(browser)), m_token(std::move(token))
{
}

std::shared_ptr<GroupSearchState> GroupReaders::state() const
{
    return GroupSearchState::of(*m_browser);
}

std::shared_ptr<ldap::LDAPConnection> GroupReaders::session() const
{
    auto conn = m_browser ? m_browser->sessionForWork() : nullptr;
    if (!conn)
        throw LDAPException(LDAPException::CONNECT_ERROR);
    return conn;
}

QList<util::MembersDO> GroupReaders::readValues(const QString &dn, const QString &filter, const QStringList &attributes,
                                                bool paged, const std::optional<QStringList> &controlOids)
{
    QList<MembersDO> rows;
    readValueLists(dn, filter, attributes, paged, controlOids, [&rows](const ldap::ValueList &values) {
        rows.reserve(rows.size() + values.size());
        forEachMemberText(values, [&rows](QString name, QString value) {
            rows.append(util::MembersDO(std::move(name), std::move(value)));
        });
    });
    return rows;
}

std::vector<util::MemberOfDONested> GroupReaders::MemberRowsForGroups(const QString &dn, const QString &filter)
{
    std::vector<util::MemberOfDONested> rows;
    readValueLists(dn, filter, OmbrelBrowser::groupMemberAttr, true, std::nullopt,
                   [&rows](const ldap::ValueList &values) {
                       const size_t needed = rows.size() + size_t(values.size());
                       if (needed > rows.capacity()) {
                           rows.reserve(std::max(needed, rows.capacity() * 2));
                           ombrel::util::preferLargePages(rows.data(), rows.capacity() * sizeof(util::MemberOfDONested));
                       }
                       forEachMemberText(values, [&rows](QString name, QString value) {
                           rows.emplace_back(std::move(name), std::move(value));
                       });
                   });
    return rows;
}

void GroupReaders::readValueLists(const QString &dn, const QString &filter, const QStringList &attributes, bool paged,
                                  const std::optional<QStringList> &controlOids,
                                  const std::function<void(const ldap::ValueList &)> &take)
{
    const auto conn = session();
    int pageSize = 0;
    int maxResults = 0;
    if (paged) {
        pageSize = pageSizeFor(*m_browser);
        const QString maxText = shell::OmbrelMainApp::maxResultsText();
        maxResults = maxText.trimmed().isEmpty() ? 1000 : browser::LevelReader::parseMaxResults(maxText);
    }
    QByteArray cookie;
    do {
        std::optional<ldap::LDAPSearchConstraints> constraints;
        if (paged) {
            std::optional<ldap::LDAPControl> control;
            if (pageSize > 0)
                control = ldap::LDAPPagedResultsControl(pageSize, cookie).toControl();
            constraints = OmbrelBrowser::setConnectionConstraint(maxResults, controlOids, control);
        }
        auto results = conn->search(dn, 0, filter, attributes, false, constraints ? &*constraints : nullptr);
        cookie.clear();
        while (!cancelled()) {
            try {
                if (!results->hasMore())
                    break;
                // The values are read where they lie in the message; an attribute sent in
                // ranges (Active Directory, more than 1,500 values) is copied out and read
                // whole once the entry is done, since that asks the server again.
                QList<ldap::LDAPAttribute> ranged;
                const QString entryDn = results->nextInPlace([&](const QString &name, const ldap::ValueList &values) {
                    if (!name.contains(QLatin1String(";range="), Qt::CaseInsensitive)) {
                        take(values);
                        return;
                    }
                    ranged.append(ldap::LDAPAttribute(name, values.toList()));
                });
                if (!ranged.isEmpty()) {
                    const ldap::LDAPEntry whole =
                        browser::EntryReader::completeRangedValues(*conn, ldap::LDAPEntry(entryDn, std::move(ranged)));
                    for (const ldap::LDAPAttribute &a : whole.getAttributeSet())
                        take(ldap::ValueList(a.getByteValueArray()));
                }
            } catch (const LDAPException &e) {
                // A lost connection ends every read. A window's read (paged) passes on every
                // refusal too: a group the server would not show is no group without members.
                // The walks' reads skip what the server says about the entry (gone, elsewhere,
                // no DN at all): that member gives no records.
                qCDebug(lcGroupReaders, "%s: %s", qPrintable(dn), qPrintable(e.getMessage()));
                if (e.getResultCode() == LDAPException::CONNECT_ERROR || e.getResultCode() == LDAPException::SERVER_DOWN)
                    throw;
                if (paged && e.getResultCode() != LDAPException::REFERRAL)
                    throw;
                break;
            }
        }
        if (cancelled())
            break;
        if (pageSize > 0)
            cookie = cookieOf(*results);
    } while (!cookie.isEmpty());
}

QList<util::MembersDO> GroupReaders::MemberListForGroups(const QString &dn, const QString &filter,
                                                         const std::optional<QStringList> &controlOids)
{
    return readValues(dn, filter, OmbrelBrowser::groupMemberAttr, true, controlOids);
}

QList<util::MembersDO> GroupReaders::MemberOfListForGroups(const QString &dn, const QString &filter,
                                                           const std::optional<QStringList> &controlOids)
{
    return readValues(dn, filter, OmbrelBrowser::groupMemberOfAttr, true, controlOids);
}

QList<util::MembersDO> GroupReaders::MemberListForGroupsNoPrc(const QString &dn)
{
    return readValues(dn, groupFilter, OmbrelBrowser::groupMemberAttr, false, std::nullopt);
}

QList<util::MembersDO> GroupReaders::MemberOfListForGroupsNoPrc(const QString &dn)
{
    return readValues(dn, groupFilter, OmbrelBrowser::groupMemberOfAttr, false, std::nullopt);
}

QStringList GroupReaders::allValues(const QString &dn, const QString &attribute)
{
    QStringList values;
    for (const QByteArray &v : browser::EntryReader::readAllValues(*session(), dn, attribute))
        values.append(QString::fromUtf8(v));
    return values;
}

std::optional<QString> GroupReaders::getPrimaryGroupNoPrc(const QString &dn)
{
    if (cancelled())
        return std::nullopt;
    const auto conn = session();
    auto results = conn->search(dn, 0, QStringLiteral("(objectclass=*)"), OmbrelBrowser::primaryGroupID, false);
    try {
        while (results->hasMore() && !cancelled()) {
            const ldap::LDAPEntry entry = results->next();
            if (const ldap::LDAPAttribute *a = entry.getAttribute(QStringLiteral("primaryGroupID"))) {
                const QStringList values = a->getStringValueArray();
                if (!values.isEmpty())
                    return values.first();
            }
        }
    } catch (const LDAPException &e) {
        if (endsTheSearch(e))
            throw;
    }
    return std::nullopt;
}

std::optional<QString> GroupReaders::getPrimaryGroupId(const QList<browser::OmbrelAttribute> &rows, bool adOrAdam)
{
    if (!adOrAdam)
        return std::nullopt;
    for (const browser::OmbrelAttribute &row : rows) {
        if (row.attribute.compare(QLatin1String("primaryGroupID"), Qt::CaseInsensitive) == 0)
            return row.value;
    }
    return std::nullopt;
}

ldap::LDAPSearchConstraints GroupReaders::getConnectionConstraintForGroup() const
{
    ldap::LDAPSearchConstraints c = m_browser->buildConnectionConstraint();
    const int seconds = ReadWriteFileSingleton::getGroupSearchTimeLimit();
    c.maxResults = 0;
    c.serverTimeLimit = seconds;
    c.timeLimitMs = seconds * 1000;
    return c;
}

QList<util::GroupsDO> GroupReaders::ChildListForGroups(const QString &base, const QString &filter)
{
    const ldap::LDAPSearchConstraints constraints = getConnectionConstraintForGroup();
    const auto conn = session();
    QList<GroupsDO> rows;
    bool seen = false;
    auto results = conn->search(base, 2, filter, OmbrelBrowser::groupMemberAttr, false, &constraints);
    while (!cancelled()) {
        try {
            if (!results->hasMore())
                break;
            seen = true;
            // The values are made text where they lie in the message, those of one attribute in
            // one block. An attribute sent in ranges (Active Directory, more than 1,500 values)
            // is read whole once the entry is done, since that asks the server again.
            QList<QStringList> texts;
            QStringList names;
            QList<ldap::LDAPAttribute> ranged;
            const QString dn = results->nextInPlace([&](const QString &name, const ldap::ValueList &values) {
                names.append(name);
                if (name.contains(QLatin1String(";range="), Qt::CaseInsensitive)) {
                    ranged.append(ldap::LDAPAttribute(name, values.toList()));
                    texts.append(QStringList());
                    return;
                }
                QStringList &list = texts.emplace_back();
                list.reserve(values.size());
                forEachValueText(values, [&list](QString value) { list.append(std::move(value)); });
            });
            QStringList members;
            if (ranged.isEmpty()) {
                qsizetype count = 0;
                for (const QStringList &list : std::as_const(texts))
                    count += list.size();
                members.reserve(count);
                for (QStringList &list : texts)
                    members.append(std::move(list));
            } else {
                // The entry as the server sent it (text of the values as bytes again: it reads
                // back as the same text), its ranged attributes completed.
                QList<ldap::LDAPAttribute> attributes;
                qsizetype nextRanged = 0;
                for (qsizetype i = 0; i < names.size(); ++i) {
                    if (names.at(i).contains(QLatin1String(";range="), Qt::CaseInsensitive)) {
                        attributes.append(ranged.at(nextRanged++));
                        continue;
                    }
                    QList<QByteArray> bytes;
                    for (const QString &v : std::as_const(texts.at(i)))
                        bytes.append(v.toUtf8());
                    attributes.append(ldap::LDAPAttribute(names.at(i), bytes));
                }
                const ldap::LDAPEntry entry =
                    browser::EntryReader::completeRangedValues(*conn, ldap::LDAPEntry(dn, std::move(attributes)));
                for (const ldap::LDAPAttribute &a : entry.getAttributeSet())
                    members += a.getStringValueArray();
            }
            GroupsDO group(OmbrelBrowser::subStringDn(dn), dn);
            group.memberList = std::move(members);
            rows.append(std::move(group));
        } catch (const LDAPException &e) {
            // A referral to another server: skipped. Anything else (the search refused, a
            // limit, a lost connection) ends the list: groups missing from it would be shown
            // as groups the entry is not in.
            if (e.getResultCode() != LDAPException::REFERRAL)
                throw;
            qCDebug(lcGroupReaders, "%s: %s", qPrintable(base), qPrintable(e.getMessage()));
        }
    }
    if (seen && !cancelled() && !rows.isEmpty())
        state()->rememberBase(base);
    return rows;
}

QList<util::GroupsDO> GroupReaders::ChildListForAllGroups(const QString &filter)
{
    const auto groupState = state();
    const QString connectionName = m_browser->connectionName();
    const bool limited = ReadWriteFileSingleton::getSearchSpecificContainer(connectionName);
    std::optional<QStringList> bases;
    if (limited) {
        const auto containers = ReadWriteFileSingleton::getSpecificGroupContainers(connectionName);
        if (containers && !containers->isEmpty())
            bases = *containers;
    }
    if (!bases)
        bases = groupState->searchGroupList();

    QList<GroupsDO> rows;
    // A list that fails is not kept: the next list searches every context again.
    auto forgetOnFailure = qScopeGuard([&groupState] { groupState->setSearchGroupList(std::nullopt); });
    if (bases && !bases->isEmpty()) {
        for (const QString &base : std::as_const(*bases)) {
            if (cancelled())
                break;
            rows += ChildListForGroups(base, filter);
        }
    } else {
        groupState->setSearchGroupList(std::nullopt);
        browser::LevelReader reader(m_browser);
        const browser::LevelReader::Result contexts = reader.readNamingContexts(true);
        // Without the naming contexts there is nowhere to look: that is no empty directory.
        if (contexts.failure && !cancelled())
            throw *contexts.failure;
        if (!contexts.readErrors.isEmpty() && !cancelled())
            throw contexts.readErrors.first();
        for (const auto &context : contexts.items) {
            if (cancelled())
                break;
            try {
                rows += ChildListForGroups(context.getDn(), filter);
            } catch (const LDAPException &e) {
                if (e.getResultCode() == LDAPException::SIZE_LIMIT_EXCEEDED)
                    throw LDAPException::withMessage(e.getResultCode(), e.getMessage() + QStringLiteral(" - ") + sizeLimitAdvice,
                                                     e.getLDAPErrorMessage());
                // A context the server lists but holds no entry for (an empty database), or
                // one held by another server, has no groups here.
                if (e.getResultCode() == LDAPException::NO_SUCH_OBJECT || e.getResultCode() == LDAPException::REFERRAL) {
                    qCDebug(lcGroupReaders, "group search below %s: %s", qPrintable(context.getDn()), qPrintable(e.getMessage()));
                    continue;
                }
                throw;
            }
        }
        // A stopped or fruitless list is not kept: the next list searches every context again.
        if (cancelled())
            groupState->setSearchGroupList(std::nullopt);
    }
    forgetOnFailure.dismiss();
    std::stable_sort(rows.begin(), rows.end(), [](const GroupsDO &a, const GroupsDO &b) { return a.compareTo(b) < 0; });
    if (limited)
        groupState->setSearchGroupList(std::nullopt);
    return rows;
}

QList<util::MemberOfDO> GroupReaders::getAllADGroups(const QList<MemberOfDO> &leaveOut)
{
    QString base;
    const auto domain = m_browser->adComputerDomain();
    const auto definition = m_browser->getConnectionDO();
    const QString baseDn = definition ? definition->getBaseDn() : QString();
    if (domain && m_browser->checkADDomain(*domain))
        base = *domain;
    else if (!baseDn.isEmpty() && m_browser->checkADDomain(baseDn))
        base = baseDn;
    else if (const QStringList domains = m_browser->getADDomainNameArray(); !domains.isEmpty())
        base = domains.first();

    QSet<QString> excluded;
    for (const MemberOfDO &row : leaveOut)
        excluded.insert(row.dn);
    const auto conn = session();
    const int pageSize = ReadWriteFileSingleton::getLdapPagedResultControlFlag() ? ReadWriteFileSingleton::getPageSizeLimit() : 0;
    QList<MemberOfDO> rows;
    QByteArray cookie;
    do {
        std::optional<ldap::LDAPControl> control;
        if (pageSize > 0)
            control = ldap::LDAPPagedResultsControl(pageSize, cookie).toControl();
        const ldap::LDAPSearchConstraints constraints = OmbrelBrowser::setConnectionConstraint(0, std::nullopt, control);
        auto results = conn->search(base, 2, groupFilter, {QStringLiteral("1.1")}, false, &constraints);
        while (results->hasMore()) {
            try {
                const ldap::LDAPEntry entry = results->next();
                if (!excluded.contains(entry.getDN()))
                    rows.append(MemberOfDO(OmbrelBrowser::subStringDn(entry.getDN()), entry.getDN()));
            } catch (const LDAPException &e) {
                // A referral to another partition is skipped; a refusal or a limit ends the
                // list (the groups it would leave out would be offered as groups to join).
                if (e.getResultCode() != LDAPException::REFERRAL)
                    throw;
                qCDebug(lcGroupReaders, "%s", qPrintable(e.getMessage()));
            }
        }
        cookie = pageSize > 0 ? cookieOf(*results) : QByteArray();
    } while (!cookie.isEmpty());
    return rows;
}

QList<util::MembersDO> GroupReaders::specificContinerList(const QString &connectionName)
{
    QList<MembersDO> rows;
    const auto containers = ReadWriteFileSingleton::getSpecificGroupContainers(connectionName);
    if (!containers)
        return rows;
    for (const QString &dn : *containers)
        rows.append(MembersDO(OmbrelBrowser::subStringDn(dn), dn));
    return rows;
}

} // namespace ombrel::groups
