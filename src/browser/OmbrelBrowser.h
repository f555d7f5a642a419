#pragma once

#include "cert/AcceptedCertificate.h"
#include "connection/SessionHolder.h"
#include "ldap/LDAPControl.h"
#include "ldap/LDAPSearchConstraints.h"
#include "util/misc/LdapItem.h"
#include "util/misc/SchemaAttribute.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
class LDAPEntry;
class LDAPException;
}
namespace ombrel::log {
class LogListener;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::browser {

class OmbrelAttribute;

// The browser of one open connection: its session, its connection definition, its schema
// and what the program knows about its server. This is the part that code below the windows
// reads; the connection's tab (OmbrelBrowserView) owns and shows it.
//
// The session and the schema are replaced while the browser lives (reconnect, refresh,
// schema reload) and read by workers: they are handed out as shared pointers under a lock,
// so a worker keeps using the session it took even when the browser gets a new one.
//
// Every reader here works on this browser's own session, never on the tab in front: a
// worker that holds a browser keeps talking to that browser's server.
class OmbrelBrowser : public QObject,
                      public std::enable_shared_from_this<OmbrelBrowser>,
                      public connection::SessionHolder
{
    Q_OBJECT
public:
    using ConnectionDOPtr = std::shared_ptr<connection::ConnectionDO>;
    using SessionPtr = std::shared_ptr<ldap::LDAPConnection>;
    using SchemaPtr = std::shared_ptr<singletons::SchemaSingleton>;
    using Rows = QList<util::misc::SchemaAttribute>;

    // What the directory-integration layer knows of the user logged on to this machine: the
    // user's DN and the DNS name of the machine's domain. Both absent outside a domain.
    struct LoggedOnUser
    {
        std::optional<QString> userDn;
        std::optional<QString> domainName;
        // The DNS name of the domain controller the user logged on at.
        std::optional<QString> domainController = std::nullopt;
    };
    using LoggedOnUserSource = std::function<LoggedOnUser()>;
    // The integration layer registers its answer here; without one the user is in no domain.
    static void setLoggedOnUserSource(LoggedOnUserSource source);

    // The domain controllers the integration layer lists for the logged-on user's domain:
    // the controller the user logged on at (its DNS name) and the ADsPath rows of the
    // controllers' settings objects.
    struct DomainControllerPaths
    {
        QString loggedOnController;
        QList<QStringList> adsPaths;
    };
    using DomainControllerSource = std::function<DomainControllerPaths()>;
    static void setDomainControllerSource(DomainControllerSource source);
    // The host names of the logged-on user's domain controllers, lower-cased: per ADsPath
    // the first RDN of its parent DN (escaped commas kept as plain commas) with the logged-on
    // controller's domain suffix, the text after the first "=". Empty without a source.
    static QStringList getDomainControllersName();

    // The program state that a browser reports to and reads (shell::OmbrelMainApp, which sits
    // above this package and registers it when it is loaded): a new browser joins the open
    // browsers and comes to front; a browser without a session is reconnected; the main
    // window's maximum-results text is read, and set to "0" for Active Directory.
    struct ProgramState
    {
        std::function<void(const std::shared_ptr<OmbrelBrowser> &browser)> opened;
        std::function<void(const std::shared_ptr<OmbrelBrowser> &browser)> reconnect;
        std::function<QString()> maxResultsText;
        std::function<void(const QString &text)> updateMaximumText;
    };
    static void setProgramState(ProgramState state);

    // Makes the browser of a new connection: loads the schema and tests for Active Directory
    // (and, when that is false, for AD LDS) on the given session, then adds the browser to
    // the open browsers and makes it the current one (OmbrelMainApp). Without a session the
    // schema is left unloaded. May run on a worker thread.
    static std::shared_ptr<OmbrelBrowser> create(ConnectionDOPtr connectionDO, SessionPtr conn,
                                                 bool certGuiShowed, bool ignoreAutoDetection);

    OmbrelBrowser(ConnectionDOPtr connectionDO, SessionPtr conn, bool certGuiShowed, bool ignoreAutoDetection);
    OmbrelBrowser(const OmbrelBrowser &) = delete;
    OmbrelBrowser &operator=(const OmbrelBrowser &) = delete;
    ~OmbrelBrowser() override;

    // The live session; empty while disconnected. A new session brings its own identity
    // (boundDN).
    SessionPtr getConn() const override;
    void setConn(SessionPtr conn) override;

    // The identity the session is bound as: the DN the server accepted for it (the
    // definition's bind DN after the connect, the typed DN after a rebind), "" for an
    // anonymous session. The tab's log lines and the main window's status bar name it.
    // Without a session it is the definition's bind DN until a session arrives.
    QString boundDN() const;
    // The session was bound again (a rebind, whether it succeeded or not: a bind the server
    // refused leaves the session anonymous). Reads the identity from the session, hands it
    // to the tab's log at once, so the next line names it, and announces it (boundDNChanged).
    void sessionBindChanged();
    // The identity the last rebind put in force, while the tab's session still carries it
    // (see connection::SessionHolder); a reconnect binds the new session as it.
    std::optional<ldap::LDAPAuthProvider> rebindIdentity() const override;
    // The connection definition; replaced when the browser is switched to another
    // domain controller.
    ConnectionDOPtr getConnectionDO() const override;
    void setConnectionDO(ConnectionDOPtr connectionDO);
    // The schema; empty until loaded, replaced by a new one on every load.
    SchemaPtr getSchemaSingleton() const;
    void setSchemaSingleton(SchemaPtr schema);

    // The live session, re-established first through the registered reconnect when the
    // browser has none; empty when that gave none.
    SessionPtr sessionForWork() { return sessionOrReconnect(); }
    // The naming contexts read from the root DSE for the entry tree, kept for the tab's life.
    std::optional<QList<util::misc::LdapItem>> rootDSEList() const;
    void setRootDSEList(const QList<util::misc::LdapItem> &list);

    // The name of the connection (the key of its settings).
    QString connectionName() const;
    QString defaultSearchFilter() const;
    bool ignoreAutoDetection() const { return m_ignoreAutoDetection; }

    // The keys of the report columns every report table carries first.
    QStringList reportingList() const;
    void createReportingList();
    // Drops the references of a closed tab; closes nothing itself.
    void disposeAll();
    bool isDisposed() const;

    // The server certificate of a TLS connection (DER; empty for none) and whether the
    // browser holds it. setCert announces the change (certChanged) so the window can light
    // its TLS indicator.
    QByteArray cert() const override;
    bool certGuiShowed() const;
    void setCert(const QByteArray &certificate);
    // Certificates of other servers of this connection (the domain controllers read one by
    // one) accepted with "This Session Only" while this tab was in front: held for the tab's
    // life, so that its later reads there are not asked about them again.
    QList<cert::AcceptedCertificate> sessionCertificates() const;
    void acceptForSession(const cert::AcceptedCertificate &accepted);

    QString domainControllerConnected() const;
    void setDomainControllerConnected(const QString &host);

    // ---- request attribute lists shared by every tab ----
    static const QStringList noAttrs;
    static const QStringList onlyUserAttr;
    static const QStringList baseSearchAttributes;
    static const QStringList subAttr;
    static const QStringList objectClassAttr;
    static const QStringList adDCAttr;
    static const QStringList groupMemberAttr;
    static const QStringList groupMemberOfAttr;
    static const QStringList primaryGroupID;
    static const QStringList adSystemAttr;
    static const QStringList adDomainAndSchemaContainersAttributes;
    static const QStringList adPasswordPropertiesAttributes;
    // The operational attributes a first-opened connection shows, when the schema knows them.
    static const QStringList selectedOperationalListArray;

    // ---- DN text helpers ----
    // A null QString stands for "absent": absent in, absent out. They cut at commas that are
    // not escaped (RFC 4514: a backslash escapes the next character; "\2C" is a hex escape
    // and never a separator).
    // The first RDN, for display: escaped commas ("\," and "\2C") come back as plain commas.
    static QString subStringDn(const QString &dn);
    static QString subStringFirstPart(const QString &dn) { return subStringDn(dn); }
    // The parent DN, escapes kept as written, so it can be handed back to the server.
    static QString subStringParentDn(const QString &dn);
    // The last RDN, for display (escaped commas as plain commas).
    static QString subStringGetLastContainer(const QString &dn);
    // The text before / after the first "=" (no escaping looked at); the input without "=".
    static QString getRDNIdentifier(const QString &rdn);
    static QString getRDNValue(const QString &rdn);
    // The value of "name=value", or "" without one.
    static QString domainNameSubSplit(const QString &component);
    // "@" and the lower-cased dotted domain of a domain DN; "" for an empty result and for
    // a DNS application partition ("...dnszones...").
    static QString domainNameSplit(const QString &dn);
    // The DNS suffix of a configuration naming context: its parent DN, lower-cased, with
    // ",dc=" as "." (and the leading "dc=" dropped), starting with ".".
    static QString subStringGetDomainFromConf(const QString &configurationDn);
    // The domain suffix of the controllers listed under a configuration naming context: when
    // the logged-on user's controller and the connection's host share their text from the
    // first "." on (letter case ignored), the controller's; otherwise the DN without a comma
    // unchanged, else its text from the first comma on, lower-cased, ",dc=" made "."; a DN
    // with an escaped comma as subStringGetDomainFromConf reads it.
    static QString domainSuffixFromConf(const QString &configurationDn, const QString &loggedOnController,
                                        const QString &hostName);
    static QString listToString(const std::optional<QStringList> &list);

    // The host name of the connection after its first "." (the host name without one).
    QString getDomainStringFromHostName() const;
    QStringList getADDomainNameArray();

    // ---- search constraints ----
    // Settings for one search: library defaults, the given result limit (0: none) and one
    // critical control without value per OID in order, then the extra control. A null OID
    // throws std::invalid_argument ("An OID must be specified").
    static ldap::LDAPSearchConstraints setConnectionConstraint(int maxResults,
                                                               const std::optional<QStringList> &controlOids,
                                                               const std::optional<ldap::LDAPControl> &extra);
    // The browser's default settings made from its definition (batch size 0 counts as 10,
    // hop limit 10, the main window's maximum results) installed on this browser's session;
    // reconnects first when it has none. Fails for a time-out, entry
    // limit or maximum-results text that is no decimal number (LDAPException 89; the session
    // keeps its settings).
    void setConnectionConstraint();
    // The definition's settings as setConnectionConstraint builds them, without installing.
    ldap::LDAPSearchConstraints buildConnectionConstraint() const;
    // A copy of the session's settings without result and time limit, made once.
    std::shared_ptr<const ldap::LDAPSearchConstraints> getMaxConstraintForConnection();

    // ---- server kind (each worked out once, then kept) ----
    bool checkIfActiveDirectory();
    bool checkIfADAMDirectory();
    bool checkIfEDirectory();
    bool checkIfSambaDirectory();
    bool checkIfRedHat();
    std::optional<QString> adComputerDN() const;
    std::optional<QString> adComputerDomain() const;

    // ---- schema ----
    // Reads the server's schema into a new cache on this browser's session. When no object
    // class could be read, the user is warned ("Unable to read schema!!") and the browser
    // keeps whatever was loaded.
    void loadSchema();
    // Loads again only when the cache has no object class (after a rebind). A schema read
    // that way decides the server's kind anew (an anonymous session on Active Directory reads
    // no schema and was taken for a plain server): serverKindChanged tells the windows.
    void reloadSchema();
    QStringList ChildListSchema(const QString &kind) const;
    std::optional<Rows> ChildListSchemaAttributes(const QString &kind, const QString &name) const;

    // ---- Active Directory domain facts (read on this browser's session, once) ----
    void setADDomainAndSchema();
    // Whether the domain names, and the password policy, have been read (they are read once;
    // a window that needs them reads them first as a job while they are not).
    bool adDomainNamesRead() const;
    bool adPasswordPolicyRead() const;
    bool checkADDomain(const QString &name);
    QString getADSchemaContainerName();
    void setADPasswordPolicy();
    bool getADPasswordComplex();
    int getADPasswordLength();
    static bool checkAdComplexPassword(int pwdProperties);
    // "--Domain Controllers--" and the host names of the forest's domain controllers,
    // sorted; read once. A read that fails throws its ldap::LDAPException (nothing is kept).
    QStringList ChildListForADDC();
    // ChildListForADDC for a read that nobody waits on (a tab or a dialog filling its list in
    // the background): a failure leaves the list unknown (none), and whatever needs the list
    // reads it again and reports the failure then.
    std::optional<QStringList> tryChildListForADDC();
    // The list ChildListForADDC read, without reading it (none before it has been read once).
    std::optional<QStringList> knownDCListForAD() const;
    // The DNs of the deleted users of every naming context (show-deleted control), sorted.
    QStringList ADDeletedObjects();

    // ---- entry types ----
    // The type of an entry as read ("user", "userDisabled", "group", "computer", ...
    // "container"); the account state counts on Active Directory and AD LDS only.
    QString getEntryType(const ldap::LDAPEntry &entry);
    // What the type of an entry is decided from: the first values of the account attributes
    // (only those of the directory's kind count) and the objectClass values. A reader that
    // reads entries in place (the tree's level read) gathers these instead of an entry.
    struct EntryTypeFacts
    {
        std::optional<QString> userAccountControl;           // Active Directory
        std::optional<QString> lockoutTime;                  // Active Directory, AD LDS
        std::optional<QString> userAccountDisabled;          // AD LDS: msDS-UserAccountDisabled
        std::optional<QString> userAccountAutoLocked;        // AD LDS: ms-DS-UserAccountAutoLocked
        bool hasClasses = false;                             // the entry carries objectClass
        QList<QByteArray> classes;                           // its values
    };
    // The type of the entry `dn` that `facts` describe, as getEntryType(entry) gives it.
    QString getEntryType(const QString &dn, const EntryTypeFacts &facts);
    static QString getSingleEntryType(const std::optional<QString> &objectClass, bool disabled, bool locked);

    // ---- attribute classification ----
    // The value editor of the attribute: its own row of the editor maps, else its syntax's
    // row, else the "unknowntype" row; "" for none.
    QString getValueEditors(const QString &attributeName, const QString &connectionName = QString()) const;
    // The type word of the Type/Editor column: "Operational" for an operational attribute of
    // the connection; else the description of its editor row (own, else syntax); a text that
    // is empty or holds "string" gives way to the "unknownType" description.
    QString getAttributeType(const QString &attributeName) const;
    static bool checkForBinaryEditors(const QString &editorName);
    bool checkForBinaryEditor(const QString &attributeName) const;
    // Whether Active Directory forbids changing the attribute (exact name); the list is read
    // from the schema container once.
    bool checkIfAttributeIsSystem(const QString &attributeName);

    // ---- first open ----
    // When the connection still has the built-in attribute lists and the schema is loaded,
    // stores the connection's own lists from selectedOperationalListArray and writes the
    // settings. Returns whether it did.
    bool applyFirstOpenAttributeLists();

    // ---- error display (callable from any thread) ----
    // The tab's operation log, where reported errors are logged too. Its lines carry the
    // session's identity (boundDN), which the browser keeps current in it.
    void setLogListener(log::LogListener *log);
    // The tab's operation log (none before the tab's frame sets it, or once it is gone).
    log::LogListener *logListener() const;
    // Shows the error on the UI thread later and returns at once.
    void displayError(const std::exception &failure, const QString &heading = QStringLiteral("Error"),
                      const std::optional<QString> &message = std::nullopt);
    // Shows the error on the UI thread and waits until it has been shown. On the UI thread
    // itself it shows it at once (waiting there for a queued display would never end).
    void displayError1(const std::exception &failure, const QString &heading);
    // As displayError1 for an operation under a progress window that stays open: the dialog
    // offers "Abort", which calls setWorkerCancelled. Returns whether the user aborted.
    bool displayErrorNoClose(const ldap::LDAPException &failure, const QString &title,
                             const std::function<void()> &setWorkerCancelled);

    // ---- search property rows ----
    // The rows that describe a search result tab: "baseDn", "LdapScope", "searchFilter",
    // "searchAttributes", "maxCount" (and "originalsql" with the SQL flag), type "Text",
    // sorted in the rows' natural order.
    struct SearchProperties
    {
        QString baseDn;
        int scope = 0;
        QString searchFilter;
        QStringList searchAttributes;
        int maxCount = 0;
        QString originalsql;
    };
    static QList<OmbrelAttribute> createSearchAttributes(bool sql, const SearchProperties &properties);
    static QList<OmbrelAttribute> createSearchAttributesBrowser(const SearchProperties &properties);

    // After a reconnect to another domain controller: the tab's views read their tree again
    // (domainChanged).
    void setRefreshForDomainChangeAD();

    // ---- writes the tree follows ----
    // What a write changed on this connection (a statement of the SQL pane, an import, a
    // report row's command, a tree command): entries deleted (each with its subtree), entries
    // renamed or moved (old DN, new DN), entries whose children changed otherwise (an entry
    // added below them), and entries whose values changed. `origin` is the entry tree that
    // made the change and shows it already (nullptr: none); it does not follow again.
    struct WrittenEntries
    {
        QStringList deleted = {};
        QList<std::pair<QString, QString>> moved = {};
        QStringList changedLevels = {};
        QStringList modified = {};
        const void *origin = nullptr;
        bool isEmpty() const
        {
            return deleted.isEmpty() && moved.isEmpty() && changedLevels.isEmpty() && modified.isEmpty();
        }
    };
    // Tells every open view of the connection what a write changed (entriesWritten, on the
    // browser's thread whichever thread calls): the Table View's tree, every search-result tab
    // and every report or spreadsheet tab drop deleted entries with their counts and captions;
    // moved and renamed ones leave their old place and show in their new one; an attribute
    // table or a report row that shows a modified entry reads it again. Every road that writes
    // calls it once the server has confirmed the change.
    void announceWrites(const WrittenEntries &written);

Q_SIGNALS:
    void certChanged(bool hasCertificate);
    // The session's identity changed or was read again ("" for anonymous); emitted on the
    // thread that changed it.
    void boundDNChanged(const QString &dn);
    void domainChanged();
    // The server's kind (Active Directory, ADAM, ...) is to be worked out again: the menus,
    // tool bars and reads that follow it are set up anew. Emitted on the thread that read the
    // schema.
    void serverKindChanged();
    // What announceWrites was told; always on the browser's own thread.
    void entriesWritten(const ombrel::browser::OmbrelBrowser::WrittenEntries &written);

private:
    SessionPtr sessionOrReconnect();
    void readLoggedOnUser();
    // Takes the identity of the session (none: keeps the current one), passes it to the log
    // and announces it.
    void adoptIdentityOf(const SessionPtr &session);

    mutable QMutex m_mutex;
    ConnectionDOPtr m_connectionDO;
    SessionPtr m_conn;
    SchemaPtr m_schema;
    QString m_connectionName;
    QString m_boundDN;
    std::optional<ldap::LDAPAuthProvider> m_rebindIdentity;
    QString m_defaultSearchFilter;
    QStringList m_reportingList;
    bool m_disposed = false;
    QByteArray m_cert;
    bool m_certGuiShowed = false;
    QList<cert::AcceptedCertificate> m_sessionCertificates;
    bool m_ignoreAutoDetection = false;
    QString m_domainControllerConnected;
    std::shared_ptr<const ldap::LDAPSearchConstraints> m_maxConstraints;
    QPointer<log::LogListener> m_log;

    std::optional<bool> m_activeDirectory;
    std::optional<bool> m_adam;
    std::optional<bool> m_eDirectory;
    std::optional<bool> m_samba;
    std::optional<bool> m_redHat;
    std::optional<QString> m_adComputerDN;
    std::optional<QString> m_adComputerDomain;
    std::optional<QString> m_loggedOnDomainController;

    std::optional<QStringList> m_adDomainArrayList;
    std::optional<QString> m_adSchemaContainerName;
    int m_adPasswordLength = 0;
    bool m_adPasswordComplex = false;
    bool m_passwordRulesFetched = false;
    std::optional<QStringList> m_dcListForAD;
    QString m_dcLastPart;
    std::optional<QStringList> m_adSystemAttributesArrayList;
    std::optional<QList<util::misc::LdapItem>> m_rootDSEList;
};

} // namespace ombrel::browser
