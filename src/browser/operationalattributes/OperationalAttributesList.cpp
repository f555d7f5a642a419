#include "OperationalAttributesList.h"

#include "singletons/SchemaSingleton.h"

#include <QRegularExpression>

namespace ombrel::browser::operationalattributes {

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    out.reserve(qsizetype(list.size()));
    for (const char *n : list)
        out.append(QString::fromLatin1(n));
    return out;
}

} // namespace

const QStringList OperationalAttributesList::operationalListArray = names({
    "ibm-entryuuid", "pwdChangedTime", "pwdAccountLockedTime", "pwdExpirationWarned", "pwdFailureTime",
    "pwdGraceUseTime", "pwdReset", "pwdHistory", "entryowner", "ownersource", "ownerpropagate", "aclentry",
    "aclsource", "aclpropagate", "ibm-filteracl", "ibm-filteraclinherit", "ibm-effectiveAcl", "hasSubordinates",
    "numSubordinates", "accountUnlockTime", "aci", "attributeTypes", "copiedFrom", "copyingFrom",
    "dITStructureRules", "ds-pluginDigest", "ds-pluginSignature", "ds5PartialReplConsumerFlagged", "ldapSyntaxes",
    "matchingRules", "matchingRuleUse", "nameForms", "namingContexts", "nsds5replconflict", "nsRole", "nsRoleDN",
    "objectClasses", "passwordAllowChangeTime", "passwordExpirationTime", "passwordExpWarned", "passwordHistory",
    "passwordPolicySubentry", "passwordRetryCount", "retryCountResetTime", "supportedControl",
    "supportedExtension", "supportedLDAPVersion", "supportedSASLMechanisms", "vendorName", "vendorVersion",
    "altServer", "dITContentRules", "entryusn", "ldapSubEntry", "nsAccountLock", "nsAIMStatusGraphic",
    "nsAIMStatusText", "nsBackendSuffix", "nscpEntryDN", "nsDS5ReplConflict", "nsICQStatusGraphic",
    "nsICQStatusText", "nsIdleTimeout", "nsLookThroughLimit", "nsParentUniqueId", "nsRoleDn", "nsRoleFilter",
    "nsSchemaCSN", "nsSizeLimit", "nsTimeLimit", "nsUniqueId", "nsYIMStatusGraphic", "nsYIMStatusText",
    "passwordGraceUserTime", "pwdpolicysubentry", "pwdPolicySubentry", "pwdUniqueAttempts",
    "ibm-pwdAccountLocked", "createTimeStamp", "creatorsName", "entryFlags", "federationBoundary", "localEntryID",
    "modifiersName", "modifyTimeStamp", "structuralObjectClass", "subordinateCount", "subschemaSubentry",
    "entryUUID", "entryDN", "entryCSN", "GUID", "localEntryID",
});

const QStringList OperationalAttributesList::selectedOperationalListArray = names({
    "pwdChangedTime", "pwdAccountLockedTime", "pwdExpirationWarned", "pwdFailureTime", "pwdGraceUseTime",
    "pwdReset", "pwdHistory", "entryowner", "aclentry", "aclsource", "accountUnlockTime", "aci",
    "passwordAllowChangeTime", "passwordExpirationTime", "passwordExpWarned", "passwordHistory",
    "passwordPolicySubentry", "passwordRetryCount", "retryCountResetTime", "nsAccountLock", "nsAIMStatusGraphic",
    "nsIdleTimeout", "nsLookThroughLimit", "nsSizeLimit", "nsTimeLimit", "passwordGraceUserTime",
    "pwdpolicysubentry", "pwdPolicySubentry", "pwdUniqueAttempts", "ibm-pwdAccountLocked", "createTimeStamp",
    "creatorsName", "entryFlags", "federationBoundary", "localEntryID", "modifiersName", "modifyTimeStamp",
    "structuralObjectClass", "subordinateCount", "subschemaSubentry", "entryUUID", "entryDN", "entryCSN", "GUID",
    "localEntryID",
});

QStringList OperationalAttributesList::createListForFiltered(singletons::SchemaSingleton &schema)
{
    QStringList known;
    for (const QString &name : operationalListArray) {
        if (!schema.checkAttributeExist(name))
            continue;
        const QString spelled = schema.getCorrectAttributeCase(name);
        if (!known.contains(spelled))
            known.append(spelled);
    }
    return known;
}

QStringList OperationalAttributesList::compareListAndRemoveFromSecond(const QStringList &first,
                                                                      const QStringList &second)
{
    QStringList out;
    for (const QString &name : first) {
        if (!second.contains(name) && !out.contains(name))
            out.append(name);
    }
    return out;
}

QStringList OperationalAttributesList::updateList(bool add, const QStringList &current, const QStringList &items)
{
    QStringList out = current;
    if (add) {
        out += items;
    } else {
        for (const QString &item : items)
            out.removeOne(item);
    }
    return out;
}

QStringList OperationalAttributesList::splitFreeEntry(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString compact = text.trimmed();
    compact.remove(blanks);
    return compact.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QStringList OperationalAttributesList::requestList(const QStringList &chosen)
{
    QStringList request{QStringLiteral("*")};
    for (const QString &name : chosen) {
        if (!request.contains(name))
            request.append(name);
    }
    return request;
}

bool OperationalAttributesList::passesFilter(const QString &name, const QString &filter)
{
    return filter.isEmpty() || name.toLower().contains(filter.toLower());
}

} // namespace ombrel::browser::operationalattributes
