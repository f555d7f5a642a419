/*
 * Binds to a directory server and repeats one search until the server returns no paging cookie,
 * printing the response controls after each round. Entries are read and dropped; reading them to
 * the end is what brings the response controls in. Without a page size a single unpaged search is
 * made. A wrong argument count and a directory error end with status 0, an unusable host argument
 * with 1.
 */
#include "PagedSearch.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"
#include "samples/SampleSettings.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QTextStream>

namespace ombrel::samples::connection {

namespace {

// Shows each control's OID, criticality and value length but not its bytes, such as
// "[1.2.840.113556.1.4.319 (critical: false, 5 octets)]"; no controls give "null".
QString pagedSearchControlsText(const ldap::LDAPControls &controls)
{
    if (controls.isEmpty())
        return QStringLiteral("null");
    QStringList parts;
    for (const ldap::LDAPControl &c : controls)
        parts.append(QStringLiteral("%1 (critical: %2, %3 octets)")
                         .arg(c.oid, c.critical ? QStringLiteral("true") : QStringLiteral("false"))
                         .arg(c.value.size()));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

int PagedSearch::main(const QStringList &arguments, QTextStream &out)
{
    if (arguments.size() != 6) {
        out << "Usage:   ombrel --sample PagedSearch <host name> <login dn> <password> <search base> <search filter> <page size>\n"
            << "Example: ombrel --sample PagedSearch ldap.example.test \"cn=admin,dc=example,dc=test\" - \"dc=example,dc=test\" "
               "\"(objectclass=*)\" 5"
            << Qt::endl;
        return 0;
    }
    const auto host = SampleSettings::hostAndPort(arguments.at(0), 389);
    if (!host)
        return 1;
    try {
        ldap::LDAPConnection connection;
        connection.connect(host->host, host->port);
        connection.bind(3, arguments.at(1), SampleSettings::passwordArgument(arguments.at(2)).toUtf8());

        // The control: none against eDirectory in front; otherwise a new one from the settings,
        // kept as the program's shared control.
        std::optional<int> pageSize;
        const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
        // Each test guards the next. Without a browser, a connection or a schema the server counts
        // as not eDirectory, and paging stays possible.
        const bool eDirectory = browser && browser->getConn() && browser->getSchemaSingleton() && browser->checkIfEDirectory();
        if (!eDirectory) {
            // Cleared first, so that no earlier control stays shared when the settings turn paging
            // off.
            shell::OmbrelMainApp::setPrc(nullptr);
            if (singletons::ReadWriteFileSingleton::getLdapPagedResultControlFlag()) {
                pageSize = singletons::ReadWriteFileSingleton::getPageSizeLimit();
                shell::OmbrelMainApp::setPrc(std::make_shared<const ldap::LDAPPagedResultsControl>(*pageSize));
            }
        }
        QByteArray cookie;
        for (;;) {
            ldap::LDAPSearchConstraints constraints = connection.getSearchConstraints();
            constraints.referralFollowing = true;
            constraints.maxResults = 2000;
            // The constraints come from the connection, which was given the last round's control
            // below; clearing keeps an old cookie from being sent beside the new one.
            constraints.controls.clear();
            if (pageSize)
                constraints.controls.append(ldap::LDAPPagedResultsControl(*pageSize, cookie).toControl());
            connection.setConstraints(constraints);
            auto results = connection.search(arguments.at(3), 2, arguments.at(4), {}, false);
            while (results->hasMore()) {
                try {
                    results->next();
                } catch (const ldap::LDAPException &e) {
                    // A timeout or a lost connection ends the reading of this page; after another
                    // directory error the loop goes on to the next result.
                    if (e.getResultCode() == ldap::LDAPException::TIMEOUT
                        || e.getResultCode() == ldap::LDAPException::CONNECT_ERROR)
                        break;
                }
            }
            // Cleared before the lookup, so that a response without the paging control ends the
            // loop. With a page size of 5 and 12 matches, cookies come back after 5 and 10
            // entries, and the empty third one stops it.
            cookie.clear();
            const ldap::LDAPControls &response = results->getResponseControls();
            out << "Response Control is : " << pagedSearchControlsText(response) << Qt::endl;
            if (const auto paged = ldap::LDAPPagedResultsControl::findResponse(response))
                cookie = paged->cookie;
            if (!pageSize || cookie.isEmpty())
                break;
        }
        connection.disconnect();
    } catch (const ldap::LDAPException &) {
        // Ends without a message on a directory error, as the program always did.
    }
    return 0;
}

} // namespace ombrel::samples::connection
