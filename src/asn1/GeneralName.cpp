#include "asn1/GeneralName.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Exception.h"
#include "asn1/ASN1Util.h"
#include "asn1/Context.h"
#include "asn1/DERCoder.h"

#include <stdexcept>

namespace ombrel::asn1 {

namespace {

QByteArray octetStringOf(const ASN1ObjectPtr &object)
{
    if (!object || !object->isASN1Type(ASN1Type::OCTET_STRING))
        return QByteArray();
    const QVariant value = object->getValue();
    if (value.metaType() != QMetaType::fromType<QByteArray>())
        return QByteArray();
    const QByteArray octets = value.toByteArray();
    return octets.isNull() ? QByteArray("") : octets;
}

} // namespace

GeneralName::GeneralName(const ASN1ObjectPtr &object)
{
    init(object);
}

GeneralName::GeneralName(const QByteArray &octets)
{
    ASN1ObjectPtr object;
    try {
        object = ASN1Object::fromBytes(octets);
    } catch (const std::out_of_range &) {
        // Truncated input: the general name stays unrecognised.
    }
    init(object);
}

GeneralName::GeneralName(int choice, const QString &value)
{
    if (choice < 0 || choice > 8)
        throw ASN1Exception(QStringLiteral("Wrong type"));
    if (value.isNull())
        throw ASN1Exception(QStringLiteral("Wrong Type"));
    switch (choice) {
    case 1:
        m_rfc822Name = value;
        break;
    case 2:
        m_dNSName = value;
        break;
    case 6:
        m_uRID = value;
        break;
    case 7:
        m_ipAddress = value;
        break;
    case 8:
        m_registeredOID = value;
        break;
    default:
        throw ASN1Exception(QStringLiteral("Wrong Type"));
    }
    m_generalNameID = choice;
}

GeneralName::GeneralName(int choice, const Name &value)
{
    if (choice < 0 || choice > 8)
        throw ASN1Exception(QStringLiteral("Wrong type"));
    if (choice != 4)
        throw ASN1Exception(QStringLiteral("Wrong Type"));
    m_directoryName = value;
    m_generalNameID = choice;
}

void GeneralName::init(const ASN1ObjectPtr &object)
{
    if (!object || !object->isASN1Type(ASN1Type::ContextSpecific))
        return;
    const int t = object->getTag();
    m_generalNameID = (t >= 0 && t <= 8) ? t : t - 32;
    const ASN1ObjectPtr underlying = ASN1Object::objectOf(object->getValue());
    switch (t) {
    case 0:
    case 3:
    case 5:
        ASN1Diagnostics::out(QStringLiteral("not Implemented"));
        return;
    case 1:
    case 2:
    case 6:
    case 7: {
        const QByteArray octets = octetStringOf(underlying);
        if (octets.isNull())
            return;
        if (t == 7)
            m_ipAddress = QString::fromLatin1(octets);
        else if (t == 1)
            m_rfc822Name = DERCoder::textFromOctets(octets);
        else if (t == 2)
            m_dNSName = DERCoder::textFromOctets(octets);
        else
            m_uRID = DERCoder::textFromOctets(octets);
        return;
    }
    case 8: {
        const QByteArray octets = octetStringOf(underlying);
        if (octets.isNull())
            return;
        try {
            ASN1ObjectPtr oid = ASN1Object::create(ASN1Type::OBJECT_ID);
            decodeOBJECTID(*oid, octets, 0, static_cast<int>(octets.size()));
            m_registeredOID = oid->getValue().toString();
        } catch (const std::exception &e) {
            ASN1Diagnostics::trace(ASN1Diagnostics::Stream::Out, e);
        }
        return;
    }
    case 36:
        m_directoryName = Name(underlying);
        return;
    default:
        return;
    }
}

QVariant GeneralName::getValue(int choice) const
{
    auto text = [](const std::optional<QString> &slot) {
        return slot ? QVariant(*slot) : QVariant();
    };
    switch (choice) {
    case 1:
        return text(m_rfc822Name);
    case 2:
        return text(m_dNSName);
    case 4:
        return m_directoryName ? QVariant::fromValue(*m_directoryName) : QVariant();
    case 6:
        return text(m_uRID);
    case 7:
        return text(m_ipAddress);
    case 8:
        return text(m_registeredOID);
    default:
        return QVariant();
    }
}

ASN1ObjectPtr GeneralName::toASN1Object() const
{
    const int choice = m_generalNameID;
    if (choice < 0 || !getValue(choice).isValid())
        return nullptr;
    std::shared_ptr<Context> context;
    switch (choice) {
    case 1:
    case 2:
    case 6:
        context = std::make_shared<Context>(
            choice, true, ASN1Object::create(ASN1Type::IA5String, getValue(choice)));
        break;
    case 7:
        context = std::make_shared<Context>(
            choice, true, ASN1Object::create(ASN1Type::OCTET_STRING, m_ipAddress->toLatin1()));
        break;
    case 8:
        context = std::make_shared<Context>(choice, true,
                                            ASN1Object::create(ASN1Type::OBJECT_ID, *m_registeredOID));
        break;
    case 4: {
        Name name = *m_directoryName;
        context = std::make_shared<Context>(choice, false, name.toASN1Object());
        break;
    }
    default:
        return nullptr;
    }
    try {
        context->setByteArray(ASN1Util::toByteArrayDER(*context));
    } catch (const ASN1Exception &e) {
        ASN1Diagnostics::trace(ASN1Diagnostics::Stream::Out, e);
    } catch (const std::exception &e) {
        ASN1Diagnostics::out(QString::fromUtf8(e.what()));
    }
    return context;
}

std::optional<QString> GeneralName::lookUpName(int choice)
{
    switch (choice) {
    case 1:
        return QStringLiteral("rfc822Name");
    case 2:
        return QStringLiteral("dNSName");
    case 4:
        return QStringLiteral("directoryName");
    case 6:
        return QStringLiteral("uRID");
    case 7:
        return QStringLiteral("ipAddress");
    case 8:
        return QStringLiteral("registeredOID");
    default:
        return std::nullopt;
    }
}

void GeneralName::decodeOBJECTID(ASN1Object &object, const QByteArray &octets, int offset, int length)
{
    int cursor = offset;
    object.setValue(DERCoder::objectIdentifierText(octets, cursor, length));
}

} // namespace ombrel::asn1
