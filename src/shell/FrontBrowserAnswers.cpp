// The answers about the browser in front that the lower layers ask through ports, given from
// the program state: registered when the program state is loaded, from a file of their own
// because they read the browser's listings (CreateAttributeList) and the trust decision,
// which sit above the program state's own list of browsers.
#include "browser/OmbrelBrowser.h"
#include "cert/VelmironTrustManager.h"
#include "connection/ConnectionDO.h"
#include "editors/add/util/CreateAttributeList.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/FrontBrowser.h"

namespace ombrel::shell {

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

    std::shared_ptr<singletons::SchemaSingleton> schemaOf(const QString &connectionName) const override
    {
        if (const auto browser = connectionName.isEmpty() ? nullptr : OmbrelMainApp::findBrowser(connectionName))
            return browser->getSchemaSingleton();
        return schema();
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
    // A later session of the tab in front accepts exactly the certificates that tab accepted,
    // each at the host and port it was accepted at: its own server's, and those of the other
    // controllers its reads reached.
    cert::VelmironTrustManager::setSessionCertificateLookup(
        [](const QString &connectionName) -> QList<cert::AcceptedCertificate> {
            const auto browser = OmbrelMainApp::currentOmbrelBrowser();
            if (!browser || browser->connectionName() != connectionName)
                return {};
            QList<cert::AcceptedCertificate> accepted;
            const QByteArray held = browser->cert();
            const auto definition = browser->getConnectionDO();
            bool ok = false;
            const int port = definition ? definition->getPort().toInt(&ok) : 0;
            if (!held.isEmpty() && definition && ok)
                accepted.append(cert::AcceptedCertificate{held, definition->getHostName(), port});
            accepted.append(browser->sessionCertificates());
            return accepted;
        });
    cert::VelmironTrustManager::setSessionCertificateKeeper(
        [](const QString &connectionName, const cert::AcceptedCertificate &certificate) {
            const auto browser = OmbrelMainApp::currentOmbrelBrowser();
            if (browser && browser->connectionName() == connectionName)
                browser->acceptForSession(certificate);
        });
    return true;
}();

} // namespace

} // namespace ombrel::shell
