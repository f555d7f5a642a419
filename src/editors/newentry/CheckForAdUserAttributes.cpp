#include "CheckForAdUserAttributes.h"

namespace ombrel::editors::newentry {

const QStringList CheckForAdUserAttributes::userAttributes = {
    "objectclass", "cn", "memberOf", "sAMAccountName", "givenName", "initials", "sn", "description",
    "physicalDeliveryOfficeName", "telephoneNumber", "wWWHomePage", "url", "otherTelephone", "streetAddress",
    "postOfficeBox", "l", "st", "postalCode", "co", "c", "profilePath", "scriptPath", "homeDirectory", "homeDrive",
    "homePhone", "otherHomePhone", "pager", "otherPager", "mobile", "otherMobile", "facsimileTelephoneNumber",
    "otherFacsimileTelephoneNumber", "ipPhone", "otherIpPhone", "info", "userPrincipalName", "pwdLastSet",
    "userAccountControl", "unicodePwd", "manager", "company", "department", "title", "msNPAllowDialin", "ou"};

const QStringList CheckForAdUserAttributes::otherAttributes = {
    "objectclass", "member", "memberOf", "sAMAccountName", "displayName", "userAccountControl", "cn", "ou"};

namespace {

bool onAdList(const QStringList &list, const QString &name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

} // namespace

bool CheckForAdUserAttributes::checkUserAttributes(browser::OmbrelAttribute &row)
{
    if (!onAdList(userAttributes, row.attribute))
        return false;
    if (row.attribute.compare(QLatin1String("userAccountControl"), Qt::CaseInsensitive) == 0)
        row.value = QStringLiteral("512");
    return true;
}

bool CheckForAdUserAttributes::checkGroupAttributes(browser::OmbrelAttribute &row)
{
    return onAdList(otherAttributes, row.attribute);
}

bool CheckForAdUserAttributes::checkComputerAttributes(browser::OmbrelAttribute &row)
{
    return onAdList(otherAttributes, row.attribute);
}

bool CheckForAdUserAttributes::checkContainerAttributes(browser::OmbrelAttribute &row)
{
    return onAdList(otherAttributes, row.attribute);
}

bool CheckForAdUserAttributes::checkSharedFolderAttributes(browser::OmbrelAttribute &row)
{
    return onAdList(otherAttributes, row.attribute);
}

QList<browser::OmbrelAttribute> CheckForAdUserAttributes::narrow(const QList<browser::OmbrelAttribute> &rows,
                                                                 const Test &test)
{
    QList<browser::OmbrelAttribute> kept;
    for (browser::OmbrelAttribute row : rows) {
        if (test(row))
            kept.append(row);
    }
    return kept.isEmpty() ? rows : kept;
}

} // namespace ombrel::editors::newentry
