#pragma once

#include "groups/util/GroupsDO.h"
#include "groups/util/MemberOfDO.h"

#include <QList>
#include <QString>

#include <optional>

namespace ombrel::browser {
class OmbrelAttribute;
}

namespace ombrel::groups {

// The rules the membership views share, without widgets.
class MembershipRules
{
public:
    using MemberOfDO = util::MemberOfDO;
    using GroupsDO = util::GroupsDO;

    // The DN column of the primary-group row, and its inheritance text.
    static const QString primaryGroupMarker;  // "Primary Group"

    // The first RDN of the built-in group a primaryGroupID names (513 to 516), or that name
    // itself; none for any other number and any other text.
    static std::optional<QString> primaryGroupName(const std::optional<QString> &primaryGroupId);

    // The DN in one form for deciding membership: parsed (escapes and blanks around the
    // separators normalised) and letter case folded. A text that is no DN is only folded.
    static QString membershipKey(const QString &dn);
    static bool sameMember(const QString &a, const QString &b);

    // The member-of rows of an Active Directory entry from the rows the properties dialog
    // holds: the primary-group row (name, "Primary Group") when there is one, and one row per
    // non-empty memberOf value; sorted by name (letter case ignored, stable).
    static QList<MemberOfDO> adMemberOfRows(const QList<browser::OmbrelAttribute> &rows,
                                            const std::optional<QString> &adPrimaryGroup);

    // Every group split into those that hold the entry and the others, each sorted by name
    // (stable). A group holds the entry when one of its member values names the same DN
    // (membershipKey), or when its name is exactly the entry's primary group name.
    struct Split
    {
        QList<MemberOfDO> memberOf;
        QList<MemberOfDO> available;
    };
    static Split split(const QList<GroupsDO> &groups, const QString &entryDn,
                       const std::optional<QString> &adPrimaryGroup);

    // Keeps the rows whose name holds the filter text, letter case ignored; all for "".
    static bool passesNameFilter(const QString &groupName, const QString &filter);

    // The text of a nested list for the clipboard: the header "Group Name", "Group DN",
    // "Inherited From", then one line per row in the order given (rows flagged duplicate left
    // out with onePath), joined with "\n", no line end after the last. Fields are quoted per
    // RFC 4180 when they hold the separator, a quote, a CR or an LF (quotes doubled); an
    // absent value is written "null".
    static QString copyAllText(const QList<util::MemberOfDONested> &rows, QChar separator, bool onePath);
    static QString quoteField(const QString &value, QChar separator);
};

} // namespace ombrel::groups
