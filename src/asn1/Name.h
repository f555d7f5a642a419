#pragma once

#include "asn1/ASN1Object.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::asn1 {

// A distinguished name as it occurs inside certificate extensions: fixed slots for country,
// state, locality, organization, units, common name, e-mail address, unstructured name and
// unstructured address, filled from the ASN.1 form (a SEQUENCE of SETs) or from text, and
// written as the one-line text the extension displays show ("O = Example, CN = Alice").
// Attributes without a slot are read past.
class Name
{
public:
    using Text = std::optional<QString>;

    // An empty name (not valid).
    Name() = default;
    // Decodes the ASN.1 form; throws std::invalid_argument
    // "cannot construct a Name from input ASN1Object" when it is not a valid name.
    explicit Name(const ASN1ObjectPtr &object);
    // The ASN.1 form from plain Base64 text or DER; "cannot construct a Name from input
    // byte array" when it is not a valid name.
    explicit Name(const QByteArray &octets);
    // Comma-separated KEY=value pairs (keys C, S, L, O, OU, CN, E/EM/Email/EmailAddress,
    // any letter case); "invalid parameters for Name object." when nothing valid is left.
    explicit Name(const QString &text);
    Name(const Text &country, const Text &state, const Text &locality, const Text &organization,
         const QStringList &units, const Text &commonName, const Text &email);

    Text country() const { return m_country; }
    Text stateOrProvince() const { return m_state; }
    Text locality() const { return m_locality; }
    Text organization() const { return m_org; }
    QStringList &organizationalUnits() { return m_orgUnit; }
    const QStringList &organizationalUnits() const { return m_orgUnit; }
    Text organizationalUnit() const;
    // The common name when it is not blank, otherwise the whole text form.
    QString commonName() const;
    Text emailAddress() const { return m_emailAdd; }
    Text uniqueID() const { return m_uniqueID; }
    Text addressIP() const { return m_addressIP; }

    void set(const Name &other);
    bool valid() const;
    QString toString() const;
    // The ASN.1 form, built on first demand; null when it cannot be made.
    ASN1ObjectPtr toASN1Object();
    QByteArray toByteArrayDER();
    // DER equality of the two ASN.1 forms; a name without a form equals no name.
    bool equals(Name &other);

    void createName();
    // SET { SEQUENCE { OBJECT IDENTIFIER id, PrintableString value } }
    static ASN1ObjectPtr createRDN(const QString &id, const QString &value);
    // The same with an IA5String value.
    static ASN1ObjectPtr createEmail(const QString &id, const QString &value);
    // Fills the slots from the ASN.1 form held.
    void init();

private:
    Text m_country;
    Text m_state;
    Text m_locality;
    Text m_org;
    QStringList m_orgUnit;
    Text m_commonName;
    Text m_emailAdd;
    Text m_uniqueID;
    Text m_addressIP;
    ASN1ObjectPtr m_name;
};

} // namespace ombrel::asn1

Q_DECLARE_METATYPE(ombrel::asn1::Name)
