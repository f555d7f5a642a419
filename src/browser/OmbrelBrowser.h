#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::browser {

// The browser of one open connection: its session, its connection definition, its schema
// and what the program knows about its server. This is the part that code below the windows
// reads; the connection's tab (OmbrelBrowserView) owns and shows it.
//
// The session and the schema are replaced while the browser lives (reconnect, refresh,
// schema reload) and read by workers: they are handed out as shared pointers under a lock,
// so a worker keeps using the session it took even when the browser gets a new one.
class OmbrelBrowser : public std::enable_shared_from_this<OmbrelBrowser>
{
public:
    using ConnectionDOPtr = std::shared_ptr<connection::ConnectionDO>;
    using SessionPtr = std::shared_ptr<ldap::LDAPConnection>;
    using SchemaPtr = std::shared_ptr<singletons::SchemaSingleton>;

    // Makes the browser of a new connection, adds it to the open browsers and makes it the
    // current one (OmbrelMainApp).
    static std::shared_ptr<OmbrelBrowser> create(ConnectionDOPtr connectionDO, SessionPtr conn,
                                                 bool certGuiShowed, bool ignoreAutoDetection);

    OmbrelBrowser(ConnectionDOPtr connectionDO, SessionPtr conn, bool certGuiShowed, bool ignoreAutoDetection);
    OmbrelBrowser(const OmbrelBrowser &) = delete;
    OmbrelBrowser &operator=(const OmbrelBrowser &) = delete;

    // The live session; empty while disconnected.
    SessionPtr getConn() const;
    void setConn(SessionPtr conn);
    // The connection definition; replaced when the browser is switched to another
    // domain controller.
    ConnectionDOPtr getConnectionDO() const;
    void setConnectionDO(ConnectionDOPtr connectionDO);
    // The schema; empty until loaded, replaced by a new one on every load.
    SchemaPtr getSchemaSingleton() const;
    void setSchemaSingleton(SchemaPtr schema);

    // The name of the connection (the key of its settings).
    QString connectionName() const { return m_connectionName; }
    bool ignoreAutoDetection() const { return m_ignoreAutoDetection; }

    // The server certificate of a TLS connection (DER; empty for none) and whether the
    // browser holds it.
    QByteArray cert() const;
    bool certGuiShowed() const;
    void setCert(const QByteArray &certificate);

    QString domainControllerConnected() const;
    void setDomainControllerConnected(const QString &host);

    // Whether the server is eDirectory: its schema knows the eDirectory object classes.
    // False while no schema is loaded.
    bool checkIfEDirectory() const;

    // Makes the default search constraints of the session from the connection definition
    // (time limits, dereferencing, referrals, batch size 10 when none is set, hop limit 10)
    // with the main window's maximum results and no controls. Reconnects first when the
    // browser has no session.
    void setConnectionConstraint();

private:
    mutable QMutex m_mutex;
    ConnectionDOPtr m_connectionDO;
    SessionPtr m_conn;
    SchemaPtr m_schema;
    QString m_connectionName;
    QByteArray m_cert;
    bool m_certGuiShowed = false;
    bool m_ignoreAutoDetection = false;
    QString m_domainControllerConnected;
};

} // namespace ombrel::browser
