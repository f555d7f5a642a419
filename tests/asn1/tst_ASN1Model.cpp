// test-labels: unit
#include "asn1/ASN1Exception.h"
#include "asn1/ASN1OID.h"
#include "asn1/ASN1Type.h"
#include "asn1/BigInteger.h"
#include "asn1/Context.h"
#include "asn1/Primitive.h"
#include "asn1/Sequence.h"

#include <QtTest>

#include <stdexcept>

using namespace ombrel::asn1;

namespace {

// Qt Test cases for the ASN.1 object model as it stands in memory, with no coder involved: the
// identifier table, type names, the registry behind ASN1Object::create, the value and component
// rules of the classes it makes, octet comparison and big integers. Small helpers turn an expected
// exception into its message, so one QCOMPARE checks both that a call failed and why. The slots
// build their own objects and can run alone, but typeNamesAndTexts also registers a factory in the
// process-wide registry. Slots ending in _data supply the rows Qt Test feeds to the slot of the
// same name.
template<typename F>
QString invalidArgument(F f)
{
    try {
        f();
    } catch (const std::invalid_argument &e) {
        return QString::fromUtf8(e.what());
    }
    // Reached when f returns normally. The placeholder differs from the messages the tests expect,
    // so a call that should have thrown fails the comparison and shows why.
    return QStringLiteral("<no error>");
}

// The counterpart of invalidArgument for ASN1Exception. The two stay separate so that a test also
// fixes which exception type is thrown: an unrelated type is not caught here and cannot be
// mistaken for the expected failure.
template<typename F>
QString asn1Failure(F f)
{
    try {
        f();
    } catch (const ASN1Exception &e) {
        return e.getMessage();
    }
    return QStringLiteral("<no error>");
}

// An INTEGER object made through the registry. The number has to be wrapped as a BigInteger,
// because a primitive checks the kind of its value and refuses other kinds instead of converting
// them.
ASN1ObjectPtr integer(qint64 n)
{
    return ASN1Object::create(ASN1Type::INTEGER, QVariant::fromValue(BigInteger(n)));
}

} // namespace

class tst_ASN1Model : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The object identifier table: 70 rows, each under its key form (blank-joined arcs, or
    // dotted arcs for the certificate-extension rows).
    void oidTable_data()
    {
        QTest::addColumn<QString>("constant");  // the constant's value, empty where there is none
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        // The constant is held by pointer so that a row without one can say so with nullptr, as
        // the Smart Card Logon row does.
        struct Row
        {
            const QString *constant;
            const char *key;
            const char *name;
        };
        // The key must be spelled exactly as the table stores it, blanks or dots included, since
        // the test compares whole strings. Key and name also have to be unique, because each row
        // is looked up in both directions.
        const Row rows[] = {
            {&ASN1OID::md2, "1 2 840 113549 2 2", "md2"},
            {&ASN1OID::md4, "1 2 840 113549 2 4", "md4"},
            {&ASN1OID::md5, "1 2 840 113549 2 5", "md5"},
            {&ASN1OID::sha1, "1 3 14 3 2 26", "sha1"},
            {&ASN1OID::rsaEncryption, "1 2 840 113549 1 1 1", "rsaEncryption"},
            {&ASN1OID::des_ede3_cbc, "1 2 840 113549 3 7", "des_ede3_cbc"},
            {&ASN1OID::rc2_cbc, "1 2 840 113549 3 2", "rc2_cbc"},
            {&ASN1OID::md2WithRSAEncryption, "1 2 840 113549 1 1 2", "md2WithRSAEncryption"},
            {&ASN1OID::md4WithRSAEncryption, "1 2 840 113549 1 1 3", "md4WithRSAEncryption"},
            {&ASN1OID::md5WithRSAEncryption, "1 2 840 113549 1 1 4", "md5WithRSAEncryption"},
            {&ASN1OID::sha1WithRSAEncryption, "1 2 840 113549 1 1 5", "sha1WithRSAEncryption"},
            {&ASN1OID::country, "2 5 4 6", "country"},
            {&ASN1OID::stateOrProvince, "2 5 4 8", "stateOrProvince"},
            {&ASN1OID::locality, "2 5 4 7", "locality"},
            {&ASN1OID::organization, "2 5 4 10", "organization"},
            {&ASN1OID::organizationalUnit, "2 5 4 11", "organizationalUnit"},
            {&ASN1OID::commonName, "2 5 4 3", "commonName"},
            {&ASN1OID::surname, "2 5 4 4", "surname"},
            {&ASN1OID::serialNumber, "2 5 4 5", "serialNumber"},
            {&ASN1OID::title, "2 5 4 12", "title"},
            {&ASN1OID::description, "2 5 4 13", "description"},
            {&ASN1OID::givenName, "2 5 4 42", "givenName"},
            {&ASN1OID::initials, "2 5 4 43", "initials"},
            {&ASN1OID::uniqueIdentifier, "2 5 4 45", "uniqueIdentifier"},
            {&ASN1OID::emailAddress, "1 2 840 113549 1 9 1", "emailAddress"},
            {&ASN1OID::unstructuredName, "1 2 840 113549 1 9 2", "unstructuredName"},
            {&ASN1OID::contentType, "1 2 840 113549 1 9 3", "contentType"},
            {&ASN1OID::messageDigest, "1 2 840 113549 1 9 4", "messageDigest"},
            {&ASN1OID::signingTime, "1 2 840 113549 1 9 5", "signingTime"},
            {&ASN1OID::countersignature, "1 2 840 113549 1 9 6", "countersignature"},
            {&ASN1OID::challengePassword, "1 2 840 113549 1 9 7", "challengePassword"},
            {&ASN1OID::unstructuredAddress, "1 2 840 113549 1 9 8", "unstructuredAddress"},
            {&ASN1OID::data, "1 2 840 113549 1 7 1", "data"},
            {&ASN1OID::signedData, "1 2 840 113549 1 7 2", "signedData"},
            {&ASN1OID::envelopedData, "1 2 840 113549 1 7 3", "envelopedData"},
            {&ASN1OID::signedAndEnvelopedData, "1 2 840 113549 1 7 4", "signedAndEnvelopedData"},
            {&ASN1OID::digestedData, "1 2 840 113549 1 7 5", "digestedData"},
            {&ASN1OID::encryptedData, "1 2 840 113549 1 7 6", "encryptedData"},
            {&ASN1OID::ct_authData, "1 2 840 113549 1 9 16 1 2", "ct_authData"},
            {&ASN1OID::macValue, "1 2 840 113549 1 9 16 2 8", "macValue"},
            {&ASN1OID::subjectKeyIdentifier, "2.5.29.14", "Subject Key Identifier"},
            {&ASN1OID::keyUsage, "2.5.29.15", "Key Usage"},
            {&ASN1OID::privateKeyUsagePeriod, "2.5.29.16", "Private Key Usage Period"},
            {&ASN1OID::subjectAltName, "2.5.29.17", "Subject Alternative Name"},
            {&ASN1OID::issuerAltName, "2.5.29.18", "Issuer Alternative Name"},
            {&ASN1OID::basicConstraints, "2.5.29.19", "Basic Constraints"},
            {&ASN1OID::crlNumber, "2.5.29.20", "CRL Number"},
            {&ASN1OID::nameConstraints, "2.5.29.30", "Name Constraints"},
            {&ASN1OID::crlDistributionPoints, "2.5.29.31", "CRL Distribution Points"},
            {&ASN1OID::certificatePolicies, "2.5.29.32", "Certificate Policies"},
            {&ASN1OID::policyMappings, "2.5.29.33", "Policy Mappings"},
            {&ASN1OID::authorityKeyIdentifier, "2.5.29.35", "Authority Key Identifier"},
            {&ASN1OID::policyConstraints, "2.5.29.36", "Policy Constraints"},
            {&ASN1OID::extendedKeyUsage, "2.5.29.37", "Extended Key Usage"},
            {&ASN1OID::id_pe_authorityInfoAccess, "1.3.6.1.5.5.7.1.1", "Authority Information Access"},
            {&ASN1OID::netscapeCertType, "2.16.840.1.113730.1.1", "Netscape Cert Type"},
            {&ASN1OID::netscapeComment, "2 16 840 1 113730 1 13", "Netscape Comment"},
            {&ASN1OID::netscapeCertExt, "2 16 840 1 113730 1", "Netscape Certificate Extension"},
            {&ASN1OID::id_kp_serverAuth, "1 3 6 1 5 5 7 3 1", "TLS Web server authentication"},
            {&ASN1OID::id_kp_clientAuth, "1 3 6 1 5 5 7 3 2", "TLS Web client authentication"},
            {&ASN1OID::id_kp_codeSigning, "1 3 6 1 5 5 7 3 3", "Code signing"},
            {&ASN1OID::id_kp_emailProtection, "1 3 6 1 5 5 7 3 4", "E-mail protection"},
            {&ASN1OID::id_kp_ipsecEndSystem, "1 3 6 1 5 5 7 3 5", "IP security end system"},
            {&ASN1OID::id_kp_ipsecTunnel, "1 3 6 1 5 5 7 3 6", "IP security tunnel termination"},
            {&ASN1OID::id_kp_ipsecUser, "1 3 6 1 5 5 7 3 7", "IP security user"},
            {&ASN1OID::id_kp_timeStamping, "1 3 6 1 5 5 7 3 8", "Timestamping"},
            {&ASN1OID::id_kp_OCSPSigning, "1 3 6 1 5 5 7 3 9", "OCSP Signing"},
            {nullptr, "1 3 6 1 4 1 311 20 2 2", "Smart Card Logon"},
            {&ASN1OID::id_dsa, "1 2 840 10040 4 1", "id-dsa"},
            {&ASN1OID::dhpublicnumber, "1 2 840 10046 2 1", "dhpublicnumber"},
        };
        // Guards the list itself: adding or dropping a row without changing the number fails here,
        // before any row is handed to the test. The cast gives both sides of QCOMPARE the same
        // type.
        QCOMPARE(std::size(rows), size_t(70));
        for (const Row &row : rows) {
            // A null pointer becomes an empty string, which oidTable takes as "no constant to
            // compare". The name doubles as the row's tag in the test output.
            QTest::newRow(row.name) << (row.constant ? *row.constant : QString()) << QString::fromLatin1(row.key)
                                    << QString::fromLatin1(row.name);
        }
    }
    void oidTable()
    {
        QFETCH(QString, constant);
        QFETCH(QString, key);
        QFETCH(QString, name);
        // The lookup is checked both ways, so a key that maps to the right name but is missing
        // from the reverse direction still fails.
        QCOMPARE(ASN1OID::getName(key), name);
        QCOMPARE(ASN1OID::getID(name), key);
        if (!constant.isEmpty())
            QCOMPARE(constant, key);
    }

    void oidKeysAreComparedExactly()
    {
        // The extension rows are stored with dots, so the dotted form is found, while the same
        // arcs joined by blanks are unknown. An unknown key is handed back unchanged instead of
        // raising an error.
        QCOMPARE(ASN1OID::getName(QStringLiteral("2.5.29.14")), QStringLiteral("Subject Key Identifier"));
        QCOMPARE(ASN1OID::getName(QStringLiteral("2 5 29 14")), QStringLiteral("2 5 29 14"));
        // The reverse case: sha1WithRSAEncryption is stored with blanks, so its dotted spelling is
        // not found and comes back as it went in.
        QCOMPARE(ASN1OID::getName(QStringLiteral("1.2.840.113549.1.1.5")), QStringLiteral("1.2.840.113549.1.1.5"));
        // getID treats an unknown name the same way, so a caller can tell a miss only by getting
        // its own argument back.
        QCOMPARE(ASN1OID::getID(QStringLiteral("no such name")), QStringLiteral("no such name"));
        // The further constants other code reads.
        QCOMPARE(ASN1OID::X509, QStringLiteral("2 5 4"));
        QCOMPARE(ASN1OID::ld_ce, QStringLiteral("2.5.29"));
        QCOMPARE(ASN1OID::pkcs_9, QStringLiteral("1 2 840 113549 1 9"));
        QCOMPARE(ASN1OID::id_pkix, QStringLiteral("1 3 6 1 5 5 7"));
        QCOMPARE(ASN1OID::id_kp, QStringLiteral("1 3 6 1 5 5 7 3"));
        QCOMPARE(ASN1OID::authInfoAccessOCSP, QStringLiteral("1 3 6 1 5 5 7 48 1"));
        QCOMPARE(ASN1OID::authInfoAccesscaIssuers, QStringLiteral("1 3 6 1 5 5 7 48 2"));
        QCOMPARE(ASN1OID::cpsOID, QStringLiteral("1 3 6 1 5 5 7 2 1"));
        QCOMPARE(ASN1OID::userNoticeOID, QStringLiteral("1 3 6 1 5 5 7 2 2"));
    }

    void typeNamesAndTexts()
    {
        // The text ends in a blank after the bracket. Other messages are built onto it, so the
        // blank shows up in several expected strings below.
        QCOMPARE(ASN1Type::INTEGER.toString(), QStringLiteral("ASN.1 type INTEGER (INTEGER) [2] "));
        // A type made from a bare number finds its name by that number. 48 is 0x30: the universal
        // tag 16 of SEQUENCE plus the constructed bit 32.
        QCOMPARE(ASN1Type(48).getName(), QStringLiteral("SEQUENCE"));
        QCOMPARE(ASN1Type(7).getName(), QStringLiteral("Unknown"));
        QCOMPARE(ASN1Type::asn1Name(9), QStringLiteral("Unknown"));
        QCOMPARE(ASN1Type(9).toString(), QStringLiteral("ASN.1 type Unknown (Unknown) [9] "));
        // 49 is 17 + 32, the constructed form of SET. A type made from the number equals the
        // predefined constant.
        QVERIFY(ASN1Type(49) == ASN1Type::SET);
        // Number 9 has no registered factory, so create throws. The two blanks before the colon
        // are the one that ends the type's text and the one that begins the message.
        QCOMPARE(asn1Failure([] { ASN1Object::create(ASN1Type(9)); }),
                 QStringLiteral("ASN.1 type Unknown (Unknown) [9]  : no implementation class available"));
        // A factory that throws: create must turn the foreign exception into an ASN1Exception and
        // append its text on a new line. Nothing here unregisters the factory, so later slots in
        // this process must not expect type 8 to be free.
        ASN1Object::registerClass([]() -> ASN1ObjectPtr { throw std::runtime_error("no memory"); },
                                  ASN1Type(8, QStringLiteral("EXTERNAL")));
        // The type is given by number alone and still reaches the factory registered under the
        // named type.
        QCOMPARE(asn1Failure([] { ASN1Object::create(ASN1Type(8)); }),
                 QStringLiteral("Cannot create instance for ASN.1 type EXTERNAL (EXTERNAL) [8] \nno memory"));
    }

    void createMakesTheRegisteredClass()
    {
        // SET and SEQUENCE are served by one class, so the type has to be asked of the object and
        // cannot be told from its C++ class.
        QVERIFY(std::dynamic_pointer_cast<Sequence>(ASN1Object::create(ASN1Type::SET)));
        QVERIFY(std::dynamic_pointer_cast<Context>(ASN1Object::create(ASN1Type::ContextSpecific)));
        const auto utc = std::dynamic_pointer_cast<Primitive>(ASN1Object::create(ASN1Type::UTCTime));
        QVERIFY(utc);
        // The registry sets the kind of value as well as the type: a UTCTime holds text, and 23 is
        // its universal tag number.
        QCOMPARE(utc->getType(), std::optional(Primitive::BasicType::Text));
        QVERIFY(utc->isASN1Type(ASN1Type::UTCTime));
        QCOMPARE(utc->getTag(), 23);
    }

    void primitiveValueKinds()
    {
        ASN1ObjectPtr n = integer(5);
        // setValue checks the kind before it stores anything, which the next check relies on: the
        // refused text "5" must leave the number 5 in place.
        QCOMPARE(invalidArgument([&] { n->setValue(QStringLiteral("5")); }), QStringLiteral("Incompatible type"));
        QCOMPARE(n->getValue().value<BigInteger>(), BigInteger(5));  // the old value stays
        // The number 1 is not taken for true. Passing an invalid QVariant explicitly is refused as
        // well, unlike creating an object with no value argument at all.
        QCOMPARE(invalidArgument([] { ASN1Object::create(ASN1Type::BOOLEAN, 1); }), QStringLiteral("Incompatible type"));
        QCOMPARE(invalidArgument([] { ASN1Object::create(ASN1Type::OCTET_STRING, QVariant()); }),
                 QStringLiteral("Incompatible type"));
        // Any accepts whatever kind of value a QVariant holds, but it must hold one.
        QVERIFY(Primitive::ofType(QByteArray("x"), Primitive::BasicType::Any));
        QVERIFY(!Primitive::ofType(QVariant(), Primitive::BasicType::Any));
        QVERIFY(Primitive::ofType(QStringLiteral("x"), Primitive::BasicType::Text));
        // A bool does not count as an integer, although C++ would convert it silently.
        QVERIFY(!Primitive::ofType(true, Primitive::BasicType::Integer));
        QCOMPARE(n->toString(), QStringLiteral("ASN.1 type INTEGER (INTEGER) [2] \n\tinteger\tvalue 5"));
        // Creating a NULL needs no value. Its kind is Any, and the unset value is written as
        // "null".
        QCOMPARE(ASN1Object::create(ASN1Type::NULL_)->toString(),
                 QStringLiteral("ASN.1 type NULL (NULL) [5] \n\tany\tvalue null"));
    }

    void misuseOfTheModel()
    {
        const ASN1ObjectPtr n = integer(1);
        // The shared base interface lets component calls and implicit() be made on a primitive, so
        // misuse compiles and shows up as an exception at run time.
        QCOMPARE(invalidArgument([&] { n->addComponent(integer(2), 0); }), QStringLiteral("method not supported"));
        QCOMPARE(invalidArgument([&] { n->getComponent(QStringLiteral("key")); }), QStringLiteral("method not supported"));
        QCOMPARE(invalidArgument([&] { n->implicit(); }), QStringLiteral("method not supported"));
        // A Primitive constructed directly, not through the registry, has no type yet, so there is
        // no tag to return.
        QCOMPARE(invalidArgument([] { Primitive().getTag(); }),
                 QStringLiteral("Object not initialised, does not have a type"));
        // A context needs an object beneath it, and a null pointer is refused by the constructor
        // instead of failing at a later use.
        QCOMPARE(invalidArgument([] { Context(0, true, nullptr); }),
                 QStringLiteral("invalid ContextSpecific underlying object"));
        const ASN1ObjectPtr context = ASN1Object::create(ASN1Type::ContextSpecific);
        // A context takes its value from another context, so a pointer to an INTEGER is refused.
        // The message starts in lower case, unlike the one from Primitive, and the comparison is
        // exact.
        QCOMPARE(invalidArgument([&] { context->setValue(QVariant::fromValue(integer(1))); }),
                 QStringLiteral("incompatible type"));
    }

    void sequenceComponents()
    {
        auto seq = std::dynamic_pointer_cast<Sequence>(ASN1Object::create(ASN1Type::SEQUENCE));
        // Capacity starts at 2 and grows in steps of two: 4 with three components, 6 with five.
        // Doubling would give 8 at the last check.
        QCOMPARE(seq->capacity(), 2);
        seq->addComponent(integer(1));
        seq->addComponent(integer(3));
        seq->addComponent(integer(4));
        QCOMPARE(seq->capacity(), 4);
        // Inserts before the component at index 1, so 1, 3, 4 becomes 1, 2, 3, 4.
        seq->addComponent(integer(2), 1);
        seq->addComponent(integer(5), seq->size());  // inserting at size appends
        QCOMPARE(seq->capacity(), 6);
        QStringList values;
        for (int i = 0; i < seq->size(); ++i)
            values << ASN1Object::textOf(seq->getComponent(i)->getValue());
        QCOMPARE(values, QStringList({"1", "2", "3", "4", "5"}));
        // With five components the readable indexes are 0 to 4. Adding may also use 5, the size,
        // but 7 would leave a gap; setting replaces an existing component, so 5 is already too
        // far.
        QCOMPARE(invalidArgument([&] { seq->getComponent(5); }), QStringLiteral("illegal component index"));
        QCOMPARE(invalidArgument([&] { seq->getComponent(-1); }), QStringLiteral("illegal component index"));
        QCOMPARE(invalidArgument([&] { seq->addComponent(integer(9), 7); }), QStringLiteral("illegal component index"));
        QCOMPARE(invalidArgument([&] { seq->setComponent(integer(9), 5); }), QStringLiteral("illegal component index"));
        seq->setComponent(integer(0), 0);
        // The checks that follow hold this call to leaving the sequence as it is: still five
        // components, with the 0 set on the line before at the front.
        seq->removeComponent(seq->getComponent(0), 0);
        QCOMPARE(seq->size(), 5);
        QCOMPARE(ASN1Object::textOf(seq->getComponent(0)->getValue()), QStringLiteral("0"));
    }

    void contextTexts()
    {
        const ASN1ObjectPtr seq = ASN1Object::create(ASN1Type::SEQUENCE);
        seq->addComponent(ASN1Object::create(ASN1Type::BOOLEAN, true));
        // The object is tagged 33 and marked implicit. getTag returns that tag, not the 128 that
        // stands for the ContextSpecific type in the text below.
        const Context context(33, true, seq);
        QCOMPARE(context.getTag(), 33);
        QVERIFY(context.isASN1Type(ASN1Type::ContextSpecific));
        QCOMPARE(context.toString(),
                 QStringLiteral("ASN.1 type ContextSpecific (ContextSpecific) [128] \n\tcontext specific tag [33] "
                                "implicit? true\n\tunderlying type: ASN.1 type SEQUENCE (SEQUENCE) [48] \n\t[0]"
                                "ASN.1 type BOOLEAN (BOOLEAN) [1] \n\tboolean\tvalue true"));
        // setValue copies another context into the object the registry made.
        const ASN1ObjectPtr empty = ASN1Object::create(ASN1Type::ContextSpecific);
        // The pointer is converted to ASN1ObjectPtr before it is wrapped, because a QVariant
        // remembers the exact type put in, and a shared_ptr to Context would be a different one.
        empty->setValue(QVariant::fromValue(ASN1ObjectPtr(std::make_shared<Context>(context))));
        QCOMPARE(empty->getTag(), 33);
        QVERIFY(empty->implicit());
        // This compares pointers: both contexts refer to the same SEQUENCE, so a change made
        // through one is seen through the other.
        QCOMPARE(ASN1Object::objectOf(empty->getValue()), seq);
    }

    void octetComparison()
    {
        // Two empty arrays do not count as equal, and neither do two null ones. Code that compares
        // optional octets must handle the empty case itself.
        QVERIFY(!ASN1Object::compByteArray(QByteArray(""), QByteArray("")));
        QVERIFY(!ASN1Object::compByteArray(QByteArray(), QByteArray()));
        QVERIFY(ASN1Object::compByteArray(QByteArray("ab"), QByteArray("ab")));
        // Without offsets the lengths must agree too; a common prefix is not enough.
        QVERIFY(!ASN1Object::compByteArray(QByteArray("ab"), QByteArray("abc")));
        // Compares three octets from offset 1 on the left and offset 0 on the right, "abc" in
        // both. In the next check offset 2 plus 3 is 5, beyond the four octets, and the answer is
        // false, not an error.
        QVERIFY(ASN1Object::compByteArray(QByteArray("xabc"), 1, QByteArray("abcy"), 0, 3));
        QVERIFY(!ASN1Object::compByteArray(QByteArray("xabc"), 2, QByteArray("abcy"), 0, 3));  // past the end
        QVERIFY(!ASN1Object::compByteArray(QByteArray("abc"), -1, QByteArray("abc"), 0, 1));
        // A length of zero gives false, in line with the answer for empty arrays.
        QVERIFY(!ASN1Object::compByteArray(QByteArray("abc"), 0, QByteArray("abc"), 0, 0));
    }

    void bigIntegers_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QByteArray>("minimal");
        QTest::newRow("zero") << QByteArray::fromHex("00") << "0" << QByteArray::fromHex("00");
        // One leading zero goes and one stays: 80 alone has its top bit set and would read as
        // -128.
        QTest::newRow("redundant zeros") << QByteArray::fromHex("000080") << "128" << QByteArray::fromHex("0080");
        // The mirror case for negatives: FF 7F is 65407 - 65536 = -129, while 7F alone would read
        // as +127.
        QTest::newRow("redundant ones") << QByteArray::fromHex("FFFF7F") << "-129" << QByteArray::fromHex("FF7F");
        // The largest magnitude eight octets can hold. Its positive counterpart does not fit in a
        // signed 64-bit number, so negating it there would overflow.
        QTest::newRow("min 64-bit") << QByteArray::fromHex("8000000000000000") << "-9223372036854775808"
                                    << QByteArray::fromHex("8000000000000000");
        // Thirteen octets, so the value cannot pass through a 64-bit integer on its way to decimal
        // text.
        QTest::newRow("2^96") << QByteArray::fromHex("01000000000000000000000000") << "79228162514264337593543950336"
                              << QByteArray::fromHex("01000000000000000000000000");
        // The leading FF carries the sign and cannot be dropped, as the nine zero octets after it
        // would read as 0.
        QTest::newRow("-(2^72)") << QByteArray::fromHex("FF000000000000000000") << "-4722366482869645213696"
                                 << QByteArray::fromHex("FF000000000000000000");
    }
    void bigIntegers()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, decimal);
        QFETCH(QByteArray, minimal);
        const BigInteger n = BigInteger::fromTwosComplement(octets);
        // Both results come from the same number, so the decimal text checks the reading, and the
        // octets check that writing gives the shortest form.
        QCOMPARE(n.toString(), decimal);
        QCOMPARE(n.toTwosComplement(), minimal);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_ASN1Model)
#include "tst_ASN1Model.moc"
