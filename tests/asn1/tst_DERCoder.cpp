// test-labels: unit
#include "asn1/ASN1Exception.h"
#include "asn1/ASN1Type.h"
#include "asn1/BigInteger.h"
#include "asn1/Context.h"
#include "asn1/DERCoder.h"
#include "asn1/Primitive.h"
#include "asn1/Sequence.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace ombrel::asn1;

namespace {

// Drops the blanks, so an input can be written octet by octet: hex("02 01 05") gives the three
// octets 02 01 05.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Upper-case and blank-separated like the expected strings of the tables, so encodings compare as
// text and a mismatch prints legibly.
QString spacedHex(const QByteArray &octets)
{
    return QString::fromLatin1(octets.toHex(' ').toUpper());
}

// A compact picture of a decoded tree: TYPE value, TYPE{components}, [tag implicit|explicit]{inner}.
QString dump(const ASN1ObjectPtr &o)
{
    // Must come first, because the lines below dereference the pointer.
    if (!o)
        return QStringLiteral("<null>");
    // This is the tag of the ASN.1 type, which for a context element differs from the tag it was
    // read with. That one comes from Context::getTag() below.
    const qint32 typeTag = o->getASN1Type()->getTag();
    if (typeTag == 128) {
        const auto c = std::dynamic_pointer_cast<Context>(o);
        // For a decoded element the number printed is the low six bits of the identifier,
        // constructed bit included: A0 gives 32, A1 gives 33, 81 gives 1.
        return QStringLiteral("[%1 %2]{%3}")
            .arg(c->getTag())
            .arg(c->implicit() ? QStringLiteral("implicit") : QStringLiteral("explicit"), dump(c->getObject()));
    }
    const QString name = o->getASN1Type()->getName();
    // 48 is 0x30 and 49 is 0x31, the identifiers of SEQUENCE and SET. Their components are dumped
    // recursively in stored order, so the text also pins the order.
    if (typeTag == 48 || typeTag == 49) {
        QStringList parts;
        for (int i = 0; i < o->size(); ++i)
            parts << dump(o->getComponent(i));
        return name + QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    const QVariant v = o->getValue();
    // An invalid QVariant means that no value was set. It prints as " -", which keeps an unread
    // OCTET STRING apart from a NULL, whose value is an empty text and prints as ''.
    if (!v.isValid())
        return name + QStringLiteral(" -");
    // The exact meta type is compared because a QVariant holding a QByteArray would also convert
    // with toString(). Quotes mark text and bare hex marks octets, so a row fails if a decoder
    // returns the wrong kind.
    if (v.metaType() == QMetaType::fromType<QString>())
        return name + QStringLiteral(" '") + v.toString() + QLatin1Char('\'');
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        return name + QLatin1Char(' ') + spacedHex(v.toByteArray());
    return name + QLatin1Char(' ') + ASN1Object::textOf(v);
}

// INTEGER and ENUMERATED values travel as a BigInteger inside the QVariant, so a plain qint64 has
// to be wrapped first.
ASN1ObjectPtr integer(qint64 n)
{
    return ASN1Object::create(ASN1Type::INTEGER, QVariant::fromValue(BigInteger(n)));
}

ASN1ObjectPtr octets(const QByteArray &o)
{
    return ASN1Object::create(ASN1Type::OCTET_STRING, o);
}

} // namespace

// Tests DERCoder in both directions. The data-driven slots turn octets into a tree and compare its
// dump() text, match failures by message or exception type, and compare encoded values as spaced
// hex. The remaining slots cover what a table can't show: a cursor shared between calls, nesting
// and size limits, running time, and the encoding each element caches.
class tst_DERCoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the input, the dump() text of the tree and the position just after the
    // element. Rows are chosen in pairs around a rule, such as one element against two in a
    // context, so changing a rule should fail a nearby row.
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<int>("cursor");  // -1: not checked

        // The cursor counts the end-of-contents octets too: 2 for the header, 3 for the INTEGER
        // and 2 for 00 00 make 7.
        QTest::newRow("indefinite sequence") << hex("30 80 02 01 05 00 00") << "SEQUENCE{INTEGER 5}" << 7;
        // An indefinite length on a primitive string leaves the value unset and consumes just the
        // two header octets, without a search for end-of-contents.
        QTest::newRow("indefinite octet string is not read") << hex("04 80") << "OCTET STRING -" << 2;
        // The unread string takes two octets, so the next component starts right at 04 02. Reading
        // on to an end-of-contents here would swallow it.
        QTest::newRow("unread octet string inside a sequence")
            << hex("30 06 04 80 04 02 41 42") << "SEQUENCE{OCTET STRING -,OCTET STRING 41 42}" << 8;
        QTest::newRow("boolean FF") << hex("01 01 FF") << "BOOLEAN true" << 3;
        QTest::newRow("boolean 01") << hex("01 01 01") << "BOOLEAN true" << 3;
        QTest::newRow("boolean 00") << hex("01 01 00") << "BOOLEAN false" << 3;
        QTest::newRow("integer -1") << hex("02 01 FF") << "INTEGER -1" << 3;
        // Contents are two's complement. The leading 00 keeps the sign bit clear; 80 alone would
        // be -128.
        QTest::newRow("integer 128") << hex("02 02 00 80") << "INTEGER 128" << 4;
        // 01 followed by eight zero octets is 2 to the power 64, which no 64-bit integer holds.
        QTest::newRow("big integer") << hex("02 09 01 00 00 00 00 00 00 00 00") << "INTEGER 18446744073709551616" << 11;
        QTest::newRow("enumerated") << hex("0A 01 03") << "ENUMERATED 3" << 3;
        QTest::newRow("null") << hex("05 00") << "NULL ''" << 2;
        // Eleven octets is the shortest form, without seconds: 2401312359Z. The ten-octet case is
        // among the refusals.
        QTest::newRow("utc time of 11 octets") << hex("17 0B 32 34 30 31 33 31 32 33 35 39 5A") << "UTCTime '2401312359Z'" << 13;
        // The first content octet counts the unused bits of the last one. It stays in the decoded
        // value, so the value is 07 80 and not 80.
        QTest::newRow("bit string keeps the count octet") << hex("03 02 07 80") << "BIT STRING 07 80" << 4;
        // 81 02 spells a length of 2 in the long form although one octet would do. The decoder
        // accepts it, and the cursor counts the extra octet.
        QTest::newRow("non-minimal length") << hex("04 81 02 41 42") << "OCTET STRING 41 42" << 5;
        // The first octet joins two arcs: 2A is 42, or 40 * 1 + 2. Later arcs carry seven bits per
        // octet with the high bit meaning "more": 86 48 is 6 * 128 + 72 = 840.
        QTest::newRow("oid sha1WithRSA") << hex("06 09 2A 86 48 86 F7 0D 01 01 05") << "OBJECT IDENTIFIER '1 2 840 113549 1 1 5'" << 11;
        QTest::newRow("oid subject key identifier") << hex("06 03 55 1D 0E") << "OBJECT IDENTIFIER '2 5 29 14'" << 5;
        // 88 37 is 8 * 128 + 55 = 1079. Under first arc 2 the second arc is what exceeds 80, here
        // 999, so it can't be found by dividing by 40.
        QTest::newRow("oid first arc 2, second above 39") << hex("06 03 88 37 03") << "OBJECT IDENTIFIER '2 999 3'" << 5;
        QTest::newRow("printable string") << hex("13 03 61 62 63") << "PrintableString 'abc'" << 5;
        QTest::newRow("t61 string as text") << hex("14 02 41 42") << "T61String 'AB'" << 4;
        QTest::newRow("ia5 utf-8 text") << hex("16 02 C3 A9") << QStringLiteral("IA5String '\u00e9'") << 4;
        // E9 alone is not valid UTF-8, so the octet is read as Latin-1. The row above holds the
        // same letter as the UTF-8 pair C3 A9.
        QTest::newRow("latin-1 when not utf-8") << hex("13 01 E9") << QStringLiteral("PrintableString '\u00e9'") << 3;
        // The string types certificates are made with read as text (openssl writes UTF8String
        // by default, VisibleString and BMPString in policy notices).
        QTest::newRow("utf8 string") << hex("0C 03 C3 A9 41") << QStringLiteral("UTF8String '\u00e9A'") << 5;
        QTest::newRow("visible string") << hex("1A 02 68 69") << "VisibleString 'hi'" << 4;
        QTest::newRow("bmp string") << hex("1E 04 00 41 20 AC") << QStringLiteral("BMPString 'A\u20ac'") << 6;
        // D83D DE00 is a surrogate pair, so two 16-bit units join into the one character U+1F600.
        QTest::newRow("bmp string beyond the bmp")
            << hex("1E 04 D8 3D DE 00") << QStringLiteral("BMPString '\U0001F600'") << 6;
        // Four octets per character: 00000041 is A and 0001F600 lies beyond 16 bits.
        QTest::newRow("universal string") << hex("1C 08 00 00 00 41 00 01 F6 00")
                                          << QStringLiteral("UniversalString 'A\U0001F600'") << 10;
        QTest::newRow("empty bmp string") << hex("1E 00") << "BMPString ''" << 2;
        QTest::newRow("set keeps input order") << hex("31 06 02 01 02 02 01 01") << "SET{INTEGER 2,INTEGER 1}" << 8;
        QTest::newRow("empty sequence") << hex("30 00") << "SEQUENCE{}" << 2;
        // The contents are exactly one element, so the context reads as explicit tagging and holds
        // that element directly.
        QTest::newRow("explicit context") << hex("A0 03 02 01 05") << "[32 explicit]{INTEGER 5}" << 5;
        // Two elements can't be the inside of one explicit tag, so the contents become the
        // components of an implicit SEQUENCE.
        QTest::newRow("implicit sequence of two")
            << hex("A1 06 02 01 05 02 01 06") << "[33 implicit]{SEQUENCE{INTEGER 5,INTEGER 6}}" << 8;
        // With the constructed bit clear there is nothing to parse inside, and the contents are
        // kept as an OCTET STRING.
        QTest::newRow("primitive context holds octets") << hex("81 03 61 62 63") << "[1 implicit]{OCTET STRING 61 62 63}" << 5;
        // The element after the empty context is looked at but not consumed: the cursor stays at
        // 2, before 05 00. With nothing behind it the same context is refused as out of range, see
        // "empty context at the end looks past it".
        QTest::newRow("empty constructed context looks ahead")
            << hex("A2 00 05 00") << "[34 implicit]{SEQUENCE{}}" << 2;
        QTest::newRow("indefinite explicit context")
            << hex("A0 80 02 01 05 00 00") << "[32 explicit]{INTEGER 5}" << 7;
        QTest::newRow("indefinite implicit context")
            << hex("A0 80 02 01 05 02 01 06 00 00") << "[32 implicit]{SEQUENCE{INTEGER 5,INTEGER 6}}" << 10;
        // The identifier is taken as a single octet: 9F gives tag 31, and the 02 behind it is read
        // as the length rather than as a further tag octet.
        QTest::newRow("context high tag number form") << hex("9F 02 41 42") << "[31 implicit]{OCTET STRING 41 42}" << 4;
        QTest::newRow("trailing octets ignored") << hex("02 01 05 FF FF") << "INTEGER 5" << 3;
    }
    void decodes()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, tree);
        QFETCH(int, cursor);
        DERCoder coder;
        int at = 0;
        // decode() advances the cursor it is given, so afterwards it stands behind the element.
        const ASN1ObjectPtr value = coder.decode(input, at);
        QCOMPARE(dump(value), tree);
        if (cursor >= 0) {
            QCOMPARE(at, cursor);
            // The element keeps the exact octets it occupied as its encoding.
            QCOMPARE(value->getByteArray(), input.left(cursor));
        }
    }

    // Failures come in two kinds. A rule broken by the octets present raises an ASN1Exception
    // whose exact message is compared, and input that ends too early raises std::out_of_range.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("error");  // empty: out-of-range, not an ASN1Exception

        QTest::newRow("boolean of two octets") << hex("01 02 00 00") << "Wrong data (BOOLEAN) length";
        QTest::newRow("empty integer") << hex("02 00") << "Wrong data (INTEGER) length";
        // ENUMERATED shares the INTEGER rule, so the message names INTEGER. GeneralizedTime
        // likewise reports as UTCTime.
        QTest::newRow("empty enumerated") << hex("0A 00") << "Wrong data (INTEGER) length";
        QTest::newRow("null with contents") << hex("05 01 00") << "Wrong data (NULL) length";
        // An indefinite length decodes to -1, which is not the 0 that NULL demands.
        QTest::newRow("indefinite null") << hex("05 80") << "Wrong data (NULL) length";
        QTest::newRow("utc time of 10 octets") << hex("17 0A 32 34 30 31 33 31 32 33 35 39") << "Wrong data (UTCTime) length";
        QTest::newRow("generalized time of 10 octets") << hex("18 0A 32 34 30 31 33 31 32 33 35 39") << "Wrong data (UTCTime) length";
        QTest::newRow("empty bit string") << hex("03 00") << "Wrong data (BIT STRING) length";
        QTest::newRow("empty oid") << hex("06 00") << "Wrong data (OBJECT ID) length";
        // The contents are 2A 86. The high bit of 86 announces another octet, and the 48 that
        // follows lies outside the stated length, so it must not be used.
        QTest::newRow("oid arc runs past its contents") << hex("06 02 2A 86 48") << "Wrong data (OBJECT ID) length";
        // The length itself would be just 1. It is the count of five length octets that is
        // refused.
        QTest::newRow("five length octets") << hex("04 85 00 00 00 00 01") << "ASN.1 Object too large";
        // The four octets fill a signed 32-bit number, so 80 00 00 00 turns into its lowest value.
        QTest::newRow("negative length") << hex("04 84 80 00 00 00") << "Invalid object length (-2147483648)";
        // The INTEGER can be read in full and ends at 6, but the SEQUENCE ends at 4. Octets being
        // available is not enough; a component must also stay within its parent.
        QTest::newRow("component runs past the sequence") << hex("30 02 02 02 01 01") << "Wrong data (SEQUENCE) length";
        QTest::newRow("indefinite primitive context") << hex("81 80") << "Wrong length(ContextSpecific)";
        QTest::newRow("bmp string of an odd length") << hex("1E 03 00 41 00") << "Wrong data (BMPString) length";
        QTest::newRow("universal string not in fours")
            << hex("1C 02 00 41") << "Wrong data (UniversalString) length";
        QTest::newRow("numeric string has no class")
            << hex("12 01 31") << "ASN.1 type Unknown (Unknown) [18]  : no implementation class available";
        QTest::newRow("universal high tag number form")
            << hex("1F 20 00") << "ASN.1 type Unknown (Unknown) [31]  : no implementation class available";
        // The identifier is reported as a signed octet: C0 is 192, or 192 - 256 = -64.
        QTest::newRow("private class")
            << hex("C0 00") << "ASN.1 type Unknown (Unknown) [-64]  : no implementation class available";
        // 24 is 04 with the constructed bit set. It is looked up as a tag of its own, 36, and not
        // as an OCTET STRING.
        QTest::newRow("constructed octet string")
            << hex("24 00") << "ASN.1 type Unknown (Unknown) [36]  : no implementation class available";
        QTest::newRow("truncated sequence") << hex("30 03 02 01") << "";
        QTest::newRow("length past the end") << hex("04 05 41") << "";
        QTest::newRow("empty input") << QByteArray() << "";
        // An indefinite SEQUENCE goes on reading elements until it meets 00 00, so it runs off the
        // end of the input here.
        QTest::newRow("missing end-of-contents") << hex("30 80 02 01 05") << "";
        QTest::newRow("empty context at the end looks past it") << hex("A2 00") << "";
        QTest::newRow("length octets missing") << hex("04 82 01") << "";
    }
    void refuses()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, error);
        DERCoder coder;
        if (error.isEmpty()) {
            // An ASN1Exception here would fail the test, which keeps the two kinds of failure
            // apart.
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, coder.decode(input));
            return;
        }
        try {
            coder.decode(input);
            QFAIL("decoded");
        } catch (const ASN1Exception &e) {
            QCOMPARE(e.getMessage(), error);
        }
    }

    // One cursor carried through successive calls walks the input: the INTEGER leaves it at 3,
    // where the NULL starts, and the NULL leaves it at 5.
    void nextElementFromTheSameCursor()
    {
        const QByteArray input = hex("02 01 05 05 00");
        DERCoder coder;
        int cursor = 0;
        QCOMPARE(dump(coder.decode(input, cursor)), QStringLiteral("INTEGER 5"));
        QCOMPARE(dump(coder.decode(input, cursor)), QStringLiteral("NULL ''"));
        QCOMPARE(cursor, 5);
        // The assignment in the argument list resets the cursor and passes that same variable on.
        // 82 announces two length octets: 01 2C is 256 + 44 = 300.
        QCOMPARE(coder.decodeLength(hex("82 01 2C"), cursor = 0), 300);
        // -1 stands for the indefinite length, so callers must test for it before using the result
        // as a size.
        QCOMPARE(coder.decodeLength(hex("80"), cursor = 0), -1);
    }

    // Calls the per-type methods directly, for callers that have already read identifier and
    // length. The cursor then points at the first content octet, the length is passed in, and the
    // result goes into an object created beforehand.
    void contentRulesForCallersThatReadTheHeader()
    {
        DERCoder coder;
        const QByteArray input = hex("02 01 05 02 01 06");
        ASN1ObjectPtr sequence = ASN1Object::create(ASN1Type::SEQUENCE);
        int cursor = 0;
        coder.decodeSEQUENCE(*sequence, input, cursor, 6);
        QCOMPARE(dump(sequence), QStringLiteral("SEQUENCE{INTEGER 5,INTEGER 6}"));
        QCOMPARE(cursor, 6);
        ASN1ObjectPtr context = ASN1Object::create(ASN1Type::ContextSpecific);
        // The identifier is an argument because the contents alone don't show the tag or the
        // constructed bit; A1 yields 33.
        coder.decodeCONTEXT(*context, 0xA1, input, cursor = 0, 6);
        QCOMPARE(dump(context), QStringLiteral("[33 implicit]{SEQUENCE{INTEGER 5,INTEGER 6}}"));
        ASN1ObjectPtr oid = ASN1Object::create(ASN1Type::OBJECT_ID);
        coder.decodeOBJECTID(*oid, hex("55 1D 0E"), cursor = 0, 3);
        QCOMPARE(dump(oid), QStringLiteral("OBJECT IDENTIFIER '2 5 29 14'"));
        ASN1ObjectPtr flag = ASN1Object::create(ASN1Type::BOOLEAN);
        // The stated length is checked before any octet is read. With one octet present and a
        // length of 2, reading first would give std::out_of_range instead.
        QVERIFY_THROWS_EXCEPTION(ASN1Exception, coder.decodeBOOLEAN(*flag, hex("FF"), cursor = 0, 2));
        // An INTEGER may have two octets, so the length passes and the missing second octet is
        // what fails.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, coder.decodeINTEGER(*integer(0), hex("01"), cursor = 0, 2));
    }

    void refusesDeepNesting()
    {
        // Certificates come from servers: nesting beyond the limit must not exhaust the stack.
        auto nested = [](int levels) {
            // Indefinite lengths let the input be built by repetition; definite ones would need a
            // length worked out per level.
            return hex("30 80").repeated(levels) + hex("05 00") + hex("00 00").repeated(levels);
        };
        DERCoder coder;
        // The SEQUENCEs plus the NULL at the core reach the limit exactly, so this is the deepest
        // tree of this shape that must still decode.
        QVERIFY(coder.decode(nested(DERCoder::maxNestingDepth - 1)));
        try {
            coder.decode(nested(100000));
            QFAIL("decoded");
        } catch (const ASN1Exception &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("ASN.1 Object nested too deeply (more than 64 levels)"));
        }
    }

    void nestedContextsDecodeInLinearTime()
    {
        // Each constructed context holding two elements is first tried as explicit tagging and
        // then read again as an implicit SEQUENCE; nested, that would double the work per level.
        QByteArray der = hex("05 00");
        // The contents grow by five octets a round, from 4 to 99 over twenty rounds, so the single
        // length octet after 81 is enough. Doubling per level would mean about a million reads (2
        // to the power 20).
        for (int i = 0; i < 20; ++i) {
            const QByteArray contents = der + hex("05 00");
            der = QByteArray(1, '\xA0') + QByteArray(1, static_cast<char>(0x81)) + QByteArray(1, static_cast<char>(contents.size()))
                  + contents;
            if (contents.size() > 255)
                break;
        }
        // The same with look-ahead of empty contexts inside sequences.
        QByteArray lookAhead = hex("05 00");
        // Each empty context looks at the SEQUENCE behind it, which is then read again as a
        // component. Without reuse of the first result this too doubles with every level.
        for (int i = 0; i < 20; ++i) {
            const QByteArray contents = hex("A2 00") + lookAhead;
            lookAhead = hex("30 82") + QByteArray(1, char(contents.size() >> 8)) + QByteArray(1, char(contents.size() & 0xFF)) + contents;
        }
        DERCoder coder;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(coder.decode(der));
        QVERIFY(coder.decode(lookAhead));
        // A coarse wall-clock limit: a few dozen elements finish far below a second, while
        // repeated reading at every level would not stay near that count.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }

    void decodedValuesAsText()
    {
        // A SEQUENCE's text holds each component's text after its index, nested sequences
        // included; a NULL, an INTEGER and an OCTET STRING show their value kinds and values.
        const ASN1ObjectPtr decoded = DERCoder().decode(hex("30 0b 05 00 02 01 05 30 04 04 02 ab cd"));
        QVERIFY(decoded);
        // Nested components are indented by one tab just like the outer ones, so depth shows in
        // the order and the restarted index, not in the indentation.
        QCOMPARE(decoded->toString(),
                 QStringLiteral("ASN.1 type SEQUENCE (SEQUENCE) [48] "
                                "\n\t[0]ASN.1 type NULL (NULL) [5] \n\tany\tvalue "
                                "\n\t[1]ASN.1 type INTEGER (INTEGER) [2] \n\tinteger\tvalue 5"
                                "\n\t[2]ASN.1 type SEQUENCE (SEQUENCE) [48] "
                                "\n\t[0]ASN.1 type OCTET STRING (OCTET STRING) [4] \n\tany\tvalue abcd"));
    }

    // Each row pairs a value built by hand with its encoding in spacedHex() form, so the encoder
    // is tested without relying on the decoder.
    void encodes_data()
    {
        QTest::addColumn<ASN1ObjectPtr>("value");
        QTest::addColumn<QString>("der");

        QTest::newRow("true") << ASN1Object::create(ASN1Type::BOOLEAN, true) << "01 01 01";
        QTest::newRow("false") << ASN1Object::create(ASN1Type::BOOLEAN, false) << "01 01 00";
        QTest::newRow("integer 0") << integer(0) << "02 01 00";
        QTest::newRow("integer 128") << integer(128) << "02 02 00 80";
        // One octet reaches down to -128, so -129 needs two; 7F without the FF would be 127.
        QTest::newRow("integer -129") << integer(-129) << "02 02 FF 7F";
        QTest::newRow("integer -1") << integer(-1) << "02 01 FF";
        QTest::newRow("enumerated") << ASN1Object::create(ASN1Type::ENUMERATED, QVariant::fromValue(BigInteger(3))) << "0A 01 03";
        // The encoder puts a zero unused-bits octet in front of the value, so two octets of value
        // give a length of 3.
        QTest::newRow("bit string") << ASN1Object::create(ASN1Type::BIT_STRING, hex("0F F0")) << "03 03 00 0F F0";
        QTest::newRow("empty bit string") << ASN1Object::create(ASN1Type::BIT_STRING, QByteArray("")) << "03 01 00";
        QTest::newRow("oid") << ASN1Object::create(ASN1Type::OBJECT_ID, QStringLiteral("2 5 29 14")) << "06 03 55 1D 0E";
        // Arcs are separated by blanks, and empty parts between or around them are skipped.
        QTest::newRow("oid with runs of blanks")
            << ASN1Object::create(ASN1Type::OBJECT_ID, QStringLiteral(" 1  2 840 113549 1 1 5 "))
            << "06 09 2A 86 48 86 F7 0D 01 01 05";
        // Up to 2 47 the joined value 80 + 47 = 127 fits one octet. 80 + 999 = 1079 needs the two
        // octets 88 37.
        QTest::newRow("oid first arc 2, second above 47")
            << ASN1Object::create(ASN1Type::OBJECT_ID, QStringLiteral("2 999 3")) << "06 03 88 37 03";
        QTest::newRow("null") << ASN1Object::create(ASN1Type::NULL_) << "05 00";
        QTest::newRow("printable") << ASN1Object::create(ASN1Type::PrintableString, QStringLiteral("US")) << "13 02 55 53";
        QTest::newRow("t61 as printable") << ASN1Object::create(ASN1Type::T61String, QStringLiteral("A")) << "14 01 41";
        QTest::newRow("generalized time")
            << ASN1Object::create(ASN1Type::GENERALIZEDTIME, QStringLiteral("20240131235959Z"))
            << "18 0F 32 30 32 34 30 31 33 31 32 33 35 39 35 39 5A";
        {
            ASN1ObjectPtr seq = ASN1Object::create(ASN1Type::SEQUENCE);
            seq->addComponent(integer(1));
            seq->addComponent(ASN1Object::create(ASN1Type::NULL_));
            QTest::newRow("sequence") << seq << "30 05 02 01 01 05 00";
        }
        QTest::newRow("empty sequence") << ASN1Object::create(ASN1Type::SEQUENCE) << "30 00";
        {
            // Components are written in the order they were added, 2 before 1. Sorting them would
            // fail this row.
            ASN1ObjectPtr set = ASN1Object::create(ASN1Type::SET);
            set->addComponent(integer(2));
            set->addComponent(integer(1));
            QTest::newRow("set is not sorted") << set << "31 06 02 01 02 02 01 01";
        }
        // The arguments are tag, implicit flag and inner object. Explicit tagging wraps the
        // complete inner encoding, 02 01 05, and sets the constructed bit: tag 0 becomes A0.
        QTest::newRow("explicit [0]") << ASN1ObjectPtr(std::make_shared<Context>(0, false, integer(5))) << "A0 03 02 01 05";
        // Implicit tagging replaces the inner identifier: 04 02 61 62 becomes 81 02 61 62.
        QTest::newRow("implicit primitive [1]")
            << ASN1ObjectPtr(std::make_shared<Context>(1, true, octets("ab"))) << "81 02 61 62";
        {
            // The same sequence serves two rows: tag 33 already contains the constructed bit (32 +
            // 1, giving A1), while for tag 2 the encoder adds it because the inner value is a
            // SEQUENCE, giving A2.
            ASN1ObjectPtr seq = ASN1Object::create(ASN1Type::SEQUENCE);
            seq->addComponent(integer(5));
            QTest::newRow("implicit constructed 33")
                << ASN1ObjectPtr(std::make_shared<Context>(33, true, seq)) << "A1 03 02 01 05";
            QTest::newRow("implicit sequence under primitive tag")
                << ASN1ObjectPtr(std::make_shared<Context>(2, true, seq)) << "A2 03 02 01 05";
        }
        QTest::newRow("implicit null") << ASN1ObjectPtr(std::make_shared<Context>(2, true, ASN1Object::create(ASN1Type::NULL_)))
                                       << "82 00";
        QTest::newRow("utf8 string") << ASN1Object::create(ASN1Type::UTF8String, QStringLiteral("\u00e9")) << "0C 02 C3 A9";
        QTest::newRow("visible string") << ASN1Object::create(ASN1Type::VisibleString, QStringLiteral("hi")) << "1A 02 68 69";
        QTest::newRow("bmp string from text")
            << ASN1Object::create(ASN1Type::BMPString, QStringLiteral("A\u20ac")) << "1E 04 00 41 20 AC";
        // A BMPString takes text, which is converted to two octets per unit, or ready octets,
        // which are written as they are.
        QTest::newRow("bmp string from octets") << ASN1Object::create(ASN1Type::BMPString, hex("00 41")) << "1E 02 00 41";
        QTest::newRow("universal string from text")
            << ASN1Object::create(ASN1Type::UniversalString, QStringLiteral("A")) << "1C 04 00 00 00 41";
    }
    void encodes()
    {
        QFETCH(ASN1ObjectPtr, value);
        QFETCH(QString, der);
        QCOMPARE(spacedHex(DERCoder().encode(*value)), der);
    }

    // Lengths above 127 take the long form: 200 is 81 C8 and 300 is 82 01 2C. The total of 304 is
    // one identifier octet, three length octets and the contents.
    void encodesLongLengths()
    {
        DERCoder coder;
        QCOMPARE(coder.encode(*octets(QByteArray(200, 'x'))).left(3), hex("04 81 C8"));
        QCOMPARE(coder.encode(*octets(QByteArray(300, 'x'))).left(4), hex("04 82 01 2C"));
        QCOMPARE(coder.encode(*octets(QByteArray(300, 'x'))).size(), 304);
    }

    void encodingBufferLimit()
    {
        DERCoder coder;
        // 4 + 8188 = 8192 octets: exactly fits.
        QCOMPARE(coder.encode(*octets(QByteArray(8188, 'x'))).size(), 8192);
        try {
            // One octet more makes 8193 with the four header octets, so the limit covers the whole
            // encoding and not just the contents.
            coder.encode(*octets(QByteArray(8189, 'x')));
            QFAIL("encoded");
        } catch (const ASN1Exception &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("ASN.1 Object too big"));
        }
    }

    void encodingFailures()
    {
        DERCoder coder;
        // A type without a rule.
        ASN1Object::registerClass([] { return std::make_shared<Primitive>(); }, ASN1Type(7, QStringLiteral("External")));
        ASN1ObjectPtr external = ASN1Object::create(ASN1Type(7));
        try {
            coder.encode(*external);
            QFAIL("encoded");
        } catch (const ASN1Exception &e) {
            QCOMPARE(e.getMessage(), QStringLiteral("ASN.1 type External (External) [7]  -- Unknown type"));
        }
        // Absent values and values of the wrong kind are not ASN1Exceptions.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, coder.encode(*ASN1Object::create(ASN1Type::INTEGER)));
        // An OBJECT IDENTIFIER is text with blanks between the arcs; the dotted spelling is
        // refused.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 coder.encode(*ASN1Object::create(ASN1Type::OBJECT_ID, QStringLiteral("2.5.29.14"))));
    }

    void decodedValuesEncodeToDER()
    {
        // The encoder works from the values: BER input comes back in DER form.
        DERCoder coder;
        // The input mixes three BER forms: indefinite lengths on the SEQUENCE and the context, FF
        // for true, and 81 02 as a length. The output has definite, short lengths, 3 + 4 + 5 = 12
        // octets inside the SEQUENCE, and 01 for true.
        const ASN1ObjectPtr value = coder.decode(hex("30 80 01 01 FF 04 81 02 41 42 A0 80 02 01 05 00 00 00 00"));
        QCOMPARE(spacedHex(coder.encode(*value)), QStringLiteral("30 0C 01 01 01 04 02 41 42 A0 03 02 01 05"));
        // A decoded implicit constructed context is written back through its identifier.
        QCOMPARE(spacedHex(coder.encode(*coder.decode(hex("A1 06 02 01 05 02 01 06")))),
                 QStringLiteral("A1 06 02 01 05 02 01 06"));
        QCOMPARE(spacedHex(coder.encode(*coder.decode(hex("81 03 61 62 63")))), QStringLiteral("81 03 61 62 63"));
    }

    void decodedElementsKeepTheirEncodingAfterTheInputChanges()
    {
        // Each element's cached encoding is its octets as read, BER forms included, also when
        // the caller's buffer changes or goes afterwards: a QByteArray over memory it does not
        // own (fromRawData) and one that it owns.
        const QByteArray original = hex("30 80 01 01 FF 04 81 02 41 42 00 00");
        // The vector owns the octets and fromRawData() doesn't copy them, so overwriting the
        // vector changes whatever still points into it.
        std::vector<char> memory(original.begin(), original.end());
        const ASN1ObjectPtr fromRaw =
            DERCoder().decode(QByteArray::fromRawData(memory.data(), static_cast<qsizetype>(memory.size())));
        QByteArray changing = original;
        // Gives the array a buffer of its own, apart from original. Should an element share that
        // buffer as a QByteArray, fill() below detaches first; a bare pointer into it would see
        // the new octets.
        changing.detach();
        const ASN1ObjectPtr fromOwned = DERCoder().decode(changing);
        std::fill(memory.begin(), memory.end(), '\xAA');
        changing.fill('\xAA');
        for (const ASN1ObjectPtr &value : {fromRaw, fromOwned}) {
            QCOMPARE(spacedHex(value->getByteArray()), QStringLiteral("30 80 01 01 FF 04 81 02 41 42 00 00"));
            QCOMPARE(spacedHex(value->getComponent(0)->getByteArray()), QStringLiteral("01 01 FF"));
            QCOMPARE(spacedHex(value->getComponent(1)->getByteArray()), QStringLiteral("04 81 02 41 42"));
            // While an encoding is cached, toDERBytes() returns it as read, BER forms included.
            // encode() in the test above works from the values instead.
            QCOMPARE(spacedHex(value->toDERBytes()), QStringLiteral("30 80 01 01 FF 04 81 02 41 42 00 00"));
        }
        // A copy shares the encoding; an encoding set replaces it, a null one clears it.
        const auto copy = std::make_shared<Sequence>(*std::dynamic_pointer_cast<Sequence>(fromOwned));
        QCOMPARE(copy->getByteArray(), fromOwned->getByteArray());
        copy->setByteArray(hex("05 00"));
        QCOMPARE(spacedHex(copy->getByteArray()), QStringLiteral("05 00"));
        copy->setByteArray(QByteArray());
        QVERIFY(copy->getByteArray().isNull());
        // With the cache cleared the octets are built from the values again: definite length 7,
        // true as 01 and the short length 02.
        QCOMPARE(spacedHex(copy->toDERBytes()), QStringLiteral("30 07 01 01 01 04 02 41 42"));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_DERCoder)
#include "tst_DERCoder.moc"
