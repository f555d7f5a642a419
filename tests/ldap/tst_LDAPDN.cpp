// test-labels: unit ldap
// DN text helpers: RFC 4514 escaping of values (control characters included) checked by
// what slapd stores, the first separating comma, DNs compared after parsing, and texts with
// a NUL refused before anything reaches the server.
#include "SlapdFixture.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPException.h"

#include <QtTest>

using namespace ombrel::ldap;
using ombrel::test::SlapdFixture;

// Qt Test calls the private slots in declaration order, and a slot ending in _data fills the table
// for the slot of the same name, which then runs once per row. The pure text checks use only
// static LDAPDN calls; the round trip through the server and the NUL test share the one
// connection. That connection is opened in initTestCase, so if it fails there, the text checks do
// not run either.
class tst_LDAPDN : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Declared after slapd on purpose: members are destroyed in reverse order, so the connection
    // goes away while the server fixture still exists.
    std::unique_ptr<LDAPConnection> conn;

    static QString people() { return QStringLiteral("ou=People,dc=example,dc=com"); }

private Q_SLOTS:
    void initTestCase()
    {
        // The server must be started before its host and port are used. The bind uses the root DN
        // because later tests add, modify and delete entries.
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        conn = std::make_unique<LDAPConnection>();
        conn->connect(slapd.host(), slapd.port());
        conn->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
    }

    void escapeValue_data()
    {
        // Column names and types have to match the QFETCH lines of the test, and each row streams
        // its cells in the order the columns were added.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("specials") << "a\"b+c,d;e<f>g\\h" << "a\\\"b\\+c\\,d\\;e\\<f\\>g\\\\h";
        QTest::newRow("leading space and #") << " #x" << "\\ #x";
        QTest::newRow("leading #") << "#x" << "\\#x";
        QTest::newRow("trailing space") << "x " << "x\\ ";
        // Joined from pieces because a plain C string literal would end at the NUL when converted
        // to QString, and the row would test only "a".
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "a\\00b";
        QTest::newRow("leading TAB, trailing LF") << "\tTabbed\n" << "\\09Tabbed\\0A";
        QTest::newRow("CR inside, DEL") << "a\rb\x7f" << "a\\0Db\\7F";
        QTest::newRow("plain and non-ASCII") << QStringLiteral("Jos\u00e9 M") << QStringLiteral("Jos\u00e9 M");
    }
    void escapeValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, escaped);
        QCOMPARE(LDAPDN::escapeValue(value), escaped);
    }

    // The server stores exactly the value that was escaped: nothing trimmed, no other DN.
    void escapedValuesReachTheServerWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("TAB and LF at the ends") << "\tEdge case\n";
        // Each end has a space outside a carriage return, so both rules must hold at once: by the
        // rows of escapeValue the space takes a backslash and the CR becomes \0D.
        QTest::newRow("CR and blanks at the ends") << " \rPadded\r ";
        QTest::newRow("specials") << "Smith, John + #1; <x>";
    }
    void escapedValuesReachTheServerWhole()
    {
        QFETCH(QString, value);
        // Only the DN carries the escaped form. In "Smith, John + #1; <x>" an unescaped comma
        // would end the RDN after "Smith".
        const QString dn = QStringLiteral("cn=") + LDAPDN::escapeValue(value) + QLatin1Char(',') + people();
        // The attributes get the raw value, since DN escaping belongs to DN text only.
        conn->add(LDAPEntry(dn, {LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("person")),
                                 LDAPAttribute(QStringLiteral("cn"), value), LDAPAttribute(QStringLiteral("sn"), value)}));
        const LDAPEntry read = conn->read(dn, {QStringLiteral("cn")});
        // The DN that comes back may spell the same escapes differently, for example \2C for \,
        // and so it is compared after parsing, not as plain text.
        QVERIFY(LDAPDN::sameDn(read.getDN(), dn));
        QCOMPARE(LDAPDN::normalize(read.getDN()), LDAPDN::normalize(dn));
        QVERIFY(read.getAttribute(QStringLiteral("cn"))->getStringValueArray().contains(value));
        // Removes the entry so that the next row and the later tests find the directory as it was.
        conn->deleteEntry(dn);
    }

    void firstRdnSeparator_data()
    {
        // Positions are zero-based and count the characters as written, escapes included; -1 means
        // there is no separator.
        QTest::addColumn<QString>("dn");
        QTest::addColumn<int>("at");
        QTest::newRow("plain") << "cn=a,dc=x" << 4;
        QTest::newRow("escaped comma") << "cn=a\\,b,dc=x" << 7;
        QTest::newRow("escaped backslash, then a separator") << "cn=a\\\\,dc=x" << 6;
        // Backslashes pair up from the left: the first two are one literal backslash, the third
        // escapes the comma at 7, so the separator is the comma at 9. Looking only at the
        // character before a comma would get this row or the one above wrong.
        QTest::newRow("three backslashes") << "cn=a\\\\\\,b,dc=x" << 9;
        QTest::newRow("hex pair") << "cn=a\\2Cb,dc=x" << 8;
        QTest::newRow("none") << "dc=x" << -1;
        QTest::newRow("only an escaped one") << "cn=a\\,b" << -1;
    }
    void firstRdnSeparator()
    {
        QFETCH(QString, dn);
        QFETCH(int, at);
        QCOMPARE(LDAPDN::firstRdnSeparator(dn), qsizetype(at));
    }

    void sameDn_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("hex pair and backslash") << "cn=Smith\\2C John,ou=x" << "cn=Smith\\, John,ou=x" << true;
        QTest::newRow("type case and blanks") << "CN=Ann, OU=x" << "cn=Ann,ou=x" << true;
        // Attribute types are compared without regard to case, values with it. No schema is
        // consulted, so this is stricter than a directory server, which matches cn ignoring case.
        QTest::newRow("value case counts") << "cn=ann,ou=x" << "cn=Ann,ou=x" << false;
        QTest::newRow("multi-valued RDN in any order") << "cn=a+sn=b,ou=x" << "sn=b+cn=a,ou=x" << true;
        QTest::newRow("other parent") << "cn=a,ou=x" << "cn=a,ou=y" << false;
        QTest::newRow("no DN: texts compared") << "not a dn" << "not a dn" << true;
        // The empty RDN between the two commas makes the first text no DN; it must not be quietly
        // reduced to the second.
        QTest::newRow("no DN and a DN") << "cn=a,,ou=x" << "cn=a,ou=x" << false;
    }
    void sameDn()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(LDAPDN::sameDn(a, b), same);
        // Asked both ways round, because the answer must not depend on which side is parsed first
        // or fails to parse.
        QCOMPARE(LDAPDN::sameDn(b, a), same);
    }

    // Escapes undone as a user reads them; what is no escape, or no whole UTF-8 character,
    // stays as written instead of being dropped.
    void unescape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("hex pair and backslash") << "a\\2Cb\\,c" << "a,b,c";
        // Neighbouring hex pairs have to be gathered as bytes and decoded together: C3 and A9 mean
        // é only as a pair.
        QTest::newRow("two-byte character") << "Caf\\C3\\A9" << QStringLiteral("Caf\u00e9");
        QTest::newRow("cut-off character at the end") << "Caf\\C3" << "Caf\\C3";
        // Decoding keeps what is whole: C3 A9 becomes é, while the second C3 lacks its
        // continuation byte and stays as the text \C3.
        QTest::newRow("whole character, then a cut-off one") << "\\C3\\A9\\C3x" << QStringLiteral("\u00e9\\C3x");
        QTest::newRow("stray continuation byte") << "\\A9x" << "\\A9x";
        QTest::newRow("backslash starting no escape") << "C:\\temp" << "C:\\temp";
        QTest::newRow("trailing backslash") << "x\\" << "x\\";
    }
    void unescape()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QCOMPARE(LDAPDN::unescape(text), read);
    }

    // A text read as a DN the one way: each RDN written again in one spelling, or why the
    // text is none.
    void readDn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rdns");
        QTest::addColumn<QString>("problem");
        QTest::newRow("multi-valued RDN") << "l=Here+uid=nine2" << QStringList{"l=Here+uid=nine2"} << QString();
        QTest::newRow("escaped comma, type as written") << "CN=bs\\,x2" << QStringList{"CN=bs\\,x2"} << QString();
        QTest::newRow("hex pair read once") << "cn=dir\\41b" << QStringList{"cn=dirAb"} << QString();
        // \5C is read once, as a literal backslash, and written back as two. Decoding the result a
        // second time would take \41 for "A" and name dirAb2.
        QTest::newRow("escaped backslash kept") << "cn=dir\\5C41b2" << QStringList{"cn=dir\\\\41b2"} << QString();
        QTest::newRow("leading blank") << "cn=\\ lead" << QStringList{"cn=\\ lead"} << QString();
        QTest::newRow("plus in a value") << "cn=a\\2Bb" << QStringList{"cn=a\\+b"} << QString();
        QTest::newRow("whole DN") << "cn=a, ou=P,dc=x" << QStringList{"cn=a", "ou=P", "dc=x"} << QString();
        QTest::newRow("backslash starting no escape")
            << "cn=C:\\temp" << QStringList()
            << "the backslash before \"t\" starts no escape (a backslash of the name is written \\\\)";
        QTest::newRow("trailing backslash")
            << "cn=x\\" << QStringList()
            << "it ends in a backslash that escapes nothing (a backslash of the name is written \\\\)";
        // The comma ends the first RDN after "cn=Smith", which leaves "John" without an equals
        // sign. One bad RDN makes the whole reading fail, so the list is empty, not partly filled.
        QTest::newRow("unescaped comma in a value")
            << "cn=Smith, John" << QStringList()
            << "it is not written as attribute=value (a comma, plus sign, semicolon, quote, \"<\" or \">\" in a "
               "value is written with a backslash before it)";
        QTest::newRow("no equals sign") << "plain" << QStringList() << "it has no \"=\" between an attribute and its value";
        QTest::newRow("empty value") << "cn=" << QStringList() << "the value of cn is empty";
    }
    void readDn()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rdns);
        QFETCH(QString, problem);
        const LDAPDN::DnReading reading = LDAPDN::readDn(text);
        QCOMPARE(reading.problem, problem);
        QCOMPARE(reading.rdns, rdns);
    }

    // The first RDN in the spelling that reads back as it: what the rename editor starts from.
    void rdnText_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("rdn");
        QTest::newRow("plain") << "cn=a,dc=x" << "cn=a";
        QTest::newRow("multi-valued") << "l=Here+uid=nine,dc=x" << "l=Here+uid=nine";
        QTest::newRow("escaped comma, upper-case type") << "CN=bs\\,x,DC=x" << "CN=bs\\,x";
        QTest::newRow("literal backslash before hex digits") << "cn=dir\\5C41b,dc=x" << "cn=dir\\\\41b";
        // Both backslashes must survive. With one, \20 would read back as an escaped space and the
        // name would become "Share 24".
        QTest::newRow("literal backslash before 20") << "cn=Share\\\\2024,dc=x" << "cn=Share\\\\2024";
        QTest::newRow("two backslashes") << "cn=\\5C\\5C,dc=x" << "cn=\\\\\\\\";
        QTest::newRow("leading blank as hex") << "cn=\\20lead,dc=x" << "cn=\\ lead";
        // With no valid DN to respell, the text is cut at the first unescaped comma, here at
        // position 10, and left as written.
        QTest::newRow("no DN: the text before the first separator") << "cn=C:\\temp,dc=x" << "cn=C:\\temp";
    }
    // The round trip is checked only for rows whose DN parses, so the C:\temp row skips it.
    // value(0) yields an empty string if the RDN text cannot be read, which fails the comparison
    // instead of indexing an empty list.
    void rdnText()
    {
        QFETCH(QString, dn);
        QFETCH(QString, rdn);
        QCOMPARE(LDAPDN::rdnText(dn), rdn);
        // What the editor starts from reads back as the same RDN.
        if (LDAPDN::readDn(dn).isDn())
            QVERIFY(LDAPDN::sameDn(LDAPDN::readDn(rdn).rdns.value(0), LDAPDN::readDn(dn).rdns.value(0)));
    }

    // Cut at the NUL, each of these would name another entry or filter: refused, nothing sent.
    void aNulIsRefusedBeforeAnythingIsSent()
    {
        const QString user = SlapdFixture::userDn();
        const QString withNul = user + QChar(0) + QStringLiteral("x");
        // Expects the call to throw an LDAPException with the given code and a message that shows
        // the NUL visibly as \00. The check macros return from this lambda only, so the remaining
        // calls still run after one has failed.
        const auto refused = [](const std::function<void()> &call, int code) {
            try {
                call();
            } catch (const LDAPException &e) {
                QCOMPARE(e.getResultCode(), code);
                QVERIFY2(e.getMessage().contains(QStringLiteral("contains a NUL character")), qPrintable(e.getMessage()));
                QVERIFY2(e.getMessage().contains(QStringLiteral("\\00x")), qPrintable(e.getMessage()));
                return;
            }
            QFAIL("a text with a NUL was sent");
        };
        refused([&] { conn->deleteEntry(withNul); }, LDAPException::INVALID_DN_SYNTAX);
        // The description "hit" is a marker: had the DN been cut at the NUL, it would turn up on
        // the user's own entry, which is read at the end.
        refused([&] {
            conn->modify(withNul, {LDAPModification(LDAPModification::REPLACE,
                                                    LDAPAttribute(QStringLiteral("description"), QStringLiteral("hit")))});
        }, LDAPException::INVALID_DN_SYNTAX);
        refused([&] { conn->rename(withNul, QStringLiteral("uid=moved"), QString(), true); },
                LDAPException::INVALID_DN_SYNTAX);
        refused([&] { conn->search(withNul, LDAPConnection::SCOPE_BASE, QString(), {}, false); },
                LDAPException::INVALID_DN_SYNTAX);
        // The base DN is valid here and the NUL sits in the filter, hence the different result
        // code.
        refused([&] {
            conn->search(people(), LDAPConnection::SCOPE_ONE, QStringLiteral("(uid=user01") + QChar(0) + QStringLiteral("x)"),
                         {}, false);
        }, LDAPException::FILTER_ERROR);
        // The entry the cut DN names is untouched.
        const LDAPEntry entry = conn->read(user, {QStringLiteral("description"), QStringLiteral("uid")});
        // Reading the entry at all shows that it was neither deleted nor renamed; the missing
        // description shows that the modify did not land on it.
        QVERIFY(!entry.getAttribute(QStringLiteral("description")));
        QCOMPARE(entry.getAttribute(QStringLiteral("uid"))->getStringValueArray(), QStringList{QStringLiteral("user01")});
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_LDAPDN)
#include "tst_LDAPDN.moc"
