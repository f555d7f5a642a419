#include "OmbrelMainApp.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "messagebox/Messages.h"
#include "util/LogCategories.h"

#include <QMutex>

namespace ombrel::shell {

namespace {

struct State
{
    QMutex mutex;
    QList<OmbrelMainApp::BrowserPtr> browsers;
    OmbrelMainApp::BrowserPtr current;
    QString maxResultsText = QStringLiteral("1000");
    OmbrelMainApp::PagedControlPtr prc;
    OmbrelMainApp::Reconnector reconnector;
};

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
    connection::OmbrelConnection connect;
    try {
        connect.refreshBrowser(browser);
    } catch (const std::exception &e) {
        connection::OmbrelConnection::closeConnection(connect.currentConnectionForException());
        browser->setConn(nullptr);
        qCWarning(util::lcLdap).noquote().nospace() << e.what();
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                  QStringLiteral("Connection Error"),
                                                  QString::fromUtf8(e.what()));
    }
}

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
    QMutexLocker lock(&state().mutex);
    state().browsers.removeAll(browser);
    if (state().current == browser)
        state().current.reset();
}

OmbrelMainApp::BrowserPtr OmbrelMainApp::findBrowser(const QString &connectionName)
{
    QMutexLocker lock(&state().mutex);
    for (const BrowserPtr &b : std::as_const(state().browsers)) {
        if (b->connectionName() == connectionName)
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
    QMutexLocker lock(&state().mutex);
    state().maxResultsText = text;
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
    return browser->getConn();
}

void OmbrelMainApp::reconnect(const BrowserPtr &browser)
{
    Reconnector reconnector;
    {
        QMutexLocker lock(&state().mutex);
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

void OmbrelMainApp::reset()
{
    QMutexLocker lock(&state().mutex);
    state().browsers.clear();
    state().current.reset();
    state().maxResultsText = QStringLiteral("1000");
    state().prc.reset();
    state().reconnector = nullptr;
}

} // namespace ombrel::shell
