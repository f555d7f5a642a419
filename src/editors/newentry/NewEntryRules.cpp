#include "NewEntryRules.h"

#include "ldap/LDAPDN.h"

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

// Undoes RFC 4514 escapes of a value: "\," and the other single-character escapes, and
// hexadecimal pairs ("\2C"); a lone trailing backslash stays.
QString unescapeValue(const QString &value)
{
    QByteArray out;
    const auto isHex = [](QChar c) { return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')); };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            if (i + 2 < value.size() && isHex(value.at(i + 1)) && isHex(value.at(i + 2))) {
                out.append(char(value.mid(i + 1, 2).toInt(nullptr, 16)));
                i += 2;
                continue;
            }
            out.append(QString(value.at(++i)).toUtf8());
            continue;
        }
        out.append(QString(c).toUtf8());
    }
    return QString::fromUtf8(out);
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
        result.value = unescapeValue(rdn.mid(rdnEquals + 1));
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
    case EntryKind::Container: return adam ? QStringLiteral("cn") : QStringLiteral("OU");
    case EntryKind::ExistingEntry: return rdnSelect;
    default: return QStringLiteral("cn");
    }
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
