#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QJsonObject;

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::connection {

// One saved connection definition: where the directory server is, how to reach it and bind
// to it, and the search settings of every session made from it.
//
// Absent texts: a text field that has no value is a null QString (QString::isNull()); an
// empty text is a non-null QString of length 0. A record made with the constructor without
// arguments has every text null. searchAttributes may be absent as a whole (std::nullopt).
//
// Passwords: `password` (what was last typed) and `decryptedPassword` (the value last read
// back) live in memory only. `savedPassword` is the one form that reaches a file, always
// made by EncryptDecrypt. Turning savePassword off drops the saved password from the record,
// so the next write of the settings removes it from the file too.
//
// Records are shared by reference (std::shared_ptr) between the settings list, browser tabs
// and dialogs. The password forms have a lock of their own (the cache is filled by a const
// call), so workers may read the password of a shared record while the UI thread sets it;
// the other fields are set on the UI thread before a record is handed to workers.
class ConnectionDO
{
public:
    // The settings of a new definition, each named where it is given:
    //     ConnectionDO({.connectionName = "Prod", .hostName = host, .port = "636", .ssl = true})
    // Fields left out keep these values. The password goes to `password`; no stored form is
    // made.
    struct Fields
    {
        QString connectionName{};
        QString hostName{};
        QString baseDn{};
        QString port{};
        QString protocol{};
        QString bindDN{};
        QString password{};
        QString entryCountLimit{};
        QString timeout{};
        QString filter{};
        bool ssl = false;
        bool savePassword = false;
        bool enableReferals = false;
        bool connectNow = false;
        bool never = false;
        bool searching = false;
        bool finding = false;
        bool always = false;
        bool anonymousAuthentication = false;
        bool simpleAuthentication = false;
        bool rebingReferrals = false;
        bool anonymousReferrals = false;
        bool authReferrals = false;
        bool bindReferrals = false;
    };

    ConnectionDO() = default;
    explicit ConnectionDO(const Fields &fields);

    QString getConnectionName() const { return connectionName; }
    void setConnectionName(const QString &v) { connectionName = v; }
    QString getHostName() const { return hostName; }
    void setHostName(const QString &v) { hostName = v; }
    QString getBaseDn() const { return baseDn; }
    void setBaseDn(const QString &v) { baseDn = v; }
    QString getPort() const { return port; }
    void setPort(const QString &v) { port = v; }
    QString getProtocol() const { return protocol; }
    void setProtocol(const QString &v) { protocol = v; }
    QString getBindDN() const { return bindDN; }
    void setBindDN(const QString &v) { bindDN = v; }

    // Stores the text in `password`, then setSavedPassword with it.
    void setPassword(const QString &text);
    // getSavedPassword().
    QString getPassword() const;
    // With savePassword on and a non-empty text: keeps the protected form of it and forgets
    // the cached clear value. Otherwise nothing changes. A protection failure is written to
    // the error output (without the password) and leaves the saved password unchanged.
    void setSavedPassword(const QString &text);
    // The clear bind password: `password` when savePassword is off or nothing is saved;
    // otherwise the saved password read back (cached). When the saved password cannot be
    // read back, the failure is written to the error output and `password` is returned if
    // one was typed in this run; with no typed password an EncrypterException is thrown,
    // never an empty password in its place.
    QString getSavedPassword() const;
    // The stored (protected or legacy) form as kept in the record.
    QString getStoredPassword() const;

    QString getEntryCountLimit() const { return entryCountLimit; }
    void setEntryCountLimit(const QString &v) { entryCountLimit = v; }
    QString getTimeout() const { return timeout; }
    void setTimeout(const QString &v) { timeout = v; }
    QString getFilter() const { return filter; }
    void setFilter(const QString &v) { filter = v; }
    std::optional<QStringList> getSearchAttributes() const { return searchAttributes; }
    void setSearchAttributes(const std::optional<QStringList> &v) { searchAttributes = v; }
    QString getExportFileName() const { return exportFileName; }
    void setExportFileName(const QString &v) { exportFileName = v; }
    // 0 stands for 10; the connect routine applies it.
    int getBatchSize() const { return batchSize; }
    void setBatchSize(int v) { batchSize = v; }

    bool isSsl() const { return ssl; }
    void setSsl(bool v) { ssl = v; }
    bool isSavePassword() const { return savePassword; }
    // Turning it off removes the saved password (and the cached clear value) from the record.
    void setSavePassword(bool v);
    bool isEnableReferals() const { return enableReferals; }
    void setEnableReferals(bool v) { enableReferals = v; }
    bool isConnectNow() const { return connectNow; }
    void setConnectNow(bool v) { connectNow = v; }
    bool isNever() const { return never; }
    void setNever(bool v) { never = v; }
    bool isSearching() const { return searching; }
    void setSearching(bool v) { searching = v; }
    bool isFinding() const { return finding; }
    void setFinding(bool v) { finding = v; }
    bool isAlways() const { return always; }
    void setAlways(bool v) { always = v; }
    bool isAnonymousAuthentication() const { return anonymousAuthentication; }
    void setAnonymousAuthentication(bool v) { anonymousAuthentication = v; }
    bool isSimpleAuthentication() const { return simpleAuthentication; }
    void setSimpleAuthentication(bool v) { simpleAuthentication = v; }
    bool isRebingReferrals() const { return rebingReferrals; }
    void setRebingReferrals(bool v) { rebingReferrals = v; }
    bool isAnonymousReferrals() const { return anonymousReferrals; }
    void setAnonymousReferrals(bool v) { anonymousReferrals = v; }
    bool isAuthReferrals() const { return authReferrals; }
    void setAuthReferrals(bool v) { authReferrals = v; }
    bool isBindReferrals() const { return bindReferrals; }
    void setBindReferrals(bool v) { bindReferrals = v; }
    bool isBaseSearch() const { return baseSearch; }
    void setBaseSearch(bool v) { baseSearch = v; }
    bool isOnelevelSearch() const { return onelevelSearch; }
    void setOnelevelSearch(bool v) { onelevelSearch = v; }
    bool isSubTreeSearch() const { return subTreeSearch; }
    void setSubTreeSearch(bool v) { subTreeSearch = v; }
    bool isAllUserAttributes() const { return allUserAttributes; }
    void setAllUserAttributes(bool v) { allUserAttributes = v; }
    bool isExportDN() const { return exportDN; }
    void setExportDN(bool v) { exportDN = v; }

    // Referral mode word: "BIND", "AUTH", "REBIND" or "NO" (first flag set, in that order).
    QString getReferral() const;
    // LDAP derefAliases: 2 finding, else 3 always, else 1 searching, else 0 never.
    int getDereference() const;
    // 0 base, 1 one level, 2 subtree (also when no scope flag is set).
    int getSearchScope() const;

    // Same name ignoring letter case; a record without a name equals only itself; nullptr
    // equals nothing.
    bool equals(const ConnectionDO &other) const;
    bool equals(const ConnectionDO *other) const { return other && equals(*other); }

    // A field-by-field copy, the in-memory passwords included.
    std::shared_ptr<ConnectionDO> clone() const;

    // The record as stored in the settings and task files: every field but the two clear
    // passwords, by field name (jsonFields). fromJson throws util::SettingsFormatException
    // for a missing field or a field of the wrong type.
    QJsonObject toJson() const;
    static std::shared_ptr<ConnectionDO> fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<ConnectionDO> &jsonFields();

private:
    QString connectionName;
    QString hostName;
    QString baseDn;
    QString port;
    QString protocol;
    QString bindDN;
    // The three forms of the bind password under one lock: the typed one (`password`,
    // memory only), the stored protected one (`savedPassword`, the one that reaches a file)
    // and the cache of its read-back clear value (`decryptedPassword`, memory only). A
    // shared record's password is read by workers while the UI thread may set it.
    class Passwords
    {
    public:
        Passwords() = default;
        explicit Passwords(const QString &typed) : password(typed) {}
        Passwords(const Passwords &other)
        {
            QMutexLocker lock(&other.m_mutex);
            password = other.password;
            savedPassword = other.savedPassword;
            decryptedPassword = other.decryptedPassword;
        }
        Passwords &operator=(const Passwords &other)
        {
            if (this != &other) {
                const Passwords copy(other);
                QMutexLocker lock(&m_mutex);
                password = copy.password;
                savedPassword = copy.savedPassword;
                decryptedPassword = copy.decryptedPassword;
            }
            return *this;
        }
        // Runs f on the three forms under the lock.
        template<typename F>
        auto locked(F f) const
        {
            QMutexLocker lock(&m_mutex);
            return f(password, savedPassword, decryptedPassword);
        }
        template<typename F>
        auto locked(F f)
        {
            QMutexLocker lock(&m_mutex);
            return f(password, savedPassword, decryptedPassword);
        }

    private:
        mutable QMutex m_mutex;
        QString password;
        QString savedPassword;
        mutable QString decryptedPassword;
    };
    mutable Passwords passwords;
    QString entryCountLimit;
    QString timeout;
    QString filter;
    std::optional<QStringList> searchAttributes;
    QString exportFileName;
    int batchSize = 0;
    bool ssl = false;
    bool savePassword = false;
    bool enableReferals = false;
    bool connectNow = false;
    bool never = false;
    bool searching = false;
    bool finding = false;
    bool always = false;
    bool anonymousAuthentication = false;
    bool simpleAuthentication = false;
    bool rebingReferrals = false;
    bool anonymousReferrals = false;
    bool authReferrals = false;
    bool bindReferrals = false;
    bool baseSearch = false;
    bool onelevelSearch = false;
    bool subTreeSearch = false;
    bool allUserAttributes = false;
    bool operationalAttributes = false;  // kept with the record; no accessors
    bool replaceFile = false;            // kept with the record; no accessors
    bool exportDN = false;
};

} // namespace ombrel::connection
