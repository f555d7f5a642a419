#include "NewEntryRules.h"

#include "ldap/LDAPDN.h"
#include "progressmonitor/EntryDnRewriter.h"

#include <algorithm>

namespace ombrel::editors::newentry {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void addOnce(QStringList &names, const QString &name)
{
    if (name.isEmpty())
        return;
    for (const QString &n : std::as_const(names)) {
        if (sameName(n, name))
            return;
    }
    names.append(name);
}

// Undoes RFC 4514 escapes of a value that libldap could not parse: "\," and the other
// single-character escapes, and hexadecimal pairs of ASCII digits ("\2C"); a lone trailing
// backslash stays. Characters are taken whole (a surrogate pair is one character), and the
// bytes of hexadecimal pairs are decoded as UTF-8 together with the text around them.
QString unescapeValue(const QString &value)
{
    const auto isHex = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    };
    QByteArray out;
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom)
            out.append(QStringView(value).mid(plainFrom, to - plainFrom).toUtf8());
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != QLatin1Char('\\') || i + 1 >= value.size())
            continue;
        flushPlain(i);
        if (i + 2 < value.size() && isHex(value.at(i + 1)) && isHex(value.at(i + 2))) {
            out.append(char(value.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
            plainFrom = i + 1;
            continue;
        }
        // The escaped character stays (both halves of a surrogate pair).
        plainFrom = i + 1;
        ++i;
        if (value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            ++i;
    }
    flushPlain(value.size());
    return QString::fromUtf8(out);
}

// The value of an RDN ("type=value"): decoded by libldap; by the rule above where libldap
// refuses the text.
QString decodeRdnValue(const QString &rdn, const QString &rawValue)
{
    if (const auto ava = progressmonitor::EntryDnRewriter::parsedFirstAva(rdn))
        return ava->second;
    return unescapeValue(rawValue);
}

} // namespace

QStringList NewEntryRules::entriesArray()
{
    QStringList choices;
    for (int i = 1; i <= 20; ++i)
        choices.append(QString::number(i));
    for (int i = 100; i <= 1000; i += 100)
        choices.append(QString::number(i));
    return choices;
}

NewEntryRules::FirstRdn NewEntryRules::firstRdn(const std::optional<QString> &dn)
{
    if (!dn)
        return {};
    FirstRdn result;
    const qsizetype equals = dn->indexOf(QLatin1Char('='));
    result.type = equals < 0 ? *dn : dn->left(equals);
    const qsizetype comma = ldap::LDAPDN::firstRdnSeparator(*dn);
    const QString rdn = comma < 0 ? *dn : dn->left(comma);
    const qsizetype rdnEquals = rdn.indexOf(QLatin1Char('='));
    if (rdnEquals < 0) {
        result.value = unescapeValue(rdn);
    } else if (rdnEquals + 1 < rdn.size()) {
        result.value = decodeRdnValue(rdn, rdn.mid(rdnEquals + 1));
    }
    return result;
}

QStringList NewEntryRules::rdnChoices(const std::optional<QString> &rdnSelect,
                                      const std::optional<QList<browser::OmbrelAttribute>> &rows, bool withFixedNames)
{
    QStringList names;
    if (withFixedNames) {
        if (rdnSelect)
            addOnce(names, *rdnSelect);
        for (const char *n : {"cn", "uid", "o", "ou"})
            addOnce(names, QString::fromLatin1(n));
    }
    if (rows) {
        for (const browser::OmbrelAttribute &row : *rows) {
            if (!sameName(row.attribute, QStringLiteral("objectclass")))
                addOnce(names, row.attribute);
        }
    }
    // Plain character order: upper-case names sort first.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a < b; });
    return names;
}

QString NewEntryRules::defaultRdnType(EntryKind kind, bool adam, const QString &rdnSelect)
{
    switch (kind) {
    case EntryKind::AddressBookEntry: return QStringLiteral("uid");
    case EntryKind::Organization: return QStringLiteral("o");
    case EntryKind::OrganizationUnit: return QStringLiteral("ou");
    // A container is named by cn: Active Directory refuses "OU" for top/container ("Invalid
    // RDN 'OU' for objectclass 'container'").
    case EntryKind::Container: return adam ? QStringLiteral("cn") : QStringLiteral("CN");
    case EntryKind::ExistingEntry: return rdnSelect;
    default: return QStringLiteral("cn");
    }
}

QString NewEntryRules::proposedRdnValue(EntryKind kind, bool copyCommand, const std::optional<QString> &rdnValueText)
{
    if (!rdnValueText || rdnValueText->isEmpty())
        return QString();
    if (kind != EntryKind::ExistingEntry && !copyCommand)
        return QString();
    return QStringLiteral("copy of ") + *rdnValueText;
}

QString NewEntryRules::previewDn(const QList<RdnRow> &rows, const QString &parent)
{
    QString dn;
    for (const RdnRow &row : rows)
        dn += row.type + QLatin1Char('=') + ldap::LDAPDN::escapeValue(row.value) + QLatin1Char(',');
    return dn + parent;
}

NewEntryRules::Check NewEntryRules::secondPageError(const QString &parent, const std::optional<QString> &firstValue)
{
    if (parent.isEmpty())
        return {QStringLiteral("Please provide value for parent"), false};
    if (firstValue && firstValue->isEmpty())
        return {QStringLiteral("Please provide value for RDN"), false};
    return {QStringLiteral("Please Click Next to continue"), true};
}

int NewEntryRules::numberOfEntries(const std::optional<QString> &countText)
{
    if (!countText)
        return 1;
    bool ok = false;
    const int n = countText->toInt(&ok, 10);
    return ok ? n : 1;
}

namespace {

struct ScreenRow
{
    const QString *screen;
    const char *title;
    EntryKind kind;
};

const ScreenRow kScreens[] = {
    {&NewEntryRules::user_screen, "Create User", EntryKind::SimpleUser},
    {&NewEntryRules::group_screen, "Create Group", EntryKind::SimpleGroup},
    {&NewEntryRules::person_screen, "Create Person Object", EntryKind::Person},
    {&NewEntryRules::oranizationalperson_screeen, "Create Organizational Person Object", EntryKind::OrganizationalPerson},
    {&NewEntryRules::addressbookentry_screen, "Create Address Book Entry Object", EntryKind::AddressBookEntry},
    {&NewEntryRules::organization_screen, "Create Organization Object", EntryKind::Organization},
    {&NewEntryRules::organizationunit_screen, "Create Organization Unit Object", EntryKind::OrganizationUnit},
    {&NewEntryRules::uniquegroup_screen, "Create Unique Group Object", EntryKind::UniqueGroup},
    {&NewEntryRules::edirectoryNestedGroup_screen, "Create Edirectory Nested Group Object", EntryKind::UniqueGroup},
    {&NewEntryRules::groupOfUrls_screen, "Create Group of Urls Object", EntryKind::UniqueGroup},
    {&NewEntryRules::container_screen, "Create Container Object", EntryKind::Container},
    {&NewEntryRules::computer_screen, "Create Computer Object", EntryKind::Computer},
    {&NewEntryRules::contact_screen, "Create Contact Object", EntryKind::Contact},
    {&NewEntryRules::sharedFolder_screen, "Create Shared Folder Object", EntryKind::SharedFolder},
    {&NewEntryRules::inetOrgPerson_screen, "Create InetOrgPerson Object", EntryKind::InetOrgPerson},
    {&NewEntryRules::existing_screen, "New Entry like this", EntryKind::ExistingEntry},
    {&NewEntryRules::scratch_screen, "Create new entry", EntryKind::FromScratch},
};

} // namespace

QString NewEntryRules::titleOfScreen(const QString &screen)
{
    for (const ScreenRow &row : kScreens) {
        if (*row.screen == screen)
            return QString::fromLatin1(row.title);
    }
    return QString();
}

EntryKind NewEntryRules::kindOfScreen(const QString &screen)
{
    for (const ScreenRow &row : kScreens) {
        if (*row.screen == screen)
            return row.kind;
    }
    return EntryKind::None;
}

} // namespace ombrel::editors::newentry
