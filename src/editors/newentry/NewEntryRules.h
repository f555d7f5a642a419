#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::editors::newentry {

// The kinds of entry the new-entry wizard creates, in the order of its kind flags.
enum class EntryKind {
    None,
    ExistingEntry,
    FromScratch,
    SimpleGroup,
    DynamicGroup,
    SimpleUser,
    Person,
    OrganizationalPerson,
    AddressBookEntry,
    Organization,
    OrganizationUnit,
    UniqueGroup,
    Container,
    Computer,
    Contact,
    SharedFolder,
    InetOrgPerson,
};

// The rules of the new-entry wizard's pages that need no window: start-screen ids, the RDN
// attribute choices, the DN preview, the page checks and the number of entries.
class NewEntryRules
{
public:
    // Start-screen ids, compared as texts.
    static inline const QString selection_screen = QStringLiteral("SELECTIONSCREEN");
    static inline const QString user_screen = QStringLiteral("USERSCREEN");
    static inline const QString group_screen = QStringLiteral("GROUPSCREEN");
    static inline const QString scratch_screen = QStringLiteral("SCRATCHSCREEN");
    static inline const QString existing_screen = QStringLiteral("EXISTINGSCREEN");
    static inline const QString person_screen = QStringLiteral("PERSONSCREEN");
    static inline const QString oranizationalperson_screeen = QStringLiteral("ORGANIZATIONALPERSONSCREEN");
    static inline const QString addressbookentry_screen = QStringLiteral("ADDRESSBOOKENTRYSCREEN");
    static inline const QString organization_screen = QStringLiteral("ORGANIZATIONSCREEN");
    static inline const QString organizationunit_screen = QStringLiteral("ORGANIZATIONUNITSCREEN");
    static inline const QString uniquegroup_screen = QStringLiteral("UNIQUEGROUPSCREEN");
    static inline const QString edirectoryNestedGroup_screen = QStringLiteral("EDIRECTORYNESTEDGROUPSCREEN");
    static inline const QString groupOfUrls_screen = QStringLiteral("GROUPOFURLSCREEN");
    static inline const QString container_screen = QStringLiteral("CONTAINERSCREEN");
    static inline const QString computer_screen = QStringLiteral("COMPUTERSCREEN");
    static inline const QString contact_screen = QStringLiteral("CONTACTSCREEN");
    static inline const QString sharedFolder_screen = QStringLiteral("SHAREDFOLDERSCREEN");
    static inline const QString inetOrgPerson_screen = QStringLiteral("INETORGPERSONSCREEN");

    // The most RDN rows a DN page holds.
    static constexpr int maxRdnRows = 10;

    // The choices of the "#Entries:" list: "1" to "20", then "100" to "1000" by 100.
    static QStringList entriesArray();

    // The attribute type and the plain value of the first RDN of a DN (an escaped comma is
    // part of the value and comes back as a plain comma; other escapes are undone too).
    // Absent parts for an absent DN; the value is absent when nothing follows the "=".
    struct FirstRdn
    {
        std::optional<QString> type;   // rdnSelect
        std::optional<QString> value;  // rdnValueText
    };
    static FirstRdn firstRdn(const std::optional<QString> &dn);

    // The RDN attribute choices: the template's RDN type (when set), "cn", "uid", "o", "ou"
    // (only when withFixedNames), then the names of the rows except "objectclass"; each
    // name once ignoring letter case (the first met stays), sorted by character codes.
    static QStringList rdnChoices(const std::optional<QString> &rdnSelect,
                                  const std::optional<QList<browser::OmbrelAttribute>> &rows, bool withFixedNames = true);

    // The default RDN attribute type of a kind ("cn", "uid", "o", "ou", a container's "CN"
    // ("cn" on AD LDS), the template's own type).
    static QString defaultRdnType(EntryKind kind, bool adam, const QString &rdnSelect);
    // The value proposed in the first RDN row: "copy of " and the RDN value of the entry the
    // new one copies (a template, a pasted copy); "" for every other start, whose entry
    // below the chosen container is no copy of it.
    static QString proposedRdnValue(EntryKind kind, bool copyCommand, const std::optional<QString> &rdnValueText);

    // The DN of the rows: "type=value," per row with a type (the value escaped, RFC 4514),
    // then the parent. An empty parent leaves the trailing comma.
    struct RdnRow
    {
        QString type;
        QString value;
    };
    static QString previewDn(const QList<RdnRow> &rows, const QString &parent);

    // The DN page's check: the message and whether Next may be pressed.
    struct Check
    {
        QString message;
        bool ok = false;
    };
    static Check secondPageError(const QString &parent, const std::optional<QString> &firstValue);

    // The number of entries a count text asks for: its decimal value; 1 for a text that is
    // no decimal number (0 and negative numbers are kept, for the caller to refuse).
    static int numberOfEntries(const std::optional<QString> &countText);

    // The window title and the start screen of a direct start.
    static QString titleOfScreen(const QString &screen);
    static EntryKind kindOfScreen(const QString &screen);
};

} // namespace ombrel::editors::newentry
