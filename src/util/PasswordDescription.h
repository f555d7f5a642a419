#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace ombrel::util {

// The password hash schemes as stored values name them between braces ("{ssha}..."): the
// constant name, the name users see, the digest algorithm, the word written between the
// braces (lower case), whether a new value is salted, and the digest length in bytes (11
// characters for crypt). In the order of the value editor's scheme enumeration.
struct PasswordScheme
{
    const char *constant;
    const char *name;
    const char *algorithm;
    const char *prefix;
    bool salted;
    int hashLength;
};

inline constexpr std::array<PasswordScheme, 11> passwordSchemes = {{
    {"HASH_METHOD_SHA", "SHA", "SHA", "sha", false, 20},
    {"HASH_METHOD_SSHA", "SSHA", "SHA", "ssha", true, 20},
    {"HASH_METHOD_SHA256", "SHA-256", "SHA-256", "sha256", false, 32},
    {"HASH_METHOD_SSHA256", "SSHA-256", "SHA-256", "ssha256", true, 32},
    {"HASH_METHOD_SHA384", "SHA-384", "SHA-384", "sha384", false, 48},
    {"HASH_METHOD_SSHA384", "SSHA-384", "SHA-384", "ssha384", true, 48},
    {"HASH_METHOD_SHA512", "SHA-512", "SHA-512", "sha512", false, 64},
    {"HASH_METHOD_SSHA512", "SSHA-512", "SHA-512", "ssha512", true, 64},
    {"HASH_METHOD_MD5", "MD5", "MD5", "md5", false, 16},
    {"HASH_METHOD_SMD5", "SMD5", "MD5", "smd5", true, 16},
    {"HASH_METHOD_CRYPT", "CRYPT", "CRYPT", "crypt", true, 11},
}};

// What a table cell shows of a stored password: a description, never the value itself.
// Every table that shows password values (the attribute table, the report rows, the password
// editor's cell) asks here, so they all say the same.
class PasswordDescription
{
public:
    PasswordDescription() = delete;

    // The index into passwordSchemes of the scheme whose name or prefix equals the word
    // ignoring case ("SHA-256", "sha-256" and "sha256" all give SHA-256), tried in the
    // look-up order of the value editor; none for an unknown word.
    static std::optional<int> schemeIndexOf(const QString &word);
    // The scheme's name for a word between braces ("ssha256" gives "SSHA-256"), else the word.
    static QString schemeName(const QString &word);
    // "" for no value, "Plain text password" for a value without a leading "{...}", else
    // "<scheme> hashed password" (" hashed password" for "{}").
    static QString describe(const std::optional<QByteArray> &stored);
};

} // namespace ombrel::util
