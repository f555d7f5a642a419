#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::cert {

// A key store: named entries, each either a trusted certificate or a private key with its
// certificate chain, kept in a password-protected PKCS #12 file (GnuTLS does the encoding).
//
// In the file a trusted certificate is a certificate with a friendly name (the alias) and no
// local key id; a key entry is a private key and its certificate sharing a local key id, the
// alias as the friendly name of both; further certificates of a key's chain carry neither.
// Files written by other tools (openssl pkcs12) read the same way: a certificate without a
// name that completes no key's chain becomes a trusted entry under its subject and serial.
//
// Aliases keep their spelling and are matched without regard to letter case.
class KeyStore
{
public:
    // The only store type of this build.
    static inline const QString PKCS12 = QStringLiteral("PKCS12");

    // The store types the key-store library offers.
    static QStringList types();
    // An empty, not yet loaded store of the type (letter case aside). An unknown type fails
    // with the key-store failure "<type> not found".
    static KeyStore getInstance(const QString &type);

    // Whether the file opens as a store of the type with the password.
    static bool opensWith(const QString &path, const QString &type, const QString &password);

    QString getType() const { return m_type; }

    // Loads the file; fails with an input/output failure when it cannot be read, the password
    // is wrong or the content is damaged. Replaces whatever the store held.
    void load(const QString &path, const QString &password);
    void loadBytes(const QByteArray &pkcs12, const QString &password);
    // Makes the store a loaded, empty one.
    void loadEmpty();
    bool isLoaded() const { return m_loaded; }

    // The operations below fail with "Uninitialized keystore" before a load.
    int size() const;
    QStringList aliases() const;
    bool containsAlias(const QString &alias) const;
    bool isCertificateEntry(const QString &alias) const;
    bool isKeyEntry(const QString &alias) const;
    // The certificate (DER) of an entry: the trusted one, or the first of a key's chain;
    // empty for an unknown alias.
    QByteArray getCertificate(const QString &alias) const;
    QList<QByteArray> getCertificateChain(const QString &alias) const;
    // The private key of a key entry, unencrypted PKCS #8 DER; empty otherwise.
    QByteArray getKey(const QString &alias) const;
    // Adds or replaces (same alias) a trusted-certificate entry.
    void setCertificateEntry(const QString &alias, const QByteArray &certificate);
    // Adds or replaces a key entry: unencrypted PKCS #8 DER and the chain, leaf first.
    void setKeyEntry(const QString &alias, const QByteArray &privateKey, const QList<QByteArray> &chain);
    void deleteEntry(const QString &alias);
    // The certificates of the trusted-certificate entries, in store order.
    QList<QByteArray> trustedCertificates() const;

    // The PKCS #12 encoding of the store, protected with the password.
    QByteArray toBytes(const QString &password) const;
    // Writes the store to the file, replacing it only once the new content is complete
    // (owner-only permissions). Fails with an input/output failure.
    void store(const QString &path, const QString &password) const;

private:
    struct Entry
    {
        QString alias;
        QList<QByteArray> chain;  // one certificate for a trusted entry
        QByteArray key;           // empty for a trusted entry
    };

    explicit KeyStore(const QString &type) : m_type(type) {}
    void requireLoaded() const;
    qsizetype indexOf(const QString &alias) const;

    QString m_type;
    bool m_loaded = false;
    QList<Entry> m_entries;
};

} // namespace ombrel::cert
