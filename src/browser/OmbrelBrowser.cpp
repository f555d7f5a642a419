#include "OmbrelBrowser.h"

#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "shell/OmbrelMainApp.h"
#include "messagebox/Messages.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "util/LogCategories.h"

#include <algorithm>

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

bool OmbrelBrowser::checkIfActiveDirectory() const
{
    const SchemaPtr schema = getSchemaSingleton();
    return !m_ignoreAutoDetection && schema && schema->checkAttributeExist(QStringLiteral("sAMAccountName"));
}

bool OmbrelBrowser::checkIfADAMDirectory() const
{
    const SchemaPtr schema = getSchemaSingleton();
    return !m_ignoreAutoDetection && schema && schema->checkAttributeExist(QStringLiteral("msDS-UserAccountDisabled"));
}

void OmbrelBrowser::loadSchema()
{
    auto schema = std::make_shared<singletons::SchemaSingleton>();
    setSchemaSingleton(schema);
    bool loaded = false;
    if (const SessionPtr conn = getConn()) {
        try {
            schema->load(*conn);
            loaded = !schema->getObjectClassList().isEmpty();
        } catch (const std::exception &e) {
            qCWarning(util::lcLdap, "schema of %s: %s", qPrintable(m_connectionName), e.what());
        }
    }
    if (!loaded) {
        messagebox::Messages::current()->notify(
            messagebox::Messages::Severity::Warning, QStringLiteral("Unable to read schema!!"),
            QStringLiteral("Unable to read schema, please login/bind with an account \nwhich has access to schema - "
                           "You can also rebind with any entry \nusing the right-click context menu and selecting "
                           "rebind\n\nSome functions may not work correctly due to this."));
    }
}

void OmbrelBrowser::reloadSchema()
{
    const SchemaPtr schema = getSchemaSingleton();
    if (!schema || schema->getObjectClassList().isEmpty())
        loadSchema();
}

QString OmbrelBrowser::getValueEditors(const QString &attributeName, const QString &) const
{
    return singletons::ValueEditorLookup::getValueEditors(attributeName, getSchemaSingleton().get());
}

QString OmbrelBrowser::getAttributeType(const QString &attributeName) const
{
    if (singletons::ReadWriteFileSingleton::checkOperationalAttribute(attributeName, m_connectionName))
        return QStringLiteral("Operational");
    return getValueEditors(attributeName);
}

QString OmbrelBrowser::getSingleEntryType(const std::optional<QString> &objectClass, bool disabled, bool locked)
{
    if (!objectClass)
        return QStringLiteral("container");
    const auto is = [&objectClass](std::initializer_list<const char *> names) {
        return std::any_of(names.begin(), names.end(), [&objectClass](const char *n) {
            return objectClass->compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
        });
    };
    // Kinds tested in this order; the second text is the disabled variant, if any.
    const struct
    {
        std::initializer_list<const char *> classes;
        const char *type;
        const char *disabledType;
    } kinds[] = {
        {{"contact"}, "contact", "contactDisabled"},
        {{"sharedFolder", "volume"}, "sharedFolder", "sharedFolderDisabled"},
        {{"computer"}, "computer", "computerDisabled"},
        {{"printer", "PrintQueue"}, "printer", "printerDisabled"},
        {{"domain"}, "domain", "domainDisabled"},
        {{"alias"}, "alias", nullptr},
        {{"Server"}, "Server", nullptr},
        {{"PrintServer", "Print Server"}, "PrintServer", nullptr},
        {{"x509userCertificate", "License Certificate", "LicenseCertificate"}, "x509userCertificate", nullptr},
        {{"groupOfNames", "groupOfUniqueNames", "group", "groupOfURLs"}, "group", "groupDisabled"},
    };
    for (const auto &kind : kinds) {
        if (is(kind.classes))
            return QString::fromLatin1(disabled && kind.disabledType ? kind.disabledType : kind.type);
    }
    if (is({"user", "inetOrgPerson", "person", "organizationalPerson", "userProxy"})) {
        if (disabled)
            return QStringLiteral("userDisabled");
        return locked ? QStringLiteral("userLockedOut") : QStringLiteral("user");
    }
    return QStringLiteral("container");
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
