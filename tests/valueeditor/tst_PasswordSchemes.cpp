// test-labels: unit
// Stored password values: reading, writing and verifying every scheme, checked against the
// values slappasswd writes and against the system's crypt(3); and the LDIF value helpers.
#include "valueeditor/common/LdapSecurityConstants.h"
#include "valueeditor/common/LdifUtils.h"
#include "valueeditor/common/Password.h"
#include "valueeditor/common/UnixCrypt.h"

#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <stdexcept>

using namespace ombrel::valueeditor::common;
using Scheme = LdapSecurityConstants;

namespace {

// Searches these two directories instead of PATH, which often lacks /usr/sbin for ordinary users.
// The result is empty if the tool is not installed, and the test that needs it is then skipped.
QString slappasswd()
{
    return QStandardPaths::findExecutable(QStringLiteral("slappasswd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

// Returns the line slappasswd prints, or an empty string if it does not finish within ten seconds
// or exits with an error. The output is trimmed because its line end would otherwise become part
// of the stored value.
QString slappasswdHash(const QString &scheme, const QString &secret, const QStringList &extra = {})
{
    QProcess p;
    // The arguments go to the program without a shell, so braces, dollar signs and percent signs
    // arrive as written.
    p.start(slappasswd(), QStringList{QStringLiteral("-h"), scheme, QStringLiteral("-s"), secret} + extra);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

using CryptFn = char *(*)(const char *, const char *);

// Loads version 1 of the system's crypt library and looks up its crypt function. The pointer is
// null if either is missing, so the caller must test it before the call.
CryptFn systemCrypt()
{
    static QLibrary library(QStringLiteral("crypt"), 1);
    return reinterpret_cast<CryptFn>(library.resolve("crypt"));
}

// Base64 text for a given number of equal bytes. It serves the length checks, where the count
// matters and the content does not.
QString base64Of(int bytes)
{
    return QString::fromLatin1(QByteArray(bytes, '\x5a').toBase64());
}

} // namespace

// A Password is made in two ways here: from one argument, a stored value to be taken apart, or
// from a scheme and a clear password to be hashed. toString gives the stored form in both cases,
// and verify compares a candidate with it. Most checks go round that circle, some against fixed
// values, others against slappasswd or the system's crypt, and those skip when the tool or library
// is absent.
class tst_PasswordSchemes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A scheme is found by its name (SHA-256) or its prefix (sha256), in upper, lower or mixed
    // case. An empty constant means that no scheme is found: SHA1 is not another word for SHA, and
    // clear text is not a scheme.
    void lookUpByNameOrPrefix_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("constant");
        QTest::newRow("SSHA") << "SSHA" << "HASH_METHOD_SSHA";
        QTest::newRow("ssha") << "ssha" << "HASH_METHOD_SSHA";
        QTest::newRow("Ssha") << "Ssha" << "HASH_METHOD_SSHA";
        QTest::newRow("sha-256") << "sha-256" << "HASH_METHOD_SHA256";
        QTest::newRow("SHA256") << "SHA256" << "HASH_METHOD_SHA256";
        QTest::newRow("Sha-512") << "Sha-512" << "HASH_METHOD_SHA512";
        QTest::newRow("crypt") << "CRYPT" << "HASH_METHOD_CRYPT";
        QTest::newRow("SHA1") << "SHA1" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("CLEARTEXT") << "CLEARTEXT" << "";
    }
    void lookUpByNameOrPrefix()
    {
        QFETCH(QString, word);
        QFETCH(QString, constant);
        const auto scheme = Scheme::getAlgorithm(word);
        // No match becomes an empty string, the mark the table uses for it.
        QCOMPARE(scheme ? scheme->constantName() : QString(), constant);
    }

    // The whole table: names, digests and prefixes in declaration order.
    void schemeTable()
    {
        QStringList rows;
        // One line per scheme holds name, digest and prefix. A salted scheme shares the digest of
        // its plain form, so SSHA-256 names SHA-256.
        for (const Scheme &s : Scheme::values())
            rows << s.getName() + QLatin1Char('|') + s.getAlgorithm() + QLatin1Char('|') + s.getPrefix();
        // The lists are compared in order, so a scheme that is added or moved has to be entered
        // here as well.
        QCOMPARE(rows, QStringList({"SHA|SHA|sha", "SSHA|SHA|ssha", "SHA-256|SHA-256|sha256",
                                    "SSHA-256|SHA-256|ssha256", "SHA-384|SHA-384|sha384",
                                    "SSHA-384|SHA-384|ssha384", "SHA-512|SHA-512|sha512",
                                    "SSHA-512|SHA-512|ssha512", "MD5|MD5|md5", "SMD5|MD5|smd5",
                                    "CRYPT|CRYPT|crypt"}));
        QVERIFY(!Scheme::getAlgorithm(std::nullopt));
    }

    // Values written by slappasswd verify with the password and not with another; the stored
    // form is rebuilt with the lower-case prefix.
    void slappasswdValuesVerify_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("secret");
        QTest::newRow("SSHA") << "{SSHA}" << QStringList() << "secret";
        QTest::newRow("SHA") << "{SHA}" << QStringList() << "secret";
        QTest::newRow("MD5") << "{MD5}" << QStringList() << "secret";
        QTest::newRow("SMD5") << "{SMD5}" << QStringList() << "secret";
        QTest::newRow("CRYPT DES") << "{CRYPT}" << QStringList() << "secret";
        // The -c option sets the salt format that slappasswd hands to crypt(3): the start selects
        // the method, and %.8s takes up to eight salt characters.
        QTest::newRow("CRYPT sha512") << "{CRYPT}" << QStringList{"-c", "$6$%.8s"} << "secret";
        QTest::newRow("CRYPT md5") << "{CRYPT}" << QStringList{"-c", "$1$%.8s"} << "secret";
        // Over 8 characters slappasswd's default setting gives crypt(3)'s 24-character form,
        // in which the characters after the eighth count too.
        QTest::newRow("CRYPT DES, long password") << "{CRYPT}" << QStringList() << "Päss-wört€9";
    }
    void slappasswdValuesVerify()
    {
        QFETCH(QString, scheme);
        QFETCH(QStringList, extra);
        QFETCH(QString, secret);
        if (slappasswd().isEmpty())
            QSKIP("slappasswd is not installed");
        const QString stored = slappasswdHash(scheme, secret, extra);
        // Also catches a failed run, whose empty result does not start with the scheme.
        QVERIFY2(stored.startsWith(scheme), qPrintable(stored));
        const Password password(stored);
        QVERIFY(!password.isUnsupportedHashMethod());
        QVERIFY(!password.isInvalidHashValue());
        QVERIFY(password.verify(secret));
        QVERIFY(!password.verify(secret.toUpper()));
        // For the long password this drops the 9, its eleventh character. It must make a
        // difference, which it would not if the check stopped after eight.
        QVERIFY(!password.verify(secret.chopped(1)));
        QVERIFY(!password.verify(std::nullopt));
        const QString lowerHead = scheme.toLower();
        // Only the head may change its case. The rest is compared as stored, because upper and
        // lower case differ in base64 and in crypt values.
        QCOMPARE(password.toString(), lowerHead + stored.mid(scheme.size()));
        // A modular crypt value is kept whole, never cut to 13 characters.
        QCOMPARE(password.toString().size(), stored.size());
    }

    // Without a salt the same password gives the same text each time, so fixed values can be
    // compared. The SHA digest of 20 bytes, for example, becomes 28 base64 characters.
    void knownDigests_data()
    {
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("stored");
        QTest::newRow("SHA") << "HASH_METHOD_SHA" << "{sha}5en6G6MezRroT3XKqkdPOmY/BfQ=";
        QTest::newRow("MD5") << "HASH_METHOD_MD5" << "{md5}Xr4ilOzQ4PCOq3aQ0qbuaQ==";
        QTest::newRow("SHA-256") << "HASH_METHOD_SHA256" << "{sha256}K7gNU3sdo+OL0wNhqoVWhr3g6s1xYv72ol/pe/Unols=";
    }
    void knownDigests()
    {
        QFETCH(QString, constant);
        QFETCH(QString, stored);
        QCOMPARE(Password(Scheme::valueOf(constant), QString("secret")).toString(), stored);
    }

    // Salted schemes: digest followed by 8 fresh random bytes, different every time.
    void newSaltedValues_data()
    {
        // The byte counts are the digest plus the 8 bytes of salt: 20 + 8 = 28 for SSHA, 64 + 8 =
        // 72 for SSHA-512, 16 + 8 = 24 for SMD5.
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("bytes");
        QTest::newRow("SSHA") << "HASH_METHOD_SSHA" << "{ssha}" << 28;
        QTest::newRow("SSHA-256") << "HASH_METHOD_SSHA256" << "{ssha256}" << 40;
        QTest::newRow("SSHA-384") << "HASH_METHOD_SSHA384" << "{ssha384}" << 56;
        QTest::newRow("SSHA-512") << "HASH_METHOD_SSHA512" << "{ssha512}" << 72;
        QTest::newRow("SMD5") << "HASH_METHOD_SMD5" << "{smd5}" << 24;
    }
    void newSaltedValues()
    {
        QFETCH(QString, constant);
        QFETCH(QString, head);
        QFETCH(int, bytes);
        const Password a(Scheme::valueOf(constant), QString("secret"));
        const Password b(Scheme::valueOf(constant), QString("secret"));
        QVERIFY(a.toString().startsWith(head));
        // The head is cut off first, as only the part after it is base64.
        QCOMPARE(QByteArray::fromBase64(a.toString().mid(head.size()).toLatin1()).size(), bytes);
        // Both values come from the same password, so the difference can only come from the salt.
        QVERIFY(a.toString() != b.toString());
        QCOMPARE(a.getSalt()->size(), 8);
        // Read back from the stored form, the value still verifies.
        QVERIFY(Password(a.toString()).verify(QStringLiteral("secret")));
        // Goes through the byte form of the stored value instead of the text. The wrong password
        // differs only in the case of its last letter.
        QVERIFY(!Password(a.toBytes()).verify(QStringLiteral("secreT")));
    }

    // A stored text ends up in one of four groups: no scheme in front, so clear text; an unknown
    // word in braces, unsupported; a known scheme with too short a value, invalid; or a usable
    // hash. Only the last group is written back with the lower-case prefix; the others come back
    // exactly as they were, so reading and writing does not alter a value that was not understood.
    void readingStoredTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("scheme"); // constant name, "" for none
        QTest::addColumn<bool>("unsupported");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<QString>("written");
        QTest::newRow("unknown word") << "{foo}bar" << "" << true << false << "{foo}bar";
        QTest::newRow("empty word") << "{}abc" << "" << true << false << "{}abc";
        QTest::newRow("SHA1") << "{SHA1}abc" << "" << true << false << "{SHA1}abc";
        QTest::newRow("PBKDF2") << "{PBKDF2}10000$abc$def" << "" << true << false << "{PBKDF2}10000$abc$def";
        QTest::newRow("ssha of 10 bytes") << "{ssha}" + base64Of(10) << "HASH_METHOD_SSHA" << false << true
                                          << "{ssha}" + base64Of(10);
        // One byte short of a SHA-1 digest, so the value is invalid and even its upper-case head
        // is kept.
        QTest::newRow("SSHA of 19 bytes") << "{SSHA}" + base64Of(19) << "HASH_METHOD_SSHA" << false << true
                                          << "{SSHA}" + base64Of(19);
        // Exactly the 20 digest bytes, the shortest valid value: the salt is empty and the head is
        // rewritten.
        QTest::newRow("SSHA of 20 bytes") << "{SSHA}" + base64Of(20) << "HASH_METHOD_SSHA" << false << false
                                          << "{ssha}" + base64Of(20);
        // Too short even for the two salt characters of a crypt value.
        QTest::newRow("crypt of one character") << "{crypt}a" << "HASH_METHOD_CRYPT" << false << true << "{crypt}a";
        QTest::newRow("CRYPT head") << "{CRYPT}abNANd1rDfiNc" << "HASH_METHOD_CRYPT" << false << false
                                    << "{crypt}abNANd1rDfiNc";
        // The long name is accepted when reading but replaced by the prefix when writing. 40 bytes
        // are a 32 byte digest and 8 bytes of salt.
        QTest::newRow("SSHA-256 long word") << "{SSHA-256}" + base64Of(40) << "HASH_METHOD_SSHA256" << false << false
                                            << "{ssha256}" + base64Of(40);
        // A scheme counts only at the very start of the text; here, and after a leading blank
        // below, the whole text is clear text.
        QTest::newRow("brace not first") << "x{ssha}abc" << "" << false << false << "x{ssha}abc";
        QTest::newRow("leading blank") << " {SSHA}abc" << "" << false << false << " {SSHA}abc";
        QTest::newRow("no closing brace") << "{ssha" << "" << false << false << "{ssha";
        QTest::newRow("empty") << "" << "" << false << false << "";
    }
    void readingStoredTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, scheme);
        QFETCH(bool, unsupported);
        QFETCH(bool, invalid);
        QFETCH(QString, written);
        const Password p(stored);
        QCOMPARE(p.getHashMethod() ? p.getHashMethod()->constantName() : QString(), scheme);
        QCOMPARE(p.isUnsupportedHashMethod(), unsupported);
        QCOMPARE(p.isInvalidHashValue(), invalid);
        QCOMPARE(p.toString(), written);
        if (unsupported) {
            QVERIFY(!p.getHashedPassword());
            QVERIFY(!p.getSalt());
        }
        // A value that cannot be checked must match nothing. The word bar is what follows {foo} in
        // the first row, so this also shows that the rest is not compared as clear text.
        if (invalid || unsupported) {
            QVERIFY(!p.verify(QString()));
            QVERIFY(!p.verify(QStringLiteral("bar")));
        }
    }

    void emptySaltAndClearText()
    {
        // 20 bytes after {ssha}: an empty salt, the hash of the password alone.
        const QByteArray sha1 = QCryptographicHash::hash("secret", QCryptographicHash::Sha1);
        const Password p(QString("{SSHA}" + QString::fromLatin1(sha1.toBase64())));
        // The salt is present but empty, which is not the same as the missing salt of an
        // unsupported value.
        QCOMPARE(p.getSalt(), std::optional<QByteArray>(QByteArray()));
        QVERIFY(p.verify(QStringLiteral("secret")));
        // Clear text compares exactly.
        const Password clear(QString("Secret"));
        QVERIFY(clear.verify(QStringLiteral("Secret")));
        QVERIFY(!clear.verify(QStringLiteral("secret")));
        QVERIFY(!clear.getSaltAsHexString());
        // Without a scheme the password is clear text and gets no head, so an empty password is
        // written as an empty text.
        QCOMPARE(Password(std::nullopt, QString("")).toString(), QString());
        // Hex forms; a crypt salt is its two characters.
        const Password crypt(QString("{crypt}abNANd1rDfiNc"));
        // The letters a and b are the bytes 0x61 and 0x62.
        QCOMPARE(crypt.getSaltAsHexString(), std::optional<QString>(QStringLiteral("6162")));
        QVERIFY(crypt.verify(QStringLiteral("secret")));
        QVERIFY(crypt.verify(QStringLiteral("secret")));
        // An unsalted scheme has no salt at all, so there is no hex text either.
        QVERIFY(!Password(Scheme::HASH_METHOD_SHA, QString("secret")).getSaltAsHexString());
    }

    void missingArgumentsAreRejected()
    {
        try {
            // A missing password is refused, unlike an empty one, which is accepted. If nothing is
            // thrown, QFAIL ends the test.
            Password(std::nullopt, std::optional<QString>());
            QFAIL("no error");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Password is null"));
        }
        try {
            Password(std::optional<QString>{});
            QFAIL("no error");
        } catch (const std::invalid_argument &e) {
            // The two constructors differ in the first letter of their message, and the comparison
            // respects case.
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("password is null"));
        }
    }

    // Our DES crypt against the system's crypt(3), which takes the password's UTF-8 bytes as
    // the directory server does: a value we write must bind.
    void cryptMatchesSystemCrypt_data()
    {
        // The salts use the alphabet of crypt, which runs over dot, slash, digits and letters, and
        // include characters from the ends of its ranges. The passwords range from empty to longer
        // than the eight bytes DES crypt reads.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::newRow("secret/ab") << "secret" << "ab";
        QTest::newRow("empty") << "" << "..";
        QTest::newRow("eight") << "12345678" << "zZ";
        QTest::newRow("long") << "a much longer password" << "./";
        QTest::newRow("symbols") << "p@ss w0rd!~" << "9A";
        QTest::newRow("umlauts and euro") << "Päss-wört€9" << "ab";
        QTest::newRow("Latin-1 letters") << "ÿéàç" << "zz";
        // Seven letters take seven bytes, so the limit of eight leaves room for just the first of
        // the three bytes of the euro sign.
        QTest::newRow("cut inside a character") << "abcdefg€" << "x.";
        // One character, but two QChars in a QString and four bytes in UTF-8; it must be encoded
        // as a pair.
        QTest::newRow("beyond the BMP") << "pw\U0001F600" << "Qq";
    }
    void cryptMatchesSystemCrypt()
    {
        QFETCH(QString, password);
        QFETCH(QString, salt);
        const QString ours = UnixCrypt::crypt(password, salt);
        // Two salt characters and eleven of hash. This is checked before the possible skip, so it
        // holds without the system library too.
        QCOMPARE(ours.size(), 13);
        CryptFn crypt = systemCrypt();
        if (!crypt)
            QSKIP("the system crypt(3) library is not available");
        // crypt returns a buffer that its next call overwrites, so the result is copied into a
        // QString at once.
        QCOMPARE(ours, QString::fromLatin1(crypt(password.toUtf8().constData(), salt.toLatin1().constData())));
    }

    void cryptEdges()
    {
        QCOMPARE(UnixCrypt::crypt(QString("secret"), QString("ab")), QStringLiteral("abNANd1rDfiNc"));
        QCOMPARE(UnixCrypt::crypt(QStringLiteral("Päss-wört€9"), QString("ab")), QStringLiteral("abZlTvtIAUfeU"));
        // A missing password or salt gives a single star, which can never equal a hash of 13
        // characters.
        QCOMPARE(UnixCrypt::crypt(std::nullopt, QString("ab")), QStringLiteral("*"));
        QCOMPARE(UnixCrypt::crypt(QString("secret"), std::nullopt), QStringLiteral("*"));
        // A salt of one character is filled up with a dot, so a becomes a. in front of the hash.
        QVERIFY(UnixCrypt::crypt(QString("secret"), QString("a")).startsWith(QLatin1String("a.")));
        // Only eight characters count.
        QCOMPARE(UnixCrypt::crypt(QString("12345678abc"), QString("ab")), UnixCrypt::crypt(QString("12345678xyz"), QString("ab")));
        const Password p(Scheme::HASH_METHOD_CRYPT, QString("longpassword"));
        QVERIFY(p.toString().startsWith(QLatin1String("{crypt}")));
        // Seven characters for {crypt} and 13 for the hash.
        QCOMPARE(p.toString().size(), 7 + 13);
        // Both passwords begin with the same eight letters, longpass, so they match; longpas has
        // only seven and does not.
        QVERIFY(p.verify(QStringLiteral("longpass-other")));
        QVERIFY(!p.verify(QStringLiteral("longpas")));
    }

    // Says which texts LDIF cannot hold as they are. A colon, a less-than sign or a space matters
    // at the start, a space also at the end; CR, LF, NUL and letters outside ASCII are looked for
    // at other positions too. A tab or a later colon is harmless.
    void ldifHelpers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mustEncode");
        QTest::newRow("colon first") << ":x" << true;
        QTest::newRow("less-than first") << "<x" << true;
        QTest::newRow("space first") << " x" << true;
        QTest::newRow("space last") << "x " << true;
        QTest::newRow("CR") << "a\rb" << true;
        QTest::newRow("LF") << "a\nb" << true;
        // Built from a QChar because a string literal with a zero in front would be read as empty.
        QTest::newRow("NUL") << QString(QChar(0)) + "b" << true;
        QTest::newRow("accented") << QString::fromUtf8("caf\u00e9") << true;
        QTest::newRow("colon later") << "a:<b" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("empty") << "" << false;
    }
    void ldifHelpers()
    {
        QFETCH(QString, text);
        QFETCH(bool, mustEncode);
        QCOMPARE(LdifUtils::mustEncode(text), mustEncode);
        // Distinguished names follow the same rule as values.
        QCOMPARE(LdifUtils::mustEncodeDN(text), mustEncode);
    }

    void ldifConversions()
    {
        // Two lower-case digits per byte, with leading zeros kept: the bytes 0 and 15 give 000f.
        QCOMPARE(LdifUtils::hexEncode(QByteArray::fromHex("000fa0ff")), std::optional<QString>("000fa0ff"));
        QVERIFY(!LdifUtils::hexEncode(std::nullopt));
        // A missing text needs no encoding, just like an empty one.
        QVERIFY(!LdifUtils::mustEncode(std::nullopt));
        // The style of web forms: a space becomes a plus sign, dot, hyphen, star and underscore
        // stay, and the accented letter is written as its two UTF-8 bytes.
        QCOMPARE(LdifUtils::urlEncode(QStringLiteral("a b&c.-*_\u00e9")), QStringLiteral("a+b%26c.-*_%C3%A9"));
        // The byte ff cannot occur in UTF-8 and is replaced by U+FFFD. The expected literal is
        // split because b is a hex digit and would be taken into the escape before it.
        QCOMPARE(LdifUtils::utf8decode(QByteArray::fromHex("61ff62")), QString::fromUtf8("a\xef\xbf\xbd" "b"));
        // One bad byte gives one replacement character, and the letters around it survive.
        QCOMPARE(LdifUtils::utf8decode(QByteArray::fromHex("61ff62")).size(), 3);
        // Line breaks and blanks inside the base64 text are skipped, so a value folded over
        // several LDIF lines decodes whole.
        QCOMPARE(LdifUtils::base64decodeToByteArray(QStringLiteral("c2Vj\r\n cmV0")), QByteArray("secret"));
        QCOMPARE(LdifUtils::base64encode(QByteArray("secret")), QStringLiteral("c2VjcmV0"));
        QCOMPARE(LdifUtils::base64encode(QByteArray()), QString());
        // Half of a surrogate pair has no UTF-8 form and turns into a question mark; the text
        // after it is kept.
        QCOMPARE(LdifUtils::utf8encode(QString(QChar(0xD800)) + "a"), QByteArray("?a"));
    }
};

// These tests use no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_PasswordSchemes)
#include "tst_PasswordSchemes.moc"
