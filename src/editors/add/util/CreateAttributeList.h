#pragma once

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPControl.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPModification.h"
#include "ldap/LDAPSearchConstraints.h"
#include "util/misc/LdapItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::editors::add::util {

// The LDAP helper library: static routines that list the entries below a base and build
// search settings. Every listing is a paged search run in passes until the server's cookie
// runs out; each entry found becomes an LdapItem (dn, and the searched base as parentDn),
// and the whole comes back sorted in LdapItem's natural order. A referral met among the
// results is skipped (it is no entry of this server); other LDAP failures reach the caller
// as LDAPException, and a failed listing returns nothing.
//
// Paging: a listing pages with a paged-results control of its own (page size from the
// settings, a page-size text that is not a number being repaired to "1000"), or without one
// when paging is switched off or the server is eDirectory. The control is never shared with
// another listing, so listings that overlap in time cannot end each other's page loop; a
// copy without a cookie is left in OmbrelMainApp::prc() for code that looks at the most
// recent listing.
//
// Further routines build what entry editing needs from the browser's schema and the editor
// maps (attribute lists of new entries, modification lists, new entries, object-class
// templates), change group membership in the form of the server, give the where-clause
// fragments of the report catalogue, and tell how an attribute's values are handled. Values
// that go into a DN are escaped (RFC 4514).
class CreateAttributeList
{
public:
    using LdapItem = ombrel::util::misc::LdapItem;
    using BrowserPtr = std::shared_ptr<browser::OmbrelBrowser>;

    static constexpr const char *SHOW_DELETED_OID = "1.2.840.113556.1.4.417";

    // Browser form: searches on the session of the browser in front (reconnecting it first
    // when it has none) with the session's default settings plus the paging control; then
    // `browser` gets its default search settings back.
    static QList<LdapItem> LdapItemChildList(const QString &baseDn, int scope, const QString &filter,
                                             const QStringList &attributes, bool typesOnly,
                                             const BrowserPtr &browser);
    // Controls form: as the browser form, but every pass has fresh settings (no time limits,
    // no dereferencing, no referrals, hop limit 10, batch size 1, the main window's maximum
    // results) with one critical control per OID, in list order, and then the paging control.
    // A null OID fails with "An OID must be specified".
    static QList<LdapItem> LdapItemChildList(const QString &baseDn, int scope, const QString &filter,
                                             const QStringList &attributes, bool typesOnly,
                                             const BrowserPtr &browser, const QStringList &controlOids);
    // Unattended form: searches on the given session with settings made from the given
    // definition (set as the session's defaults during the listing, and the session's own
    // put back afterwards, also after a failure). Whether to page is decided on `schema`,
    // the schema of this session (none: not eDirectory), never on the browser in front.
    static QList<LdapItem> LdapItemChildListUnattended(const QString &baseDn, int scope, const QString &filter,
                                                       const QStringList &attributes, bool typesOnly,
                                                       ldap::LDAPConnection &connection,
                                                       const connection::ConnectionDO &definition,
                                                       const singletons::SchemaSingleton *schema = nullptr);
    // The naming contexts of the server, each with an empty parentDn. A failure while reading
    // a returned entry is written to the error output and reading goes on.
    static QList<LdapItem> ChildListForRootDSE(ldap::LDAPConnection &connection);

    // New search settings (no time limits, no dereferencing, no referrals, hop limit 10,
    // batch size 1) with the given maximum results; controls: one critical control without a
    // value per OID in list order, then the extra control when given.
    static ldap::LDAPSearchConstraints setConnectionConstraint(int maxResults,
                                                               const std::optional<QStringList> &controlOids,
                                                               const std::optional<ldap::LDAPControl> &extra);
    // Makes the settings, without their controls, the session's defaults.
    static void setConnectionConstraintUnattended(ldap::LDAPSearchConstraints constraints,
                                                  ldap::LDAPConnection &connection);
    // Whether the server holds an entry with the DN (read with ManageDsaIT, no alias
    // dereferenced and no referral followed: a write's look-up is about the entry it wrote,
    // never one on another server): false at once when cancelled or when the window
    // (a function telling whether it is closed; none for no window) is closed; false when
    // the server answers "no such object" (32); every other failure (a lost connection, a
    // time-out, a refused read) is thrown to the caller.
    static bool confirmEntryInDirectory(const QString &dn, ldap::LDAPConnection &connection, bool cancelled,
                                        const std::function<bool()> &windowClosed = {});

    // ---- attribute lists of a new entry, entry type and small look-ups ----
    // Names of attributes and object classes are compared ignoring letter case; row lists
    // come back sorted in OmbrelAttribute's natural order.
    using OmbrelAttribute = browser::OmbrelAttribute;
    using Rows = QList<OmbrelAttribute>;

    // The required attributes of the rows' object classes still to be filled in: required
    // rows without a value, then a new row for every required name that no row has.
    static Rows prepareNewAttributeList(const BrowserPtr &browser, const Rows &rows);
    // The object-class rows and a row for every optional and required attribute of those
    // classes (with password set, an optional userPassword is required). markers gets one
    // true when the classes require any attribute.
    static Rows prepareAttributeListForNew(const BrowserPtr &browser, const Rows &rows, QList<bool> &markers,
                                           bool password);
    // The attribute page of the new-entry wizard: the RDN rows with their values, the rows of
    // the copied entry (copy set; without its RDN and operational attributes), then the
    // schema rows not there yet. Throws std::out_of_range when rdnValues has no value for a
    // non-empty RDN name.
    static Rows getAttributeListWithRdn(const QStringList &rdnNames, const QStringList &rdnValues,
                                        const BrowserPtr &browser, const Rows &rows, QList<bool> &markers,
                                        bool password, bool copy);
    // The entry type of the rows on the browser in front ("container" without one).
    static QString getEntryTypeFromAttributeArray(const Rows &rows);
    // The same for a tab whose server kind is known (Active Directory or AD LDS: the account
    // flags and lockoutTime decide between "user", "userDisabled" and "userLockedOut").
    static QString getEntryTypeFromAttributeArray(const Rows &rows, bool activeOrAdam);
    // Whether the name equals one of the non-empty RDN names.
    static bool compareRdnAttribute(const QStringList &rdnNames, const QString &name);
    static bool checkForAttributeInList(const QString &name, const Rows &rows);
    // The value of the first "primaryGroupID" row.
    static std::optional<QString> getPrimaryGroupId(const Rows &rows);
    // The text after the first "=" of an RDN; the text itself when it has none.
    static std::optional<QString> getRDNValue(const std::optional<QString> &rdn);
    // The first RDN of a DN and the DN of its parent, split at the first comma that is not
    // escaped (RFC 4514: "\\," escapes the backslash, not the comma). In the first RDN an
    // escaped comma comes back as a plain comma (it is shown); the parent keeps its escapes
    // (it is a DN). A DN without a separating comma is its own answer.
    static QString subStringFirstPart(const QString &dn);
    static QString subStringParentDn(const QString &dn);
    // The kind of server of an unattended run, by the schema its session gives
    // (ValueEditorLookup's source); false without one.
    static bool checkIfActiveOrAdamDirectoryForUnattendedExport(
        const std::shared_ptr<ldap::LDAPConnection> &session = nullptr);
    static bool checkIfEdirectoryForUnattendedExport(const std::shared_ptr<ldap::LDAPConnection> &session = nullptr);

    // ---- modification lists and new-entry lists ----
    // Appends the modifications that change the row's old text to the new text: none, an
    // ADD, a DELETE, or a DELETE of the old value followed by an ADD of the new one (never a
    // REPLACE). A value of several is named by its bytes when the value editor that
    // `browser` (the tab the row belongs to, never the tab in front) gives the attribute
    // holds bytes. Throws std::invalid_argument for a row without an attribute name.
    static void createModifyArrayList(QList<ldap::LDAPModification> &modifications,
                                      const std::optional<QString> &newText, const std::optional<QString> &oldText,
                                      const OmbrelAttribute &row, const BrowserPtr &browser);
    // The row's value as an attribute (its bytes for a byte editor; none when it has none).
    // Throws std::invalid_argument without a name, or without a text for a text editor.
    static std::optional<ldap::LDAPAttribute> createLdapAttribute(const OmbrelAttribute &row);
    // What deleting the row's value needs: the value for a multi-valued row, else the
    // attribute without values.
    static std::optional<ldap::LDAPAttribute> createDeleteAttribute(const OmbrelAttribute &row);

    // Object-class rows of the kinds of entry the new-entry wizard creates, by the browser's
    // kind of server and schema.
    static Rows createSimpleUserAttributes(const BrowserPtr &browser);
    static Rows createSimpleGroupAttributes(const BrowserPtr &browser);
    static Rows createSimpleGroupAttributesAllGroups(const BrowserPtr &browser);
    static Rows createInetOrgPersonObject(const BrowserPtr &browser);
    static Rows createPersonObject(const BrowserPtr &browser);
    static Rows createOrganizationalPersonObject(const BrowserPtr &browser);
    static Rows createAddressBookObject(const BrowserPtr &browser);
    static Rows createComputerObject(const BrowserPtr &browser);
    static Rows createContactObject(const BrowserPtr &browser);
    static Rows createContainer(const BrowserPtr &browser);
    static Rows createOrganization(const BrowserPtr &browser);
    static Rows createOrganizationalUnit(const BrowserPtr &browser);
    static Rows createUniqueGroup(const BrowserPtr &browser);
    static Rows createEdirNestedGroup(const BrowserPtr &browser);
    static Rows createGroupOfUrls(const BrowserPtr &browser);
    static Rows createSharedFolderObject(const BrowserPtr &browser);

    // The entries a new-entry wizard creates, for the entry-creation operation.
    struct NewEntries
    {
        QList<ldap::LDAPEntry> entries;
        QString entryType;  // of the first entry
        QString parentDn;
    };
    // The first entry under firstDn, then count - 1 more whose RDN values are prefix, their
    // number and the RDN value (escaped for the DN); nothing for a count below 1.
    static std::optional<NewEntries> createEntryList(Rows &rows, const QString &firstDn, int count,
                                                     const QString &prefix, const QStringList &rdnNames,
                                                     const QStringList &rdnValues, const QString &parentDn);
    // Appends the entry of the rows under dn; returns its entry type.
    static QString addNewUser(QList<ldap::LDAPEntry> &entries, const Rows &rows, const QString &dn);
    // Appends entry number `number`: the RDN rows take prefix + number + RDN value (on the
    // rows themselves).
    static void addMultipleUsers(QList<ldap::LDAPEntry> &entries, Rows &rows, const QString &dn,
                                 const QStringList &rdnNames, int number, const QString &prefix,
                                 const QStringList &rdnValues);

    // ---- group membership, report filter fragments, countries ----
    // Adds the user to the group or removes it (op ADD or DELETE), in the form the browser's
    // server needs: "member" on the group for Active Directory and AD LDS; otherwise
    // groupMembership and securityEquals on the user and uniqueMember and equivalentToMe on
    // the group, each when the schema has it. A failed addition takes the user's half back.
    // Throws LDAPException (16, "Unable to change group membership") when the schema has no
    // membership attribute, and passes on the server's errors.
    static void AddRemoveUserToFromGroup(ldap::LDAPConnection &connection, const QString &userDn,
                                         const QString &groupDn, ldap::LDAPModification::Op op);
    // Removes the group from the user's groupMembership and securityEquals.
    static void doCleanup(ldap::LDAPConnection &connection, const QString &userDn, const QString &groupDn);
    // Where-clause fragments of the report statements for the browser in front.
    static QString queryForUser();
    static QString queryForGroup();
    static QString queryForAllGroups();
    static QString getMemberAttribute();
    static QString queryForGroupWithMembers(bool emptyGroups);
    static void createCountryHashMap();
    // The two-letter code of a country name as the table writes it; "" for another name.
    static QString getCountryCode(const QString &countryName);
    // The country names in table order.
    static QStringList countryNames();

    // ---- value editors by attribute ----
    // The editor of the attribute for an unattended run: through the schema of its session.
    static QString getValueEditorsForUnattendedExport(const QString &attributeName,
                                                      const std::shared_ptr<ldap::LDAPConnection> &session,
                                                      const QString &connectionName);
    // Browser forms ask the browser in front.
    static bool checkForBinaryEditor(const QString &attributeName);
    static bool checkForBinaryEditors(const OmbrelAttribute &row);
    static bool checkForBinaryEditors(const QString &editorName);
    static bool checkForBinaryEditorNoPassword(const QString &attributeName);
    static bool checkForBinaryEditorUnattendedExport(const QString &attributeName,
                                                     const std::shared_ptr<ldap::LDAPConnection> &session,
                                                     const QString &connectionName);
    static bool checkForSidorGUIDEditor(const QString &attributeName);
    static bool checkForSidOrGuidUnattendedExport(const QString &attributeName,
                                                  const std::shared_ptr<ldap::LDAPConnection> &session,
                                                  const QString &connectionName);
    static bool checkForCertEditor(const QString &attributeName);
    static bool checkForCertEditorUnattendedExport(const QString &attributeName,
                                                   const std::shared_ptr<ldap::LDAPConnection> &session,
                                                   const QString &connectionName);
    static bool checkForImageEditor(const QString &attributeName);
    static bool checkForImageEditorUnattendedExport(const QString &attributeName,
                                                    const std::shared_ptr<ldap::LDAPConnection> &session,
                                                    const QString &connectionName);
    static bool checkForBooleanEditor(const OmbrelAttribute &row);
    static bool checkForIntegerEditor(const QString &attributeName);
    // "Operational attributes:" for an operational attribute of the connection; else the
    // attribute's editor when it is a time editor; else nothing.
    static std::optional<QString> checkForTimeEditor(const QString &attributeName, const QString &connectionName);
    // The same for the attribute on the given tab, by that tab's own value editors.
    static std::optional<QString> checkForTimeEditor(const QString &attributeName, const browser::OmbrelBrowser &browser);
    // The same by the value editors a schema gives (a run without a tab: its own schema, which
    // may be nullptr when none is loaded), for the attribute on the named connection.
    static std::optional<QString> checkForTimeEditor(const QString &attributeName, singletons::SchemaSingleton *schema,
                                                     const QString &connectionName);
    static std::optional<QString> checkForTimeEditorUnattendedExport(const QString &attributeName,
                                                                     const std::shared_ptr<ldap::LDAPConnection> &session,
                                                                     const QString &connectionName);
};

} // namespace ombrel::editors::add::util
