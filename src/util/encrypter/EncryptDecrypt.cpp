/*
 * Protects passwords for storage with AES-256-GCM under a random key kept in a file in the
 * settings folder. encryptPassword gets the key, making the file on first use, and returns a
 * marker followed by the Base64 of nonce, ciphertext and tag. decryptPassword looks for that
 * marker: marked text is unpacked and decrypted with the existing key, unmarked text is read as
 * the older wrapped form, which needs no key. A mutex orders key access between threads, and the
 * atomic link in createKeyFile does so between processes.
 */
#include "EncryptDecrypt.h"

#include "Base64.h"
#include "EncrypterException.h"
#include "shell/StaticVersion.h"

#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::util::encrypter {

namespace {

// Sizes in bytes. The nonce and tag sizes fix the layout of stored values, so changing them makes
// existing ones unreadable.
constexpr int keySize = 32;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;
// Counted in characters of the decoded text, not in bytes.
constexpr int legacyPrefixLength = 7;
constexpr int legacySuffixLength = 4;

// Bound to every protected value, so that a ciphertext made for another purpose with the
// same key does not pass as a stored password.
const QByteArray associatedData("ombrel stored password v1");

QMutex keyMutex;

EncrypterException protectionError(const QString &text)
{
    return EncrypterException(EncrypterException::Kind::Protection, text);
}

// Owns one GnuTLS cipher handle for the length of a scope. Copying is deleted because two owners
// would release the same handle twice.
class AeadCipher
{
public:
    explicit AeadCipher(const QByteArray &key)
    {
        gnutls_datum_t datum{reinterpret_cast<unsigned char *>(const_cast<char *>(key.constData())),
                             static_cast<unsigned>(key.size())};
        if (gnutls_aead_cipher_init(&m_handle, GNUTLS_CIPHER_AES_256_GCM, &datum) < 0) {
            m_handle = nullptr;
            throw protectionError(QStringLiteral("The password protection cipher is not available."));
        }
    }
    ~AeadCipher()
    {
        if (m_handle)
            gnutls_aead_cipher_deinit(m_handle);
    }
    AeadCipher(const AeadCipher &) = delete;
    AeadCipher &operator=(const AeadCipher &) = delete;
    gnutls_aead_cipher_hd_t handle() const { return m_handle; }

private:
    gnutls_aead_cipher_hd_t m_handle = nullptr;
};

QByteArray readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Asks for one byte more than a key has: an oversized file then yields 33 bytes and fails the
    // size check in loadKey instead of passing as its first 32.
    return file.read(keySize + 1);
}

// Makes the key file atomically: a complete temporary file is linked to the final name, so
// a second process racing us either wins (and we use its key) or finds nothing half-written.
void createKeyFile(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder)) {
        // Another process may make the folder after the check above, so EEXIST is no failure.
        // mkdir makes one level only; the parent must exist.
        if (::mkdir(folderName.constData(), 0700) != 0 && errno != EEXIST)
            throw protectionError(QStringLiteral("The settings folder %1 cannot be created.").arg(folder));
    }
    ::chmod(folderName.constData(), 0700);

    QByteArray key(keySize, '\0');
    if (gnutls_rnd(GNUTLS_RND_KEY, key.data(), key.size()) < 0)
        throw protectionError(QStringLiteral("No random key could be made for the password protection."));

    // mkstemp replaces the X characters in place, so tempName then holds the real name. The file
    // lies beside the final one because a hard link cannot cross file systems.
    QByteArray tempName = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        throw protectionError(QStringLiteral("The password key file %1 cannot be written.").arg(path));
    ::fchmod(fd, 0600);
    const bool written = ::write(fd, key.constData(), key.size()) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    // link, unlike rename, never replaces an existing name, so a key that another process made
    // first stays. EEXIST then counts as success, and errno is read before unlink can change it.
    const bool linked = written
                        && (::link(tempName.constData(), QFile::encodeName(path).constData()) == 0
                            || errno == EEXIST);
    ::unlink(tempName.constData());
    if (!linked)
        throw protectionError(QStringLiteral("The password key file %1 cannot be written.").arg(path));
}

} // namespace

QString EncryptDecrypt::keyFilePath()
{
    return shell::StaticVersion::settingsFolder() + QLatin1Char('/') + keyFileName;
}

QByteArray EncryptDecrypt::loadKey(bool createWhenMissing)
{
    QMutexLocker lock(&keyMutex);
    const QString path = keyFilePath();
    if (!QFileInfo::exists(path)) {
        // A new key could not open values made with the old one, so decrypting reports the loss
        // instead of making a key.
        if (!createWhenMissing)
            throw protectionError(QStringLiteral("The stored password cannot be read: the password key file %1 "
                                                 "is missing.").arg(path));
        createKeyFile(path);
    }
    // Read back even after createKeyFile, since the file may hold the key of another process that
    // was faster.
    const QByteArray key = readKeyFile(path);
    if (key.size() != keySize)
        throw protectionError(QStringLiteral("The password key file %1 is unreadable or damaged.").arg(path));
    return key;
}

bool EncryptDecrypt::isProtected(const QString &storedText)
{
    return storedText.startsWith(protectedMarker);
}

QString EncryptDecrypt::encryptPassword(const QString &clearText)
{
    const QByteArray key = loadKey(true);
    const QByteArray plain = clearText.toUtf8();

    // Each value needs a fresh nonce, because GCM loses its protection when one repeats under the
    // same key. It is not secret and is stored in front of the ciphertext.
    QByteArray nonce(nonceSize, '\0');
    if (gnutls_rnd(GNUTLS_RND_NONCE, nonce.data(), nonce.size()) < 0)
        throw protectionError(QStringLiteral("No random nonce could be made for the password protection."));

    AeadCipher cipher(key);
    // GCM adds only the tag to the length: 8 bytes of password give 24 sealed bytes, 36 with the
    // nonce, and so 48 Base64 characters after the marker.
    QByteArray sealed(plain.size() + tagSize, '\0');
    size_t sealedSize = size_t(sealed.size());
    if (gnutls_aead_cipher_encrypt(cipher.handle(), nonce.constData(), nonce.size(), associatedData.constData(),
                                   associatedData.size(), tagSize, plain.constData(), plain.size(),
                                   sealed.data(), &sealedSize)
        < 0) {
        throw protectionError(QStringLiteral("The password could not be protected."));
    }
    sealed.resize(qsizetype(sealedSize));
    return protectedMarker + Base64::encode(nonce + sealed);
}

QString EncryptDecrypt::decryptPassword(const QString &storedText)
{
    if (!isProtected(storedText)) {
        // Legacy wrapped form: strip the wrapper by length alone.
        const QString unwrapped = QString::fromUtf8(Base64::decode(storedText));
        // The wrapper takes 7 + 4 = 11 characters. A decoded text of 17 characters yields the 6
        // from index 7 on; one of exactly 11 yields an empty password.
        if (unwrapped.size() < legacyPrefixLength + legacySuffixLength) {
            throw EncrypterException(EncrypterException::Kind::IndexOutOfRange,
                                     QStringLiteral("begin %1, end %2, length %3")
                                         .arg(legacyPrefixLength)
                                         .arg(unwrapped.size() - legacySuffixLength)
                                         .arg(unwrapped.size()));
        }
        return unwrapped.mid(legacyPrefixLength, unwrapped.size() - legacyPrefixLength - legacySuffixLength);
    }

    QByteArray packed;
    // Decoder errors in marked text are turned into the Protection kind; those of the older form
    // above pass through unchanged.
    try {
        packed = Base64::decode(storedText.mid(protectedMarker.size()));
    } catch (const EncrypterException &) {
        throw protectionError(QStringLiteral("The stored password is damaged and cannot be read."));
    }
    // Nonce and tag alone make 28 bytes, the size for an empty password. Testing this before
    // loadKey reports damage as such even when the key file is missing.
    if (packed.size() < nonceSize + tagSize)
        throw protectionError(QStringLiteral("The stored password is damaged and cannot be read."));

    const QByteArray key = loadKey(false);
    AeadCipher cipher(key);
    const QByteArray sealed = packed.mid(nonceSize);
    QByteArray plain(sealed.size(), '\0');
    size_t plainSize = size_t(plain.size());
    // The tag covers the nonce, the ciphertext and associatedData, so a wrong key and a changed
    // byte fail alike; hence the several causes in the message.
    if (gnutls_aead_cipher_decrypt(cipher.handle(), packed.constData(), nonceSize, associatedData.constData(),
                                   associatedData.size(), tagSize, sealed.constData(), sealed.size(),
                                   plain.data(), &plainSize)
        < 0) {
        throw protectionError(QStringLiteral("The stored password cannot be read: it was protected by another "
                                             "user account or on another machine, or it is damaged."));
    }
    // The buffer was sized with the tag included; plainSize now holds the true length.
    plain.resize(qsizetype(plainSize));
    return QString::fromUtf8(plain);
}

} // namespace ombrel::util::encrypter
