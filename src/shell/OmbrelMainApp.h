#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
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

    // The text of the maximum-results field ("1000" at start-up).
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

    // Forgets every browser and value (tests, end of the program).
    static void reset();
};

} // namespace ombrel::shell
