/*
 * Expands the direct group membership in report rows into nested membership, in one of two
 * directions, member or memberOf. SessionGroupReader fetches one level at a time from a directory
 * session; NestedMembership walks those levels depth first and notes what it has visited and
 * listed. ChildListForNestedGroupMembers drives it per row: it clears the walk state, collects the
 * direct values, calls createNestedList and writes the result back as attributes with matching
 * column keys. The walk state lives in member fields, so one object can serve one walk at a time.
 */
#include "NestedMembership.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "groups/ShowNestedMemberOfListDialog.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "util/SortedStringsAndNumbers.h"

#include <QLoggingCategory>

#include <algorithm>

namespace ombrel::export_::reports {

Q_LOGGING_CATEGORY(lcNested, "ombrel.reports.nested")

using groups::util::MemberOfDONested;
using groups::util::MembersDO;

// The search in read() applies this to the entry itself, so a member that is no group yields no
// result and the walk ends there.
const QString NestedMembership::groupFilter = QStringLiteral(
    "(|(objectClass=groupofnames)(objectClass=groupofuniquenames)(objectClass=group)(objectClass=groupOfURLs))");
// A DN contains commas of its own, so paths need another mark. recursiveMemberList joins with it
// and generateInheritedText splits on it, so both must use this constant.
const QString NestedMembership::pathSeparator = QStringLiteral("#45#");
const QString NestedMembership::self = QStringLiteral("Self");

// ---- SessionGroupReader ---------------------------------------------------------------

SessionGroupReader::SessionGroupReader(std::shared_ptr<ldap::LDAPConnection> session, const std::atomic<bool> *cancel)
    : m_session(std::move(session)), m_cancel(cancel)
{
}

QList<MembersDO> SessionGroupReader::MemberListForGroupsNoPrc(const QString &dn)
{
    return read(dn, browser::OmbrelBrowser::groupMemberAttr);
}

QList<MembersDO> SessionGroupReader::MemberOfListForGroupsNoPrc(const QString &dn)
{
    return read(dn, browser::OmbrelBrowser::groupMemberOfAttr);
}

QStringList SessionGroupReader::allValues(const QString &dn, const QString &attribute)
{
    if (!m_session)
        throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
    QStringList values;
    for (const QByteArray &v : browser::EntryReader::readAllValues(*m_session, dn, attribute))
        values.append(QString::fromUtf8(v));
    return values;
}

QList<MembersDO> SessionGroupReader::read(const QString &dn, const QStringList &attributes)
{
    if (!m_session)
        throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
    QList<MembersDO> rows;
    // Scope 0 reads the entry at dn itself. A failure thrown by this call lies outside the try and
    // reaches the caller, while one raised for a single result is logged and keeps the rows read
    // until then.
    auto results = m_session->search(dn, 0, NestedMembership::groupFilter, attributes, false);
    while (results->hasMore() && !(m_cancel && m_cancel->load())) {
        try {
            // A group of more than 1,500 members comes in ranges: every value counts.
            const ldap::LDAPEntry entry = browser::EntryReader::completeRangedValues(*m_session, results->next());
            for (const ldap::LDAPAttribute &a : entry.getAttributeSet()) {
                for (const QString &value : a.getStringValueArray())
                    rows.append(MembersDO(browser::OmbrelBrowser::subStringDn(value), value));
            }
        } catch (const ldap::LDAPException &e) {
            // A member that is gone (32) or lies elsewhere (10) is no group: nothing below it.
            qCDebug(lcNested, "%s: %s", qPrintable(dn), qPrintable(e.getMessage()));
        }
    }
    return rows;
}

// ---- NestedMembership -----------------------------------------------------------------

NestedMembership::NestedMembership(GroupReader &reader, Variant variant, const std::atomic<bool> *cancel)
    : m_reader(reader), m_variant(variant), m_cancel(cancel)
{
}

QString NestedMembership::membershipAttribute() const
{
    return m_variant == Variant::MemberOf ? QStringLiteral("memberOf") : QStringLiteral("member");
}

QList<MembersDO> NestedMembership::readLevel(const QString &dn)
{
    return m_variant == Variant::MemberOf ? m_reader.MemberOfListForGroupsNoPrc(dn)
                                          : m_reader.MemberListForGroupsNoPrc(dn);
}

bool NestedMembership::checkIfExistInRecursiveList(const MemberOfDONested &member, const QList<MemberOfDONested> &list)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const MemberOfDONested &m) { return m.dn == member.dn; });
}

void NestedMembership::appendMember(const QString &dn, const QString &path)
{
    MemberOfDONested member(browser::OmbrelBrowser::subStringDn(dn), dn, path);
    // Tested before the insert, or each member would count as its own duplicate. Example: A and B
    // are direct members and A also holds B. B is listed first with the path Self, then again with
    // the path A, this time flagged.
    member.duplicate = m_listed.contains(dn);
    m_listed.insert(dn);
    m_memberListRecursive.append(member);
}

void NestedMembership::visit(const QString &dn)
{
    // A group is marked on entry, before its records are read, so a cycle ends: if A holds B and B
    // holds A, A is already visited when B's records are gone through.
    m_toCheckAgainstList.append(dn);
    m_visited.insert(dn);
}

void NestedMembership::resetWalk()
{
    m_memberListRecursive.clear();
    m_listed.clear();
    m_toCheckAgainstList.clear();
    m_visited.clear();
}

// Example: A holds C and C holds D. The walk starts with path A, pushes C with path A#45#C, then
// D. D has no records, so its frame goes and D is appended with C's path, A#45#C; then C is
// appended with path A. Deeper members thus come before the group that holds them, and the
// starting group itself is not appended here.
void NestedMembership::recursiveMemberList(const QString &dn, const QString &path)
{
    // The depth-first walk with a stack of its own: a frame is one group whose records are
    // being gone through. A record not visited yet is walked first (its frame pushed), and
    // appended with this frame's path when its frame is done, so the order is that of the
    // recursive walk while a deep chain of groups costs no call stack.
    struct Frame
    {
        QString path;
        QList<MembersDO> records;
        qsizetype index = 0;
        bool childPending = false;
    };
    QList<Frame> stack;
    const auto enter = [&](const QString &groupDn, const QString &groupPath) {
        visit(groupDn);
        Frame frame{groupPath, {}, 0, false};
        // After a cancel the frame is still pushed, but without records. The loop then unwinds as
        // usual, and records already read are still appended with nothing below them.
        if (!cancelled())
            frame.records = readLevel(groupDn);
        stack.append(std::move(frame));
    };
    enter(dn, path);
    while (!stack.isEmpty()) {
        Frame &frame = stack.last();
        if (frame.childPending) {
            appendMember(frame.records.at(frame.index).dn, frame.path);
            frame.childPending = false;
            ++frame.index;
        }
        // Tested on each return to the frame, because the walk of one child may have visited its
        // later siblings. Such a record is passed over without being listed again.
        while (frame.index < frame.records.size() && visited(frame.records.at(frame.index).dn))
            ++frame.index;
        if (frame.index == frame.records.size()) {
            stack.removeLast();
            continue;
        }
        frame.childPending = true;
        const QString childDn = frame.records.at(frame.index).dn;
        const QString childPath = frame.path + pathSeparator + childDn;
        enter(childDn, childPath);  // may reallocate: `frame` is not used after this
    }
}

QList<MemberOfDONested> NestedMembership::createNestedList(const QList<MembersDO> &direct, const QString &rowDn)
{
    // With the row's own DN marked, a nested group that leads back to it does not list the row
    // beneath itself.
    if (!visited(rowDn))
        visit(rowDn);
    if (m_leadingRow)
        m_memberListRecursive.append(*m_leadingRow);
    // Direct members are listed before the first walk, so a group that is both direct and nested
    // keeps Self and the nested find becomes the duplicate. They also stay in the result when a
    // cancel stops the walks.
    for (const MembersDO &m : direct) {
        if (!m.dn.isEmpty())
            appendMember(m.dn, self);
    }
    for (qsizetype i = 0; i < direct.size(); ++i) {
        if (cancelled())
            break;
        if (m_directStep)
            m_directStep(int(i));
        const MembersDO &m = direct.at(i);
        // recursiveMemberList does not test the DN it starts from, so a group that holds itself
        // must be held back here. A direct group met in an earlier walk is read again, but its
        // visited records are skipped.
        if (!m.dn.isEmpty() && m.dn != rowDn)
            recursiveMemberList(m.dn, m.dn);
    }
    QList<MemberOfDONested> sorted = m_memberListRecursive;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MemberOfDONested &a, const MemberOfDONested &b) { return a.compareTo(b) < 0; });
    return sorted;
}

// A path A#45#C gives the names of A and C joined by an arrow, the direct member first.
QString NestedMembership::generateInheritedText(const std::optional<QString> &path)
{
    if (!path || path->isEmpty() || *path == self)
        return QString();
    QStringList names;
    for (const QString &part : path->split(pathSeparator))
        names.append(browser::OmbrelBrowser::subStringDn(part));
    return names.join(QStringLiteral(" --> "));
}

namespace {

// A column key of the membership attribute: its plain name, its further values
// ("name_$%$_Aa1") and the ranged form an Active Directory server sends ("name;range=...").
bool isMembershipKey(const QString &key, const QString &name)
{
    // For the name "member" the key "memberOf" does not match, since a longer key must go on with
    // the separator or a semicolon.
    return key == name || key.startsWith(name + util::CommonUtil::reportKeySeparator)
           || key.startsWith(name + QLatin1Char(';'));
}

} // namespace

int NestedMembership::ChildListForNestedGroupMembers(Rows &rows, QStringList &reportingList, const Progress &progress)
{
    const QString name = membershipAttribute();
    // The old keys go first because the expansion changes how many values a row has; addValue puts
    // back the keys that are used.
    reportingList.erase(std::remove_if(reportingList.begin(), reportingList.end(),
                                       [&](const QString &key) { return isMembershipKey(key, name); }),
                        reportingList.end());
    // With 3 rows the maximum is 5: position 1 is set now, the steps count 1 to 3, and 5 is set at
    // the end.
    if (progress.setMaximum)
        progress.setMaximum(int(rows.size()) + 2);
    if (progress.setPosition)
        progress.setPosition(1);
    const QString stepText = m_variant == Variant::MemberOf ? QStringLiteral("Searching for Nested Groups of : ")
                                                            : QStringLiteral("Searching for Nested Members of : ");
    int position = 0;
    for (const auto &row : rows) {
        ++position;
        if (progress.step)
            progress.step(position, stepText + row->dn);
        // Without this, groups visited for an earlier row would be skipped and members listed
        // there would be flagged as duplicates and left out of this row.
        resetWalk();

        QList<browser::OmbrelAttribute> kept;
        QList<MembersDO> direct;
        bool ranged = false;
        std::optional<QString> primaryGroup;
        for (const browser::OmbrelAttribute &a : std::as_const(row->ombrelAttributeArray)) {
            if (a.attribute == name) {
                // An absent value becomes an empty DN, which createNestedList neither lists nor
                // walks.
                const QString value = a.value.value_or(QString());
                direct.append(MembersDO(browser::OmbrelBrowser::subStringDn(value), value));
                continue;
            }
            if (a.attribute.startsWith(name + QLatin1Char(';'))
                && a.attribute.contains(QLatin1String(";range="), Qt::CaseInsensitive)) {
                ranged = true;
                continue;
            }
            if (a.attribute == QLatin1String("primaryGroupID"))
                primaryGroup = groups::ShowNestedMemberOfListDialog::getAccountFlags(a.value);
            kept.append(a);
        }
        if (ranged) {
            // The server sent part of the values: the row's members are all of them.
            direct.clear();
            for (const QString &value : m_reader.allValues(row->dn, name))
                direct.append(MembersDO(browser::OmbrelBrowser::subStringDn(value), value));
        }

        const QList<MemberOfDONested> expanded = createNestedList(direct, row->dn);
        int further = 0;
        bool first = true;
        const auto addValue = [&](const QString &text) {
            // The first value takes the plain name and each later one the name, the separator and
            // the next counter text. Three values therefore need three keys, and a later row adds
            // a key when it has more values than the rows before it.
            QString key = name;
            if (!first)
                key = name + util::CommonUtil::reportKeySeparator + util::SortedStringsAndNumbers::getString(further++);
            first = false;
            if (!reportingList.contains(key))
                reportingList.append(key);
            kept.append(browser::OmbrelAttribute(name, text, true, key));
        };
        for (const MemberOfDONested &m : expanded) {
            if (m.duplicate)
                continue;
            QString text = m.dn.isNull() ? QStringLiteral("null") : m.dn;
            if (m.inheritedFrom && *m.inheritedFrom != self)
                text += QStringLiteral("  (Inherited From: ") + generateInheritedText(m.inheritedFrom) + QLatin1Char(')');
            addValue(text);
        }
        // Added after the nested values and without a duplicate test; the primaryGroupID attribute
        // itself also stays in the row.
        if (primaryGroup)
            addValue(*primaryGroup);
        std::stable_sort(kept.begin(), kept.end());
        row->ombrelAttributeArray = kept;
    }
    if (progress.setPosition)
        progress.setPosition(int(rows.size()) + 2);
    return int(reportingList.size()) - 2;
}

} // namespace ombrel::export_::reports
