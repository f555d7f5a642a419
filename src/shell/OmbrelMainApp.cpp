#include "OmbrelMainApp.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "messagebox/Messages.h"
#include "singletons/FrontBrowser.h"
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

namespace {

// The answers about the browser in front that settings, value presentation and catalogue code
// read through singletons::FrontBrowser. Each answer reads the browser in front once.
class FrontBrowserOfMainApp final : public singletons::FrontBrowser
{
public:
    QString connectionName() const override
    {
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        return browser ? browser->connectionName() : QString();
    }

    std::shared_ptr<singletons::SchemaSingleton> schema() const override
    {
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        return browser ? browser->getSchemaSingleton() : nullptr;
    }

    ServerKind serverKind() const override
    {
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        if (!browser)
            return ServerKind::None;
        if (browser->checkIfActiveDirectory())
            return ServerKind::ActiveDirectory;
        if (browser->checkIfADAMDirectory())
            return ServerKind::Adam;
        return browser->checkIfEDirectory() ? ServerKind::EDirectory : ServerKind::Ldap;
    }

    singletons::ReportCatalogue::Context catalogueContext() const override
    {
        using editors::add::util::CreateAttributeList;
        singletons::ReportCatalogue::Context context;
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        // Without a browser in front: a plain directory whose schema is unknown, so names keep
        // the letter case they are written in.
        if (!browser)
            return context;
        context.connectionName = browser->connectionName();
        context.activeDirectory = browser->checkIfActiveDirectory();
        context.adam = !context.activeDirectory && browser->checkIfADAMDirectory();
        context.schema = browser->getSchemaSingleton();
        context.userFilter = CreateAttributeList::queryForUser();
        context.allGroupsFilter = CreateAttributeList::queryForAllGroups();
        context.groupFilter = CreateAttributeList::queryForGroup();
        context.membersPresent = CreateAttributeList::queryForGroupWithMembers(false);
        context.membersAbsent = CreateAttributeList::queryForGroupWithMembers(true);
        context.memberAttribute = CreateAttributeList::getMemberAttribute();
        return context;
    }
};

// Registered as soon as the program state is part of the program: wherever a browser can be
// in front, the lower layers see it. An unattended run or a test may register other answers.
[[maybe_unused]] const bool frontBrowserRegistered = [] {
    singletons::FrontBrowser::install(std::make_shared<FrontBrowserOfMainApp>());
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
