/*
 * Keeps the statement history with secrets masked, reads and writes the key-store passwords, and
 * looks up connections and their records by name. A statement passes through passwordAttributes
 * and the masker before it enters the history, and its typed form travels beside it in encrypted
 * form. Connections live in one ordered list, while the per-connection records live in maps
 * guarded by recordsLock. Those maps have two kinds of access: the plain look-ups give null for an
 * unknown name, and the ForSave variants create the record. Callers of the ForSave variants hold
 * recordsLock themselves while they use the returned reference.
 */
#include "ReadWriteFileSingletonInternals.h"

#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "util/LogCategories.h"
#include "util/PasswordValueMasker.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"

// The settings store: the statement history, the key-store passwords, the connection list
// with the host-name history, and the per-connection records.

namespace ombrel::singletons {

using namespace settingsstore;
using connection::ConnectionDO;
using preferences::Preferences;
using util::encrypter::EncryptDecrypt;

// ---------------------------------------------------------------------------------------
// Statement history

QStringList ReadWriteFileSingleton::passwordAttributes()
{
    QStringList names = util::PasswordValueMasker::builtInPasswordAttributes();
    const auto &editors = preferences().attributeEditors;
    // The map is walked under the lock because another thread may insert or remove rows;
    // preferences() is fetched beforehand, so nothing it does runs with the lock held.
    QMutexLocker lock(&editorMapsLock);
    for (auto it = editors.cbegin(); it != editors.cend(); ++it) {
        const QString editor = it.value().getValueEditors();
        if (editor == QLatin1String("Password Editor") || editor == QLatin1String("Password Text Editor")) {
            names.append(it.key());
            // A password row contributes its key and also its syntax text when there is one, so a
            // statement using either spelling is masked.
            if (!it.value().getSyntax().isEmpty())
                names.append(it.value().getSyntax());
        }
    }
    // The built-in names and the editor rows can overlap; this comparison is case-sensitive, so
    // spellings that differ in case both stay.
    names.removeDuplicates();
    return names;
}

// Stores a copy of the entry whose visible text is masked. A statement without a password
// attribute comes back from the masker unchanged, so it is kept as plain text with no encrypted
// form; one that was changed also gets the typed text, encrypted.
void ReadWriteFileSingleton::addToSqlHistory(const sql::HistoryDO &entry)
{
    sql::HistoryDO kept = entry;
    const QString typed = entry.getSqlText();
    kept.setSqlText(util::PasswordValueMasker::maskStatement(typed, passwordAttributes()));
    // Cleared first so that an entry taken from the history and added again cannot carry an
    // encrypted text belonging to an earlier statement, even when encryption fails below.
    kept.setProtectedSqlText(QString());
    if (kept.getSqlText() != typed) {
        // History shows the masked text and hands back the typed one: the mask itself is no
        // password, and a statement holding it is refused wherever it runs.
        try {
            kept.setProtectedSqlText(EncryptDecrypt::encryptPassword(typed));
        } catch (const util::encrypter::EncrypterException &e) {
            // Kept masked only: taken back, the statement is refused naming the attribute.
            qCWarning(util::lcSettings).noquote()
                << QStringLiteral("The statement as typed is not kept in the history: %1").arg(e.message());
        }
    }
    instance().d->history.add(kept);
}

// Counterpart of addToSqlHistory: an empty protected text means that the visible text is all there
// is. An exception from decryption is not caught here and reaches the caller.
QString ReadWriteFileSingleton::statementAsTyped(const sql::HistoryDO &entry)
{
    if (entry.getProtectedSqlText().isEmpty())
        return entry.getSqlText();
    return EncryptDecrypt::decryptPassword(entry.getProtectedSqlText());
}

QList<sql::HistoryDO> ReadWriteFileSingleton::getSqlHistoryList()
{
    return instance().d->history.entries();
}

bool ReadWriteFileSingleton::isHistorySqlProcessed()
{
    return instance().d->history.processed();
}

void ReadWriteFileSingleton::tellHistoryNotice(const QString &notice)
{
    if (!notice.isEmpty()) {
        messagebox::Messages::current()->notifyLater(messagebox::Messages::Severity::Warning,
                                                       QStringLiteral("History could not be read"), notice);
    }
}

void ReadWriteFileSingleton::loadHistoryFromFile()
{
    tellHistoryNotice(instance().d->history.load());
}

// The save yields two separate messages: the notice goes to the user through tellHistoryNotice,
// while the error goes to writeOutcome together with the file name, and only if the save reports
// that it wrote.
void ReadWriteFileSingleton::saveHistoryToFile()
{
    ReadWriteFileSingleton &store = instance();
    QString notice;
    bool written = false;
    const QString error = store.d->history.save(passwordAttributes(), &notice, &written);
    tellHistoryNotice(notice);
    if (written)
        store.writeOutcome(store.d->history.fileName(), error);
}

// ---------------------------------------------------------------------------------------
// Key-store passwords

QString ReadWriteFileSingleton::getServerKeyStorePassword()
{
    // The default password is held as plain text, so it must be recognised before decryption is
    // tried; every other value is taken to be encrypted, as setServerKeyStorePassword stores it.
    const QString stored = preferences().serverKeyStorePassword;
    if (stored == Preferences::defaultServerKeyStorePassword())
        return stored;
    return EncryptDecrypt::decryptPassword(stored);
}

void ReadWriteFileSingleton::setServerKeyStorePassword(const QString &password)
{
    // If encryption throws, the assignment does not happen and the previous password stays.
    preferences().serverKeyStorePassword = EncryptDecrypt::encryptPassword(password);
}

QString ReadWriteFileSingleton::getClientKeyStorePassword()
{
    const QString stored = preferences().clientKeyStorePassword;
    if (stored == Preferences::defaultClientKeyStorePassword())
        return stored;
    return EncryptDecrypt::decryptPassword(stored);
}

void ReadWriteFileSingleton::setClientKeyStorePassword(const QString &password)
{
    preferences().clientKeyStorePassword = EncryptDecrypt::encryptPassword(password);
}

// ---------------------------------------------------------------------------------------
// Connection list and host-name history

QList<ReadWriteFileSingleton::ConnectionDOPtr> ReadWriteFileSingleton::getConnectionList()
{
    Preferences &p = preferences();
    // With fewer than two connections and variable1 unset, two sample connections are appended, so
    // a list of one becomes three. The flag is then set, which keeps the samples from returning
    // after the user deletes them.
    if (p.connectionsVector.size() < 2) {
        if (!p.variable1) {
            const QString host = Preferences::testServerHostName();
            const auto testConnection = [&host](const QString &name, const QString &port, bool ssl) {
                return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
                    .connectionName = name, .hostName = host, .baseDn = QStringLiteral(""), .port = port,
                    .protocol = QStringLiteral("LDAP v3"), .bindDN = QStringLiteral(""), .password = QStringLiteral(""),
                    .entryCountLimit = QStringLiteral("1000"), .timeout = QStringLiteral("0"),
                    .filter = QStringLiteral("(objectclass=*)"), .ssl = ssl, .anonymousAuthentication = true});
            };
            p.connectionsVector.append(testConnection(QStringLiteral("VelmironTest-NonSSL"), QStringLiteral("389"), false));
            p.connectionsVector.append(testConnection(QStringLiteral("VelmironTest-SSL"), QStringLiteral("636"), true));
        }
        p.variable1 = true;
    }
    // The returned list is a copy, but its pointers are shared: changing a connection changes the
    // stored one, while adding to the list does not reach the store.
    return p.connectionsVector;
}

// Gives the first connection whose name matches exactly, case included, and passes over null
// entries.
ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getConnectionDOOrNull(const QString &name)
{
    for (const auto &c : std::as_const(preferences().connectionsVector)) {
        if (c && c->getConnectionName() == name)
            return c;
    }
    return nullptr;
}

bool ReadWriteFileSingleton::connectionNameExists(const QString &name)
{
    return getConnectionDOOrNull(name) != nullptr;
}

// Falls back to the last connection when the name is unknown: with A and B stored, asking for C
// gives B. Use getConnectionDOOrNull where a missing name matters.
ReadWriteFileSingleton::ConnectionDOPtr ReadWriteFileSingleton::getConnectionDO(const QString &name)
{
    const auto &list = preferences().connectionsVector;
    if (auto found = getConnectionDOOrNull(name))
        return found;
    return list.isEmpty() ? nullptr : list.last();
}

// Finds the connection by name, then removes the first entry that equals it, and just that one.
// The current connection name and the per-connection records are not touched here. An unknown name
// returns false without writing the preferences.
bool ReadWriteFileSingleton::removeConnectionName(const QString &name)
{
    const ConnectionDOPtr found = getConnectionDOOrNull(name);
    if (!found)
        return false;
    auto &list = preferences().connectionsVector;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->equals(*found)) {
            list.removeAt(i);
            break;
        }
    }
    serializePreferences();
    return true;
}

QString ReadWriteFileSingleton::getConnectionName()
{
    return preferences().currentConnectionName;
}

void ReadWriteFileSingleton::setConnectionNamae(const QString &name)
{
    preferences().currentConnectionName = name;
}

QStringList ReadWriteFileSingleton::gethostNames()
{
    return preferences().hostNames;
}

// Moves the host to the front: a, b, c with b used again becomes b, a, c. The list grows by at
// most one entry per call, so dropping one keeps it within maxHostNames.
void ReadWriteFileSingleton::sethostNames(const QString &hostName)
{
    QStringList &hosts = preferences().hostNames;
    hosts.removeOne(hostName);
    hosts.prepend(hostName);
    if (hosts.size() > maxHostNames)
        hosts.removeAt(maxHostNames);
}

// The map is the first element of a list and is created on first use. The reference stays valid
// only until removeAllFromConnectionMap replaces that list, so it must be used under recordsLock.
ReadWriteFileSingleton::ConnectionPreferences2Map &ReadWriteFileSingleton::getNewConnectionsMap()
{
    QMutexLocker lock(&recordsLock);
    auto &list = preferences().variable_1_list;
    if (list.isEmpty())
        list.append(ConnectionPreferences2Map());
    return list.first();
}

void ReadWriteFileSingleton::removeAllFromConnectionMap()
{
    QMutexLocker lock(&recordsLock);
    preferences().variable_1_list = QList<ConnectionPreferences2Map>();
}

// ---------------------------------------------------------------------------------------
// Per-connection records

std::shared_ptr<ReadWriteFileSingleton::ConnectionPreferences>
ReadWriteFileSingleton::connectionPreferences(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    // value() hands back a null pointer for an unknown name and inserts nothing.
    return preferences().connectionSpecificMap.value(connectionName);
}

ReadWriteFileSingleton::ConnectionPreferences &
ReadWriteFileSingleton::connectionPreferencesForSave(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    auto &map = preferences().connectionSpecificMap;
    // The index operator inserts a null pointer for a new name, which is filled at once so that no
    // empty entry remains. The returned reference is to the record itself, not to the map slot, so
    // later insertions do not move it.
    auto &record = map[connectionName];
    if (!record)
        record = std::make_shared<ConnectionPreferences>();
    return *record;
}

std::shared_ptr<ReadWriteFileSingleton::ConnectionPreferences2>
ReadWriteFileSingleton::connectionPreferences2(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    // Reading never creates the map or a record.
    const auto &list = preferences().variable_1_list;
    return list.isEmpty() ? nullptr : list.first().value(connectionName);
}

ReadWriteFileSingleton::ConnectionPreferences2 &
ReadWriteFileSingleton::connectionPreferences2ForSave(const QString &connectionName)
{
    QMutexLocker lock(&recordsLock);
    // getNewConnectionsMap takes recordsLock again on this thread, so the lock has to stay
    // recursive.
    auto &record = getNewConnectionsMap()[connectionName];
    if (!record)
        record = std::make_shared<ConnectionPreferences2>();
    return *record;
}

} // namespace ombrel::singletons
