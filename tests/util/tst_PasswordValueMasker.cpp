// test-labels: unit
// Password values masked in statements and log lines to the end of the value as the
// statement grammar delimits it: doubled and backslash-escaped quotes, unquoted runs with
// blanks, attribute options, WHERE conditions, update-entry clauses and INSERT columns.
#include "log/LogFiles.h"
#include "util/PasswordValueMasker.h"

#include <QtTest>

using ombrel::log::LogFiles;
using ombrel::util::PasswordValueMasker;

class tst_PasswordValueMasker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesMaskedToTheirEnd_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("masked");
        QTest::newRow("unquoted with a blank")
            << "update ou=p set userPassword=two words where uid=a" << "update ou=p set userPassword=******** where uid=a";
        QTest::newRow("unquoted, last in the statement")
            << "update ou=p set cn=x, userPassword=two words" << "update ou=p set cn=x, userPassword=********";
        QTest::newRow("doubled quote") << "update ou=p set userPassword='it''s secret', cn='x'"
                                       << "update ou=p set userPassword='********', cn='x'";
        QTest::newRow("backslash-escaped quote") << "update ou=p set userPassword='it\\'s s3cr3t' where cn=a"
                                                 << "update ou=p set userPassword='********' where cn=a";
        QTest::newRow("comma inside quotes") << "update ou=p set userPassword=\"a,b c\", cn=x"
                                             << "update ou=p set userPassword=\"********\", cn=x";
        QTest::newRow("escaped comma, unquoted") << "update ou=p set userPassword=a\\,b c, cn=x"
                                                 << "update ou=p set userPassword=********, cn=x";
        QTest::newRow("attribute option") << "update o=x set userPassword;binary=abc def, cn=y"
                                          << "update o=x set userPassword;binary=********, cn=y";
        QTest::newRow("scope word after the value") << "UPDATE ou=p SET USERPASSWORD = Secr3t x subtreescope;"
                                                    << "UPDATE ou=p SET USERPASSWORD = ******** subtreescope;";
        QTest::newRow("unclosed quote hides the rest") << "update o=x set unicodePwd='abc, cn=x where uid=y"
                                                       << "update o=x set unicodePwd='********'";
        QTest::newRow("where condition with and") << "select cn from o=x where userPassword=ab cd and cn=x"
                                                  << "select cn from o=x where userPassword=******** and cn=x";
        QTest::newRow("other comparison") << "select cn from o=x where userPassword != 'a b' or cn=x"
                                          << "select cn from o=x where userPassword != '********' or cn=x";
        QTest::newRow("filter in parentheses") << "(&(userPassword=a b)(cn=x))" << "(&(userPassword=********)(cn=x))";
        QTest::newRow("update entry clauses")
            << "update entry cn=a do replace set unicodePwd=\"Pa ss\" do add set description='x'"
            << "update entry cn=a do replace set unicodePwd=\"********\" do add set description='x'";
        QTest::newRow("insert, option in the column")
            << "insert into cn=a,o=x (cn, userPassword;binary, sn) values ('a', 'it''s, here', 'b')"
            << "insert into cn=a,o=x (cn, userPassword;binary, sn) values ('a', '********', 'b')";
        QTest::newRow("insert, escaped quote") << "insert into cn=a (userPassword, sn) values ('x\\', y', 'b')"
                                               << "insert into cn=a (userPassword, sn) values ('********', 'b')";
        QTest::newRow("similar names untouched") << "update o=x set userPasswordHint='hint', xunicodePwd=1"
                                                 << "update o=x set userPasswordHint='hint', xunicodePwd=1";
        QTest::newRow("no password") << "select * from o=x where cn=a" << "select * from o=x where cn=a";
    }
    void valuesMaskedToTheirEnd()
    {
        QFETCH(QString, statement);
        QFETCH(QString, masked);
        const QStringList attributes = PasswordValueMasker::builtInPasswordAttributes();
        QCOMPARE(PasswordValueMasker::maskStatement(statement, attributes), masked);
        // A log line holds the statement after a prefix: masked the same way.
        const QString prefix = QStringLiteral("|12-17-26-01:00:00|  ");
        QCOMPARE(LogFiles::maskPasswordValues(prefix + statement, attributes), prefix + masked);
    }

    void ldifLinesOfALog()
    {
        const QStringList attributes = PasswordValueMasker::builtInPasswordAttributes();
        QCOMPARE(LogFiles::maskPasswordValues(QStringLiteral("dn: cn=a\nuserPassword;binary:: c2VjcmV0IHdvcmRz\ncn: a"),
                                              attributes),
                 QStringLiteral("dn: cn=a\nuserPassword;binary:: ********\ncn: a"));
    }
};

QTEST_GUILESS_MAIN(tst_PasswordValueMasker)
#include "tst_PasswordValueMasker.moc"
