#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ombrel::valueeditor::common {

// The password hash schemes: a display name, the digest algorithm name and the word written
// between the braces of a stored value ("{ssha}..."). A value-like enumeration.
class LdapSecurityConstants
{
public:
    enum Id {
        HASH_METHOD_SHA,
        HASH_METHOD_SSHA,
        HASH_METHOD_SHA256,
        HASH_METHOD_SSHA256,
        HASH_METHOD_SHA384,
        HASH_METHOD_SSHA384,
        HASH_METHOD_SHA512,
        HASH_METHOD_SSHA512,
        HASH_METHOD_MD5,
        HASH_METHOD_SMD5,
        HASH_METHOD_CRYPT,
    };

    constexpr LdapSecurityConstants(Id id) : m_id(id) {}

    Id id() const { return m_id; }
    // Shown in the dialog and matched by the look-up: "SSHA-256".
    QString getName() const;
    // Written between the braces, always lower case: "ssha256".
    QString getPrefix() const;
    // The digest algorithm name ("SHA", "SHA-256", ..., "MD5"; "CRYPT" for the crypt scheme).
    QString getAlgorithm() const;
    // Bytes of the digest (11 characters for crypt).
    int hashLength() const;
    // Whether a new value gets a salt (8 random bytes; 2 characters for crypt).
    bool isSalted() const;
    // The constant name, "HASH_METHOD_SSHA".
    QString constantName() const;

    // All schemes in declaration order.
    static QList<LdapSecurityConstants> values();
    // The scheme of a constant name ("HASH_METHOD_SHA"), or none.
    static std::optional<LdapSecurityConstants> valueOf(const QString &constantName);
    // The scheme whose name or prefix equals the text ignoring case ("SHA-256", "sha-256" and
    // "sha256" all give SHA-256), or none; an absent text gives none.
    static std::optional<LdapSecurityConstants> getAlgorithm(const std::optional<QString> &text);

    friend bool operator==(LdapSecurityConstants a, LdapSecurityConstants b) { return a.m_id == b.m_id; }

private:
    Id m_id;
};

} // namespace ombrel::valueeditor::common
