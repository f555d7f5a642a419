// test-labels: unit
// The filter vocabulary, the builder's rows and their composition, and the saved-filter text
// with its files.
#include "search/FilterStrings.h"
#include "search/FilterTable.h"
#include "search/TextFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel::search;
using Kind = FilterTable::Kind;

// Checks how conditions become LDAP filter text, from the single caption up to whole tables and
// their saved form. FilterStrings composes one condition or joins several; FilterTable holds rows
// and groups, composes its filter the same way, and writes and reads lines whose fields are
// separated by "#42"; TextFiles moves such text to and from disk. Each test builds its own tables
// over the four-name schema, so none depends on another. Row 0 of a new table is a spacer, which
// is why the tests address the first condition as row 1.
class tst_FilterTable : public QObject
{
    Q_OBJECT

    const QStringList schema{QStringLiteral("cn"), QStringLiteral("mail"), QStringLiteral("objectClass"),
                             QStringLiteral("sn")};

private Q_SLOTS:
    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("filter");
        // The caption is a key matched letter for letter, "Begining" included. Respelling it in
        // one place only would make the lookup fail and the filter come out empty.
        QTest::newRow("Begining With") << "Begining With" << "cn" << "a" << "(cn=a*)";
        QTest::newRow("Not Begining With") << "Not Begining With" << "cn" << "a" << "(!(cn=a*))";
        QTest::newRow("Containing") << "Containing" << "mail" << "example" << "(mail=*example*)";
        QTest::newRow("Not Containing") << "Not Containing" << "mail" << "example" << "(!(mail=*example*))";
        QTest::newRow("Equal To") << "Equal To" << "cn" << "a" << "(cn=a)";
        QTest::newRow("Not Equal To") << "Not Equal To" << "cn" << "a" << "(!(cn=a))";
        QTest::newRow("Ending in") << "Ending in" << "mail" << "example" << "(mail=*example)";
        QTest::newRow("Not Ending in") << "Not Ending in" << "mail" << "example" << "(!(mail=*example))";
        QTest::newRow(">=") << "Greater Than or Equal to" << "uidNumber" << "5" << "(uidNumber>=5)";
        QTest::newRow("!>=") << "Not Greater Than or Equal to" << "uidNumber" << "5" << "(!(uidNumber>=5))";
        QTest::newRow("<=") << "Less Than or Equal to" << "uidNumber" << "5" << "(uidNumber<=5)";
        QTest::newRow("!<=") << "Not Less Than or Equal to" << "uidNumber" << "5" << "(!(uidNumber<=5))";
        // The value is dropped before composing, so the open bracket in "x(" never reaches the
        // filter.
        QTest::newRow("Present ignores the value") << "Present" << "mail" << "x(" << "(mail=*)";
        QTest::newRow("Not Present") << "Not Present" << "mail" << "x" << "(!(mail=*))";
        QTest::newRow("Similar To") << "Similar To" << "sn" << "smith" << "(sn~=smith)";
        QTest::newRow("Not Similar To") << "Not Similar To" << "sn" << "smith" << "(!(sn~=smith))";
        QTest::newRow("empty value") << "Equal To" << "cn" << "" << "(cn=)";
        // Differs from "Equal To" only in the "t". A caption that is not found gives an empty
        // filter, not a fallback to another condition; loading a saved table is more lenient.
        QTest::newRow("wrong case") << "Equal to" << "cn" << "a" << "";
        QTest::newRow("unknown") << "beginning with" << "cn" << "a" << "";
    }
    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(QString, filter);
        QCOMPARE(FilterStrings::createFilterString(caption, attribute, value), filter);
        // Eight conditions, each with its "Not" form. The number fails when a caption is added, as
        // a reminder to give it a row in captions_data.
        QCOMPARE(FilterStrings::conditionCaptions.size(), 16);
    }

    void joins()
    {
        // The empty and the null part must vanish: four parts go in, and two are left in each
        // filter below.
        const QStringList parts{"(cn=a*)", "", QString(), "(sn=b)"};
        QCOMPARE(FilterStrings::buildFilter(false, "Or", parts), QStringLiteral("(|(cn=a*)(sn=b))"));
        QCOMPARE(FilterStrings::buildFilter(true, "Or", parts), QStringLiteral("(!(|(cn=a*)(sn=b)))"));
        // Only the exact word "Or" gives "|"; "or" in lower case is joined with "&".
        QCOMPARE(FilterStrings::buildFilter(false, "or", parts), QStringLiteral("(&(cn=a*)(sn=b))"));
        // With no parts the join is still well formed: "(&)" is the LDAP filter that is true for
        // every entry, and its negation is true for none.
        QCOMPARE(FilterStrings::buildFilter(false, "And", {}), QStringLiteral("(&)"));
        QCOMPARE(FilterStrings::buildFilter(true, "And", {"", QString()}), QStringLiteral("(!(&))"));
    }

    // A typed value against every kind of condition: the exact filter, or the refusal. A typed
    // star next to the condition's own is one; where the server knows no wildcard it is data.
    void typedValues_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("refusal");
        // The typed "S*" and the condition's own star make "S**", and the run shrinks to one star.
        // In the next row "S**t" becomes "S*t" and then gains the closing star.
        QTest::newRow("begins, typed star") << "Begining With" << "S*" << "(sn=S*)" << "";
        QTest::newRow("begins, stars inside") << "Begining With" << "S**t" << "(sn=S*t*)" << "";
        QTest::newRow("begins, empty") << "Begining With" << "" << "(sn=*)" << "";
        QTest::newRow("not begins, typed star") << "Not Begining With" << "S*" << "(!(sn=S*))" << "";
        QTest::newRow("containing, leading star") << "Containing" << "*admin" << "(sn=*admin*)" << "";
        QTest::newRow("containing, both stars") << "Containing" << "*admin*" << "(sn=*admin*)" << "";
        QTest::newRow("containing, only a star") << "Containing" << "*" << "(sn=*)" << "";
        // Without a value nothing would stand between the two stars, so the condition is refused.
        // A typed "*" is a value, though, and ends up as "(sn=*)"; so does "Begining With" with an
        // empty value, which is not refused.
        QTest::newRow("containing, empty") << "Containing" << "" << ""
                                           << "The condition \"Containing\" on sn needs a value.";
        QTest::newRow("not containing, empty") << "Not Containing" << "" << ""
                                               << "The condition \"Not Containing\" on sn needs a value.";
        QTest::newRow("ending, typed star") << "Ending in" << "*son" << "(sn=*son)" << "";
        QTest::newRow("equal, wildcard kept") << "Equal To" << "a**b" << "(sn=a*b)" << "";
        QTest::newRow("equal, empty") << "Equal To" << "" << "(sn=)" << "";
        // Ordering and similarity matches have no wildcards, so the star is written as its escape
        // \2a to be compared as a plain character.
        QTest::newRow(">= star is data") << "Greater Than or Equal to" << "a*" << "(sn>=a\\2a)" << "";
        QTest::newRow("not <= star is data") << "Not Less Than or Equal to" << "*" << "(!(sn<=\\2a))" << "";
        QTest::newRow("~= star is data") << "Similar To" << "sm*th" << "(sn~=sm\\2ath)" << "";
        // The typed text is a)(b and one backslash. The brackets become \29 and \28 and the
        // backslash \5c, so the value cannot close the condition early.
        QTest::newRow(">= escapes") << "Greater Than or Equal to" << "a)(b\\" << "(sn>=a\\29\\28b\\5c)" << "";
        QTest::newRow("present ignores") << "Present" << "**(" << "(sn=*)" << "";
        QTest::newRow("not present ignores") << "Not Present" << "" << "(!(sn=*))" << "";
    }
    void typedValues()
    {
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(QString, filter);
        QFETCH(QString, refusal);
        // Each data row expects either a filter or a refusal, with the other one empty.
        const FilterStrings::Composed composed = FilterStrings::composeTyped(caption, "sn", value);
        QCOMPARE(composed.filter, filter);
        QCOMPARE(composed.refusal, refusal);
        // The builder's rows compose the same way; a refused row leaves no filter at all.
        FilterTable t(schema);
        // Row 1 keeps its default condition "(objectClass=*)", which is the first part of the
        // expected "&". One refused row empties the filter of the whole table, so the valid row 1
        // is not sent alone.
        const int second = t.addRowBelow(1);
        t.setAttribute(second, "sn");
        t.setCondition(second, caption);
        t.setValue(second, value);
        QCOMPARE(t.refusal(), refusal);
        QCOMPARE(t.filter(), refusal.isEmpty() ? "(&(objectClass=*)" + filter + ")" : QString());
    }

    // User values cannot change the filter's structure; "*" stays a wildcard.
    void valuesAreEscaped()
    {
        FilterTable t(schema);
        t.setAttribute(1, "cn");
        t.setCondition(1, "Equal To");
        // Only the brackets and the backslash are escaped. The text "uid=" passes unchanged, since
        // without a bracket before it it is just part of the cn value.
        t.setValue(1, "a*)(uid=*\\");
        QCOMPARE(t.filter(), QStringLiteral("(cn=a*\\29\\28uid=*\\5c)"));
        t.setAttribute(1, "cn=x)(");
        // A name that is no attribute is stored as empty, not kept as typed: attribute names are
        // not escaped like values, so "cn=x)(" would break the filter.
        QCOMPARE(t.rows()[1].attribute, QString());
    }

    void initialTableAndComposition()
    {
        FilterTable t(schema);
        // Split at "#42" the line has ten fields: the row operator is field 0, the attribute 2,
        // the caption 4, the value 6, then "add" and "sub" as 8 and 9. The first condition has no
        // operator, so its line starts with the separator.
        QCOMPARE(t.saveAsString(),
                 QStringLiteral("Empty\n#42#42objectClass#42#42Begining With#42#42#42#42add#42sub\n"));
        QCOMPARE(t.filter(), QStringLiteral("(objectClass=*)"));
        t.setNegated(true);
        // A lone condition is negated directly, with no "&" around it.
        QCOMPARE(t.filter(), QStringLiteral("(!(objectClass=*))"));
        t.setNegated(false);

        // Group 0: cn = a, Or cn = b; joined by And to a group with sn present.
        t.setAttribute(1, "cn");
        t.setCondition(1, "Equal To");
        t.setValue(1, "a");
        const int second = t.addRowBelow(1);
        QCOMPARE(t.rows()[second].rowOperator, QStringLiteral("And"));
        t.setRowOperator(second, "Or");
        t.setAttribute(second, "cn");
        t.setCondition(second, "Equal To");
        t.setValue(second, "b");
        t.addJoin();
        // addJoin puts the join and a first condition for the new group at the end, so the last
        // row is that condition.
        const int last = t.rowCount() - 1;
        t.setAttribute(last, "sn");
        t.setCondition(last, "Present");
        // Once there is a join, a group of one row also keeps its own brackets, as in "(&(sn=*))".
        QCOMPARE(t.filter(), QStringLiteral("(&(|(cn=a)(cn=b))(&(sn=*)))"));
        // Inserted directly below row 1, so between cn=a and cn=b, with the default attribute.
        // This is the "(objectClass=*)" in the middle of the last filter.
        const int third = t.addRowBelow(1);
        QCOMPARE(t.rows()[third].rowOperator, QStringLiteral("Or"));  // the group's word
        t.setJoinOperation("Or");
        t.setNegated(true);
        QCOMPARE(t.filter(), QStringLiteral("(!(|(|(cn=a)(objectClass=*)(cn=b))(&(sn=*))))"));
        QVERIFY(!t.removeRow(1));  // a group's first row stays
    }

    // Saving and loading give back rows, groups and operators; group numbers stay unique.
    void saveAndLoadRoundTrip()
    {
        FilterTable t(schema);
        t.addRowBelow(1);
        t.setRowOperator(2, "Or");
        t.addJoin();
        t.addJoin();
        // Set after both joins were added, yet both are saved as "OrJoin": the word belongs to the
        // whole table, not to a single join.
        t.setJoinOperation("Or");
        // The value contains the field separator itself and is saved without escaping it.
        t.setValue(t.rowCount() - 1, "v#42w");
        const QString saved = t.saveAsString();
        QCOMPARE(saved.count("OrJoin\n"), 2);

        FilterTable u(schema);
        QVERIFY(u.buildFromString(saved));
        QCOMPARE(u.joinOperation(), QStringLiteral("Or"));
        QCOMPARE(u.joinCount(), 2);
        QCOMPARE(u.rows()[2].rowOperator, QStringLiteral("Or"));
        // The value is cut at its "#42" on loading.
        QCOMPARE(u.rows().last().value, QStringLiteral("v"));
        // Three groups under the outer "|": the two Or rows, the default row, and the row whose
        // value is now "v". Its condition is still "Begining With", hence "v*".
        QCOMPARE(u.filter(), QStringLiteral("(|(|(objectClass=*)(objectClass=*))(&(objectClass=*))(&(objectClass=v*)))"));

        // Removing the first join then adding one: the new group is its own.
        int firstJoin = -1;
        for (int i = 0; i < u.rowCount(); ++i)
            if (u.rows()[i].kind == Kind::Join && firstJoin < 0)
                firstJoin = i;
        // Takes out the join together with its group and leaves the "v" group. If the join added
        // next got the number of that group, removing it would take the "v" row along; the last
        // comparison of this test rules that out.
        QVERIFY(u.removeJoin(firstJoin));
        u.addJoin();
        QCOMPARE(u.joinCount(), 2);
        int lastJoin = -1;
        // No guard as in the loop above, so the index ends at the last join, the one just added.
        for (int i = 0; i < u.rowCount(); ++i)
            if (u.rows()[i].kind == Kind::Join)
                lastJoin = i;
        QVERIFY(u.removeJoin(lastJoin));
        QCOMPARE(u.joinCount(), 1);
        QCOMPARE(u.rows().last().value, QStringLiteral("v"));
    }

    void loadingEdges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // Counts the spacers and the rows kept from before a failure. An empty filter column means
        // the filter is not compared.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("filter");
        // An empty text is valid and replaces the initial table with no rows at all.
        QTest::newRow("empty file") << "" << true << 0 << "(&)";
        // Three rows give the wrapped "(&(cn=a))", while one spacer and one condition give the
        // bare "(cn=a)".
        QTest::newRow("two spacers") << "Empty\nEmpty\n#42#42cn#42#42Equal To#42#42a#42#42add#42sub\n" << true << 3
                                     << "(&(cn=a))";
        // The blank third line ends the loading. The cn row before it stays and the sn line after
        // it is not read.
        QTest::newRow("short line stops")
            << "Empty\n#42#42cn#42#42Equal To#42#42a#42#42add#42sub\n\n#42#42sn#42#42Equal To#42#42b#42#42add#42sub\n"
            << false << 2 << "(cn=a)";
        // The value is empty, but "add" and "sub" behind it keep the line at full length. In "only
        // five fields" nothing follows the caption, the empty fields at the end do not count, and
        // the line is refused.
        QTest::newRow("full line with an empty value") << "Empty\n#42#42cn#42#42Equal To#42#42#42#42add#42sub" << true
                                                     << 2 << "(cn=)";
        QTest::newRow("seven fields") << "Empty\nAnd#42#42cn#42#42Equal To#42#42x" << true << 2 << "(cn=x)";
        QTest::newRow("only five fields") << "Empty\nAnd#42#42cn#42#42Equal To#42#42" << false << 1 << "";
        // Loads as "Begining With", which turns the value a into "a*".
        QTest::newRow("unknown caption") << "Empty\n#42#42cn#42#42Sort Of#42#42a#42#42add#42sub\n" << true << 2
                                         << "(cn=a*)";
        // An attribute outside the list would compose "(=a)": the loading stops at its line.
        QTest::newRow("unknown attribute stops")
            << "Empty\n#42#42cn#42#42Equal To#42#42a#42#42add#42sub\nOr#42#42bogus#42#42Equal To#42#42b#42#42add#42sub\n"
            << false << 2 << "(cn=a)";
    }
    void loadingEdges()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, rows);
        QFETCH(QString, filter);
        FilterTable t(schema);
        QString error;
        QCOMPARE(t.buildFromString(text, &error), ok);
        // The error text is set exactly when loading fails, so a caller can show it without
        // further checks.
        QCOMPARE(error.isEmpty(), ok);
        QCOMPARE(t.rowCount(), rows);
        if (!filter.isEmpty())
            QCOMPARE(t.filter(), filter);
    }

    void unknownAttributeIsNamed()
    {
        FilterTable t(schema);
        QString error;
        QVERIFY(!t.buildFromString("Empty\n#42#42cn#42#42Equal To#42#42a\n#42#42bogus#42#42Equal To#42#42a\n", &error));
        QCOMPARE(error, QStringLiteral("Line 3 of the saved filter names an unknown attribute \"bogus\": "
                                       "#42#42bogus#42#42Equal To#42#42a"));
        // A builder whose attribute box takes typed names takes any attribute description.
        FilterTable free(schema);
        // Must be set before loading, since the names are checked line by line during it. The
        // space in "car license" is refused even so, because an attribute description cannot
        // contain one.
        free.setFreeAttributes(true);
        QVERIFY(free.buildFromString("#42#42carLicense#42#42Equal To#42#42a\n", &error));
        QCOMPARE(free.filter(), QStringLiteral("(&(carLicense=a))"));
        QVERIFY(!free.buildFromString("#42#42car license#42#42Equal To#42#42a\n", &error));
        QCOMPARE(error, QStringLiteral("Line 1 of the saved filter names an unknown attribute \"car license\": "
                                       "#42#42car license#42#42Equal To#42#42a"));
    }

    // Files are written in UTF-8; files of older versions in Windows-1252 still read.
    void filesAndEncodings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ldapfilter.txt");
        QString error;
        QVERIFY(TextFiles::write(path, QStringLiteral("#42#42cn#42#42Equal To#42#42Jürgen €"), &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // In UTF-8 the ü takes two bytes and the euro sign three; in Windows-1252 each is a single
        // byte, fc and 80. Those bytes are not valid UTF-8 in that place, which is how decode can
        // tell the two apart.
        QCOMPARE(f.readAll(), QByteArray("#42#42cn#42#42Equal To#42#42J\xc3\xbcrgen \xe2\x82\xac"));
        QCOMPARE(TextFiles::decode(QByteArray("J\xfcrgen \x80")), QStringLiteral("Jürgen €"));
        QString text;
        QVERIFY(!TextFiles::read(dir.filePath("missing.txt"), &text, &error));
        QVERIFY2(error.contains("missing.txt"), qPrintable(error));
        // write does not create missing folders; it fails and names the file.
        QVERIFY(!TextFiles::write(dir.filePath("no/such/folder/x.txt"), "x", &error));
        QVERIFY2(error.contains("x.txt"), qPrintable(error));
    }
};

// No widgets are used here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_FilterTable)
#include "tst_FilterTable.moc"
