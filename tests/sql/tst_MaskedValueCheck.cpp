// test-labels: unit
// The mask shown in place of a password ("********") found where a statement gives a password
// attribute a value: every statement that the masker masks for History and the log is refused
// naming the attribute, the statement as typed is not, and the mask elsewhere (inside another
// value, as the value of another attribute, part of a longer value) is text. The statement
// reader every road uses carries the refusal.
#include "SettingsHome.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/MaskedValueCheck.h"
#include "sql/SqlText.h"
#include "sql/SqlTokens.h"
#include "util/PasswordValueMasker.h"

#include <QtTest>

using ombrel::sql::MaskedValueCheck;
using ombrel::sql::SqlText;
using ombrel::sql::SqlTokens;
using ombrel::util::PasswordValueMasker;

namespace {
const QStringList passwordAttributes{QStringLiteral("userPassword"), QStringLiteral("unicodePwd"),
                                     QStringLiteral("mySecretAttr")};
}

class tst_MaskedValueCheck : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;

private Q_SLOTS:
    // A statement as typed, and the copy History and the log show of it.
    void maskedCopiesAreFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("set, quoted") << "update ou=p set userPassword='Secr3t', cn='x' where uid=a"
                                     << QStringList{"userPassword"};
        QTest::newRow("set, unquoted with a blank, any case")
            << "UPDATE ou=p SET USERPASSWORD = two words subtreescope;" << QStringList{"USERPASSWORD"};
        QTest::newRow("set, double quotes and a comma") << "update ou=p set cn=x, unicodePwd=\"a,b c\""
                                                        << QStringList{"unicodePwd"};
        QTest::newRow("attribute option") << "update o=x set userPassword;binary='pw', cn=y"
                                          << QStringList{"userPassword;binary"};
        QTest::newRow("update entry") << "update entry cn=a do replace set unicodePwd=\"Pa ss\" do add set description='x'"
                                      << QStringList{"unicodePwd"};
        QTest::newRow("mapped attribute, two values") << "update o=x set mySecretAttr='a', userPassword='b' basescope"
                                                      << QStringList{"mySecretAttr", "userPassword"};
        QTest::newRow("where, not equal") << "select cn from o=x where userPassword != 'pw' or cn=x"
                                          << QStringList{"userPassword"};
        QTest::newRow("insert column") << "insert into cn=a,o=x (cn, userPassword, sn) values ('a', 'Secr,3t', 'b')"
                                       << QStringList{"userPassword"};
        // The column list is the one before VALUES, not the parentheses of the DN.
        QTest::newRow("insert, DN with parentheses")
            << "insert into cn=p(1),o=x (cn, unicodePwd) values ('p(1)', Base64Encoded('IgBhACIA'))"
            << QStringList{"unicodePwd"};
    }
    void maskedCopiesAreFound()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, named);
        const QString masked = PasswordValueMasker::maskStatement(typed, passwordAttributes);
        QVERIFY2(masked != typed, qPrintable(masked));
        QCOMPARE(MaskedValueCheck::maskedAttributes(SqlTokens(masked), passwordAttributes), named);
        QCOMPARE(MaskedValueCheck::maskedAttributes(SqlTokens(typed), passwordAttributes), QStringList());
    }

    void onlyPasswordValuesCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("typed as the value") << "update o=x set userPassword='********' basescope"
                                            << QStringList{"userPassword"};
        QTest::newRow("filter in parentheses") << "select cn from o=x where (&(userPassword=********)(cn=x))"
                                               << QStringList{"userPassword"};
        QTest::newRow("like") << "select cn from o=x where userPassword like '********'" << QStringList{"userPassword"};
        QTest::newRow("inside another quoted value") << "update o=x set description='userPassword=********'"
                                                     << QStringList();
        QTest::newRow("value of another attribute") << "update o=x set description='********', cn=********"
                                                    << QStringList();
        QTest::newRow("similar name") << "update o=x set userPasswordHint='********'" << QStringList();
        QTest::newRow("part of a longer value") << "update o=x set userPassword='********1'" << QStringList();
        QTest::newRow("insert, another column")
            << "insert into cn=a,o=x (description, userPassword) values ('********', 'pw')" << QStringList();
    }
    void onlyPasswordValuesCount()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, named);
        QCOMPARE(MaskedValueCheck::maskedAttributes(SqlTokens(text), passwordAttributes), named);
    }

    // The one reading of a statement refuses it, so no road runs it; an attribute bound to a
    // password editor counts as the built-in ones do.
    void theStatementReaderRefuses()
    {
        QCOMPARE(SqlText::readStatement(QStringLiteral("update o=x set userPassword='********' basescope;")).refusal,
                 QStringLiteral("The value of userPassword is shown masked (********) and is not the password: type "
                                "the password again; the statement was not run."));
        ombrel::singletons::ReadWriteFileSingleton::preferences().attributeEditors.insert(
            QStringLiteral("mysecretattr"),
            ombrel::util::tableeditor::EditorDescription(QStringLiteral("mySecretAttr"), QStringLiteral("mySecretAttr"),
                                                         QStringLiteral("Password Editor"), true));
        QVERIFY(SqlText::readStatement(QStringLiteral("update o=x set mySecretAttr=******** basescope"))
                    .refusal.startsWith(QLatin1String("The value of mySecretAttr is shown masked")));
        QCOMPARE(SqlText::readStatement(QStringLiteral("update o=x set userPassword='Typed' basescope")).refusal,
                 QString());
    }
};

QTEST_MAIN(tst_MaskedValueCheck)
#include "tst_MaskedValueCheck.moc"
