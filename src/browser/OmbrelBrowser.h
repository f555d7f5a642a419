#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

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
    // Whether the server is Active Directory (its schema knows sAMAccountName) or AD LDS
    // (msDS-UserAccountDisabled); false without a schema and when auto-detection is off.
    bool checkIfActiveDirectory() const;
    bool checkIfADAMDirectory() const;

    // Reads the server's schema into a new schema cache on the browser's session and makes
    // it the browser's. When no object class could be read, the user is told (warning
    // "Unable to read schema!!"); the browser keeps whatever was loaded.
    void loadSchema();
    // Loads again only when the cache has no object class (after a rebind, say).
    void reloadSchema();

    // The value editor of the attribute: its own row of the editor maps, else its syntax's
    // row (syntax from the browser's schema), else the "unknowntype" row; "" for none.
    QString getValueEditors(const QString &attributeName, const QString &connectionName = QString()) const;
    // The text of the Type/Editor column: "Operational" for an operational attribute of the
    // connection, else the attribute's value editor.
    QString getAttributeType(const QString &attributeName) const;
    // The entry type that one object-class value gives ("user", "userDisabled",
    // "userLockedOut", "group", "groupDisabled", "computer" ... "container" for anything
    // else and for an absent value).
    static QString getSingleEntryType(const std::optional<QString> &objectClass, bool disabled, bool locked);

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
