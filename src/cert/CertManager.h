#pragma once

#include "cert/KeyStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::cert {

// The user's two key stores and the key-store list file, all in the settings folder:
// the trusted store "jcacert" (certificates that vouch for directory servers), the client
// store "jclientcacert" (the user's own keys) and the list file naming the stores' paths and
// types as chosen in the key-store management window.
//
// The static part (locations, list-file reader, default-store creation) is used at start-up
// and by the certificate commands; the instance part holds the operations of the key-store
// management window, which report over that window through the registered interaction.
// Everything here runs on the UI thread.
class CertManager
{
public:
    // The store type used when the list file names none (the only type of this build).
    static inline QString OMBREL_CERTIFICATE_TYPE = KeyStore::PKCS12;
    // The paths and types last read by getCacertTypeAndLocation().
    static inline std::optional<QString> serverCacertLocationStatic;
    static inline std::optional<QString> clientCacertLocationStatic;
    static inline std::optional<QString> serverCacertTypeStatic;
    static inline std::optional<QString> clientCacertTypeStatic;
    // The store types offered in the management window's type lists.
    static inline QStringList keyList;
    // Folders the key-store creation dialog used during this run, in order, without repeats.
    static inline QStringList fileLocationList;

    // The default store type.
    static QString getDefaultKey();
    // The list with every store type the key-store library offers appended (exact matches
    // are not repeated).
    static QStringList setupKeyList(QStringList list);

    // The one place that decides when a default store may be made. Makes sure the settings
    // folder exists; when the trusted store is missing it is created, and then the client
    // store when it is missing too. A client store missing beside an existing trusted store is
    // left missing (the user removed it). Failures go to the error output only.
    static void createDefaultKeyStore();
    // Writes a new store of the default type for one role (no check of what exists: callers
    // go through createDefaultKeyStore()), protected with that role's
    // default password, holding one trusted entry "Test Certificate": a self-signed
    // certificate made for the store whose private key is thrown away at once.
    static void createDefaultKeyStore(const QString &file, bool trusted);

    // Reads the list file into the four static fields; a missing or unreadable file, or a
    // line the file lacks, gives the default for that field. Reports nothing.
    static void getCacertTypeAndLocation();
    // The lines of a list file (at most four counted by callers). Fails with an input/output
    // failure when it cannot be read.
    static QStringList readListFile(const QString &path);

    static QStringList getFileLocationList() { return fileLocationList; }
    static void recordFileLocation(const QString &folder);

    // ---- operations of the key-store management window ----
    // Writes the list file: four lines, the last without a line end. When it cannot be
    // written the old file stays, the user is told ("Error saving the key store list") and the
    // answer is false.
    bool writeCacertLocation(const QString &trustedPath, const QString &clientPath,
                             const QString &trustedType, const QString &clientType);
    // Loads a store; tells the user why when it cannot ("Invalid Keystore" for a missing
    // file, "Error loading the Store" otherwise). Without a password: nothing, silently.
    std::optional<KeyStore> loadStore(const QString &location, const QString &type,
                                      const std::optional<QString> &password);
    // Writes the store under a new password and says so. The saved passwords in the settings
    // are left as they are.
    void saveStoreWithNewPassword(const QString &location, const KeyStore &store,
                                  const QString &newPassword);
    // Loads a store without the existence check; any failure is reported as probably an
    // incorrect password.
    std::optional<KeyStore> readKeyStore(const QString &location, const QString &type,
                                         const QString &password);
    // Shows a failure under a heading.
    void displayError(const QString &failure, const QString &heading, const QString &message);

    // The test certificate that a new default store holds (DER). Its key is not kept.
    static QByteArray makeTestCertificate();
};

} // namespace ombrel::cert
