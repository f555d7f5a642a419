/*
 * Keeps a PKCS #12 key store in memory as a list of entries and converts it from and to file bytes
 * through GnuTLS. An entry with an empty key is a trusted certificate; one with a key also holds
 * its chain, its own certificate first. A store must pass through load(), loadBytes() or
 * loadEmpty() before its entries can be read or changed. Changes stay in memory until store()
 * writes them. The names and key ids that toBytes() writes are what loadBytes() uses to pair keys
 * with certificates again.
 */
#include "KeyStore.h"

#include "CertificateSummary.h"
#include "KeyStoreException.h"
#include "util/AtomicFileWriter.h"

#include <gnutls/gnutls.h>
#include <gnutls/pkcs12.h>
#include <gnutls/x509.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileDevice>

#include <memory>

namespace ombrel::cert {

namespace {

using Io = KeyStoreException::Kind;

// These let unique_ptr free the GnuTLS handles, which matters because fail() leaves a function by
// throwing in the middle of its work.
struct Pkcs12Deleter { void operator()(gnutls_pkcs12_t p) const { gnutls_pkcs12_deinit(p); } };
struct BagDeleter { void operator()(gnutls_pkcs12_bag_t b) const { gnutls_pkcs12_bag_deinit(b); } };
struct CrtDeleter { void operator()(gnutls_x509_crt_t c) const { gnutls_x509_crt_deinit(c); } };
struct KeyStoreKeyDeleter { void operator()(gnutls_x509_privkey_t k) const { gnutls_x509_privkey_deinit(k); } };
using Pkcs12 = std::unique_ptr<std::remove_pointer_t<gnutls_pkcs12_t>, Pkcs12Deleter>;
using Bag = std::unique_ptr<std::remove_pointer_t<gnutls_pkcs12_bag_t>, BagDeleter>;
using Crt = std::unique_ptr<std::remove_pointer_t<gnutls_x509_crt_t>, CrtDeleter>;
using Key = std::unique_ptr<std::remove_pointer_t<gnutls_x509_privkey_t>, KeyStoreKeyDeleter>;

// Borrows the bytes without copying, so the array must outlive the datum. The cast is needed
// because gnutls_datum_t has only a non-const pointer; the datum serves as input.
gnutls_datum_t keyStoreDatumOf(const QByteArray &bytes)
{
    return {reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData())), unsigned(bytes.size())};
}

// Copies and leaves the buffer alone, as needed for data that still belongs to a bag.
QByteArray bytesOf(const gnutls_datum_t &d)
{
    return QByteArray(reinterpret_cast<const char *>(d.data), qsizetype(d.size));
}

// For buffers that GnuTLS allocated for the caller: copies, frees and clears the datum so that it
// no longer points to freed memory.
QByteArray takeBytes(gnutls_datum_t &d)
{
    QByteArray out = bytesOf(d);
    gnutls_free(d.data);
    d = {nullptr, 0};
    return out;
}

// Adds the GnuTLS error text to the message. loadBytes() passes InputOutput for what it finds
// wrong in the file.
[[noreturn]] void fail(const QString &what, int rc, Io kind = Io::KeyStore)
{
    throw KeyStoreException(what + QStringLiteral(" (") + QString::fromUtf8(gnutls_strerror(rc))
                                + QLatin1Char(')'),
                            kind);
}

Bag newBag()
{
    gnutls_pkcs12_bag_t bag = nullptr;
    if (const int rc = gnutls_pkcs12_bag_init(&bag); rc < 0)
        fail(QStringLiteral("cannot create a key-store bag"), rc);
    return Bag(bag);
}

Crt importCertificate(const QByteArray &der)
{
    gnutls_x509_crt_t crt = nullptr;
    if (const int rc = gnutls_x509_crt_init(&crt); rc < 0)
        fail(QStringLiteral("cannot read a certificate"), rc);
    // Ownership is taken before the import, so a refused certificate still frees its handle.
    Crt owned(crt);
    const gnutls_datum_t d = keyStoreDatumOf(der);
    if (const int rc = gnutls_x509_crt_import(crt, &d, GNUTLS_X509_FMT_DER); rc < 0)
        fail(QStringLiteral("not an X.509 certificate"), rc);
    return owned;
}

// The key id that ties a key bag to its certificate: the SHA-1 of the certificate.
QByteArray keyIdOf(const QByteArray &certificate)
{
    // The id is only a label: loadBytes() compares the stored ids with each other and never
    // recomputes them, so a file that forms its ids differently pairs up as well.
    return QCryptographicHash::hash(certificate, QCryptographicHash::Sha1);
}

struct ReadCertificate
{
    QByteArray der;
    QString name;
    QByteArray keyId;
    // Set once the certificate belongs to a key's chain; those left unset become trusted entries.
    bool used = false;
};

struct ReadKey
{
    // Held unencrypted, whatever form the key had in the file.
    QByteArray pkcs8;
    QString name;
    QByteArray keyId;
};

// Whether a store whose integrity check failed with `pass` is damaged rather than opened with
// a wrong password: a bag that does not decode, or an encrypted part that `pass` opens (the
// password is then right, so the content changed).
bool contentIsDamaged(gnutls_pkcs12_t raw, const QByteArray &pass)
{
    // The index runs until GnuTLS reports that there is no such bag. Reaching that end means that
    // nothing spoke against a wrong password. A store of unencrypted certificates has no encrypted
    // part to try, so it ends there too unless a bag fails to decode.
    for (int i = 0;; ++i) {
        gnutls_pkcs12_bag_t rawBag = nullptr;
        if (gnutls_pkcs12_bag_init(&rawBag) < 0)
            return false;
        Bag bag(rawBag);
        const int rc = gnutls_pkcs12_get_bag(raw, i, rawBag);
        if (rc == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE)
            return false;
        if (rc < 0)
            return true;
        if (gnutls_pkcs12_bag_get_type(rawBag, 0) == GNUTLS_BAG_ENCRYPTED) {
            if (gnutls_pkcs12_bag_decrypt(rawBag, pass.constData()) >= 0)
                return true;
            // Failing to decrypt proves nothing, since a wrong password does the same; the next
            // bag may tell more.
            continue;
        }
        const int count = gnutls_pkcs12_bag_get_count(rawBag);
        for (int e = 0; e < count; ++e) {
            if (gnutls_pkcs12_bag_get_type(rawBag, unsigned(e)) != GNUTLS_BAG_PKCS8_ENCRYPTED_KEY)
                continue;
            gnutls_datum_t content = {nullptr, 0};
            if (gnutls_pkcs12_bag_get_data(rawBag, unsigned(e), &content) < 0)
                return true;
            gnutls_x509_privkey_t rawKey = nullptr;
            gnutls_x509_privkey_init(&rawKey);
            Key key(rawKey);
            // The same test for a single key inside an unencrypted bag, which is how toBytes()
            // stores keys.
            if (gnutls_x509_privkey_import_pkcs8(rawKey, &content, GNUTLS_X509_FMT_DER, pass.constData(), 0) >= 0)
                return true;
        }
    }
}

} // namespace

// getInstance() accepts exactly these names, and loadBytes() reads PKCS #12 whatever the type.
QStringList KeyStore::types()
{
    return {PKCS12};
}

// False covers every KeyStoreException alike: an unknown type, an unreadable or damaged file and a
// wrong password.
bool KeyStore::opensWith(const QString &path, const QString &type, const QString &password)
{
    try {
        KeyStore store = getInstance(type);
        store.load(path, password);
        return true;
    } catch (const KeyStoreException &) {
        return false;
    }
}

KeyStore KeyStore::getInstance(const QString &type)
{
    for (const QString &known : types()) {
        // The store is made with the spelling from types(), not with the caller's.
        if (known.compare(type, Qt::CaseInsensitive) == 0)
            return KeyStore(known);
    }
    throw KeyStoreException(type + QStringLiteral(" not found"));
}

// Tells a store that was never loaded from one that is merely empty, which is a valid state.
void KeyStore::requireLoaded() const
{
    if (!m_loaded)
        throw KeyStoreException(QStringLiteral("Uninitialized keystore"));
}

// Aliases differ only by more than letter case: "Root" and "root" name the same entry for every
// lookup, replacement and deletion. Answers -1 when there is none.
qsizetype KeyStore::indexOf(const QString &alias) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].alias.compare(alias, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void KeyStore::load(const QString &path, const QString &password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KeyStoreException(path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'),
                                Io::InputOutput);
    loadBytes(file.readAll(), password);
}

void KeyStore::loadEmpty()
{
    m_entries.clear();
    m_loaded = true;
}

// Works in stages: check the integrity, collect the certificates and keys, build the key entries,
// then turn the remaining certificates into trusted entries. Everything is gathered in local lists
// and m_entries is replaced only at the end, so a load that throws leaves the earlier content in
// place.
void KeyStore::loadBytes(const QByteArray &pkcs12, const QString &password)
{
    gnutls_pkcs12_t raw = nullptr;
    if (const int rc = gnutls_pkcs12_init(&raw); rc < 0)
        fail(QStringLiteral("cannot read the key store"), rc, Io::InputOutput);
    Pkcs12 p12(raw);
    const gnutls_datum_t data = keyStoreDatumOf(pkcs12);
    if (gnutls_pkcs12_import(raw, &data, GNUTLS_X509_FMT_DER, 0) < 0)
        throw KeyStoreException(QStringLiteral("the key store is damaged or not a PKCS #12 file"),
                                Io::InputOutput);
    const QByteArray pass = password.toUtf8();
    if (const int mrc = gnutls_pkcs12_verify_mac(raw, pass.constData()); mrc < 0) {
        // A failed integrity check means a wrong password or changed content. Where the
        // file itself can tell (its integrity data unreadable, a bag that does not decode, or
        // an encrypted part that this password does open), it is reported as damaged: asking
        // for another password would not help.
        if (mrc != GNUTLS_E_MAC_VERIFY_FAILED || contentIsDamaged(raw, pass))
            throw KeyStoreException(QStringLiteral("the key store is damaged: its content does not match its "
                                                   "integrity check"),
                                    Io::InputOutput);
        throw KeyStoreException(QStringLiteral("keystore password was incorrect"), Io::InputOutput);
    }

    QList<ReadCertificate> certificates;
    QList<ReadKey> keys;
    for (int i = 0;; ++i) {
        Bag bag = newBag();
        const int rc = gnutls_pkcs12_get_bag(raw, i, bag.get());
        if (rc == GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE)
            break;
        if (rc < 0)
            fail(QStringLiteral("the key store is damaged"), rc, Io::InputOutput);
        // Decryption replaces the bag's content in place, so the element count and types must be
        // asked for after it.
        if (gnutls_pkcs12_bag_get_type(bag.get(), 0) == GNUTLS_BAG_ENCRYPTED) {
            if (const int drc = gnutls_pkcs12_bag_decrypt(bag.get(), pass.constData()); drc < 0)
                fail(QStringLiteral("the key store cannot be decrypted"), drc, Io::InputOutput);
        }
        const int count = gnutls_pkcs12_bag_get_count(bag.get());
        for (int e = 0; e < count; ++e) {
            const int type = gnutls_pkcs12_bag_get_type(bag.get(), unsigned(e));
            gnutls_datum_t content = {nullptr, 0};
            if (gnutls_pkcs12_bag_get_data(bag.get(), unsigned(e), &content) < 0)
                continue;
            char *name = nullptr;
            QString friendlyName;
            if (gnutls_pkcs12_bag_get_friendly_name(bag.get(), unsigned(e), &name) >= 0 && name)
                friendlyName = QString::fromUtf8(name);
            gnutls_datum_t id = {nullptr, 0};
            QByteArray keyId;
            // The content, name and id all point into memory of the bag, which is freed at the end
            // of this round; hence the copies.
            if (gnutls_pkcs12_bag_get_key_id(bag.get(), unsigned(e), &id) >= 0 && id.data)
                keyId = bytesOf(id);

            if (type == GNUTLS_BAG_CERTIFICATE) {
                certificates.append({bytesOf(content), friendlyName, keyId});
            } else if (type == GNUTLS_BAG_PKCS8_KEY || type == GNUTLS_BAG_PKCS8_ENCRYPTED_KEY) {
                gnutls_x509_privkey_t rawKey = nullptr;
                gnutls_x509_privkey_init(&rawKey);
                Key key(rawKey);
                // An unencrypted key is imported with no password and the plain flag, an encrypted
                // one with the password of the store itself. A key with a password of its own
                // therefore makes the whole load fail.
                const int krc = type == GNUTLS_BAG_PKCS8_KEY
                                    ? gnutls_x509_privkey_import_pkcs8(rawKey, &content, GNUTLS_X509_FMT_DER,
                                                                       nullptr, GNUTLS_PKCS_PLAIN)
                                    : gnutls_x509_privkey_import_pkcs8(rawKey, &content, GNUTLS_X509_FMT_DER,
                                                                       pass.constData(), 0);
                if (krc < 0)
                    fail(QStringLiteral("a private key of the key store cannot be read"), krc, Io::InputOutput);
                gnutls_datum_t plain = {nullptr, 0};
                // Exporting without encryption gives every key the same form in memory, the one
                // toBytes() expects when it imports the key again.
                if (const int erc = gnutls_x509_privkey_export2_pkcs8(rawKey, GNUTLS_X509_FMT_DER, nullptr,
                                                                      GNUTLS_PKCS_PLAIN, &plain);
                    erc < 0)
                    fail(QStringLiteral("a private key of the key store cannot be read"), erc, Io::InputOutput);
                keys.append({takeBytes(plain), friendlyName, keyId});
            }
        }
    }

    QList<Entry> entries;
    // Key entries: the key and the certificate with the same key id, then the issuers found
    // among the certificates that have neither a name nor a key id.
    for (const ReadKey &key : keys) {
        Entry entry;
        entry.key = key.pkcs8;
        for (ReadCertificate &c : certificates) {
            // A key without an id never matches and is dropped below. Because a certificate can be
            // used only once, a second key with the same id needs another certificate carrying
            // that id.
            if (!c.used && !key.keyId.isEmpty() && c.keyId == key.keyId) {
                entry.chain.append(c.der);
                c.used = true;
                if (entry.alias.isEmpty())
                    entry.alias = c.name;
                break;
            }
        }
        if (entry.chain.isEmpty())
            continue;  // a key without its certificate cannot be offered to anybody
        // The key's own name comes first, then the name of its certificate, and last the subject
        // and serial number.
        if (!key.name.isEmpty())
            entry.alias = key.name;
        // Each round looks for the issuer of the last certificate. With a leaf issued by
        // "CN=Inter", itself issued by "CN=Root", the first round adds Inter, the second adds
        // Root, and the third stops because Root names itself as issuer. Marking certificates as
        // used keeps the search from going in circles. A certificate that cannot be parsed has two
        // empty names and also ends it.
        for (bool grown = true; grown;) {
            grown = false;
            const CertificateSummary last(entry.chain.last());
            if (last.subjectDN() == last.issuerDN())
                break;
            for (ReadCertificate &c : certificates) {
                if (c.used || !c.name.isEmpty() || !c.keyId.isEmpty())
                    continue;
                if (CertificateSummary(c.der).subjectDN() == last.issuerDN()) {
                    entry.chain.append(c.der);
                    c.used = true;
                    grown = true;
                    break;
                }
            }
        }
        if (entry.alias.isEmpty())
            entry.alias = CertificateSummary(entry.chain.first()).alias();
        entries.append(entry);
    }
    // Skipping the used ones matters: otherwise the issuers in a user's key chain would also turn
    // into trusted entries. A certificate whose key id matched no key does become one.
    for (const ReadCertificate &c : certificates) {
        if (c.used)
            continue;
        const QString alias = c.name.isEmpty() ? CertificateSummary(c.der).alias() : c.name;
        entries.append({alias, {c.der}, {}});
    }
    // Keep the first of equal aliases.
    m_entries.clear();
    // Key entries were appended first, so when a key entry "server" and a certificate "Server"
    // meet, the key entry stays and the certificate is dropped.
    for (const Entry &e : entries) {
        if (indexOf(e.alias) < 0)
            m_entries.append(e);
    }
    m_loaded = true;
}

int KeyStore::size() const
{
    requireLoaded();
    return int(m_entries.size());
}

QStringList KeyStore::aliases() const
{
    requireLoaded();
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.alias;
    return out;
}

bool KeyStore::containsAlias(const QString &alias) const
{
    requireLoaded();
    return indexOf(alias) >= 0;
}

// An unknown alias is neither a certificate entry nor a key entry, so a false answer here does not
// imply that isKeyEntry() is true.
bool KeyStore::isCertificateEntry(const QString &alias) const
{
    requireLoaded();
    const qsizetype i = indexOf(alias);
    return i >= 0 && m_entries[i].key.isEmpty();
}

bool KeyStore::isKeyEntry(const QString &alias) const
{
    requireLoaded();
    const qsizetype i = indexOf(alias);
    return i >= 0 && !m_entries[i].key.isEmpty();
}

// For a key entry this is the key's own certificate, the first of its chain. An unknown alias
// gives empty bytes, not an exception.
QByteArray KeyStore::getCertificate(const QString &alias) const
{
    requireLoaded();
    const qsizetype i = indexOf(alias);
    return i < 0 ? QByteArray() : m_entries[i].chain.value(0);
}

QList<QByteArray> KeyStore::getCertificateChain(const QString &alias) const
{
    requireLoaded();
    const qsizetype i = indexOf(alias);
    return i < 0 ? QList<QByteArray>() : m_entries[i].chain;
}

QByteArray KeyStore::getKey(const QString &alias) const
{
    requireLoaded();
    const qsizetype i = indexOf(alias);
    return i < 0 ? QByteArray() : m_entries[i].key;
}

// An entry with the same alias is replaced where it stands, even a key entry, whose private key is
// then gone from the store. The new spelling of the alias is kept.
void KeyStore::setCertificateEntry(const QString &alias, const QByteArray &certificate)
{
    requireLoaded();
    // Done before the list is touched, so a refused certificate changes nothing.
    importCertificate(certificate);  // refuses what is no certificate
    const qsizetype i = indexOf(alias);
    if (i >= 0)
        m_entries[i] = {alias, {certificate}, {}};
    else
        m_entries.append({alias, {certificate}, {}});
}

// The key must be unencrypted PKCS #8 DER, the form toBytes() imports, and the chain must start
// with the key's own certificate, because toBytes() gives the key id to the first one. An entry
// with the same alias is replaced.
void KeyStore::setKeyEntry(const QString &alias, const QByteArray &privateKey,
                           const QList<QByteArray> &chain)
{
    requireLoaded();
    if (privateKey.isEmpty() || chain.isEmpty())
        throw KeyStoreException(QStringLiteral("a key entry needs a private key and its certificate"));
    // The whole chain is checked first, so one bad certificate leaves the store unchanged.
    for (const QByteArray &c : chain)
        importCertificate(c);
    const qsizetype i = indexOf(alias);
    if (i >= 0)
        m_entries[i] = {alias, chain, privateKey};
    else
        m_entries.append({alias, chain, privateKey});
}

void KeyStore::deleteEntry(const QString &alias)
{
    requireLoaded();
    const qsizetype i = indexOf(alias);
    // An unknown alias is ignored.
    if (i >= 0)
        m_entries.removeAt(i);
}

// Pins are included here; CertificatePin::authorities() leaves them out. Taking the first
// certificate relies on no entry having an empty chain: loadBytes() drops keys without a
// certificate, and setKeyEntry() refuses an empty chain.
QList<QByteArray> KeyStore::trustedCertificates() const
{
    requireLoaded();
    QList<QByteArray> out;
    for (const Entry &e : m_entries) {
        if (e.key.isEmpty())
            out << e.chain.first();
    }
    return out;
}

// Builds the complete file in memory. One password both encrypts the private keys and protects the
// integrity of the whole, which is why loadBytes() can manage with a single password.
QByteArray KeyStore::toBytes(const QString &password) const
{
    requireLoaded();
    const QByteArray pass = password.toUtf8();
    gnutls_pkcs12_t raw = nullptr;
    if (const int rc = gnutls_pkcs12_init(&raw); rc < 0)
        fail(QStringLiteral("cannot write the key store"), rc);
    Pkcs12 p12(raw);

    // Each certificate travels in a bag of its own (a GnuTLS bag holds at most 32 elements,
    // and a trusted store may hold many more certificates); each private key in a bag of its
    // own, shrouded with the password. Certificate bags are not encrypted: certificates are
    // public, and the password-keyed check of the whole file keeps them from being changed.
    const auto addBag = [&](const Bag &bag) {
        if (const int rc = gnutls_pkcs12_set_bag(raw, bag.get()); rc < 0)
            fail(QStringLiteral("cannot write the key store"), rc);
    };
    for (const Entry &e : m_entries) {
        for (qsizetype c = 0; c < e.chain.size(); ++c) {
            Bag certificate = newBag();
            Crt crt = importCertificate(e.chain[c]);
            const int index = gnutls_pkcs12_bag_set_crt(certificate.get(), crt.get());
            if (index < 0)
                fail(QStringLiteral("cannot write a certificate"), index);
            // Further chain certificates carry neither name nor key id.
            if (c == 0) {
                // loadBytes() recognises the issuers of a chain by the absence of both marks. Were
                // a further certificate named, it would come back as a trusted entry and the chain
                // would end before it.
                const QByteArray name = e.alias.toUtf8();
                gnutls_pkcs12_bag_set_friendly_name(certificate.get(), unsigned(index), name.constData());
                // A trusted certificate gets no key id, since it has no key to be paired with; its
                // name keeps it from being taken for an issuer.
                if (!e.key.isEmpty()) {
                    const QByteArray id = keyIdOf(e.chain.first());
                    const gnutls_datum_t idDatum = keyStoreDatumOf(id);
                    gnutls_pkcs12_bag_set_key_id(certificate.get(), unsigned(index), &idDatum);
                }
            }
            addBag(certificate);
        }
        if (e.key.isEmpty())
            continue;
        gnutls_x509_privkey_t rawKey = nullptr;
        gnutls_x509_privkey_init(&rawKey);
        Key key(rawKey);
        const gnutls_datum_t keyData = keyStoreDatumOf(e.key);
        if (const int rc = gnutls_x509_privkey_import_pkcs8(rawKey, &keyData, GNUTLS_X509_FMT_DER, nullptr,
                                                            GNUTLS_PKCS_PLAIN);
            rc < 0)
            fail(QStringLiteral("cannot write the private key of \"%1\"").arg(e.alias), rc);
        Bag keyBag = newBag();
        // Encrypts the key as it goes into the bag, with AES-256 and the store's password.
        const int index = gnutls_pkcs12_bag_set_privkey(keyBag.get(), rawKey, pass.constData(),
                                                        GNUTLS_PKCS_PBES2_AES_256);
        if (index < 0)
            fail(QStringLiteral("cannot write the private key of \"%1\"").arg(e.alias), index);
        const QByteArray name = e.alias.toUtf8();
        gnutls_pkcs12_bag_set_friendly_name(keyBag.get(), unsigned(index), name.constData());
        // The same id as on the first certificate of the chain. Without it the key would come back
        // unpaired and be dropped on loading.
        const QByteArray id = keyIdOf(e.chain.first());
        const gnutls_datum_t idDatum = keyStoreDatumOf(id);
        gnutls_pkcs12_bag_set_key_id(keyBag.get(), unsigned(index), &idDatum);
        addBag(keyBag);
    }
    // An empty store still needs one (empty) bag.
    if (m_entries.isEmpty())
        addBag(newBag());
    // The check value covers all the bags, so it has to be made after the last one is added; a
    // later change would fail verification on loading.
    if (const int rc = gnutls_pkcs12_generate_mac2(raw, GNUTLS_MAC_SHA256, pass.constData()); rc < 0)
        fail(QStringLiteral("cannot protect the key store"), rc);
    gnutls_datum_t out = {nullptr, 0};
    if (const int rc = gnutls_pkcs12_export2(raw, GNUTLS_X509_FMT_DER, &out); rc < 0)
        fail(QStringLiteral("cannot write the key store"), rc);
    return takeBytes(out);
}

void KeyStore::store(const QString &path, const QString &password) const
{
    // The bytes are complete before the file is touched, so a failure in toBytes() leaves the
    // stored file as it was.
    const QByteArray bytes = toBytes(password);
    QString error;
    // Only the owner may read and write the file, as it can hold private keys.
    if (!util::AtomicFileWriter::write(path, bytes, &error, {.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner}))
        throw KeyStoreException(path + QStringLiteral(" (") + error + QLatin1Char(')'),
                                KeyStoreException::Kind::InputOutput);
}

} // namespace ombrel::cert
