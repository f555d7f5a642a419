#include "LevelReader.h"

#include "DCEUtil.h"
#include "OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ombrel::browser {

using ldap::LDAPException;
using util::misc::LdapItem;

namespace {

// A UTF-16 unit as IgnoreCaseComparator compares it: to upper case, then to lower case of
// that. Two texts compare in that order exactly as their folded forms compare unit by unit,
// the shorter first on a common start.
char16_t foldedUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    return c.toUpper().toLower().unicode();
}

// Whether an attribute name is `name`, letter case ignored, as an entry's look-up compares.
bool sameName(const QString &attribute, QLatin1String name)
{
    return ldap::LDAPEntry::sameAttributeName(attribute, name);
}

// sameName, for a name met again: the decoder of a search hands out one shared text per
// name, so a name matched once (and kept in `known`, which holds its text alive) is known
// again by its data.
bool sameName(const QString &name, QString &known, QLatin1String wanted)
{
    if (!known.isNull() && name.constData() == known.constData() && name.size() == known.size())
        return true;
    if (!sameName(name, wanted))
        return false;
    known = name;
    return true;
}

// The first value as text; an empty text for an attribute without values (as
// LDAPAttribute::getStringValue gives it).
QString firstText(const ldap::ValueList &values)
{
    return values.size() == 0 ? QString() : QString::fromUtf8(values.at(0));
}

std::optional<QString> firstValue(const ldap::ValueList &values)
{
    if (values.size() == 0)
        return std::nullopt;
    return QString::fromUtf8(values.at(0));
}

// DCEUtil::subordinatesSayContainer of the first value; an ASCII value ("TRUE", "FALSE") is
// compared where it lies.
bool subordinatesSayContainer(const ldap::ValueList &values)
{
    const QByteArrayView value = values.size() == 0 ? QByteArrayView() : values.at(0);
    bool ascii = true;
    for (const char c : value)
        ascii = ascii && uchar(c) < 0x80;
    if (!ascii)
        return DCEUtil::subordinatesSayContainer(QString::fromUtf8(value));
    static constexpr char word[] = "true";
    if (value.size() != 4)
        return false;
    for (qsizetype i = 0; i < 4; ++i) {
        if ((value.at(i) | 0x20) != word[i])
            return false;
    }
    return true;
}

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

void LevelReader::ItemFacts::start()
{
    m_flagsContainer.reset();
    m_subordinatesContainer.reset();
    facts.classes.clear();
    facts.hasClasses = false;
    facts.userAccountControl.reset();
    facts.lockoutTime.reset();
    facts.userAccountDisabled.reset();
    facts.userAccountAutoLocked.reset();
    m_uacSeen = m_lockoutSeen = m_disabledSeen = m_autoLockedSeen = false;
}

void LevelReader::ItemFacts::take(const QString &name, const ldap::ValueList &values)
{
    if (!m_flagsContainer && sameName(name, m_flagsName, QLatin1String("entryFlags"))) {
        m_flagsContainer = DCEUtil::flagsSayContainer(firstText(values));
    } else if (!m_subordinatesContainer && sameName(name, m_subordinatesName, QLatin1String("hasSubordinates"))) {
        m_subordinatesContainer = subordinatesSayContainer(values);
    } else if (!facts.hasClasses && sameName(name, m_classesName, QLatin1String("objectclass"))) {
        facts.hasClasses = true;
        qsizetype size = 0;
        for (qsizetype i = 0; i < values.size(); ++i)
            size += values.at(i).size();
        m_classBytes.resize(size);  // keeps its capacity when the values fit
        char *to = m_classBytes.data();
        // Views of the buffer, which does not grow again for this entry.
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QByteArrayView value = values.at(i);
            if (!value.isEmpty())
                std::memcpy(to, value.data(), size_t(value.size()));
            facts.classes.append(QByteArray::fromRawData(to, value.size()));
            to += value.size();
        }
    } else if (m_activeDirectory || m_adam) {
        if (m_activeDirectory && !m_uacSeen && sameName(name, QLatin1String("userAccountControl"))) {
            m_uacSeen = true;
            facts.userAccountControl = firstValue(values);
        } else if (!m_lockoutSeen && sameName(name, QLatin1String("lockouttime"))) {
            m_lockoutSeen = true;
            facts.lockoutTime = firstValue(values);
        } else if (m_adam && !m_disabledSeen && sameName(name, QLatin1String("msDS-UserAccountDisabled"))) {
            m_disabledSeen = true;
            facts.userAccountDisabled = firstValue(values);
        } else if (m_adam && !m_autoLockedSeen && sameName(name, QLatin1String("ms-DS-UserAccountAutoLocked"))) {
            m_autoLockedSeen = true;
            facts.userAccountAutoLocked = firstValue(values);
        }
    }
}

std::optional<QString> LevelReader::ItemFacts::childFlag() const
{
    if (!m_flagsContainer && !m_subordinatesContainer)
        return std::nullopt;
    const bool container = m_flagsContainer ? *m_flagsContainer : *m_subordinatesContainer;
    return container ? QStringLiteral("true") : QStringLiteral("false");
}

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

void LevelReader::sortItems(QList<LdapItem> &items)
{
    const qsizetype count = items.size();
    if (count < 2)
        return;
    const QList<LdapItem> &in = std::as_const(items);

    // The start that every DN shares, letter case ignored ("uid=user", say), decides nothing:
    // the eight UTF-16 units after it, case-folded once per item, go into two numbers that
    // decide most comparisons without reading the DNs again. A DN that ends earlier is padded
    // with zeros; where the numbers are equal, LdapItem's own comparison decides.
    const QString &first = in.at(0).dn;
    qsizetype shared = first.size();
    for (qsizetype i = 1; i < count && shared > 0; ++i) {
        const QString &dn = in.at(i).dn;
        const qsizetype length = std::min(shared, dn.size());
        qsizetype k = 0;
        while (k < length && (first.at(k) == dn.at(k) || foldedUnit(first.at(k)) == foldedUnit(dn.at(k))))
            ++k;
        shared = k;
    }
    struct Key
    {
        quint64 high;  // units 0-3 after the shared start
        quint64 low;   // units 4-7
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString &dn = in.at(i).dn;
        quint64 units[2] = {0, 0};
        for (qsizetype k = 0; k < 8 && shared + k < dn.size(); ++k)
            units[k / 4] |= quint64(foldedUnit(dn.at(shared + k))) << (16 * (3 - k % 4));
        keys.push_back({units[0], units[1], i});
    }
    // LdapItem::operator< on the items behind two keys.
    const auto less = [&in](const Key &a, const Key &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return in.at(a.index) < in.at(b.index);
    };

    // Levels often come from the server in order already: then nothing moves. Only a strictly
    // rising list is left as it is; one with equal DNs goes through the sort below.
    qsizetype rising = 1;
    while (rising < count && less(keys[size_t(rising) - 1], keys[size_t(rising)]))
        ++rising;
    if (rising == count)
        return;
    // The same sort on the same sequence, with the same answer to every comparison as
    // LdapItem::operator< gives: the same order, ties included.
    std::sort(keys.begin(), keys.end(), less);
    // The items moved to their places in place, one cycle of the permutation at a time.
    for (qsizetype start = 0; start < count; ++start) {
        if (keys[size_t(start)].index == start)
            continue;
        LdapItem held = std::move(items[start]);
        qsizetype at = start;
        for (;;) {
            const qsizetype from = keys[size_t(at)].index;
            keys[size_t(at)].index = at;
            if (from == start) {
                items[at] = std::move(held);
                break;
            }
            items[at] = std::move(items[from]);
            at = from;
        }
    }
}

LevelReader::Result LevelReader::readLevel(const Request &request, const Progress &progress)
{
    Result result;
    const bool activeDirectory = m_browser->checkIfActiveDirectory();
    const bool adam = !activeDirectory && m_browser->checkIfADAMDirectory();
    int index = 0;
    QByteArray cookie;
    // Each entry is read where it lies in the message: what the item's child flag and type are
    // decided from (DCEUtil::childFlag, getEntryType) is taken of it, its objectClass values
    // copied into one buffer of this read, nothing else copied.
    ItemFacts level(activeDirectory, adam);
    const ldap::AttributeVisitor visitor = [&level](const QString &name, const ldap::ValueList &values) {
        level.take(name, values);
    };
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
            ldap::LDAPSearchConstraints constraints =
                OmbrelBrowser::setConnectionConstraint(request.maxResults, request.controlOids, paged);
            // ManageDsaIT: a referral object below the base is one of its children, shown as
            // the entry it is, whatever the connection says about following referrals; the
            // level read follows none.
            constraints.controls = ldap::writeControls(constraints.controls);
            cookie.clear();
            auto results = conn->search(request.base, request.scope, request.filter, request.attributes, false,
                                        &constraints);
            // An error met for one result (a search reference, say) does not end the page: the
            // entries the server sends after it are read as well. The search's own end (a size
            // limit, a lost server) leaves nothing more to read.
            bool pageEnded = false;
            bool lost = false;
            while (!pageEnded && !m_cancelled && results->hasMore()) {
                try {
                    level.start();
                    QString dn = results->nextInPlace(visitor);
                    if (progress && reportProgressAt(index))
                        progress(index, dn);
                    std::optional<QString> hasChild = level.childFlag();
                    QString type = m_browser->getEntryType(dn, level.facts);
                    LdapItem &item = result.items.emplaceBack();
                    item.parentDn = request.base;
                    item.dn = std::move(dn);
                    item.hasChild = std::move(hasChild);
                    item.entryType = std::move(type);
                    ++index;
                } catch (const LDAPException &e) {
                    const int code = e.getResultCode();
                    if (m_cancelled || code == LDAPException::USER_CANCELLED) {
                        m_cancelled = true;
                        pageEnded = true;
                    } else if (code == LDAPException::SIZE_LIMIT_EXCEEDED) {
                        // A truncated level is always marked, on every kind of server.
                        result.sizeLimitAt = result.items.size();
                        pageEnded = true;
                    } else if (code == LDAPException::SERVER_DOWN || code == LDAPException::CONNECT_ERROR) {
                        // The server went away mid-read: the level is left unread so that it
                        // can be expanded again.
                        result.failure = e;
                        lost = true;
                        pageEnded = true;
                    } else if (code == LDAPException::PROTOCOL_ERROR && request.pageSize > 0 && page > 0
                               && !restarted) {
                        restart = true;
                        pageEnded = true;
                    } else if (code == LDAPException::NO_SUCH_OBJECT
                               || (code == LDAPException::REFERRAL && (!results->isDone() || activeDirectory))) {
                        // Quiet: a vanished base, a search reference among the results (the
                        // level read follows none), or on Active Directory a base in another
                        // partition.
                    } else {
                        // Reported once, however often the server says it.
                        const bool known = std::any_of(result.readErrors.cbegin(), result.readErrors.cend(),
                                                       [&e](const LDAPException &seen) {
                                                           return seen.getResultCode() == e.getResultCode()
                                                                  && seen.getMessage() == e.getMessage();
                                                       });
                        if (!known)
                            result.readErrors.append(e);
                    }
                }
            }
            if (lost)
                break;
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
    sortItems(result.items);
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
    sortItems(result.items);
    if (useCache && !result.cancelled && !result.failure)
        m_browser->setRootDSEList(result.items);
    return result;
}

} // namespace ombrel::browser
