#pragma once

#include "browser/OmbrelAttribute.h"
#include "browser/properties/EntryPropertiesDO.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::browser::properties::util {

// What the "General" tab of an entry's properties window is made of, and which property tabs
// follow it. Plain functions over the rows and facts the opener hands over: nothing here
// reads the directory.
class EntryPropertiesFacts
{
public:
    // The subentry codes an opener hands over besides a count of children.
    static constexpr int notChecked = 0;   // the opener does not know
    static constexpr int noChildren = -1;  // known to have none
    static constexpr int unknown = -2;     // the opener cannot tell at all

    // "Not Checked", "0", "unknown", or the count in decimal.
    static QString subEntriesText(int code);

    // The counts the browser tab worked out when it filled its attribute table.
    struct Counts
    {
        QString required;
        QString optional;
        QString total;
    };
    // Where the entry lives: host, port and whether the connection is made over ldaps.
    struct Address
    {
        QString host;
        QString port;
        bool ldaps = false;
    };

    // The LDAP URL of an entry: "ldap://" (or "ldaps://" for an ldaps connection), the host
    // (an IPv6 address in brackets), ":", the port read as a decimal number, "/" and the DN
    // percent-encoded as an LDAP URL requires (a character outside the unreserved set, the
    // sub-delimiters, ":" and "@" is written as %XX of its UTF-8 bytes, so "?", "#", "%",
    // "/" and blanks in a DN cannot end the DN part early).
    static QString ldapUrl(const Address &address, const QString &dn);

    // The General tab's record: the time stamps and names of the rows named createTimeStamp,
    // creatorsName, modifyTimeStamp and modifiersName (letter case ignored; the last such row
    // wins), the sum of the rows' sizes, the subentry text, the counts and the URL.
    static EntryPropertiesDO createEntryPropertiesDO(const QList<OmbrelAttribute> &rows, int subEntries,
                                                     const Counts &counts, const Address &address, const QString &dn);

    // The subentry code of a tree item: -1 when it is known to have no children, else 0; the
    // number of its children once it has been expanded.
    static int subEntriesOfTreeItem(bool hasEmptyChilds, bool alreadyExpanded, int childCount);

    // What decides the property tabs behind "General".
    struct TabChoice
    {
        bool activeDirectory = false;
        QString entryType;           // exact ("user", "groupDisabled", ...); empty for none
        bool domainHead = false;     // the DN is one of the connection's AD domain DNs
        bool samba = false;          // the server is a Samba directory
        bool hasSambaAcctFlags = false;  // some row is named exactly "sambaAcctFlags"
    };
    // The property tabs behind "General", in order, by their class names
    // ("UserGeneralTabItem", ..., "UserGroupMemberShipTabItem" for "Member of").
    static QStringList propertyTabs(const TabChoice &choice);
    // The caption a property tab shows (" User" or " Contact" for the user-general tab by
    // entry type).
    static QString tabCaption(const QString &tabClass, const QString &entryType);
};

} // namespace ombrel::browser::properties::util
