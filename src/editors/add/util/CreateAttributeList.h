#pragma once

#include "ldap/LDAPControl.h"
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
    // Whether an entry with the DN exists: false at once when cancelled or when the window
    // (a function telling whether it is closed; none for no window) is closed; false when
    // the server answers with an LDAP error; other failures reach the caller.
    static bool confirmEntryInDirectory(const QString &dn, ldap::LDAPConnection &connection, bool cancelled,
                                        const std::function<bool()> &windowClosed = {});
};

} // namespace ombrel::editors::add::util
