#pragma once

#include "util/history/ItemHistory.h"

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
class LDAPPagedResultsControl;
}

namespace ombrel::shell {

// The process-wide state of the main window that code below the windows reads: the open
// browsers and the one in front, the maximum-results value, the shared paged-results slot,
// and how a browser without a session gets a new one. The main window (OmbrelMainAppWindow)
// owns the widgets and keeps this state current; unattended runs leave it empty.
//
// Every accessor takes the state's lock, so workers may read it; what they get is a shared
// pointer they keep using (a worker never swaps the session of the browser in front).
class OmbrelMainApp
{
public:
    using BrowserPtr = std::shared_ptr<browser::OmbrelBrowser>;
    using PagedControlPtr = std::shared_ptr<const ldap::LDAPPagedResultsControl>;
    // Re-establishes the session of a browser that has none; when it returns, the browser
    // has a new session, or none when the attempt failed or was cancelled (failures have
    // been reported).
    using Reconnector = std::function<void(const BrowserPtr &browser)>;

    // The browser in front; empty when no connection is open and in unattended runs.
    static BrowserPtr currentOmbrelBrowser();
    static void setCurrentOmbrelBrowser(const BrowserPtr &browser);
    // The open browsers in the order they were opened.
    static QList<BrowserPtr> browserList();
    static void addBrowser(const BrowserPtr &browser);
    // Removes it from the list (and from the front when it is there).
    static void removeBrowser(const BrowserPtr &browser);
    // The first open browser whose connection name equals the name exactly.
    static BrowserPtr findBrowser(const QString &connectionName);
    // The open browser whose live session this is; empty for none.
    static BrowserPtr browserOfSession(const std::shared_ptr<ldap::LDAPConnection> &session);

    // The text of the maximum-results field ("1000" at start-up): the one limit in force.
    // A change is told through MaximumTextNotifier, so every field that shows it follows.
    static QString maxResultsText();
    static void updateMaximumText(const QString &text);

    // The paged-results control of the most recent paged search, without its cookie (each
    // search pages with a control of its own), or none.
    static PagedControlPtr prc();
    static void setPrc(const PagedControlPtr &control);

    // The session of the browser in front, reconnecting it first when it has none. Empty
    // when no browser is open or the reconnect gave no session.
    static std::shared_ptr<ldap::LDAPConnection> getCurrentConnection();
    // Re-establishes the browser's session through the registered reconnector.
    static void reconnect(const BrowserPtr &browser);
    // The main window registers its reconnect window here; passing an empty function
    // restores the default, which reconnects without a window and reports a failure through
    // the registered interaction interface.
    static void setReconnector(Reconnector reconnector);

    // ---- connection services (UI thread) ----
    // The live session of the first open browser whose connection name equals the name
    // exactly (letter case included), reconnecting it first when it has none; empty when no
    // browser has that name.
    static std::shared_ptr<ldap::LDAPConnection> getConnectionByConnectionName(const QString &connectionName);
    static std::shared_ptr<connection::ConnectionDO> getConnectionDOByConnectionName(const QString &connectionName);
    // The session of the first browser on that host (letter case ignored) whose definition's
    // TLS switch equals the flag; not reconnected, so it may be empty.
    static std::shared_ptr<ldap::LDAPConnection> getConnectionByHostAndSSLName(const QString &hostName, bool ssl);

    // Disconnects the session on a worker thread and waits for it at most waitMs; a
    // disconnect still running then is cancelled and left to end on its own, so closing a
    // tab or the program never hangs.
    static void closeConnection(const std::shared_ptr<ldap::LDAPConnection> &connection, int waitMs = 5000);
    // Takes the first browser of that name out of the open browsers: disconnects its session
    // and drops its navigation steps (when it had a session). When it was the browser in
    // front, none is in front afterwards until a tab is selected. Empty when none matches.
    static BrowserPtr removeBrowser(const QString &connectionName);

    // ---- navigation history (newest first) ----
    static QList<util::history::ItemHistory> &backwardList();
    static QList<util::history::ItemHistory> &forwardList();
    // Drop the steps of one connection, or of one tab.
    static void removeFromBackwardList(const QString &connectionName);
    static void removeFromForwardList(const QString &connectionName);
    static void removeFromBackwardList(const QObject *tabItem);
    static void removeFromForwardList(const QObject *tabItem);
    static void clearCurrentHistory();

    // ---- connection list clipboard ----
    static std::shared_ptr<connection::ConnectionDO> getCopyConnectionDO();
    static void setCopyConnectionDO(const std::shared_ptr<connection::ConnectionDO> &connectionDO);

    // ---- edition and platform ----
    // Sets the one edition flag whose title equals the given one exactly; none for others.
    static void setEditionTitle(const QString &title);
    static inline bool ombrelAdminProfessionalFlag = false;
    static inline bool ombrelAdminReportsFlag = false;
    static inline bool ombrelADAdminFlag = false;
    static inline bool ombrelADAdminReportsFlag = false;
    static inline bool ombrelHelpDeskFlag = false;
    static inline bool ombrelAdminFlag = false;
    // The operating system's name as the platform tests see it ("Linux", "Windows 10" ...)
    // and the two platform flags derived from it (lower-cased name starts with "win"/"mac").
    static QString osName();
    static bool windowsPlatform();
    static bool macOSPlatform();

    static inline const QString STATUS_WORKING = QStringLiteral("Working");
    static inline const QStringList quickSearch{
        QStringLiteral("cn"), QStringLiteral("givenName"), QStringLiteral("sn"), QStringLiteral("mail"),
        QStringLiteral("dn"), QStringLiteral("telephoneNumber"), QStringLiteral("uid"), QStringLiteral("objectClass")};
    static inline const QStringList quickSearchAD{
        QStringLiteral("sAMAccountName"), QStringLiteral("cn"), QStringLiteral("mail"), QStringLiteral("department"),
        QStringLiteral("distinguishedName"), QStringLiteral("givenName"), QStringLiteral("sn"),
        QStringLiteral("postalCode"), QStringLiteral("streetAddress"), QStringLiteral("title"),
        QStringLiteral("userPrincipalName"), QStringLiteral("objectClass")};

    // The place of the navigation history shown now (none at start).
    static std::optional<util::history::ItemHistory> &currentHistory();

    // Set by the update check: while set, closing the main window asks no exit
    // confirmation. Every other main-window command clears it.
    static inline bool checkUpdate = false;
    // The last copy or cut of an entry in a tree: "" after a copy, "CUT" after a cut.
    static inline QString latestOperation;
    // The filter of the last quick search and the operator chosen last.
    static inline QString searchFilter = QStringLiteral("(ObjectClass=*)");
    static inline QString searchOperation = QStringLiteral("=");
    // Whether the directory-integration layer can move entries inside an Active Directory
    // domain (cut and paste of entries there depend on it); its package sets it.
    static inline bool entryMovesAvailable = false;

    // Forgets every browser and value (tests, end of the program).
    static void reset();
};

} // namespace ombrel::shell
