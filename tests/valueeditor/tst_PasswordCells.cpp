// test-labels: unit
// Every table that shows a stored password says the same about it and never shows the value:
// the attribute table's rows, the report rows and the password editor's cell.
#include "SettingsHome.h"

#include "browser/EntryReader.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPEntry.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"
#include "valueeditor/common/BinaryValueTexts.h"

#include <QtTest>

using namespace ombrel;

// Feeds one stored value to three places and expects the same words from each: the two description
// functions are called directly, while the report row is built from an entry made for the test.
// Each data row is a stored value with the text shown for it.
class tst_PasswordCells : public QObject
{
    Q_OBJECT
    test::SettingsHome home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        singletons::ReadWriteFileSingleton::resetForTesting();
    }
    void cleanupTestCase()
    {
        shell::OmbrelMainApp::reset();
        singletons::ReadWriteFileSingleton::resetForTesting();
    }

    // The word between the braces decides the text. A known word gets its proper spelling, so
    // ssha256 reads SSHA-256; an unknown one is repeated as stored; an empty one leaves the
    // leading blank. Without a closing brace there is no scheme and the value counts as plain
    // text.
    void sameDescriptionEverywhere_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("secret") << "Plain text password";
        QTest::newRow("SSHA") << QByteArray("{SSHA}abcdefgh") << "SSHA hashed password";
        QTest::newRow("lower-case word") << QByteArray("{ssha256}abc") << "SSHA-256 hashed password";
        QTest::newRow("unknown scheme") << QByteArray("{foo}bar") << "foo hashed password";
        QTest::newRow("empty scheme") << QByteArray("{}abc") << " hashed password";
        QTest::newRow("no closing brace") << QByteArray("{broken") << "Plain text password";
        QTest::newRow("crypt") << QByteArray("{CRYPT}$6$salt$hash") << "CRYPT hashed password";
    }
    void sameDescriptionEverywhere()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        QCOMPARE(valueeditor::common::BinaryValueTexts::passwordDisplayValue(stored), shown);
        QCOMPARE(browser::EntryReader::passwordDescription(stored), shown);

        ldap::LDAPEntry entry(QStringLiteral("cn=Ann,dc=x"));
        entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("userPassword"), QList<QByteArray>{stored}));
        const auto rows = util::CommonUtil::ChildAttributeListForReport(entry, false, QStringLiteral("Reports"), nullptr);
        // The row is looked up by attribute name, so the test does not depend on its position or
        // on other rows in the report.
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [](const auto &r) { return r.attribute == QLatin1String("userPassword"); });
        // Has to come before the row is used, since end() must not be dereferenced.
        QVERIFY(row != rows.end());
        QCOMPARE(row->value, std::optional(shown));
        // Only the text hides the password; the row still carries the stored bytes unchanged.
        QCOMPARE(row->binaryValue, std::optional(stored));
    }
};

QTEST_MAIN(tst_PasswordCells)
#include "tst_PasswordCells.moc"
