/*
 * Turns an entry's attribute rows and a few facts about its connection into the texts of a
 * properties window, and picks the tabs and captions that go with it. A subentry code from
 * subEntriesOfTreeItem can be passed to createEntryPropertiesDO, which words it with
 * subEntriesText and adds the URL from ldapUrl. The class names returned by propertyTabs are the
 * keys tabCaption looks up. The functions are static and keep nothing between calls except the
 * constant caption table.
 */
#include "EntryPropertiesFacts.h"

#include <QHash>
#include <QUrl>

namespace ombrel::browser::properties::util {

QString EntryPropertiesFacts::subEntriesText(int code)
{
    // Zero is the code for "not checked", so a count known to be zero has to arrive as noChildren
    // (-1) to read "0". Other numbers are printed as they are: 12 gives "12".
    switch (code) {
    case notChecked:
        return QStringLiteral("Not Checked");
    case noChildren:
        return QStringLiteral("0");
    case unknown:
        return QStringLiteral("unknown");
    default:
        return QString::number(code);
    }
}

QString EntryPropertiesFacts::ldapUrl(const Address &address, const QString &dn)
{
    QString host = address.host;
    // The colons of an IPv6 address would otherwise run into the port separator: "fe80::1" becomes
    // "[fe80::1]". A host that already starts with a bracket is left alone, so it is not wrapped
    // twice.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    bool numeric = false;
    const int port = address.port.trimmed().toInt(&numeric, 10);
    QString url = address.ldaps ? QStringLiteral("ldaps://") : QStringLiteral("ldap://");
    url += host;
    // toInt returns 0 when it fails, so without this test an empty or non-numeric port would be
    // written as ":0". Such a port is left out together with its colon; " 0389 " is written as
    // ":389".
    if (numeric)
        url += QLatin1Char(':') + QString::number(port);
    url += QLatin1Char('/');
    // The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing. "cn=a b/c,dc=x"
    // becomes "cn=a%20b%2Fc,dc=x": "=" and "," are on the list of characters kept as they are.
    url += QString::fromLatin1(QUrl::toPercentEncoding(dn, QByteArrayLiteral("!$&'()*+,;=:@")));
    return url;
}

EntryPropertiesDO EntryPropertiesFacts::createEntryPropertiesDO(const QList<OmbrelAttribute> &rows, int subEntries,
                                                                const Counts &counts, const Address &address,
                                                                const QString &dn)
{
    EntryPropertiesDO record;
    qint64 size = 0;
    for (const OmbrelAttribute &row : rows) {
        // Every row counts towards the size, including the four that also fill a field below, so
        // this has to stay outside the if chain. Rows of 10, 20 and 5 give "35".
        size += row.getSize();
        const QString name = row.getAttribute();
        const auto is = [&name](const char *wanted) {
            return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
        };
        if (is("createTimeStamp"))
            record.setCreateTimestamp(row.getValue());
        else if (is("creatorsName"))
            record.setCreatorsName(row.getValue());
        else if (is("modifyTimeStamp"))
            record.setModifyTimestamp(row.getValue());
        else if (is("modifiersName"))
            record.setModifiersName(row.getValue());
    }
    record.setSubentries(subEntriesText(subEntries));
    record.setEntrySize(QString::number(size));
    record.setNoOfRequiredAttributes(counts.required);
    record.setNoOfOptionalAttributes(counts.optional);
    record.setTotalNoofAttributes(counts.total);
    record.setUrl(ldapUrl(address, dn));
    return record;
}

int EntryPropertiesFacts::subEntriesOfTreeItem(bool hasEmptyChilds, bool alreadyExpanded, int childCount)
{
    // The child count matters only after expansion; before that it is ignored. With hasEmptyChilds
    // set, an unexpanded item gives 0 and one expanded to three children gives 3.
    int code = hasEmptyChilds ? notChecked : noChildren;
    if (alreadyExpanded)
        code = childCount;
    // An expanded item without children is known to have none: 0 would read "Not Checked".
    return code == 0 && alreadyExpanded ? noChildren : code;
}

QStringList EntryPropertiesFacts::propertyTabs(const TabChoice &choice)
{
    // The tests run from specific to general and the first match wins. An Active Directory user
    // therefore gets the user tabs even if domainHead is set, and the samba flag is looked at only
    // when no earlier test has matched. Types are compared exactly, letter case included.
    const QString &type = choice.entryType;
    const auto typeIn = [&type](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (type == QLatin1String(n))
                return true;
        }
        return false;
    };
    const QString memberOf = QStringLiteral("UserGroupMemberShipTabItem");
    const bool ad = choice.activeDirectory;
    if (ad && typeIn({"user", "userDisabled", "userLockedOut"}))
        return {QStringLiteral("UserGeneralTabItem"), QStringLiteral("UserAddressTabItem"),
                QStringLiteral("UserAccountTabItem"), QStringLiteral("UserAccountExpiresTabItem"), memberOf,
                QStringLiteral("UserTelephoneTabItem"), QStringLiteral("OrganizationsTabItem"),
                QStringLiteral("UserProfileTabItem"), QStringLiteral("DialInTabItem")};
    if (ad && typeIn({"contact", "contactDisabled"}))
        return {QStringLiteral("UserGeneralTabItem"), QStringLiteral("UserAddressTabItem"),
                QStringLiteral("UserTelephoneTabItem"), QStringLiteral("OrganizationsTabItem"), memberOf};
    if (ad && typeIn({"group", "groupDisabled"}))
        return {QStringLiteral("GroupMainTabItem"), QStringLiteral("GroupMemberShipTabItem"), memberOf};
    if (ad && typeIn({"computer", "computerDisabled"}))
        return {QStringLiteral("OperatingSystemTabItem"), QStringLiteral("UserAccountTabItem"),
                QStringLiteral("UserAccountExpiresTabItem"), memberOf};
    // Active Directory groups have already returned above, so this serves groups of other servers,
    // Samba included. Only the exact type "group" matches here; "groupDisabled" goes on to the
    // tests below.
    if (type == QLatin1String("group"))
        return {QStringLiteral("GroupMemberShipTabItem"), memberOf};
    if (ad && choice.domainHead)
        return {memberOf, QStringLiteral("PwdPropertiesTabItem"), QStringLiteral("PaswordAgeTabItem"),
                QStringLiteral("LockOutPolicyTabItem"), QStringLiteral("PasswordLengthTabItem")};
    if (choice.samba) {
        if (choice.hasSambaAcctFlags)
            return {QStringLiteral("SambaAccountFlagsTabItem"), memberOf};
        return {memberOf};
    }
    return {memberOf};
}

QString EntryPropertiesFacts::tabCaption(const QString &tabClass, const QString &entryType)
{
    // The keys must match the strings in propertyTabs letter for letter, "PaswordAgeTabItem"
    // included. A name changed in only one place makes the tab show its class name, the fallback
    // of the lookup at the end. The table is built once, on the first call.
    static const QHash<QString, QString> captions{
        {QStringLiteral("UserAddressTabItem"), QStringLiteral("Address")},
        {QStringLiteral("UserAccountTabItem"), QStringLiteral("Account")},
        {QStringLiteral("UserAccountExpiresTabItem"), QStringLiteral("Account Expires")},
        {QStringLiteral("UserGroupMemberShipTabItem"), QStringLiteral("Member of")},
        {QStringLiteral("UserTelephoneTabItem"), QStringLiteral("Telephones")},
        {QStringLiteral("OrganizationsTabItem"), QStringLiteral("Organization")},
        {QStringLiteral("UserProfileTabItem"), QStringLiteral("Profile")},
        {QStringLiteral("DialInTabItem"), QStringLiteral("Remote Access")},
        {QStringLiteral("GroupMainTabItem"), QStringLiteral("Group")},
        {QStringLiteral("GroupMemberShipTabItem"), QStringLiteral("Members")},
        {QStringLiteral("OperatingSystemTabItem"), QStringLiteral("Operating System")},
        {QStringLiteral("PwdPropertiesTabItem"), QStringLiteral("Domain Password Properties")},
        {QStringLiteral("PaswordAgeTabItem"), QStringLiteral("Password Age")},
        {QStringLiteral("LockOutPolicyTabItem"), QStringLiteral("Lockout Policies")},
        {QStringLiteral("PasswordLengthTabItem"), QStringLiteral("Password Length")},
        {QStringLiteral("SambaAccountFlagsTabItem"), QStringLiteral("Account")},
    };
    // This tab is shared by users and contacts, so its caption depends on the entry type and
    // cannot come from the table. The prefix test also covers "contactDisabled"; any other type,
    // an empty one included, reads " User". Both captions begin with a blank, which matters to
    // code that compares them.
    if (tabClass == QLatin1String("UserGeneralTabItem"))
        return entryType.startsWith(QLatin1String("contact")) ? QStringLiteral(" Contact") : QStringLiteral(" User");
    return captions.value(tabClass, tabClass);
}

} // namespace ombrel::browser::properties::util
