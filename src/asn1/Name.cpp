/*
 * Fills the attribute slots of a distinguished name from an ASN.1 tree, octets, text or separate
 * values, and turns them back into text or ASN.1. The constructors taking a tree or octets run
 * init(), which fills the slots from the held form or drops that form, and they throw when it was
 * dropped. The others leave the form empty until toASN1Object() builds it through createName() and
 * keeps it. toByteArrayDER() and equals() both work on that kept form, so units changed through
 * the mutable list afterwards reach them only once createName() runs again.
 */
#include "asn1/Name.h"

#include "asn1/ASN1Exception.h"
#include "asn1/ASN1OID.h"

#include <stdexcept>

namespace ombrel::asn1 {

namespace {

// Removes leading and trailing characters whose code is 32 or less.
QString trimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool hasLength(const Name::Text &slot)
{
    // Blanks count as length here but are hidden by shown(): a slot holding one space makes a name
    // valid yet adds nothing to its text.
    return slot && !slot->isEmpty();
}

// Shown in the text form: present, not the text null, not blank.
bool shown(const QString &value)
{
    return !value.isNull() && value != QLatin1String("null") && !trimControl(value).isEmpty();
}

bool shown(const Name::Text &slot)
{
    return slot && shown(*slot);
}

Name::Text textValue(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    // The type is compared exactly because QVariant::toString() would also convert numbers and
    // byte arrays. A value kept as raw octets therefore throws instead of ending up in a slot as
    // text.
    if (value.metaType() != QMetaType::fromType<QString>())
        throw std::invalid_argument("Incompatible type: the attribute is not text");
    return value.toString();
}

} // namespace

Name::Name(const ASN1ObjectPtr &object)
    : m_name(object)
{
    // The null check after init() covers null input, a wrong structure and a name with no usable
    // attribute. A non-text attribute throws out of init() itself, with its own message.
    init();
    if (!m_name)
        throw std::invalid_argument("cannot construct a Name from input ASN1Object");
}

Name::Name(const QByteArray &octets)
    : m_name(ASN1Object::fromBytes(octets))
{
    init();
    if (!m_name)
        throw std::invalid_argument("cannot construct a Name from input byte array");
}

Name::Name(const QString &text)
{
    // Every comma separates, with no quoting or escaping: "O=Example, Inc" gives "O=Example" and "
    // Inc", and the second piece is skipped for want of a key.
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = trimControl(piece).split(QLatin1Char('='), Qt::SkipEmptyParts);
        // Empty parts are dropped by the split, so "CN=Alice" gives two parts, "CN=" one and
        // "CN=a=b" three; only the first is taken.
        if (parts.size() != 2)
            continue;
        const QString key = trimControl(parts.at(0)).toUpper();
        const QString value = trimControl(parts.at(1));
        if (value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            continue;
        // A repeated key overwrites the earlier value, except OU, which collects its values in
        // order. Unknown keys are ignored.
        if (key == QLatin1String("C"))
            m_country = value;
        else if (key == QLatin1String("S"))
            m_state = value;
        else if (key == QLatin1String("L"))
            m_locality = value;
        else if (key == QLatin1String("O"))
            m_org = value;
        else if (key == QLatin1String("OU"))
            m_orgUnit.append(value);
        else if (key == QLatin1String("CN"))
            m_commonName = value;
        else if (key == QLatin1String("E") || key == QLatin1String("EM") || key == QLatin1String("EMAIL")
                 || key == QLatin1String("EMAILADDRESS"))
            m_emailAdd = value;
    }
    if (!valid())
        throw std::invalid_argument("invalid parameters for Name object.");
}

Name::Name(const Text &country, const Text &state, const Text &locality, const Text &organization,
           const QStringList &units, const Text &commonName, const Text &email)
    : m_country(country)
    , m_state(state)
    , m_locality(locality)
    , m_org(organization)
    , m_orgUnit(units)
    , m_commonName(commonName)
    , m_emailAdd(email)
{
    if (!valid())
        throw std::invalid_argument("invalid parameters for Name object.");
}

Name::Text Name::organizationalUnit() const
{
    if (m_orgUnit.isEmpty())
        return std::nullopt;
    return m_orgUnit.first();
}

QString Name::commonName() const
{
    // The blank test only decides which text to use; the stored common name is returned untrimmed.
    if (m_commonName && !trimControl(*m_commonName).isEmpty())
        return *m_commonName;
    return toString();
}

void Name::set(const Name &other)
{
    *this = other;
}

bool Name::valid() const
{
    // The unstructured name and address do not count, so a name with only those two is not valid.
    // The units list counts as soon as it has an entry, even an empty one.
    return hasLength(m_country) || hasLength(m_state) || hasLength(m_locality) || hasLength(m_org)
           || hasLength(m_commonName) || hasLength(m_emailAdd) || !m_orgUnit.isEmpty();
}

QString Name::toString() const
{
    QStringList items;
    auto add = [&items](const char *key, const Text &slot) {
        if (shown(slot))
            items.append(QLatin1String(key) + QLatin1String(" = ") + *slot);
    };
    // The order of these calls is the order of the text. Organization "Example" with units "A" and
    // "B" gives "O = Example, OU = A, OU = B"; slots that are not shown leave no separator behind.
    add("C", m_country);
    add("ST", m_state);
    add("L", m_locality);
    add("O", m_org);
    for (const QString &unit : m_orgUnit) {
        if (shown(unit))
            items.append(QLatin1String("OU = ") + unit);
    }
    add("CN", m_commonName);
    add("EM", m_emailAdd);
    add("unstructuredName", m_uniqueID);
    add("unstructuredAddress", m_addressIP);
    return items.join(QLatin1String(", "));
}

ASN1ObjectPtr Name::toASN1Object()
{
    // A failed build leaves the form null, so the next call tries again.
    if (!m_name)
        createName();
    return m_name;
}

QByteArray Name::toByteArrayDER()
{
    const ASN1ObjectPtr form = toASN1Object();
    return form ? form->toDERBytes() : QByteArray();
}

bool Name::equals(Name &other)
{
    // Both calls may build and store a form, which is why neither name is const. The encodings are
    // compared, so attribute order and string type matter, not just the slot values.
    const ASN1ObjectPtr mine = toASN1Object();
    const ASN1ObjectPtr theirs = other.toASN1Object();
    return mine && theirs && mine->equals(theirs);
}

void Name::createName()
{
    if (!valid()) {
        m_name.reset();
        return;
    }
    try {
        // The order is fixed, with the e-mail address ahead of the common name. A decoded name
        // keeps the order it arrived in, so changing the sequence here changes which names
        // equals() matches.
        ASN1ObjectPtr sequence = ASN1Object::create(ASN1Type::SEQUENCE);
        if (m_country)
            sequence->addComponent(createRDN(ASN1OID::country, *m_country));
        if (m_state)
            sequence->addComponent(createRDN(ASN1OID::stateOrProvince, *m_state));
        if (m_locality)
            sequence->addComponent(createRDN(ASN1OID::locality, *m_locality));
        if (m_org)
            sequence->addComponent(createRDN(ASN1OID::organization, *m_org));
        for (const QString &unit : m_orgUnit) {
            // Blank units are left out, whereas the other slots are written whenever they are set.
            if (!trimControl(unit).isEmpty())
                sequence->addComponent(createRDN(ASN1OID::organizationalUnit, unit));
        }
        if (m_emailAdd)
            sequence->addComponent(createEmail(ASN1OID::emailAddress, *m_emailAdd));
        if (m_commonName)
            sequence->addComponent(createRDN(ASN1OID::commonName, *m_commonName));
        if (m_uniqueID)
            sequence->addComponent(createEmail(ASN1OID::unstructuredName, *m_uniqueID));
        if (m_addressIP)
            sequence->addComponent(createRDN(ASN1OID::unstructuredAddress, *m_addressIP));
        sequence->initByteArray();
        // The form is stored only after every component and the byte array are done, so an
        // ASN1Exception on the way cannot leave a half-built name behind.
        m_name = sequence;
    } catch (const ASN1Exception &) {
        m_name.reset();
    }
}

namespace {

ASN1ObjectPtr attribute(const QString &id, const ASN1Type &stringType, const QString &value)
{
    // Builds the shape init() reads back: inside the set, component 0 of the pair is the
    // identifier and component 1 the value.
    ASN1ObjectPtr pair = ASN1Object::create(ASN1Type::SEQUENCE);
    pair->addComponent(ASN1Object::create(ASN1Type::OBJECT_ID, id));
    pair->addComponent(ASN1Object::create(stringType, value));
    ASN1ObjectPtr set = ASN1Object::create(ASN1Type::SET);
    set->addComponent(pair);
    return set;
}

} // namespace

ASN1ObjectPtr Name::createRDN(const QString &id, const QString &value)
{
    return attribute(id, ASN1Type::PrintableString, value);
}

ASN1ObjectPtr Name::createEmail(const QString &id, const QString &value)
{
    // An e-mail address needs the wider IA5String, since "@" is not in the PrintableString
    // character set.
    return attribute(id, ASN1Type::IA5String, value);
}

void Name::init()
{
    // Slots are not cleared first: units are appended to those already held.
    if (!m_name || !m_name->isASN1Type(ASN1Type::SEQUENCE)) {
        m_name.reset();
        return;
    }
    for (int i = 0; i < m_name->size(); ++i) {
        const ASN1ObjectPtr rdn = m_name->getComponent(i);
        // One member of the wrong type rejects the whole name. Slots filled before it keep their
        // values, but the constructors throw on the null form.
        if (!rdn || !rdn->isASN1Type(ASN1Type::SET)) {
            m_name.reset();
            return;
        }
        // Several members of one relative name are read like several single-member names.
        for (int j = 0; j < rdn->size(); ++j) {
            const ASN1ObjectPtr member = rdn->getComponent(j);
            if (!member)
                throw std::invalid_argument("absent relative distinguished name member");
            // Identifier and value are both converted before the identifier is looked at, so a
            // non-text value throws even for an attribute that has no slot.
            const Text id = textValue(member->getComponent(0)->getValue());
            const Text value = textValue(member->getComponent(1)->getValue());
            if (!id)
                continue;
            // When an attribute occurs twice the last one wins, and an absent value empties the
            // slot again. Units accumulate instead, an absent one as an empty string.
            if (*id == ASN1OID::country)
                m_country = value;
            else if (*id == ASN1OID::stateOrProvince)
                m_state = value;
            else if (*id == ASN1OID::locality)
                m_locality = value;
            else if (*id == ASN1OID::organization)
                m_org = value;
            else if (*id == ASN1OID::organizationalUnit)
                m_orgUnit.append(value ? *value : QString());
            else if (*id == ASN1OID::commonName)
                m_commonName = value;
            else if (*id == ASN1OID::emailAddress)
                m_emailAdd = value;
            else if (*id == ASN1OID::unstructuredName)
                m_uniqueID = value;
            else if (*id == ASN1OID::unstructuredAddress)
                m_addressIP = value;
        }
    }
    // A well-formed sequence with no attribute that valid() counts is dropped too.
    if (!valid())
        m_name.reset();
}

} // namespace ombrel::asn1
