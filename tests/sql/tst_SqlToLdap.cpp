// test-labels: unit
// The WHERE clause to LDAP filter translation, byte for byte, with the clock and zone fixed.
#include "sql/SQLException.h"
#include "sql/SqlTimeContext.h"
#include "sql/SqlToLdap.h"

#include <QTimeZone>
#include <QtTest>

using namespace ombrel::sql;

// Checks the filter that SqlToLdap::convertToLdap makes from a WHERE clause, and the text of the
// SQLException it throws when it refuses one. QtTest runs each _data slot first to fill a table,
// then the slot of the same name once per row. The time tests install a SqlTimeContext with a
// fixed clock and fixed attribute lookups; it is shared by the whole process, so cleanup() resets
// it after every row. The other tests install none. Filters and messages in the tables are
// compared whole, so a changed blank or a different nesting fails a row.
class tst_SqlToLdap : public QObject
{
    Q_OBJECT

private:
    // 2024-03-15 10:20:30.000 in a zone one hour ahead of UTC; editors by attribute name.
    static void installFixedTime(bool activeDirectory)
    {
        SqlTimeContext context;
        // The zone is a plain offset of 3600 seconds without daylight saving, so 10:20:30 here is
        // 09:20:30 UTC on any machine. Local midnight falls at 23:00 UTC of the day before, hence
        // the 225959Z and 230000Z in the expected filters.
        context.now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30), QTimeZone(3600)); };
        // The editor decides how a time is written: generalized time, 100-nanosecond steps since
        // 1601 or seconds since 1970. An attribute without an entry here can still count as a time
        // through its syntax (oldStamp) or through schemaEditor (badPasswordTime).
        context.timeEditor = [](const QString &attribute, const QString &) -> std::optional<QString> {
            if (attribute == QLatin1String("whenCreated"))
                return QStringLiteral("Generalized Time Editor");
            // This attribute has no entry in the syntax lookup below. It stands for an operational
            // attribute of unknown syntax, which is still accepted and written as generalized
            // time, while entryUUID has a known syntax that is no time and is refused.
            if (attribute == QLatin1String("modifyTimestamp"))
                return QStringLiteral("Operational attributes:");
            if (attribute == QLatin1String("pwdLastSet"))
                return QStringLiteral("AD Time Editor");
            if (attribute == QLatin1String("x"))
                return QStringLiteral("Unix Time Editor");
            if (attribute == QLatin1String("msDS-Attr2"))
                return QStringLiteral("AD Time Editor");
            // Operational attributes: their syntax decides, not the editor's name.
            if (attribute == QLatin1String("createTimestamp") || attribute == QLatin1String("entryUUID"))
                return QStringLiteral("Operational attributes:");
            // The editor says text but the syntax below says generalized time; the
            // syntax-over-editor row passes only if the syntax wins.
            if (attribute == QLatin1String("lastSeen"))
                return QStringLiteral("Text Editor");
            return std::nullopt;
        };
        context.syntax = [](const QString &attribute, const QString &) -> std::optional<QString> {
            if (attribute == QLatin1String("createTimestamp") || attribute == QLatin1String("lastSeen"))
                return QStringLiteral("1.3.6.1.4.1.1466.115.121.1.24");
            // The {32} is a length bound behind the syntax number. The utc-syntax row passes only
            // if the syntax is recognised in spite of it, so comparing the whole string with the
            // bare number is not enough.
            if (attribute == QLatin1String("oldStamp"))
                return QStringLiteral("1.3.6.1.4.1.1466.115.121.1.53{32}");
            if (attribute == QLatin1String("entryUUID"))
                return QStringLiteral("1.3.6.1.1.16.1");
            return std::nullopt;
        };
        // What the value-editor tables give by the schema (an unattended run has no tab).
        context.schemaEditor = [](const QString &attribute, const QString &) -> std::optional<QString> {
            if (attribute == QLatin1String("badPasswordTime"))
                return QStringLiteral("AD Time Editor");
            // Attributes such as cn have no entry in the two lookups above and get a text editor
            // here, so a time word compared with them is an error.
            return QStringLiteral("Text Editor");
        };
        // Captured by value, because the converter calls this after installFixedTime() has
        // returned. The flag changes the generalized form: 20240310092030.0Z with Active
        // Directory, 20240215092030Z without.
        context.activeDirectory = [activeDirectory](const QString &) { return activeDirectory; };
        SqlTimeContext::install(context);
    }

private Q_SLOTS:
    // QtTest calls this after a failed row too, so the fixed clock does not leak into tests that
    // install no context.
    void cleanup() { SqlTimeContext::reset(); }

    void translates_data()
    {
        // QFETCH finds a column by name and type at run time, so these must stay in step with the
        // fetches in translates().
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filter");
        QTest::newRow("quoted") << "cn='John Smith' and sn=x" << "(&(cn=John Smith)(sn=x))";
        QTest::newRow("group") << "objectClass=groupPolicyContainer and (flags=3 or flags=1)"
                               << "(&(objectClass=groupPolicyContainer)(|(flags=3)(flags=1)))";
        // ANDs nest to the right in pairs and are not flattened: A and B and C gives (&A(&BC)). A
        // filter has no "not equal" operator, so != becomes a negated equality.
        QTest::newRow("four-and") << "objectCategory='person' and objectClass='user' and sAMAccountType!=805306370 and "
                                     "(accountExpires=0 or accountExpires=9223372036854775807)"
                                  << "(&(objectCategory=person)(&(objectClass=user)(&(!(sAMAccountType=805306370))"
                                     "(|(accountExpires=0)(accountExpires=9223372036854775807)))))";
        QTest::newRow("is-not-null") << "(objectClass=group and member is not null) or (objectClass=groupOfNames and member is not null)"
                                     << "(|(&(objectClass=group)(member=*))(&(objectClass=groupOfNames)(member=*)))";
        QTest::newRow("like-is-null") << "cn like 'a%' and mail is null" << "(&(cn=a*)(!(mail=*)))";
        // The clause holds a\%b: the backslash makes the percent sign plain text and is dropped
        // itself. Under LIKE an unescaped % becomes the wildcard *, as in the row above.
        QTest::newRow("escaped-percent") << "cn = 'a\\%b'" << "(cn=a%b)";
        // AND binds tighter than OR, and ORs nest to the left: b=2 and c=3 are paired first, that
        // pair joins a=1, and the result joins d=4.
        QTest::newRow("or-and-or") << "a=1 or b=2 and c=3 or d=4" << "(|(|(a=1)(&(b=2)(c=3)))(d=4))";
        // NOT takes just the next condition, so b=2 is negated before the AND adds c=3.
        QTest::newRow("or-not-and") << "a=1 or not b=2 and c=3" << "(|(a=1)(&(!(b=2))(c=3)))";
        QTest::newRow("nested") << "a=1 or (b=2 and c=3 or d=4) and e=5" << "(|(a=1)(&(|(&(b=2)(c=3))(d=4))(e=5)))";
        QTest::newRow("and-chain") << "cn=a and b=2 and c=3" << "(&(cn=a)(&(b=2)(c=3)))";
        QTest::newRow("not-group") << "not (cn=x or sn=y)" << "(!(|(cn=x)(sn=y)))";
        QTest::newRow("not-group-tight") << "not(cn=x or sn=y)" << "(!(|(cn=x)(sn=y)))";
        QTest::newRow("double-paren") << "( ( cn=x ) )" << "(cn=x)";
        QTest::newRow("paren-and") << "(cn=x)and (sn=y)" << "(&(cn=x)(sn=y))";
        QTest::newRow("keyword-in-quotes") << "cn='Smith and Jones'" << "(cn=Smith and Jones)";
        // Quoted parentheses are value text. They open no group, and they go out as \28 and \29
        // because a bare one would break the filter's own structure.
        QTest::newRow("paren-in-quotes") << "cn='a(b)' or sn=c" << "(|(cn=a\\28b\\29)(sn=c))";
        // An apostrophe inside a bare value opens no quote; it stands for itself.
        QTest::newRow("apostrophe-in-name") << "sn=O'Brien" << "(sn=O'Brien)";
        // An "and" with nothing behind it is read as part of the value, whereas one at the start
        // of the clause is refused (see leading-and).
        QTest::newRow("keyword-at-end") << "a=1 and" << "(a=1 and)";
        QTest::newRow("placeholder") << "cn={0} and sn={1}" << "(&(cn={0})(sn={1}))";
        // Backslash escapes in a bare value pass through unchanged, and the escaped parentheses
        // count neither as a group nor towards the balance.
        QTest::newRow("legacy escapes") << "cn=a\\*b\\(c\\)\\\\ and sn=\\2a" << "(&(cn=a\\*b\\(c\\)\\\\)(sn=\\2a))";
        QTest::newRow("ge-blanks") << "uidNumber >= 1000" << "(uidNumber>=1000)";
        // Operators and LIKE are read outside quotes only: in a quoted value they are text.
        QTest::newRow("not-equals-in-quotes") << "description='x != y'" << "(description=x != y)";
        QTest::newRow("like-in-quotes") << "description='x like y'" << "(description=x like y)";
        QTest::newRow("ge-in-quotes") << "description = 'x >= y'" << "(description=x >= y)";
        // The operator is the one outside the quotes, here !=, so the = in a=b stays in the value.
        QTest::newRow("not-equals-quoted-equals") << "description!='a=b'" << "(!(description=a=b))";
        QTest::newRow("like-quoted-operator") << "cn like 'a<=%'" << "(cn=a<=*)";
        QTest::newRow("doubled-apostrophe") << "sn='O''Brien' and cn=x" << "(&(sn=O'Brien)(cn=x))";
    }
    void translates()
    {
        QFETCH(QString, where);
        QFETCH(QString, filter);
        QCOMPARE(SqlToLdap().convertToLdap(where, std::nullopt), filter);
    }

    void aliases_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filter");
        QTest::newRow("equals") << "name = 'x'" << "(cn=x)";
        QTest::newRow("is-null") << "name is null" << "(!(cn=*))";
        // An alias is replaced in the = and IS NULL rows above but not with !=. Mapping it there
        // as well would change the filter and fail this row.
        QTest::newRow("not-equals-keeps-alias") << "name != 'x'" << "(!(name=x))";
    }
    void aliases()
    {
        QFETCH(QString, where);
        QFETCH(QString, filter);
        const SqlToLdap::AliasMap map{{QStringLiteral("name"), QStringLiteral("cn")}};
        QCOMPARE(SqlToLdap().convertToLdap(where, map), filter);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("message");
        QTest::newRow("is-foo") << "cn is foo" << "Unexpected token near IS";
        QTest::newRow("leading-and") << "and b=1" << "Incomplete WHERE clause: and b=1";
        QTest::newRow("empty") << "  " << "Empty WHERE clause";
        // A filter the directory would refuse ("Bad search filter") is refused here, naming it.
        const QString none = QStringLiteral("The WHERE condition %1 compares with none of =, !=, >=, <=, ~=, LIKE or IS "
                                            "NULL; the directory would refuse it, so the statement was not run. WHERE: %2");
        QTest::newRow("greater") << "cn > 5" << none.arg("cn > 5", "cn > 5");
        // The refused part is named without its quotes (b), while the clause at the end is
        // repeated as written. The two-argument arg() fills both markers in one pass, so inserted
        // text is not searched for markers again.
        QTest::newRow("or with a bare value") << "cn='a' or 'b'" << none.arg("b", "cn='a' or 'b'");
        // The backslash keeps the next apostrophe from closing the quote, so the value runs on to
        // the last one and is x\' y. The pair \' is then refused, as it is neither a hexadecimal
        // escape nor one of the listed characters.
        QTest::newRow("backslash before an apostrophe")
            << "description='x\\' y'"
            << "The WHERE condition description=x\\' y cannot be sent: a backslash in a value stands before two "
               "hexadecimal digits (\\27 for an apostrophe) or one of ( ) * \\. The statement was not run. WHERE: "
               "description='x\\' y'";
        QTest::newRow("backslash at the end") << "cn=ab\\" << "The WHERE condition cn=ab\\ cannot be sent: a backslash in a value stands before two "
               "hexadecimal digits (\\27 for an apostrophe) or one of ( ) * \\. The statement was not run. WHERE: cn=ab\\";
        QTest::newRow("text-after-quote") << "cn='a' b" << "Text after the quoted value 'a' is no part of the statement; "
                                                          "the statement was not run. Written after it: b";
    }
    void refuses()
    {
        QFETCH(QString, where);
        QFETCH(QString, message);
        try {
            SqlToLdap().convertToLdap(where, std::nullopt);
            // Reached only when nothing was thrown; QFAIL records the failure for this row. An
            // exception of another type is not caught below and fails the test as well.
            QFAIL("no error");
        } catch (const SQLException &e) {
            QCOMPARE(e.getMessage(), message);
        }
    }

    void timeValues_data()
    {
        QTest::addColumn<bool>("activeDirectory");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filter");
        // 09:20:30 UTC on 15 March less five days is 20240310092030, with the .0 fraction of the
        // Active Directory form.
        QTest::newRow("generalized-ad") << true << "whenCreated >= currenttimestamp -5 days"
                                        << "(whenCreated>=20240310092030.0Z)";
        // The end of the local day is 23:59:59, which is 22:59:59 UTC on the same date.
        QTest::newRow("operational-end-of-day") << false << "modifyTimestamp <= currentendofday"
                                                << "(modifyTimestamp<=20240315225959Z)";
        // The start of 14 March local is 23:00 UTC on 13 March, or 1710370800 seconds since 1970.
        // Adding the 11644473600 seconds between 1601 and 1970 and multiplying by ten million
        // gives the expected number.
        QTest::newRow("ad-start-of-day") << true << "pwdLastSet >= currentstartofday -1 days"
                                         << "(pwdLastSet>=133548444000000000)";
        // One hour after the fixed time is 10:20:30 UTC, or 1710498030 seconds since 1970.
        QTest::newRow("unix") << false << "x >= currenttimestamp +1 hours" << "(x>=1710498030)";
        QTest::newRow("months") << false << "whenCreated >= currenttimestamp - 1 months"
                                << "(whenCreated>=20240215092030Z)";
        // The words as the report catalogue and the pane's picker write them.
        QTest::newRow("catalogue-case") << false << "createTimestamp >= CurrentTimestamp -7 days"
                                        << "(createTimestamp>=20240308092030Z)";
        // Both conditions mean 14 March in local time, so the range in UTC runs from 23:00:00 on
        // the 13th to 22:59:59 on the 14th. Each side keeps its own day bound and offset.
        QTest::newRow("catalogue-day-range") << false
                                             << "createTimestamp <= CurrentEndofDay -1 days and createTimestamp >=CurrentStartofDay -1 days"
                                             << "(&(createTimestamp<=20240314225959Z)(createTimestamp>=20240313230000Z))";
        QTest::newRow("upper-case") << false << "modifyTimestamp>=CURRENTSTARTOFDAY" << "(modifyTimestamp>=20240314230000Z)";
        QTest::newRow("syntax-over-editor") << false << "lastSeen >= CurrentTimestamp" << "(lastSeen>=20240315092030Z)";
        // The UTC time form has a two-digit year, so 2024 is written 24; that is also why its
        // range is limited (see utc-after-2049).
        QTest::newRow("utc-syntax") << false << "oldStamp >= currenttimestamp" << "(oldStamp>=240315092030Z)";
        QTest::newRow("editor by schema") << true << "badPasswordTime >= currentstartofday -1 days"
                                          << "(badPasswordTime>=133548444000000000)";
        // Digits and a minus sign in the name are no part of the offset.
        QTest::newRow("name-with-digits") << true << "msDS-Attr2 >= CurrentTimestamp +1 days" << "(msDS-Attr2>=133550544300000000)";
    }
    void timeValues()
    {
        QFETCH(bool, activeDirectory);
        QFETCH(QString, where);
        QFETCH(QString, filter);
        installFixedTime(activeDirectory);
        QCOMPARE(SqlToLdap().convertToLdap(where, std::nullopt), filter);
    }

    void timeValueErrors_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("message");
        // An offset needs its plus or minus sign; a bare number after the time word is not taken
        // as an addition.
        QTest::newRow("no-sign") << "whenCreated >= currenttimestamp 5 days"
                                 << "Not a correct syntax: whenCreated >= currenttimestamp 5 days";
        QTest::newRow("no-time-attribute") << "cn >= currenttimestamp"
                                           << "Not a correct syntax attribute must be a time attribute cn >= currenttimestamp";
        QTest::newRow("operational-not-time") << "entryUUID >= CurrentTimestamp"
                                              << "Not a correct syntax attribute must be a time attribute entryUUID >= CurrentTimestamp";
        QTest::newRow("no-time-attribute-catalogue-case") << "cn >= CurrentEndofDay"
                                                          << "Not a correct syntax attribute must be a time attribute cn >= CurrentEndofDay";
        QTest::newRow("unbalanced-open") << "(cn=a" << "Unbalanced parentheses in WHERE clause: (cn=a";
        // It has as many opening as closing parentheses, so comparing totals would accept it. The
        // closing one comes first, and that is what has to be noticed.
        QTest::newRow("unbalanced-close") << "cn=a) or (sn=b" << "Unbalanced parentheses in WHERE clause: cn=a) or (sn=b";
        QTest::newRow("unbalanced-nested") << "((cn=a) and sn=b" << "Unbalanced parentheses in WHERE clause: ((cn=a) and sn=b";
        // One offset at most, a whole number, and a time the attribute's form can hold.
        QTest::newRow("two-offsets") << "whenCreated >= CurrentTimestamp -7 days +3 hours"
                                     << "Not a correct syntax: whenCreated >= CurrentTimestamp -7 days +3 hours";
        QTest::newRow("fraction") << "whenCreated >= CurrentTimestamp - 1.5 days"
                                  << "Not a correct syntax: whenCreated >= CurrentTimestamp - 1.5 days";
        QTest::newRow("text-before-word") << "whenCreated >= since CurrentTimestamp"
                                          << "Not a correct syntax: whenCreated >= since CurrentTimestamp";
        // A million days is more than 2700 years, so the result lies before year 1. The next rows
        // cross the other limits: 10024 has five digits, 1524 lies before 1601, 1964 before 1970
        // and 2054 after 2049.
        QTest::newRow("before-year-1") << "whenCreated >= CurrentTimestamp -1000000 days"
                                       << "The time is outside the range of whenCreated: whenCreated >= CurrentTimestamp -1000000 days";
        QTest::newRow("after-year-9999") << "whenCreated >= CurrentTimestamp +8000 years"
                                         << "The time is outside the range of whenCreated: whenCreated >= CurrentTimestamp +8000 years";
        QTest::newRow("before-1601") << "pwdLastSet >= CurrentTimestamp -500 years"
                                     << "The time is outside the range of pwdLastSet: pwdLastSet >= CurrentTimestamp -500 years";
        QTest::newRow("before-1970") << "x >= CurrentTimestamp -60 years"
                                     << "The time is outside the range of x: x >= CurrentTimestamp -60 years";
        QTest::newRow("utc-after-2049") << "oldStamp >= CurrentTimestamp +30 years"
                                        << "The time is outside the range of oldStamp: oldStamp >= CurrentTimestamp +30 years";
        QTest::newRow("no-operator") << "currenttimestamp"
                                     << "Not a correct syntax must contain one of these operators (=,!=,>=,<=,~=) currenttimestamp";
    }
    void timeValueErrors()
    {
        QFETCH(QString, where);
        QFETCH(QString, message);
        // Needed even for errors: the range rows depend on the fixed year 2024, and the attribute
        // lookups decide which message comes.
        installFixedTime(false);
        try {
            SqlToLdap().convertToLdap(where, std::nullopt);
            QFAIL("no error");
        } catch (const SQLException &e) {
            QCOMPARE(e.getMessage(), message);
        }
    }

    void statusLineShowsFilter()
    {
        QString shown;
        // The listener is set for the class, not for one converter, so it hears the temporary
        // objects below. It writes to the local string by reference.
        SqlToLdap::setStatusListener([&shown](const QString &text) { shown = text; });
        SqlToLdap().convertToLdap(QStringLiteral("cn=a"), std::nullopt);
        QCOMPARE(shown, QStringLiteral("SQLLDAP Filter:(cn=a)"));
        SqlToLdap().convertToLdap(QStringLiteral("cn=a and userPassword='s3cret'"), std::nullopt);
        // Taken out before the check, since a failing QVERIFY2 returns at once and the listener
        // refers to a local variable.
        SqlToLdap::setStatusListener({});
        QVERIFY2(!shown.contains(QLatin1String("s3cret")), qPrintable(shown));
    }
};

// No test needs a window, so a main without GUI is enough. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SqlToLdap)
#include "tst_SqlToLdap.moc"
