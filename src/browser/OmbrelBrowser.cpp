#include "OmbrelBrowser.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/SchemaSingleton.h"

namespace ombrel::browser {

std::shared_ptr<OmbrelBrowser> OmbrelBrowser::create(ConnectionDOPtr connectionDO, SessionPtr conn,
                                                     bool certGuiShowed, bool ignoreAutoDetection)
{
    auto browser = std::make_shared<OmbrelBrowser>(std::move(connectionDO), std::move(conn), certGuiShowed,
                                                   ignoreAutoDetection);
    shell::OmbrelMainApp::addBrowser(browser);
    shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
    return browser;
}

OmbrelBrowser::OmbrelBrowser(ConnectionDOPtr connectionDO, SessionPtr conn, bool certGuiShowed,
                             bool ignoreAutoDetection)
    : m_connectionDO(std::move(connectionDO)), m_conn(std::move(conn)), m_certGuiShowed(certGuiShowed),
      m_ignoreAutoDetection(ignoreAutoDetection)
{
    if (m_connectionDO) {
        m_connectionName = m_connectionDO->getConnectionName();
        m_domainControllerConnected = m_connectionDO->getHostName();
    }
}

OmbrelBrowser::SessionPtr OmbrelBrowser::getConn() const
{
    QMutexLocker lock(&m_mutex);
    return m_conn;
}

void OmbrelBrowser::setConn(SessionPtr conn)
{
    QMutexLocker lock(&m_mutex);
    m_conn = std::move(conn);
}

OmbrelBrowser::ConnectionDOPtr OmbrelBrowser::getConnectionDO() const
{
    QMutexLocker lock(&m_mutex);
    return m_connectionDO;
}

void OmbrelBrowser::setConnectionDO(ConnectionDOPtr connectionDO)
{
    QMutexLocker lock(&m_mutex);
    m_connectionDO = std::move(connectionDO);
}

OmbrelBrowser::SchemaPtr OmbrelBrowser::getSchemaSingleton() const
{
    QMutexLocker lock(&m_mutex);
    return m_schema;
}

void OmbrelBrowser::setSchemaSingleton(SchemaPtr schema)
{
    QMutexLocker lock(&m_mutex);
    m_schema = std::move(schema);
}

QByteArray OmbrelBrowser::cert() const
{
    QMutexLocker lock(&m_mutex);
    return m_cert;
}

bool OmbrelBrowser::certGuiShowed() const
{
    QMutexLocker lock(&m_mutex);
    return m_certGuiShowed;
}

void OmbrelBrowser::setCert(const QByteArray &certificate)
{
    QMutexLocker lock(&m_mutex);
    m_cert = certificate;
    m_certGuiShowed = !certificate.isEmpty();
}

QString OmbrelBrowser::domainControllerConnected() const
{
    QMutexLocker lock(&m_mutex);
    return m_domainControllerConnected;
}

void OmbrelBrowser::setDomainControllerConnected(const QString &host)
{
    QMutexLocker lock(&m_mutex);
    m_domainControllerConnected = host;
}

bool OmbrelBrowser::checkIfEDirectory() const
{
    const SchemaPtr schema = getSchemaSingleton();
    return schema && schema->isEDirectory();
}

void OmbrelBrowser::setConnectionConstraint()
{
    const ConnectionDOPtr definition = getConnectionDO();
    if (!definition)
        return;
    SessionPtr conn = getConn();
    if (!conn) {
        shell::OmbrelMainApp::reconnect(shared_from_this());
        conn = getConn();
        if (!conn)
            return;
    }
    ldap::LDAPSearchConstraints constraints = connection::OmbrelConnection::getSearchConstraints(*definition);
    constraints.maxResults = connection::OmbrelConnection::parseDecimalInteger(shell::OmbrelMainApp::maxResultsText(),
                                                                      "maximum results");
    constraints.controls.clear();
    conn->setConstraints(constraints);
}

} // namespace ombrel::browser
