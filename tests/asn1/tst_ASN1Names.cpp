// test-labels: unit
#include "Asn1Output.h"
#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Exception.h"
#include "asn1/ASN1OID.h"
#include "asn1/Context.h"
#include "asn1/DERCoder.h"
#include "asn1/GeneralName.h"
#include "asn1/Name.h"
#include "extensions/IssuerAltName.h"

#include <QtTest>

#include <stdexcept>

using namespace ombrel::asn1;
using ombrel::extensions::IssuerAltName;

namespace {

// Tests for Name and GeneralName in both directions: read from ASN.1 trees, DER octets or text,
// and written back as text or octets, with IssuerAltName turning general names into display text.
// The first helpers build the tree a Name reads, a SEQUENCE of SETs of (identifier, value) pairs;
// the others convert between octets written as hex and decoded objects. Diagnostics printed by the
// ASN.1 code are captured in m_out around each test, so a data row can also state which lines it
// expects.
ASN1ObjectPtr attribute(const QString &oid, const ASN1Type &type, const QVariant &value)
{
    ASN1ObjectPtr pair = ASN1Object::create(ASN1Type::SEQUENCE);
    pair->addComponent(ASN1Object::create(ASN1Type::OBJECT_ID, oid));
    pair->addComponent(ASN1Object::create(type, value));
    return pair;
}

// SEQUENCE of one SET per argument; each argument is a list of (oid, value) members.
ASN1ObjectPtr nameOf(const QList<QList<std::pair<QString, QString>>> &rdns)
{
    ASN1ObjectPtr name = ASN1Object::create(ASN1Type::SEQUENCE);
    // The values are stored as PrintableString whatever the attribute, e-mail addresses included.
    // These trees therefore exercise reading; which string type is written is checked in
    // nameEncoding.
    for (const auto &rdn : rdns) {
        ASN1ObjectPtr set = ASN1Object::create(ASN1Type::SET);
        for (const auto &[oid, value] : rdn)
            set->addComponent(attribute(oid, ASN1Type::PrintableString, value));
        name->addComponent(set);
    }
    return name;
}

// Returns the message of the std::invalid_argument that f throws. An unrelated exception type is
// not caught, so the type is checked along with the text.
QString invalidArgument(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::invalid_argument &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no error>");
}

// Does the same for ASN1Exception, which the GeneralName constructors throw for a choice and value
// that do not fit together.
QString asn1Failure(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ASN1Exception &e) {
        return e.getMessage();
    }
    return QStringLiteral("<no error>");
}

// The blanks make octets readable in the tests and are removed before conversion.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A new coder for each call, so no decoder state carries over from one sample to the next.
ASN1ObjectPtr decoded(const QByteArray &der)
{
    return DERCoder().decode(der);
}

// Comparing spaced upper-case text instead of raw octets lets a failed check show the differing
// octet in readable form.
QString spacedHex(const QByteArray &octets)
{
    return QString::fromLatin1(octets.toHex(' ').toUpper());
}

} // namespace

class tst_ASN1Names : public QObject
{
    Q_OBJECT
    QStringList m_out;

private Q_SLOTS:
    // Qt Test calls this before each test and each data row. Rows that expect no output after a
    // row that printed something depend on the capture starting empty.
    void init() { ombrel::test::captureAsn1Output(m_out); }
    // Runs after a failed test as well, so the capture ends with the test that began it.
    void cleanup() { ombrel::test::releaseAsn1Output(); }

    void nameFromASN1()
    {
        const Name name(nameOf({{{ASN1OID::country, "US"}}, {{ASN1OID::organization, "Example"}},
                                {{ASN1OID::commonName, "Alice"}}}));
        QCOMPARE(name.toString(), QStringLiteral("C = US, O = Example, CN = Alice"));
        QCOMPARE(name.commonName(), QStringLiteral("Alice"));
        // An attribute the name lacks is nullopt, which keeps it apart from one that is present
        // but empty.
        QCOMPARE(name.organizationalUnit(), std::nullopt);
        QCOMPARE(Name(nameOf({{{ASN1OID::commonName, "Alice"}}})).toString(), QStringLiteral("CN = Alice"));
        // A multi-valued relative name is read member by member; unknown attributes are skipped.
        const Name multi(nameOf({{{ASN1OID::organizationalUnit, "Sales"}, {ASN1OID::commonName, "Bob"}},
                                 {{ASN1OID::surname, "Builder"}}}));
        // Both members of the first SET are read. The surname has no slot in a Name, so it leaves
        // no trace and does not cause a refusal.
        QCOMPARE(multi.toString(), QStringLiteral("OU = Sales, CN = Bob"));
        // The last common name wins; units are all kept in order.
        const Name repeated(nameOf({{{ASN1OID::commonName, "First"}}, {{ASN1OID::organizationalUnit, "A"}},
                                    {{ASN1OID::organizationalUnit, "B"}}, {{ASN1OID::commonName, "Second"}}}));
        // The text follows a fixed slot order, not the input order: the common name was given
        // first and is written last.
        QCOMPARE(repeated.toString(), QStringLiteral("OU = A, OU = B, CN = Second"));
        QCOMPARE(repeated.organizationalUnits(), QStringList({"A", "B"}));
        // The singular form returns the first unit; code that needs the rest must ask for the
        // list.
        QCOMPARE(repeated.organizationalUnit(), std::optional(QStringLiteral("A")));
        // Every slot with its literal, in text order.
        const Name all(nameOf({{{ASN1OID::unstructuredAddress, "10.0.0.1"}}, {{ASN1OID::unstructuredName, "host"}},
                               {{ASN1OID::emailAddress, "a@b.c"}}, {{ASN1OID::commonName, "N"}},
                               {{ASN1OID::locality, "Paris"}}, {{ASN1OID::stateOrProvince, "IDF"}}}));
        // The input lists the attributes in nearly the opposite order, so the text proves the slot
        // order.
        QCOMPARE(all.toString(), QStringLiteral("ST = IDF, L = Paris, CN = N, EM = a@b.c, unstructuredName = host, "
                                                "unstructuredAddress = 10.0.0.1"));
    }

    void nameRefusals()
    {
        const QString refused = QStringLiteral("cannot construct a Name from input ASN1Object");
        // An unstructured name is read when it stands beside other attributes, as in the test
        // above, but it cannot make up a name alone.
        QCOMPARE(invalidArgument([] { Name(nameOf({{{ASN1OID::unstructuredName, "host"}}})); }), refused);
        QCOMPARE(invalidArgument([] {
                     ASN1ObjectPtr name = ASN1Object::create(ASN1Type::SEQUENCE);
                     // The attribute is put straight into the SEQUENCE, without the SET that must
                     // surround it.
                     name->addComponent(attribute(ASN1OID::commonName, ASN1Type::PrintableString, QStringLiteral("A")));
                     Name n(name);
                 }),
                 refused);
        // The outer object has to be a SEQUENCE; a SET is refused.
        QCOMPARE(invalidArgument([] { Name(ASN1Object::create(ASN1Type::SET)); }), refused);
        // Octets that cannot be read as a name get their own message, which tells this route apart
        // from a decoded object of the wrong shape.
        QCOMPARE(invalidArgument([] { Name(QByteArray("not a name")); }),
                 QStringLiteral("cannot construct a Name from input byte array"));
        // A value built from octets is not text.
        QVERIFY(invalidArgument([] {
                    ASN1ObjectPtr name = ASN1Object::create(ASN1Type::SEQUENCE);
                    ASN1ObjectPtr set = ASN1Object::create(ASN1Type::SET);
                    // 00 41 would be the letter A in a BMPString, but it is handed over as a
                    // QByteArray, and no conversion to text is made. Just the start of the message
                    // is compared.
                    set->addComponent(attribute(ASN1OID::commonName, ASN1Type::BMPString, hex("00 41")));
                    name->addComponent(set);
                    Name n(name);
                }).startsWith(QLatin1String("Incompatible type")));
    }

    // Names written with any of the string types certificates use read as text.
    void decodedNamesOfEveryStringType()
    {
        // SEQUENCE { SET { O UTF8String "Ex\u00e4mple" }, SET { OU BMPString "Sales" },
        //            SET { CN UniversalString "Ann" }, SET { L VisibleString "Town" } }
        const QByteArray der = QByteArray::fromHex("304e"
                                                   "3111300f060355040a0c084578c3a46d706c65"
                                                   "31133011060355040b1e0a00530061006c00650073"
                                                   "3115301306035504031c0c000000410000006e0000006e"
                                                   "310d300b06035504071a04546f776e");
        // The decoder has to turn each encoding into text: C3 A4 is one letter in UTF-8, the
        // BMPString uses two octets a character and the UniversalString four. The town comes last
        // in the octets and first in the text.
        const Name name(DERCoder().decode(der));
        QCOMPARE(name.toString(), QStringLiteral("L = Town, O = Ex\u00e4mple, OU = Sales, CN = Ann"));
    }

    void nameFromOctets()
    {
        Name built(nameOf({{{ASN1OID::country, "US"}}, {{ASN1OID::commonName, "Alice"}}}));
        const QByteArray der = built.toByteArrayDER();
        QCOMPARE(Name(der).toString(), QStringLiteral("C = US, CN = Alice"));
        // The octet constructor takes Base64 as well as plain DER, so both forms must give the
        // same name.
        QCOMPARE(Name(der.toBase64()).toString(), QStringLiteral("C = US, CN = Alice"));
    }

    void nameText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        // The state is read under the key S but written as ST, and repeated OU keys add up in
        // order.
        QTest::newRow("keys in any case") << "cn=Bob, s=CA, ou=Sales, ou=IT" << "ST = CA, OU = Sales, OU = IT, CN = Bob";
        // The counterpart to the row above: text written by toString does not give its state back
        // when it is parsed again.
        QTest::newRow("ST is not a key") << "CN=Bob, ST=CA" << "CN = Bob";
        // The word null stands for a missing value, so the country slot stays unset.
        QTest::newRow("null values are ignored") << "CN=Bob, C=null" << "CN = Bob";
        QTest::newRow("country alone") << "C=US" << "C = US";
        // Both keys fill one slot, and the later value replaces the earlier one.
        QTest::newRow("e-mail keys") << "Email=a@b.c,EM=c@d.e" << "EM = c@d.e";
        // Splitting drops empty pieces, a run of equals signs separates once, and pieces without a
        // value, here x and CN, are passed over.
        QTest::newRow("runs of equals signs and empty pieces") << ",,O==Example,,x,CN" << "O = Example";
    }
    void nameText()
    {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QCOMPARE(Name(input).toString(), text);
    }

    void nameTextRefused()
    {
        // Neither key fills a slot, so nothing is left to make a name of. Unknown keys are
        // harmless as long as another piece is usable.
        QCOMPARE(invalidArgument([] { Name(QStringLiteral("X=1, unstructuredName=host")); }),
                 QStringLiteral("invalid parameters for Name object."));
        // An empty e-mail address counts as no value, so this is refused like a name with no
        // arguments filled in.
        QCOMPARE(invalidArgument([] { Name(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt,
                                           QStringLiteral("")); }),
                 QStringLiteral("invalid parameters for Name object."));
    }

    void nameTextFormSkipsBlankAndNullSlots()
    {
        // The country comes first, the units fifth, the common name sixth and the e-mail address
        // seventh. The text "null" and the blank string are real values here, as the encoding
        // below shows.
        Name name(QStringLiteral("null"), QStringLiteral("  "), std::nullopt, std::nullopt, {QStringLiteral("IT")},
                  std::nullopt, std::nullopt);
        QCOMPARE(name.toString(), QStringLiteral("OU = IT"));
        // With no common name set, commonName() falls back to the whole text of the name.
        QCOMPARE(name.commonName(), QStringLiteral("OU = IT"));
        // ... but still encodes them.
        const ASN1ObjectPtr form = name.toASN1Object();
        // Three components: the country "null", the blank second argument and the unit. The text
        // shows one slot, so the size of the encoding cannot be told from it.
        QCOMPARE(form->size(), 3);
        // The last four octets, 6E 75 6C 6C, are the letters of "null" as a PrintableString (13).
        QCOMPARE(spacedHex(form->getComponent(0)->toDERBytes()), QStringLiteral("31 0D 30 0B 06 03 55 04 06 13 04 6E 75 6C 6C"));
    }

    void nameEncoding()
    {
        // The expected outer length 2E is 46: 13 octets for the country, 20 for the e-mail address
        // and 13 for the common name. The written order differs from the text order, where the
        // common name precedes the address.
        Name name(QStringLiteral("US"), std::nullopt, std::nullopt, std::nullopt, {}, QStringLiteral("Al"),
                  QStringLiteral("a@b"));
        // Country first, e-mail address (IA5String) before the common name.
        QCOMPARE(spacedHex(name.toByteArrayDER()),
                 QStringLiteral("30 2E 31 0B 30 09 06 03 55 04 06 13 02 55 53 "
                                "31 12 30 10 06 09 2A 86 48 86 F7 0D 01 09 01 16 03 61 40 62 "
                                "31 0B 30 09 06 03 55 04 03 13 02 41 6C"));
        Name same(QStringLiteral("C=US, CN=Al, E=a@b"));
        // A name built from separate values equals the one parsed from text, even though the text
        // gives the address last.
        QVERIFY(name.equals(same));
        Name ab(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {QStringLiteral("A"), QStringLiteral("B")},
                std::nullopt, std::nullopt);
        Name ba(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {QStringLiteral("B"), QStringLiteral("A")},
                std::nullopt, std::nullopt);
        // The units are an ordered list, so the same two units swapped make a different name.
        QVERIFY(!ab.equals(ba));
        // A name with nothing set has no ASN.1 form. It does not equal even itself, and
        // toASN1Object returns null, which callers must check before using the result.
        Name empty;
        QVERIFY(!empty.equals(empty));
        QCOMPARE(empty.toASN1Object(), nullptr);
    }

    void generalNames_data()
    {
        QTest::addColumn<QByteArray>("der");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("out");

        // The low bits of the first octet carry the choice: 82 is context tag 2. The second octet
        // is the length.
        QTest::newRow("dns") << hex("82 05 68 6F 73 74 31") << "dNSName: host1" << 2 << QStringList();
        QTest::newRow("rfc822") << hex("81 03 61 40 62") << "rfc822Name: a@b" << 1 << QStringList();
        // 80 must be read as 128; taken as a signed char it would come out as -128.
        QTest::newRow("ipv4") << hex("87 04 0A 80 00 01") << "ipAddress: 10.128.0.1" << 7 << QStringList();
        QTest::newRow("ipv4 high octets") << hex("87 04 C0 A8 01 01") << "ipAddress: 192.168.1.1" << 7 << QStringList();
        // There is no colon form for IPv6: the sixteen octets are written in decimal like those of
        // a short address.
        QTest::newRow("ipv6 as sixteen numbers")
            << hex("87 10 20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01")
            << "ipAddress: 32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.1" << 7 << QStringList();
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // "a" would be read as part of \x0C. Cleaning then drops the piece containing null and
        // joins the others with a comma and a blank.
        QTest::newRow("uri with commas")
            << QByteArray("\x86\x0C" "a,b,c = null", 14) << "uRID: a, b" << 6 << QStringList();
        // A4 is choice 4 in constructed form. The two blanks before CN come from cleaning: the
        // text is cut at the comma, the second piece keeps its leading blank, and the pieces are
        // joined with another.
        QTest::newRow("directory name")
            << hex("A4 21 30 1F 31 10 30 0E 06 03 55 04 0A 13 07 45 78 61 6D 70 6C 65 "
                   "31 0B 30 09 06 03 55 04 03 13 02 41 6C")
            << "directoryName: O = Example,  CN = Al" << 4 << QStringList();
        // The first octet packs two arcs: 2B is 43 = 1 * 40 + 3, hence "1 3".
        QTest::newRow("registered id") << hex("88 04 2B 06 01 04") << "registeredOID: 1 3 6 1 4" << 8 << QStringList();
        // The decoding error is printed and does not reach the caller. The choice remains 8,
        // although there is no text for it.
        QTest::newRow("empty registered id") << hex("88 00") << "Unrecognised GeneralName type: 8" << 8
                                             << QStringList({"ASN1Exception: Wrong data (OBJECT ID) length"});
        // The constructed form is passed over silently, whereas the primitive form in the next row
        // prints a line.
        QTest::newRow("constructed other name") << hex("A0 05 06 03 2A 03 04") << "Unrecognised GeneralName type: 0" << 0
                                                << QStringList();
        QTest::newRow("primitive other name") << hex("80 01 00") << "Unrecognised GeneralName type: 0" << 0
                                              << QStringList({"not Implemented"});
        // A directory name must be constructed. In primitive form its choice is still reported,
        // but no name is read.
        QTest::newRow("primitive directory name") << hex("84 01 00") << "Unrecognised GeneralName type: 4" << 4
                                                  << QStringList();
        // A plain SEQUENCE is none of the choices, which is reported as -1.
        QTest::newRow("not context-tagged") << hex("30 00") << "Unrecognised GeneralName type: -1" << -1 << QStringList();
        // The choice comes out negative: 89 is 137, and 137 - 160 (A0, the first constructed
        // context tag) is -23. Callers must not assume that -1 is the sole negative result.
        QTest::newRow("tag beyond 8") << hex("89 01 00") << "Unrecognised GeneralName type: -23" << -23 << QStringList();
    }
    void generalNames()
    {
        QFETCH(QByteArray, der);
        QFETCH(QString, text);
        QFETCH(int, choice);
        QFETCH(QStringList, out);
        QCOMPARE(IssuerAltName::getGNameString(decoded(der)), text);
        // Must stay ahead of the next check, which reads the same octets again and could add the
        // same diagnostics to the list.
        QCOMPARE(m_out, out);
        QCOMPARE(GeneralName(der).getType(), choice);
    }

    void generalNameSlots()
    {
        const GeneralName uri(decoded(QByteArray("\x86\x03" "x:y", 5)));
        QCOMPARE(uri.getType(), 6);
        QCOMPARE(uri.getValue(6).toString(), QStringLiteral("x:y"));
        // A general name holds one value. Asking for a choice other than its own gives an invalid
        // QVariant, not an exception.
        QVERIFY(!uri.getValue(2).isValid());
        QVERIFY(!uri.getValue(5).isValid());
        QCOMPARE(GeneralName::lookUpName(6), std::optional(QStringLiteral("uRID")));
        QCOMPARE(GeneralName::lookUpName(3), std::nullopt);
        // A directory name that is not a valid name reaches the caller.
        QCOMPARE(invalidArgument([] { GeneralName(decoded(hex("A4 02 30 00"))); }),
                 QStringLiteral("cannot construct a Name from input ASN1Object"));
        // A tag with no length after it cannot be decoded. Here the constructor does not throw but
        // leaves the choice at -1, unlike the malformed directory name above.
        QCOMPARE(GeneralName(QByteArray("\x82", 1)).getType(), -1);
    }

    void generalNameBuilding()
    {
        // The two messages differ in one capital letter: "Wrong type" is for a number outside the
        // choices, "Wrong Type" for a value that does not suit the choice. The comparison is
        // exact, so the spelling matters.
        QCOMPARE(asn1Failure([] { GeneralName(9, QStringLiteral("x")); }), QStringLiteral("Wrong type"));
        QCOMPARE(asn1Failure([] { GeneralName(4, QStringLiteral("x")); }), QStringLiteral("Wrong Type"));
        QCOMPARE(asn1Failure([] { GeneralName(0, QStringLiteral("x")); }), QStringLiteral("Wrong Type"));
        // A null text is refused even for a choice that takes text.
        QCOMPARE(asn1Failure([] { GeneralName(2, QString()); }), QStringLiteral("Wrong Type"));
        QCOMPARE(asn1Failure([] { GeneralName(2, Name(QStringLiteral("CN=x"))); }), QStringLiteral("Wrong Type"));

        // An address is passed as one character per octet, not as dotted text. It is put together
        // from QChar values because it contains zeros, which would end a plain C string.
        const QString address = QString(QChar(10)) + QChar(0) + QChar(0) + QChar(1);
        const ASN1ObjectPtr ip = GeneralName(7, address).toASN1Object();
        QCOMPARE(spacedHex(ip->getByteArray()), QStringLiteral("87 04 0A 00 00 01"));
        // The built object can be displayed directly, without being encoded and decoded first.
        QCOMPARE(IssuerAltName::getGNameString(ip), QStringLiteral("ipAddress: 10.0.0.1"));
        QCOMPARE(spacedHex(GeneralName(2, QStringLiteral("h")).toASN1Object()->getByteArray()),
                 QStringLiteral("82 01 68"));
        QCOMPARE(spacedHex(GeneralName(8, QStringLiteral("1 3 6 1 4")).toASN1Object()->getByteArray()),
                 QStringLiteral("88 04 2B 06 01 04"));
        const ASN1ObjectPtr dir = GeneralName(4, Name(QStringLiteral("CN=Al"))).toASN1Object();
        // The tag wraps the complete name instead of replacing its SEQUENCE tag: the length 0F is
        // 15, two octets of header and the 13 octets inside.
        QCOMPARE(spacedHex(dir->getByteArray()), QStringLiteral("A4 0F 30 0D 31 0B 30 09 06 03 55 04 03 13 02 41 6C"));
        QCOMPARE(IssuerAltName::getGNameString(decoded(dir->getByteArray())), QStringLiteral("directoryName: CN = Al"));
        // Choice 0 has no encoding here, so the result is null and must be checked before use.
        QCOMPARE(GeneralName(decoded(hex("A0 00 05 00"))).toASN1Object(), nullptr);
    }

    void cleaning()
    {
        QCOMPARE(IssuerAltName::cleanName(QStringLiteral(",a,,b,")), QStringLiteral("a, b"));
        // The piece with null disappears whole. The blank in front of CN belongs to its piece and
        // is kept, which gives the two blanks.
        QCOMPARE(IssuerAltName::cleanName(QStringLiteral("C = US, ST = null, CN = x")), QStringLiteral("C = US,  CN = x"));
        QCOMPARE(IssuerAltName::getIP(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(tst_ASN1Names)
#include "tst_ASN1Names.moc"
