/*
 * Decides which groups an entry belongs to and prepares the results for display and for the
 * clipboard. Both adMemberOfRows and split turn a DN into a name and DN row and sort by name;
 * split also compares DNs through membershipKey. The functions keep no state between calls, and
 * split's cache lives for one call only.
 */
#include "MembershipRules.h"

#include "ShowNestedMemberOfListDialog.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "export/reports/NestedMembership.h"
#include "ldap/LDAPDN.h"

#include <QHash>

#include <algorithm>

namespace ombrel::groups {

const QString MembershipRules::primaryGroupMarker = QStringLiteral("Primary Group");

namespace {

template<typename Row>
void sortByName(QList<Row> &rows)
{
    const auto before = [](const Row &a, const Row &b) { return a.compareTo(b) < 0; };
    // Rows taken from a sorted list of groups are in order already; a stable sort would leave
    // them as they are.
    if (!std::is_sorted(rows.cbegin(), rows.cend(), before))
        std::stable_sort(rows.begin(), rows.end(), before);
}

} // namespace

std::optional<QString> MembershipRules::primaryGroupName(const std::optional<QString> &primaryGroupId)
{
    // A name already (the nested view hands on the name the tab gave it) stays that name.
    const std::optional<QString> name = ShowNestedMemberOfListDialog::getAccountFlags(primaryGroupId);
    using D = ShowNestedMemberOfListDialog;
    // Only these four names pass; any other answer of the lookup becomes none, so a caller never
    // takes it for a group name.
    if (name && (*name == D::DomainUsersGroup || *name == D::DomainGuestsGroup || *name == D::DomainComputersGroup
                 || *name == D::DomainControllersGroup))
        return name;
    return std::nullopt;
}

QString MembershipRules::membershipKey(const QString &dn)
{
    // With a DN that parses, "CN=Ann, DC=x" and "cn=ann,dc=x" give the same key. Text that does
    // not parse still gets a key, so it can match an equal text.
    return ldap::LDAPDN::normalize(dn).value_or(dn).toCaseFolded();
}

bool MembershipRules::sameMember(const QString &a, const QString &b)
{
    return membershipKey(a) == membershipKey(b);
}

QList<util::MemberOfDO> MembershipRules::adMemberOfRows(const QList<browser::OmbrelAttribute> &rows,
                                                        const std::optional<QString> &adPrimaryGroup)
{
    QList<MemberOfDO> out;
    // Active Directory does not list the primary group in memberOf, so this row has to be built
    // from the name passed in.
    if (adPrimaryGroup)
        out.append(MemberOfDO(*adPrimaryGroup, primaryGroupMarker));
    for (const browser::OmbrelAttribute &row : rows) {
        if (row.attribute.compare(QLatin1String("memberOf"), Qt::CaseInsensitive) != 0)
            continue;
        if (!row.value || row.value->isEmpty())
            continue;
        out.append(MemberOfDO(browser::OmbrelBrowser::subStringDn(*row.value), *row.value));
    }
    sortByName(out);
    return out;
}

MembershipRules::Split MembershipRules::split(const QList<GroupsDO> &groups, const QString &entryDn,
                                              const std::optional<QString> &adPrimaryGroup)
{
    Split out;
    const QString entryKey = membershipKey(entryDn);
    // The same members recur in many groups: each value is compared and parsed once per
    // split, its answer looked up by its exact text after that.
    QHash<QString, bool> isEntry;
    const auto namesEntry = [&](const QString &value) {
        const auto known = isEntry.constFind(value);
        if (known != isEntry.cend())
            return known.value();
        // The plain comparison comes first because it settles the common case without parsing a
        // DN. Only a value that differs in more than letter case is normalised and compared by
        // key.
        const bool same = value.compare(entryDn, Qt::CaseInsensitive) == 0 || membershipKey(value) == entryKey;
        isEntry.insert(value, same);
        return same;
    };
    for (const GroupsDO &group : groups) {
        MemberOfDO row(browser::OmbrelBrowser::subStringDn(group.dn), group.dn);
        // Primary membership is not found in a group's member values, so it is matched by name,
        // with letter case counting. A match here also skips the member loop below, which
        // otherwise ends at the first value naming the entry.
        bool member = adPrimaryGroup && *adPrimaryGroup == row.groupName;
        for (qsizetype i = 0; !member && i < group.memberList.size(); ++i)
            member = namesEntry(group.memberList.at(i));
        (member ? out.memberOf : out.available).append(row);
    }
    sortByName(out.memberOf);
    sortByName(out.available);
    return out;
}

bool MembershipRules::passesNameFilter(const QString &groupName, const QString &filter)
{
    return filter.isEmpty() || groupName.toLower().contains(filter.toLower());
}

QString MembershipRules::quoteField(const QString &value, QChar separator)
{
    // With a comma as separator, plain text is returned unchanged, a,b becomes "a,b" and a"b
    // becomes "a""b". Inner quotes must be doubled before the outer pair is added, or the outer
    // pair would be doubled too.
    if (!value.contains(separator) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString MembershipRules::copyAllText(const QList<util::MemberOfDONested> &rows, QChar separator, bool onePath)
{
    QString text = QStringLiteral("Group Name") + separator + QStringLiteral("Group DN") + separator
                   + QStringLiteral("Inherited From");
    // Only a null string is written as null; an empty one stays an empty field. The word goes
    // through quoting like any other value.
    const auto field = [&](const QString &value) {
        return quoteField(value.isNull() ? QStringLiteral("null") : value, separator);
    };
    for (const util::MemberOfDONested &row : rows) {
        if (onePath && row.duplicate)
            continue;
        // The line break leads each row instead of ending it, so a list without rows gives the
        // header alone.
        text += QLatin1Char('\n') + field(row.groupName) + separator + field(row.dn) + separator
                + quoteField(export_::reports::NestedMembership::generateInheritedText(row.inheritedFrom), separator);
    }
    return text;
}

} // namespace ombrel::groups
