// test-labels: unit
#include "util/encrypter/Base64.h"
#include "util/encrypter/DesEncrypter.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "SettingsHome.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ombrel::util::encrypter;

// Checks the encrypter classes against fixed expected values: Base64 coding and its text checks,
// DesEncrypter, and the two stored password forms that EncryptDecrypt reads. Most tests are pairs,
// where a _data slot fills a table and the slot of the same name runs once per row. The protected
// form depends on a key file under the current settings home, so the home member must be in force
// whenever a password is encrypted or read back. One test switches to a second home and has to
// return to the first before its last check.
class tst_Encrypter : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;

    // Builds a stored value of the legacy form: 7 characters in front, 4 behind, then Base64 over
    // the UTF-8 bytes of the whole. With the default wrapper, "secret" becomes 17 characters
    // before encoding. Replacements for the wrapper must keep the lengths 7 and 4, because the
    // reader strips by length.
    static QString legacy(const QString &clear, const QString &prefix = QStringLiteral("Qz7mK2p"),
                          const QString &suffix = QStringLiteral("x9Rt"))
    {
        return Base64::encode((prefix + clear + suffix).toUtf8());
    }

private Q_SLOTS:
    // QtTest runs this slot first and skips the test slots if it fails, so no test goes on without
    // a usable settings home.
    void initTestCase()
    {
        QVERIFY(home.isValid());
    }

    void encodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("abc") << QByteArray("abc") << "YWJj";
        QTest::newRow("one byte") << QByteArray("a") << "YQ==";
        QTest::newRow("two bytes") << QByteArray("ab") << "YWI=";
        // The length is given because the third byte is NUL; without it QByteArray would stop
        // there and hold two bytes instead of four.
        QTest::newRow("high bytes") << QByteArray("\xff\xfe\x00\x80", 4) << "//4AgA==";
        // 100 bytes give 34 groups of four, 136 characters, long enough to show an encoder that
        // wraps its lines.
        QTest::newRow("no line breaks") << QByteArray(100, 'x') << QString::fromLatin1(QByteArray(100, 'x').toBase64());
    }
    void encodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Base64::encode(bytes), text);
        QCOMPARE(Base64::decode(text), bytes);
    }

    void encodesTextAsUtf8()
    {
        // é is the two bytes C3 A9 in UTF-8, hence one padding sign. Encoding it as Latin-1 would
        // give "6Q==" instead.
        QCOMPARE(Base64::encode(QStringLiteral("é")), QStringLiteral("w6k="));
    }

    void decodesLeniently_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("== gives one byte") << "YQ==" << QByteArray("a");
        // A stands for the value 0, so the text must decode like "YAJj", to the bytes 60 02 63.
        // The expected bytes are made from the replaced text because Qt's own decoder skips
        // characters outside the alphabet.
        QTest::newRow("space counts as A") << "Y Jj" << QByteArray::fromBase64("YAJj");
        QTest::newRow("inner = counts as A") << "Y=Jj" << QByteArray::fromBase64("YAJj");
        QTest::newRow("control char counts as A") << QString::fromLatin1("YW\tj") << QByteArray::fromBase64("YWAj");
    }
    void decodesLeniently()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Base64::decode(text), bytes);
        // The overload for a list of characters must give the same bytes as the one for a string.
        QList<QChar> chars(text.begin(), text.end());
        QCOMPARE(Base64::decode(chars), bytes);
    }

    void decodeFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("two characters") << "YQ" << int(EncrypterException::Kind::MalformedInput)
                                        << "com.novell.ldap.ldif_dsml.Base64Decoder: decode: mal-formatted encode value";
        QTest::newRow("five characters") << "YWJjZ" << int(EncrypterException::Kind::MalformedInput)
                                         << "com.novell.ldap.ldif_dsml.Base64Decoder: decode: mal-formatted encode value";
        // Four characters, so the length is acceptable and the character itself is what fails: é
        // has the code 233, and the message names 128 as the bound.
        QTest::newRow("non-ASCII character") << QStringLiteral("YWé=") << int(EncrypterException::Kind::IndexOutOfRange)
                                             << "Index 233 out of bounds for length 128";
    }
    void decodeFailures()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, message);
        try {
            Base64::decode(text);
            // QFAIL leaves the slot, so a decode that throws nothing cannot pass unnoticed.
            QFAIL("no error");
        } catch (const EncrypterException &e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.message(), message);
        }
    }

    void decodesRange()
    {
        // The second number is the end of the range, not a length, and is itself left out: 2 to 6
        // takes the four characters "YWJj".
        QCOMPARE(Base64::decode(QStringLiteral("xxYWJjxx"), 2, 6), QByteArray("abc"));
        try {
            // 2 to 5 leaves three characters, not a full group. The range overload words its
            // message differently from the whole-text one, so the two texts can't be shared.
            Base64::decode(QStringLiteral("xxYWJjxx"), 2, 5);
            QFAIL("no error");
        } catch (const EncrypterException &e) {
            QCOMPARE(e.message(), QStringLiteral(
                         "com.novell.ldap.ldif_dsml.Base64Decoder: decode error: mal-formatted encode value"));
        }
    }

    void ldifSafe_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("safe");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("plain") << QByteArray("cn=x y") << true;
        QTest::newRow("starts with colon") << QByteArray(":x") << false;
        QTest::newRow("starts with <") << QByteArray("<x") << false;
        QTest::newRow("starts with space") << QByteArray(" x") << false;
        QTest::newRow("ends with space") << QByteArray("x ") << false;
        QTest::newRow("inner newline") << QByteArray("a\nb") << false;
        QTest::newRow("inner NUL") << QByteArray("a\0b", 3) << false;
        QTest::newRow("high bit") << QByteArray("caf\xc3\xa9") << false;
        // A colon is refused at the start only, as the row ":x" shows.
        QTest::newRow("colon inside") << QByteArray("a:b") << true;
    }
    void ldifSafe()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, safe);
        QCOMPARE(Base64::isLDIFSafe(bytes), safe);
    }

    void utf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("only3");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QByteArray() << false << true;
        QTest::newRow("ascii") << QByteArray("abc") << false << true;
        QTest::newRow("two-byte") << QByteArray("\xc3\xa9") << true << true;
        QTest::newRow("overlong C0 80") << QByteArray("\xc0\x80") << false << false;
        QTest::newRow("lone E2") << QByteArray("\xe2") << false << false;
        QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac") << true << true;
        QTest::newRow("four-byte allowed") << QByteArray("\xf0\x9f\x98\x80") << false << true;
        // The same bytes as the row before: with only3 set, sequences longer than three bytes are
        // refused.
        QTest::newRow("four-byte refused") << QByteArray("\xf0\x9f\x98\x80") << true << false;
        // C3 announces one continuation byte, but 41 doesn't begin with the bits 10.
        QTest::newRow("bad continuation") << QByteArray("\xc3\x41") << false << false;
        QTest::newRow("NUL byte") << QByteArray("a\0", 2) << false << false;
        QTest::newRow("overlong E0 80 80") << QByteArray("\xe0\x80\x80") << false << false;
    }
    void utf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, only3);
        QFETCH(bool, valid);
        QCOMPARE(Base64::isValidUTF8(bytes, only3), valid);
    }

    // The count is of the bytes that follow the lead byte, not of the whole sequence: 0 for ASCII,
    // 2 for E2. A byte that can't start a sequence gives -1, and so does zero, in line with the
    // NUL row of the UTF-8 table.
    void byteCount_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("count");
        QTest::newRow("ascii") << 0x41 << 0;
        QTest::newRow("zero") << 0x00 << -1;
        QTest::newRow("continuation") << 0x80 << -1;
        QTest::newRow("110") << 0xC3 << 1;
        QTest::newRow("1110") << 0xE2 << 2;
        QTest::newRow("11110") << 0xF0 << 3;
        QTest::newRow("111110") << 0xF8 << 4;
        QTest::newRow("11111100") << 0xFC << 5;
        QTest::newRow("11111101") << 0xFD << -1;
        QTest::newRow("FF") << 0xFF << -1;
    }
    void byteCount()
    {
        QFETCH(int, byte);
        QFETCH(int, count);
        // The column is an int so that rows can be written as 0x80 and above; where char is
        // signed, the cast turns 0xC3 into -61, and the method has to cope with that.
        QCOMPARE(Base64::getByteCount(char(byte)), count);
    }

    void desEncrypterRoundTrips()
    {
        DesEncrypter des;
        const QString text = QStringLiteral("pässwörd ✓");
        // Pins the output format itself; a round trip alone would pass with any reversible format.
        QCOMPARE(des.encrypt(text), Base64::encode(text.toUtf8()));
        QCOMPARE(des.decrypt(des.encrypt(text)), text);
    }

    void protectedFormRoundTrips_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("empty") << QString(QLatin1String(""));
        QTest::newRow("ascii") << "secret";
        QTest::newRow("non-ascii") << QStringLiteral("Grüße ✓ 日本");
    }
    void protectedFormRoundTrips()
    {
        QFETCH(QString, clear);
        const QString stored = EncryptDecrypt::encryptPassword(clear);
        QVERIFY(stored.startsWith(EncryptDecrypt::protectedMarker));
        // Every string contains the empty one, so the empty row has to be let off this check.
        QVERIFY(!stored.contains(clear) || clear.isEmpty());
        QCOMPARE(EncryptDecrypt::decryptPassword(stored), clear);
        // A fresh nonce each time: the same password never gives the same stored text.
        QVERIFY(EncryptDecrypt::encryptPassword(clear) != stored);
    }

    void keyFileIsPrivate()
    {
        // Encrypting makes sure that the key file exists, so this test doesn't depend on an
        // earlier one having run.
        EncryptDecrypt::encryptPassword(QStringLiteral("x"));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(EncryptDecrypt::keyFilePath()).constData(), &st), 0);
        // st_mode also carries the file type; the mask leaves the permission bits alone.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(::stat(QFile::encodeName(home.path() + "/.ombrelAdminRep").constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(QFileInfo(EncryptDecrypt::keyFilePath()).size(), 32);
    }

    void readsLegacyForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("clear");
        QTest::newRow("ascii") << legacy("secret") << "secret";
        QTest::newRow("non-ascii") << legacy(QStringLiteral("Grüße")) << QStringLiteral("Grüße");
        // "ABCDEFGpwWXYZ" has 13 characters; taking 7 from the front and 4 from the back leaves
        // "pw", whatever the wrapper says.
        QTest::newRow("other wrapper text, stripped by length") << legacy("pw", "ABCDEFG", "WXYZ") << "pw";
        // 11 characters are the shortest text that can be unwrapped, and nothing remains of them.
        QTest::newRow("exactly the wrapper") << legacy("") << "";
    }
    void readsLegacyForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, clear);
        // Without the marker the value must take the legacy path in decryptPassword.
        QVERIFY(!EncryptDecrypt::isProtected(stored));
        QCOMPARE(EncryptDecrypt::decryptPassword(stored), clear);
    }

    void unreadableValuesAreErrors_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kind");
        QTest::newRow("legacy length not a multiple of 4") << "abcde" << int(EncrypterException::Kind::MalformedInput);
        QTest::newRow("legacy shorter than 11 characters") << Base64::encode(QByteArray("short"))
                                                           << int(EncrypterException::Kind::IndexOutOfRange);
        // Three characters after the marker are as malformed as the five in the first row, but
        // failures of the protected form are reported as Protection, while legacy ones keep the
        // kind of the step that failed.
        QTest::newRow("protected, damaged Base64") << EncryptDecrypt::protectedMarker + "abc"
                                                   << int(EncrypterException::Kind::Protection);
        // Well-formed Base64 this time, but its three bytes are too few for a protected value.
        QTest::newRow("protected, too short") << EncryptDecrypt::protectedMarker + "YWJj"
                                              << int(EncrypterException::Kind::Protection);
    }
    void unreadableValuesAreErrors()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        try {
            const QString clear = EncryptDecrypt::decryptPassword(stored);
            QFAIL(qPrintable("no error, got \"" + clear + "\""));
        } catch (const EncrypterException &e) {
            QCOMPARE(int(e.kind()), kind);
        }
    }

    void tamperedOrForeignValueIsAnError()
    {
        const QString stored = EncryptDecrypt::encryptPassword(QStringLiteral("secret"));
        QByteArray packed = Base64::decode(stored.mid(EncryptDecrypt::protectedMarker.size()));
        // Flips the lowest bit of the last byte. Length and Base64 stay correct, so the change has
        // to be noticed from the content.
        packed[packed.size() - 1] = char(packed.at(packed.size() - 1) ^ 1);
        QVERIFY_THROWS_EXCEPTION(EncrypterException,
                                 EncryptDecrypt::decryptPassword(EncryptDecrypt::protectedMarker + Base64::encode(packed)));

        // Another account or machine: another key file.
        ombrel::test::SettingsHome otherHome;
        // Tried twice: here before anything has been encrypted in the new home, and again once
        // that home has a key, which is a different one.
        QVERIFY_THROWS_EXCEPTION(EncrypterException, EncryptDecrypt::decryptPassword(stored));
        EncryptDecrypt::encryptPassword(QStringLiteral("makes a key of its own"));
        QVERIFY_THROWS_EXCEPTION(EncrypterException, EncryptDecrypt::decryptPassword(stored));
        // otherHome is still alive here, so the first home has to be entered again explicitly.
        // That the value can then be read shows that the refusals came from the key in use and
        // left the first key file intact.
        home.enter();
        QCOMPARE(EncryptDecrypt::decryptPassword(stored), QStringLiteral("secret"));
    }
};

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(tst_Encrypter)
#include "tst_Encrypter.moc"
