#include "Password.h"

#include "LdifUtils.h"
#include "UnixCrypt.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <crypt.h>

#include <memory>
#include <stdexcept>

namespace ombrel::valueeditor::common {

namespace {

const char kCryptAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::optional<QCryptographicHash::Algorithm> algorithmOf(const QString &name)
{
    if (name == QLatin1String("SHA"))
        return QCryptographicHash::Sha1;
    if (name == QLatin1String("SHA-256"))
        return QCryptographicHash::Sha256;
    if (name == QLatin1String("SHA-384"))
        return QCryptographicHash::Sha384;
    if (name == QLatin1String("SHA-512"))
        return QCryptographicHash::Sha512;
    if (name == QLatin1String("MD5"))
        return QCryptographicHash::Md5;
    return std::nullopt;
}

// The system's crypt(3) of the password's UTF-8 bytes with the whole stored text as setting;
// empty on failure.
QByteArray systemCrypt(const QString &password, const QByteArray &setting)
{
    auto data = std::make_unique<crypt_data>();
    const char *out = crypt_r(password.toUtf8().constData(), setting.constData(), data.get());
    if (!out || out[0] == '*')
        return {};
    return QByteArray(out);
}

} // namespace

Password::Password(std::optional<LdapSecurityConstants> method, const std::optional<QString> &password)
    : hashMethod(method)
{
    if (!password)
        throw std::invalid_argument("Password is null");
    // QRandomGenerator::system() draws from the operating system's secure source.
    QRandomGenerator *random = QRandomGenerator::system();
    if (method && method->id() == LdapSecurityConstants::HASH_METHOD_CRYPT) {
        QByteArray s;
        s += kCryptAlphabet[random->bounded(64)];
        s += kCryptAlphabet[random->bounded(64)];
        salt = s;
        hashedPassword = crypt(*password, s);
    } else if (method) {
        if (method->isSalted()) {
            QByteArray s(8, '\0');
            random->fillRange(reinterpret_cast<quint32 *>(s.data()), 2);
            salt = s;
        }
        hashedPassword = digest(*method, *password, salt);
    } else {
        hashedPassword = LdifUtils::utf8encode(*password);
    }
}

Password::Password(const std::optional<QString> &storedText)
{
    if (!storedText)
        throw std::invalid_argument("password is null");
    parse(*storedText);
}

Password::Password(const QByteArray &storedBytes)
{
    parse(LdifUtils::utf8decode(storedBytes));
}

void Password::parse(const QString &text)
{
    const qsizetype close = text.indexOf(QLatin1Char('}'));
    if (!text.startsWith(QLatin1Char('{')) || close <= 0) {
        hashedPassword = LdifUtils::utf8encode(text);
        return;
    }
    const QString word = text.mid(1, close - 1);
    const QString rest = text.mid(close + 1);
    hashMethod = LdapSecurityConstants::getAlgorithm(word);
    if (!hashMethod) {
        unsupportedHashMethod = true;
        trash = text;
        return;
    }
    if (hashMethod->id() == LdapSecurityConstants::HASH_METHOD_CRYPT) {
        const QByteArray bytes = LdifUtils::utf8encode(rest);
        if (bytes.startsWith('$')) {
            // Kept whole: cutting "$6$salt$hash" into 2 + 11 characters would destroy it.
            modularCrypt = true;
            hashedPassword = bytes;
            return;
        }
        if (bytes.size() < 2) {
            invalidHashValue = true;
            trash = text;
            return;
        }
        salt = bytes.left(2);
        hashedPassword = bytes.mid(2);
        return;
    }
    const QByteArray decoded = LdifUtils::base64decodeToByteArray(rest);
    if (!hashMethod->isSalted()) {
        hashedPassword = decoded;
        return;
    }
    if (decoded.size() < hashMethod->hashLength()) {
        invalidHashValue = true;
        trash = text;
        return;
    }
    hashedPassword = decoded.left(hashMethod->hashLength());
    salt = decoded.mid(hashMethod->hashLength());
}

std::optional<QString> Password::getHashedPasswordAsHexString() const
{
    return LdifUtils::hexEncode(hashedPassword);
}

std::optional<QString> Password::getSaltAsHexString() const
{
    return LdifUtils::hexEncode(salt);
}

QString Password::toString() const
{
    if (unsupportedHashMethod || invalidHashValue)
        return trash;
    if (!hashMethod)
        return LdifUtils::utf8decode(hashedPassword.value_or(QByteArray()));
    const QString head = QLatin1Char('{') + hashMethod->getPrefix() + QLatin1Char('}');
    if (hashMethod->id() == LdapSecurityConstants::HASH_METHOD_CRYPT)
        return head + LdifUtils::utf8decode(salt.value_or(QByteArray()) + hashedPassword.value_or(QByteArray()));
    return head + LdifUtils::base64encode(hashedPassword.value_or(QByteArray()) + salt.value_or(QByteArray()));
}

QByteArray Password::toBytes() const
{
    return LdifUtils::utf8encode(toString());
}

bool Password::verify(const std::optional<QString> &testPassword) const
{
    if (!testPassword || unsupportedHashMethod || invalidHashValue)
        return false;
    if (!hashMethod)
        return LdifUtils::utf8decode(hashedPassword.value_or(QByteArray())) == *testPassword;
    if (hashMethod->id() == LdapSecurityConstants::HASH_METHOD_CRYPT) {
        // Checked as the server checks it: crypt(3) with the whole stored text as setting.
        // Besides the 13-character DES form this covers the longer form crypt(3) writes for
        // passwords over 8 characters when given a long setting (slappasswd's default) and
        // the "$id$" forms.
        const QByteArray stored = salt.value_or(QByteArray()) + hashedPassword.value_or(QByteArray());
        const QByteArray computed = systemCrypt(*testPassword, stored);
        return !computed.isEmpty() && computed == stored;
    }
    const std::optional<QByteArray> computed = digest(*hashMethod, *testPassword, salt);
    return computed && equals(computed, hashedPassword);
}

std::optional<QByteArray> Password::digest(LdapSecurityConstants method, const QString &password,
                                           const std::optional<QByteArray> &salt)
{
    const std::optional<QCryptographicHash::Algorithm> algorithm = algorithmOf(method.getAlgorithm());
    if (!algorithm)
        return std::nullopt;
    QCryptographicHash hash(*algorithm);
    hash.addData(LdifUtils::utf8encode(password));
    if (salt)
        hash.addData(*salt);
    return hash.result();
}

QByteArray Password::crypt(const QString &password, const QByteArray &salt)
{
    return LdifUtils::utf8encode(UnixCrypt::crypt(password, LdifUtils::utf8decode(salt)).mid(2));
}

bool Password::equals(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

void Password::split(const QByteArray &whole, QByteArray &first, QByteArray &second)
{
    const qsizetype n1 = qMin(first.size(), whole.size());
    std::copy_n(whole.constData(), n1, first.data());
    const qsizetype n2 = qMin(second.size(), whole.size() - n1);
    if (n2 > 0)
        std::copy_n(whole.constData() + n1, n2, second.data());
}

void Password::merge(QByteArray &target, const QByteArray &first, const QByteArray &second)
{
    if (target.size() < first.size() + second.size())
        target.resize(first.size() + second.size());
    std::copy_n(first.constData(), first.size(), target.data());
    std::copy_n(second.constData(), second.size(), target.data() + first.size());
}

} // namespace ombrel::valueeditor::common
