#pragma once

#include "LdapSecurityConstants.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ombrel::valueeditor::common {

// A password attribute value: a clear password, or a scheme in braces followed by its hash
// (and salt). Parses stored values, hashes new passwords, writes the stored form and checks a
// typed password. A value the program does not understand (an unknown scheme word, a payload
// that cannot be split) is written back exactly as it was read.
class Password
{
public:
    // A new value of the password under the scheme (none: clear text). Throws
    // std::invalid_argument("Password is null") for an absent password.
    Password(std::optional<LdapSecurityConstants> hashMethod, const std::optional<QString> &password);
    // Parses a stored text. Throws std::invalid_argument("password is null") when absent.
    explicit Password(const std::optional<QString> &storedText);
    // Parses stored bytes, read as UTF-8.
    explicit Password(const QByteArray &storedBytes);

    std::optional<LdapSecurityConstants> getHashMethod() const { return hashMethod; }
    std::optional<QByteArray> getHashedPassword() const { return hashedPassword; }
    std::optional<QByteArray> getSalt() const { return salt; }
    std::optional<QString> getHashedPasswordAsHexString() const;
    std::optional<QString> getSaltAsHexString() const;
    bool isUnsupportedHashMethod() const { return unsupportedHashMethod; }
    bool isInvalidHashValue() const { return invalidHashValue; }
    // A {crypt} value in one of crypt(3)'s "$id$" forms (MD5, SHA-256/512, yescrypt, ...):
    // kept whole, without a 2-character salt. Every {crypt} value, of whatever form, is
    // checked by the system's crypt(3) with the stored text as setting.
    bool isModularCrypt() const { return modularCrypt; }

    // The stored form as text and as UTF-8 bytes.
    QString toString() const;
    QByteArray toBytes() const;

    // Whether the typed password matches; an absent one never does.
    bool verify(const std::optional<QString> &testPassword) const;

    // H(UTF-8 password bytes followed by the salt); none when the platform lacks the digest.
    static std::optional<QByteArray> digest(LdapSecurityConstants hashMethod, const QString &password,
                                            const std::optional<QByteArray> &salt);
    // The 11 hash characters of the traditional crypt of the password under the salt.
    static QByteArray crypt(const QString &password, const QByteArray &salt);
    // Same array, or equal length and bytes; absent equals only absent.
    static bool equals(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b);
    // Fills first and then second from the start of whole, as many bytes as each holds.
    static void split(const QByteArray &whole, QByteArray &first, QByteArray &second);
    // Copies first and then second into target.
    static void merge(QByteArray &target, const QByteArray &first, const QByteArray &second);

private:
    void parse(const QString &text);

    std::optional<LdapSecurityConstants> hashMethod;
    std::optional<QByteArray> hashedPassword;
    std::optional<QByteArray> salt;
    QString trash;
    bool unsupportedHashMethod = false;
    bool invalidHashValue = false;
    bool modularCrypt = false;
};

} // namespace ombrel::valueeditor::common
