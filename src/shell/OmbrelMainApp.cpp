/*
 * Holds the open browsers, the one in front and the navigation history, and hands out sessions,
 * reconnecting on demand. State sits behind a mutex so that workers can read it; History has no
 * lock and stays on the UI thread. Methods copy what they need under the lock and do the slow or
 * re-entrant work, such as a reconnect or a signal, after releasing it. A static initializer
 * passes callbacks to OmbrelBrowser and OmbrelConnection, through which an opened browser arrives
 * here. Closing by name disconnects first, with a bounded wait, and then takes the browser out of
 * the list, the front and the history.
 */
#include "OmbrelMainApp.h"

#include "MaximumTextNotifier.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "messagebox/Messages.h"
#include "util/LogCategories.h"
#include "util/WorkerPool.h"

#include <QMutex>
#include <QSemaphore>
#include <QSysInfo>
#include <QThread>

namespace ombrel::shell {

namespace {

// The mutex is not recursive: code that holds it must not call an OmbrelMainApp accessor that
// locks again, or the thread deadlocks on itself. This is why the locked scopes below are kept
// short.
struct State
{
    QMutex mutex;
    QList<OmbrelMainApp::BrowserPtr> browsers;
    // Not checked against the list, so a caller adds a browser before putting it in front.
    OmbrelMainApp::BrowserPtr current;
    // Kept as the text of the field, neither parsed nor checked here. reset() repeats this
    // default, so change both together.
    QString maxResultsText = QStringLiteral("1000");
    OmbrelMainApp::PagedControlPtr prc;
    // Empty means that reconnect() falls back to reconnectWithoutWindow().
    OmbrelMainApp::Reconnector reconnector;
    std::shared_ptr<connection::ConnectionDO> copyConnectionDO;
};

// The history lists belong to the UI thread, like the widgets their steps name.
struct History
{
    QList<util::history::ItemHistory> backward;
    QList<util::history::ItemHistory> forward;
    std::optional<util::history::ItemHistory> current;
};

History &history()
{
    // Built on first use, so it is ready for whichever caller comes first, even one that runs
    // during static initialization.
    static History h;
    return h;
}

void removeStepsOf(QList<util::history::ItemHistory> &list, const QString &connectionName)
{
    // A step without a browser has no connection name to compare and stays in the list.
    list.removeIf([&](const util::history::ItemHistory &h) {
        return h.ombrelBrowser && h.ombrelBrowser->connectionName() == connectionName;
    });
}

void removeStepsOf(QList<util::history::ItemHistory> &list, const QObject *tabItem)
{
    // Compares pointers only and reads nothing from the tab item. A null tabItem matches the steps
    // that hold no tab item.
    list.removeIf([&](const util::history::ItemHistory &h) { return h.cTabItem == tabItem; });
}

State &state()
{
    static State s;
    return s;
}

// Reconnect without a window: the definition's own transport and trust decision, as a
// refresh without a progress display (so the trust decision never prompts). A failure is
// reported through the interaction interface and leaves the browser without a session.
void reconnectWithoutWindow(const OmbrelMainApp::BrowserPtr &browser)
{
    // Declared outside the try block because the handler still asks it for the connection the
    // failed attempt was working on.
    connection::OmbrelConnection connect;
    try {
        connect.refreshBrowser(browser);
    } catch (const std::exception &e) {
        // The connection of the failed attempt is closed first; then the browser's session is
        // cleared, so that getConn() gives callers an empty pointer instead of a broken session.
        connection::OmbrelConnection::closeConnection(connect.currentConnectionForException());
        browser->setConn(nullptr);
        qCWarning(util::lcShown).noquote().nospace() << e.what();
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                  QStringLiteral("Connection Error"),
                                                  QString::fromUtf8(e.what()));
    }
}

} // namespace

namespace {

// Registered as soon as the program state is part of the program: a browser reports to it and
// reads it, and a refresh without a window renews the session of the browser in front.
[[maybe_unused]] const bool programStateRegistered = [] {
    browser::OmbrelBrowser::ProgramState programState;
    programState.opened = [](const OmbrelMainApp::BrowserPtr &browser) {
        // Listed first, then put in front. Each call locks on its own, so a worker may briefly see
        // the new browser listed but not yet in front, never the reverse.
        OmbrelMainApp::addBrowser(browser);
        OmbrelMainApp::setCurrentOmbrelBrowser(browser);
    };
    programState.reconnect = [](const OmbrelMainApp::BrowserPtr &browser) { OmbrelMainApp::reconnect(browser); };
    programState.maxResultsText = [] { return OmbrelMainApp::maxResultsText(); };
    programState.updateMaximumText = [](const QString &text) { OmbrelMainApp::updateMaximumText(text); };
    browser::OmbrelBrowser::setProgramState(std::move(programState));
    connection::OmbrelConnection::setFrontSessionHolder(
        []() -> std::shared_ptr<connection::SessionHolder> { return OmbrelMainApp::currentOmbrelBrowser(); });
    // The value carries no meaning; the lambda runs for its registrations when the constant is
    // initialised.
    return true;
}();

} // namespace

OmbrelMainApp::BrowserPtr OmbrelMainApp::currentOmbrelBrowser()
{
    QMutexLocker lock(&state().mutex);
    return state().current;
}

void OmbrelMainApp::setCurrentOmbrelBrowser(const BrowserPtr &browser)
{
    QMutexLocker lock(&state().mutex);
    state().current = browser;
}

QList<OmbrelMainApp::BrowserPtr> OmbrelMainApp::browserList()
{
    // The caller gets a snapshot: it can loop without the lock while browsers are added or
    // removed, and its shared pointers keep a removed browser alive until the loop is done.
    QMutexLocker lock(&state().mutex);
    return state().browsers;
}

void OmbrelMainApp::addBrowser(const BrowserPtr &browser)
{
    QMutexLocker lock(&state().mutex);
    state().browsers.append(browser);
}

void OmbrelMainApp::removeBrowser(const BrowserPtr &browser)
{
    {
        // The lock covers only the list and the front; the history below has no lock and relies on
        // this running on the UI thread.
        QMutexLocker lock(&state().mutex);
        state().browsers.removeAll(browser);
        if (state().current == browser)
            state().current.reset();
    }
    // The places of a closed tab are gone with it: Back and Forward never step to them.
    const auto ofClosed = [&browser](const util::history::ItemHistory &place) { return place.ombrelBrowser == browser; };
    backwardList().removeIf(ofClosed);
    forwardList().removeIf(ofClosed);
    if (currentHistory() && ofClosed(*currentHistory()))
        currentHistory().reset();
}

OmbrelMainApp::BrowserPtr OmbrelMainApp::findBrowser(const QString &connectionName)
{
    QMutexLocker lock(&state().mutex);
    // The list is in opening order, so of two browsers with the same name the one opened earlier
    // is found. as_const keeps the loop from detaching the shared list.
    for (const BrowserPtr &b : std::as_const(state().browsers)) {
        if (b->connectionName() == connectionName)
            return b;
    }
    return nullptr;
}

OmbrelMainApp::BrowserPtr OmbrelMainApp::browserOfSession(const std::shared_ptr<ldap::LDAPConnection> &session)
{
    if (!session)
        return nullptr;
    // Each browser is asked outside the state's lock: its own lock is never taken under it.
    for (const BrowserPtr &b : browserList()) {
        if (b->getConn() == session)
            return b;
    }
    return nullptr;
}

QString OmbrelMainApp::maxResultsText()
{
    QMutexLocker lock(&state().mutex);
    return state().maxResultsText;
}

void OmbrelMainApp::updateMaximumText(const QString &text)
{
    {
        QMutexLocker lock(&state().mutex);
        // An equal text sends no signal, so a receiver that writes the same text back does not
        // start an endless round of notifications.
        if (state().maxResultsText == text)
            return;
        state().maxResultsText = text;
    }
    // Told outside the lock: a field that shows the value reads it again.
    MaximumTextNotifier::instance()->notifyChanged(text);
}

OmbrelMainApp::PagedControlPtr OmbrelMainApp::prc()
{
    QMutexLocker lock(&state().mutex);
    return state().prc;
}

void OmbrelMainApp::setPrc(const PagedControlPtr &control)
{
    QMutexLocker lock(&state().mutex);
    state().prc = control;
}

std::shared_ptr<ldap::LDAPConnection> OmbrelMainApp::getCurrentConnection()
{
    const BrowserPtr browser = currentOmbrelBrowser();
    if (!browser)
        return nullptr;
    if (!browser->getConn())
        reconnect(browser);
    // Asked again, because reconnect() returns nothing: the outcome shows only in the browser, and
    // is empty after a failed or cancelled attempt.
    return browser->getConn();
}

void OmbrelMainApp::reconnect(const BrowserPtr &browser)
{
    Reconnector reconnector;
    {
        QMutexLocker lock(&state().mutex);
        // Copied under the lock and called after it: a reconnector may take long and may call
        // accessors here that lock the same mutex. The copy also stays valid if setReconnector()
        // replaces the original meanwhile.
        reconnector = state().reconnector;
    }
    if (reconnector)
        reconnector(browser);
    else
        reconnectWithoutWindow(browser);
}

void OmbrelMainApp::setReconnector(Reconnector reconnector)
{
    QMutexLocker lock(&state().mutex);
    state().reconnector = std::move(reconnector);
}

std::shared_ptr<ldap::LDAPConnection> OmbrelMainApp::getConnectionByConnectionName(const QString &connectionName)
{
    const BrowserPtr browser = findBrowser(connectionName);
    if (!browser)
        return nullptr;
    if (!browser->getConn())
        reconnect(browser);
    return browser->getConn();
}

std::shared_ptr<connection::ConnectionDO> OmbrelMainApp::getConnectionDOByConnectionName(const QString &connectionName)
{
    const BrowserPtr browser = findBrowser(connectionName);
    return browser ? browser->getConnectionDO() : nullptr;
}

std::shared_ptr<ldap::LDAPConnection> OmbrelMainApp::getConnectionByHostAndSSLName(const QString &hostName, bool ssl)
{
    for (const BrowserPtr &b : browserList()) {
        const auto d = b->getConnectionDO();
        // A browser without a definition is skipped. The first match ends the search even when its
        // session is empty; later browsers on the same host are not tried.
        if (d && d->getHostName().compare(hostName, Qt::CaseInsensitive) == 0 && d->isSsl() == ssl)
            return b->getConn();
    }
    return nullptr;
}

void OmbrelMainApp::closeConnection(const std::shared_ptr<ldap::LDAPConnection> &connection, int waitMs)
{
    if (!connection)
        return;
    // The disconnect runs on the worker pool; whoever closes waits for it at most waitMs.
    const auto done = std::make_shared<QSemaphore>();
    // The lambda holds its own shares of the connection and the semaphore. After a timeout this
    // method has returned while the worker may still be running, and a semaphore on the stack
    // would be gone when it calls release().
    util::startOnWorker([connection, done] {
        try {
            connection::OmbrelConnection::closeConnection(connection);
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap).noquote() << e.what();
        }
        // Reached after a caught failure too, so a disconnect that throws does not cost the caller
        // the full wait.
        done->release();
    });
    // With the default of 5000, a disconnect that ends after 200 ms returns here at once, and one
    // still running after 5 s is cancelled. Zero does not wait; a negative value waits without
    // limit, as QSemaphore defines it.
    if (!done->tryAcquire(1, waitMs)) {
        qCWarning(util::lcLdap) << "Closing the connection did not end within" << waitMs
                                << "ms; it is cancelled and left to end on its own.";
        connection->cancel();
    }
}

OmbrelMainApp::BrowserPtr OmbrelMainApp::removeBrowser(const QString &connectionName)
{
    const BrowserPtr browser = findBrowser(connectionName);
    if (!browser)
        return nullptr;
    if (const auto conn = browser->getConn()) {
        try {
            closeConnection(conn);
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap).noquote() << e.what();
        }
        // These go by name and so also drop the steps of another browser with the same name;
        // removeBrowser(browser) below goes by pointer and also clears the current place.
        removeFromForwardList(connectionName);
        removeFromBackwardList(connectionName);
    }
    removeBrowser(browser);
    return browser;
}

QList<util::history::ItemHistory> &OmbrelMainApp::backwardList()
{
    return history().backward;
}

QList<util::history::ItemHistory> &OmbrelMainApp::forwardList()
{
    return history().forward;
}

void OmbrelMainApp::removeFromBackwardList(const QString &connectionName)
{
    removeStepsOf(history().backward, connectionName);
}

void OmbrelMainApp::removeFromForwardList(const QString &connectionName)
{
    removeStepsOf(history().forward, connectionName);
}

void OmbrelMainApp::removeFromBackwardList(const QObject *tabItem)
{
    removeStepsOf(history().backward, tabItem);
}

void OmbrelMainApp::removeFromForwardList(const QObject *tabItem)
{
    removeStepsOf(history().forward, tabItem);
}

void OmbrelMainApp::clearCurrentHistory()
{
    history().current.reset();
}

std::optional<util::history::ItemHistory> &OmbrelMainApp::currentHistory()
{
    return history().current;
}

std::shared_ptr<connection::ConnectionDO> OmbrelMainApp::getCopyConnectionDO()
{
    QMutexLocker lock(&state().mutex);
    return state().copyConnectionDO;
}

void OmbrelMainApp::setCopyConnectionDO(const std::shared_ptr<connection::ConnectionDO> &connectionDO)
{
    QMutexLocker lock(&state().mutex);
    state().copyConnectionDO = connectionDO;
}

void OmbrelMainApp::setEditionTitle(const QString &title)
{
    // Every flag is assigned, so an earlier title leaves nothing behind. The comparison must be
    // exact because some titles are the beginning of others.
    ombrelAdminProfessionalFlag = title == QLatin1String("Velmiron Ombrel Admin Professional");
    ombrelAdminReportsFlag = title == QLatin1String("Velmiron Ombrel Admin & Reports");
    ombrelADAdminFlag = title == QLatin1String("Velmiron Ombrel AD Admin");
    ombrelADAdminReportsFlag = title == QLatin1String("Velmiron Ombrel AD Admin & Reports");
    ombrelHelpDeskFlag = title == QLatin1String("Velmiron Ombrel Help Desk");
    ombrelAdminFlag = title == QLatin1String("Velmiron Ombrel Admin");
}

QString OmbrelMainApp::osName()
{
    // Other systems get their kernel name with a capital first letter: "linux" becomes "Linux".
    return QSysInfo::productType() == QLatin1String("windows") ? QStringLiteral("Windows")
           : QSysInfo::productType() == QLatin1String("macos") ? QStringLiteral("Mac OS X")
                                                              : QSysInfo::kernelType().left(1).toUpper() + QSysInfo::kernelType().mid(1);
}

bool OmbrelMainApp::windowsPlatform()
{
    // Tests the start and not the whole text, because a name such as "Darwin" contains "win"
    // without being Windows.
    return osName().toLower().startsWith(QLatin1String("win"));
}

bool OmbrelMainApp::macOSPlatform()
{
    return osName().toLower().startsWith(QLatin1String("mac"));
}

void OmbrelMainApp::reset()
{
    history().backward.clear();
    history().forward.clear();
    history().current.reset();
    checkUpdate = false;
    latestOperation.clear();
    searchFilter = QStringLiteral("(ObjectClass=*)");
    searchOperation = QStringLiteral("=");
    // The history and the static members above are not guarded by this mutex; the lock is needed
    // from here on.
    QMutexLocker lock(&state().mutex);
    state().browsers.clear();
    state().current.reset();
    state().maxResultsText = QStringLiteral("1000");
    state().prc.reset();
    state().reconnector = nullptr;
    state().copyConnectionDO.reset();
}

} // namespace ombrel::shell
