#pragma once

#include "asn1/ASN1Object.h"
#include "asn1/Name.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace ombrel::asn1 {

// The X.509 GeneralName choice, read from one context-tagged value. Supported choices:
// 1 rfc822Name, 2 dNSName, 4 directoryName, 6 uniformResourceIdentifier, 7 iPAddress,
// 8 registeredID; 0, 3 and 5 are recognised but carry no value.
class GeneralName
{
public:
    explicit GeneralName(const ASN1ObjectPtr &object);
    // From plain Base64 text or DER; octets that do not decode leave it unrecognised.
    explicit GeneralName(const QByteArray &octets);
    // A text choice (1, 2, 6, 7 with one character per address octet, 8 blank-joined).
    // Throws ASN1Exception "Wrong type" for a choice outside 0..8, "Wrong Type" for a
    // choice that takes no text or an absent value.
    GeneralName(int choice, const QString &value);
    // Choice 4 with a name; other choices fail as above.
    GeneralName(int choice, const Name &value);

    // Recognises the choice and fills its slot.
    void init(const ASN1ObjectPtr &object);
    // The choice number, -1 while unrecognised.
    int getType() const { return m_generalNameID; }
    // The slot of a choice (QString, or Name for 4); invalid for an empty slot or another
    // number.
    QVariant getValue(int choice) const;
    // The context-tagged value of the recorded choice, or null.
    ASN1ObjectPtr toASN1Object() const;

    // The type name of a choice ("dNSName", "uRID", "ipAddress" ...), or nothing.
    static std::optional<QString> lookUpName(int choice);
    // Reads length octets from offset as OBJECT IDENTIFIER contents into object.
    static void decodeOBJECTID(ASN1Object &object, const QByteArray &octets, int offset, int length);

private:
    int m_generalNameID = -1;
    std::optional<QString> m_rfc822Name;
    std::optional<QString> m_dNSName;
    std::optional<Name> m_directoryName;
    std::optional<QString> m_uRID;
    std::optional<QString> m_ipAddress;
    std::optional<QString> m_registeredOID;
};

} // namespace ombrel::asn1
