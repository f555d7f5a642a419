// test-labels: unit
// The statement texts of the entry tree's copy commands, byte for byte.
#include "ldap/LDAPDN.h"
#include "sql/SqlText.h"
#include "sql/StatementCopy.h"
#include "sql/StatementDN.h"
#include "sql/table/AttributeDO.h"
#include "sql/ui/SqlPane.h"

#include <QtTest>

using ombrel::browser::OmbrelAttribute;
using ombrel::sql::StatementCopy;

namespace {

// Checks the statements StatementCopy builds from a DN and attribute rows, the escaping
// StatementDN applies to a DN, and the texts SqlPane puts together. The two helpers build the
// input: a row has a name, a shown text, a type and perhaps raw bytes, and the context tells which
// attributes are binary. The DN test goes full circle: it writes a statement, hands it to
// SqlText::readStatement and expects the same DN and scope back. Writer and reader therefore have
// to change together, and the blanks and line breaks in the expected texts belong to the format.
OmbrelAttribute row(const QString &name, const std::optional<QString> &value, const QString &type = QStringLiteral("String"),
                    const std::optional<QByteArray> &raw = std::nullopt)
{
    return OmbrelAttribute(name, value, false, type, raw, 0);
}

StatementCopy::Context plainContext()
{
    StatementCopy::Context context;
    // These two count as binary by name, whatever the row's type says: userPassword comes as a
    // String row below and its raw bytes are still what is encoded.
    context.binaryEditor = [](const QString &name) {
        return name == QLatin1String("jpegPhoto") || name == QLatin1String("userPassword");
    };
    return context;
}

} // namespace

class tst_StatementCopy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void selectAndDelete()
    {
        // Scopes 0, 1 and 2 are written as basescope, onelevelscope and subtreescope on a line of
        // their own, followed by an empty line.
        QCOMPARE(StatementCopy::select(QStringLiteral("cn=a,o=x"), 0), QStringLiteral("SELECT * FROM cn=a,o=x\nbasescope\n\n"));
        QCOMPARE(StatementCopy::select(QStringLiteral("cn=a,o=x"), 1),
                 QStringLiteral("SELECT * FROM cn=a,o=x\nonelevelscope\n\n"));
        // Copies of several entries are simply strung together, so each statement has to bring its
        // own line breaks at the end.
        QString three;
        for (const char *dn : {"cn=1,o=x", "cn=2,o=x", "cn=3,o=x"})
            three += StatementCopy::remove(QLatin1String(dn), 2);
        QCOMPARE(three, QStringLiteral("DELETE FROM cn=1,o=x\nsubtreescope\n\nDELETE FROM cn=2,o=x\nsubtreescope\n\n"
                                       "DELETE FROM cn=3,o=x\nsubtreescope\n\n"));
    }

    void update()
    {
        const auto context = plainContext();
        // Assignments are separated by a comma and a line break. The comma belongs between two
        // written rows, not after each row, and the scope word starts a new line after the last
        // one.
        QCOMPARE(StatementCopy::update(QStringLiteral("cn=a,o=x"),
                                       {row("description", QStringLiteral("one")), row("telephoneNumber", QStringLiteral("42"))},
                                       0, context),
                 QStringLiteral("UPDATE cn=a,o=x SET \ndescription='one',\ntelephoneNumber='42'\nbasescope\n\n"));
        // Rows without a value at the end leave no comma behind.
        QCOMPARE(StatementCopy::update(QStringLiteral("cn=a"),
                                       {row("description", QStringLiteral("one")), row("mail", QString()),
                                        row("sn", std::nullopt)},
                                       2, context),
                 QStringLiteral("UPDATE cn=a SET \ndescription='one'\nsubtreescope\n\n"));
        // The row holds an empty text, which counts as no value just like an absent one. With no
        // assignment left, the scope word follows SET directly.
        QCOMPARE(StatementCopy::update(QStringLiteral("cn=a"), {row("mail", QString())}, 1, context),
                 QStringLiteral("UPDATE cn=a SET \nonelevelscope\n\n"));
        // Two values of one attribute: two assignments.
        QCOMPARE(StatementCopy::update(QStringLiteral("cn=a"), {row("mail", QStringLiteral("a")), row("mail", QStringLiteral("b"))},
                                       0, context),
                 QStringLiteral("UPDATE cn=a SET \nmail='a',\nmail='b'\nbasescope\n\n"));
    }

    void insert()
    {
        // A changeable copy, because a left-out attribute is added further down.
        auto context = plainContext();
        // A repeated attribute is listed once per value, so the names and the values stay paired
        // by position: the second objectClass belongs to 'person'. An INSERT carries no scope
        // word.
        QCOMPARE(StatementCopy::insert(QStringLiteral("cn=a,o=x"),
                                       {row("objectClass", QStringLiteral("top")), row("objectClass", QStringLiteral("person")),
                                        row("cn", QStringLiteral("a"))},
                                       context),
                 QStringLiteral("INSERT into cn=a,o=x \n(objectClass,objectClass,cn) \n VALUES('top','person','a')\n"));
        // Without rows both lists are dropped, instead of being written as empty parentheses.
        QCOMPARE(StatementCopy::insert(QStringLiteral("cn=a"), {}, context), QStringLiteral("INSERT into cn=a \n"));
        // The connection's operational attributes are left out, letter case ignored.
        context.leftOut = {QStringLiteral("createTimestamp")};
        // Both the name and its value have to go. Leaving out just one of them would shift the
        // pairing of the two lists.
        QCOMPARE(StatementCopy::insert(QStringLiteral("cn=a"),
                                       {row("cn", QStringLiteral("a")), row("CREATETIMESTAMP", QStringLiteral("20240101000000Z"))},
                                       context),
                 QStringLiteral("INSERT into cn=a \n(cn) \n VALUES('a')\n"));
    }

    void valueForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        // The expected form is the Base64 text of the exact bytes inside the function-like
        // wrapper: O'Neil gives Base64Encoded('TydOZWls').
        const auto b64 = [](const QByteArray &bytes) {
            return QStringLiteral("Base64Encoded('") + QString::fromLatin1(bytes.toBase64()) + QStringLiteral("')");
        };
        QTest::newRow("plain text") << "cn" << "Smith" << "String" << QByteArray() << "'Smith'";
        QTest::newRow("integer bare") << "uidNumber" << "12" << "Integer" << QByteArray() << "12";
        QTest::newRow("integer any case") << "uidNumber" << "12" << "INTEGER" << QByteArray() << "12";
        QTest::newRow("counter bare") << "logonCount" << "7" << "counter" << QByteArray() << "7";
        // The type decides as well as the text: 12 looks like a number, but a Boolean row is
        // quoted.
        QTest::newRow("other type quoted") << "cn" << "12" << "Boolean" << QByteArray() << "'12'";
        // The minus sign is part of the number, so a negative value stands bare too.
        QTest::newRow("negative integer bare") << "x" << "-3" << "Integer" << QByteArray() << "-3";
        // Only a number stands bare: bare text could read as a word of the dialect.
        QTest::newRow("integer row, random word") << "x" << "RandomNumbers5" << "Integer" << QByteArray()
                                                  << "'RandomNumbers5'";
        QTest::newRow("counter row, time word") << "x" << "currentTimeStamp" << "Counter" << QByteArray()
                                                << "'currentTimeStamp'";
        QTest::newRow("integer row, null") << "x" << "null" << "Integer" << QByteArray() << "'null'";
        // An apostrophe would end the quoted value early, so the whole value is encoded and not
        // just that character.
        QTest::newRow("apostrophe") << "cn" << "O'Neil" << "String" << QByteArray() << b64("O'Neil");
        // A backslash escapes the next character when the statement is read: before the
        // closing quote it would run the value on into the next one.
        QTest::newRow("ending in a backslash") << "sn" << "C:\\temp\\" << "String" << QByteArray() << b64("C:\\temp\\");
        // A backslash in the middle is enough for encoding: read back between quotes, a\b would
        // lose the backslash to the escape rule.
        QTest::newRow("inner backslash") << "sn" << "a\\b" << "String" << QByteArray() << b64("a\\b");
        // A blank at either end also leads to encoding; the expected text is built from the value
        // with its blank, so trimming it first would fail here.
        QTest::newRow("leading blank") << "cn" << " x" << "String" << QByteArray() << b64(" x");
        QTest::newRow("trailing blank") << "cn" << "x " << "String" << QByteArray() << b64("x ");
        QTest::newRow("leading colon") << "cn" << ":x" << "String" << QByteArray() << b64(":x");
        QTest::newRow("leading angle") << "cn" << "<x" << "String" << QByteArray() << b64("<x");
        // The UTF-8 bytes, whatever the platform's character set.
        QTest::newRow("non-ascii") << "cn" << "J\u00f6rg" << "String" << QByteArray() << b64(QStringLiteral("J\u00f6rg").toUtf8());
        // The bytes of a text row may hold a readable date: the text is the value.
        QTest::newRow("text row with other bytes") << "createTimestamp" << "2024'" << "String"
                                                   << QByteArray("01/01/2024") << b64("2024'");
        // The shown text is only a placeholder for bytes that are not readable, so the raw bytes
        // are what must be encoded. The length is given because the data is binary and not a plain
        // C string.
        QTest::newRow("bytes without text") << "cn" << "{Binary Data}" << "String" << QByteArray("\xff\xfe", 2)
                                            << b64(QByteArray("\xff\xfe", 2));
        // The shown text describes the password, so encoding it would store the wrong value; the
        // raw bytes {SSHA}x are used. Compare the createTimestamp row, where the text wins because
        // that attribute is not binary.
        QTest::newRow("password as its bytes") << "userPassword" << "SSHA hash" << "String" << QByteArray("{SSHA}x")
                                               << b64(QByteArray("{SSHA}x"));
        QTest::newRow("binary attribute") << "jpegPhoto" << "(binary)" << "Binary" << QByteArray("\x01\x02\xff", 3)
                                          << b64(QByteArray("\x01\x02\xff", 3));
    }
    void valueForms()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        // A null array in the table means that the row has no raw bytes at all. An empty but
        // non-null array would still be passed on as bytes.
        const std::optional<QByteArray> bytes = raw.isNull() ? std::nullopt : std::optional<QByteArray>(raw);
        QCOMPARE(StatementCopy::valueForm(row(name, value, type, bytes), plainContext()), expected);
    }

    // Every DN is copied, written so that the statement reader reads it back whole as the same
    // DN: what the reader would take for part of the statement stands as its hexadecimal escape,
    // every other escape and character as the server wrote it.
    void dnsAreWrittenEscaped_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("written");
        // Escapes the statement reader leaves alone stay as they are, whether written as a
        // character (\,) or as a hexadecimal pair (\2B).
        QTest::newRow("plain") << "cn=Smith\\, John\\2B\\+x\\\\y,dc=example" << "cn=Smith\\, John\\2B\\+x\\\\y,dc=example";
        // A character is replaced by a backslash and the two hexadecimal digits of its code: the
        // apostrophe is 27, parentheses are 28 and 29.
        QTest::newRow("apostrophe") << "cn=Pat O'Brien,dc=example" << "cn=Pat O\\27Brien,dc=example";
        QTest::newRow("apostrophe after =") << "cn='quoted',dc=example" << "cn=\\27quoted\\27,dc=example";
        QTest::newRow("parentheses") << "cn=p(3),dc=example" << "cn=p\\283\\29,dc=example";
        // The existing backslash is replaced together with its character: \" becomes \22. Escaping
        // the quote alone would leave a stray backslash in front of the pair.
        QTest::newRow("double quote") << "cn=a\\\"b,dc=example" << "cn=a\\22b,dc=example";
        QTest::newRow("semicolon") << "cn=a\\;b,dc=example" << "cn=a\\3Bb,dc=example";
        QTest::newRow("line breaks and tab") << "cn=a\nb\rc\td,dc=example" << "cn=a\\0Ab\\0Dc\\09d,dc=example";
        // An escaped blank at the edge of a value turns into \20, so neither trimming nor
        // splitting at blanks can take it away.
        QTest::newRow("escaped blank") << "cn=\\ a\\ ,dc=example" << "cn=\\20a\\20,dc=example";
        // A character outside ASCII is escaped byte by byte in UTF-8, here C2 and A0. The letters
        // in the next row need no escape and stay readable.
        QTest::newRow("no-break space") << QString::fromUtf8("cn=a\u00a0b,dc=example") << "cn=a\\C2\\A0b,dc=example";
        QTest::newRow("non-ASCII") << QString::fromUtf8("cn=Zoë Ångström,dc=example")
                                   << QString::fromUtf8("cn=Zoë Ångström,dc=example");
        QTest::newRow("hex pairs kept") << "cn=O\\27Neil \\C3\\A9,dc=example" << "cn=O\\27Neil \\C3\\A9,dc=example";
        // Escaping the first letter is enough to stop the reader from seeing a scope word. The
        // letter keeps its case, b as 62 and S as 53, so the DN stays the same.
        QTest::newRow("scope words") << "cn=x basescope y,ou=SubTreeScope,dc=example"
                                     << "cn=x \\62asescope y,ou=\\53ubTreeScope,dc=example";
        QTest::newRow("clause words") << "cn=a where b set c Having d,ou=Group,dc=example"
                                      << "cn=a \\77here b \\73et c \\48aving d,ou=\\47roup,dc=example";
        // The reader spells a time word in lower case wherever it stands, inside words too.
        QTest::newRow("time words") << "cn=currentTimeStamp,ou=wherecurrentEndOfDayx,dc=example"
                                    << "cn=\\63urrentTimeStamp,ou=where\\63urrentEndOfDayx,dc=example";
        // An escape in front does not hide a word: the where after \2B still counts as a word of
        // its own and gets its first letter escaped.
        QTest::newRow("words after an escape") << "cn=\\3BcurrentTimeStamp h,ou=\\2Bwhere,dc=example"
                                               << "cn=\\3B\\63urrentTimeStamp h,ou=\\2B\\77here,dc=example";
        // Clause words count only when they stand alone, so the where in somewhere and the set in
        // settled stay. Time words differ: they are escaped inside longer words too.
        QTest::newRow("words inside longer words") << "cn=somewhere settled,dc=example" << "cn=somewhere settled,dc=example";
    }
    void dnsAreWrittenEscaped()
    {
        QFETCH(QString, dn);
        QFETCH(QString, written);
        // The exact spelling is checked first; the checks after it show that this spelling still
        // means the same DN and survives a round trip.
        QCOMPARE(ombrel::sql::StatementDN::written(dn), written);
        // The server reads the same DN.
        QCOMPARE(ombrel::ldap::LDAPDN::normalize(written), ombrel::ldap::LDAPDN::normalize(dn));
        // The copy commands write it so, and the statement reader keeps it whole.
        const QString remove = StatementCopy::remove(dn, 2);
        QCOMPARE(remove, QStringLiteral("DELETE FROM ") + written + QStringLiteral("\nsubtreescope\n\n"));
        // Reads back the very text that was copied. An empty refusal means the reader accepted it,
        // and the scope must have come from the last line and not from a word inside the DN.
        const auto read = ombrel::sql::SqlText::readStatement(remove);
        QCOMPARE(read.refusal, QString());
        QCOMPARE(read.scope, 2);
        // The text comes back without its scope word, and trimmed() drops the blanks left at the
        // ends. The DN still stands in its escaped spelling.
        QCOMPARE(read.text.trimmed(), QStringLiteral("DELETE FROM ") + written);
        // The beginning is enough here, as the rest of the statement is covered by insert() and
        // update().
        QVERIFY(StatementCopy::insert(dn, {row("cn", QStringLiteral("a"))}, plainContext())
                    .startsWith(QStringLiteral("INSERT into ") + written + QStringLiteral(" \n(cn)")));
        QVERIFY(StatementCopy::update(dn, {row("cn", QStringLiteral("a"))}, 0, plainContext())
                    .startsWith(QStringLiteral("UPDATE ") + written + QStringLiteral(" SET \ncn='a'")));
    }

    // A status row made from a statement and its kind shows no mark: its status is "".
    void statusRows()
    {
        const ombrel::sql::table::AttributeDO row(QStringLiteral("DELETE FROM cn=a"), QStringLiteral("DELETE"));
        // Null and empty are checked apart, because comparing QStrings treats the two as equal and
        // would not notice a null status.
        QVERIFY(!row.getStatus().isNull());
        QVERIFY(row.getStatus().isEmpty());
        // The last two arguments are the ones read back below, the selection mark and the line
        // number.
        const ombrel::sql::table::AttributeDO full(QStringLiteral("s"), QStringLiteral("Working"), QString(),
                                                   QStringLiteral("INSERT"), true, 3);
        QCOMPARE(full.getLineNumber(), 3);
        QVERIFY(full.isSelected());
    }

    // What the pane puts into the editor: picked values quoted, scope words for the export.
    void paneTexts()
    {
        using ombrel::sql::ui::SqlPane;
        // Items are joined with a comma and a blank, and one blank follows the last, so typing can
        // go on right after the inserted text. The flag decides about the quotes: values get them,
        // attribute names do not.
        QCOMPARE(SqlPane::joinedItems({QStringLiteral("x"), QStringLiteral("y")}, true), QStringLiteral("'x', 'y' "));
        QCOMPARE(SqlPane::joinedItems({QStringLiteral("cn"), QStringLiteral("sn")}, false), QStringLiteral("cn, sn "));
        // A picked value follows the same rule as a copied one: the apostrophe leads to encoding,
        // and it's becomes Base64Encoded('aXQncw==').
        QCOMPARE(SqlPane::quotedValue(QStringLiteral("it's")),
                 QStringLiteral("Base64Encoded('") + QString::fromLatin1(QByteArray("it's").toBase64()) + QStringLiteral("')"));
        QCOMPARE(SqlPane::withScopeWord(QStringLiteral("select cn from o=x"), 1), QStringLiteral("select cn from o=x\nonelevelscope"));
        // A scope word already in the statement wins over the number passed in: 0 would mean
        // basescope, but subtreescope stays and nothing is added.
        QCOMPARE(SqlPane::withScopeWord(QStringLiteral("select cn from o=x subtreescope"), 0),
                 QStringLiteral("select cn from o=x subtreescope"));
        // A final scope word in any case counts; the word inside a value does not.
        QCOMPARE(SqlPane::withScopeWord(QStringLiteral("select cn from o=x SubTreeScope"), 2),
                 QStringLiteral("select cn from o=x SubTreeScope"));
        QCOMPARE(SqlPane::withScopeWord(QStringLiteral("select cn from o=x where description='basescope test'"), 1),
                 QStringLiteral("select cn from o=x where description='basescope test'\nonelevelscope"));
        // A scope word before the controls clause is the statement's scope: the pane adds none
        // that the export would read instead.
        const QString controls = QStringLiteral("select cn from o=x where cn=* onelevelscope add ldapcontrols('1.2.3')");
        QCOMPARE(SqlPane::withScopeWord(controls, 2), controls);
        // The pane was asked for scope 2, yet the reader finds 1, the onelevelscope written in the
        // statement itself.
        QCOMPARE(ombrel::sql::SqlText::readStatement(SqlPane::withScopeWord(controls, 2)).scope, 1);
        // An empty statement stays empty instead of becoming a lone scope word.
        QCOMPARE(SqlPane::withScopeWord(QString(), 2), QString());
        QCOMPARE(SqlPane::sqlStringWords.size(), 15);
        QCOMPARE(SqlPane::sqlOperators.size(), 26);
        // The entry is checked by position, the 24th of 26. Adding, removing or moving an entry
        // before it fails here or at the size check, so the list and these numbers change
        // together.
        QCOMPARE(SqlPane::sqlOperators.at(23), QStringLiteral("CurrentStartofDay - 7 days"));
    }
};

// Runs without a GUI application although it uses SqlPane, as paneTexts() calls only its static
// text functions and lists and creates no pane.
QTEST_GUILESS_MAIN(tst_StatementCopy)
#include "tst_StatementCopy.moc"
