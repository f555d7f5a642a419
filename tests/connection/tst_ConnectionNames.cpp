// The naming and checking rules the connection windows share: the proposed name of a new
// connection, the messages of the connection page in their order, the names of pasted
// copies, the marker that switches off directory-kind detection, and the TLS port tip.
#include "connection/ConnectionNames.h"

#include <QtTest>

using ombrel::connection::ConnectionNames;

// Checks the naming and page rules as plain functions, with no window open: each call gets the
// saved names or field texts as arguments and returns its answer. Three of the rules are driven by
// tables, where a _data method supplies rows to the test of the same name; the marker and the port
// tip are checked directly. Letter case is the point to watch, since proposed and entered names
// are compared without regard to it, while pasted names and the marker are compared exactly.
class tst_ConnectionNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testProposedName_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("none saved") << QStringList{} << "New Connection 1";
        // The lowest free number is taken, not the highest plus one: 1 and 3 are in use, so the
        // answer is 2.
        QTest::newRow("gap is filled") << QStringList{"New Connection 1", "New Connection 3"} << "New Connection 2";
        QTest::newRow("letter case aside") << QStringList{"new connection 1"} << "New Connection 2";
        // Only the exact number form takes a number. "01" is not read as 1, and the name without a
        // number takes none, so 1 is still free.
        QTest::newRow("other names do not count") << QStringList{"New Connection", "New Connection 01"}
                                                  << "New Connection 1";
    }
    void testProposedName()
    {
        QFETCH(QStringList, saved);
        QFETCH(QString, proposed);
        QCOMPARE(ConnectionNames::proposeNewConnectionName(saved), proposed);
    }

    void testPageCheck_data()
    {
        QTest::addColumn<QStringList>("values");  // name, host, port, protocol
        QTest::addColumn<QString>("ownName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isError");
        const QStringList saved{"Sales", "Lab"};
        QTest::newRow("all filled") << QStringList{"New", "h", "389", "LDAP v3"} << QString() << "" << false;
        // All four fields are empty but only the name is reported: the check stops at the first
        // problem, in the order name, host, port, protocol. A missing value gives a message
        // without being marked as an error.
        QTest::newRow("name first") << QStringList{"", "", "", ""} << QString()
                                    << "Connection Name must be specified" << false;
        QTest::newRow("taken in other case") << QStringList{"sales", "h", "389", "LDAP v3"} << QString()
                                             << "Connection Name \"sales\" already exists" << true;
        // The check for a taken name comes before the one for the host, so the clash is shown
        // although three fields are still empty.
        QTest::newRow("taken before missing host") << QStringList{"Lab", "", "", ""} << QString()
                                                   << "Connection Name \"Lab\" already exists" << true;
        // While a connection is edited its own saved name is left out of the clash check, again
        // ignoring case, so Sales can become SALES. The next row shows that other names still
        // clash.
        QTest::newRow("own name in other case") << QStringList{"SALES", "h", "389", "LDAP v3"} << "Sales" << ""
                                                << false;
        QTest::newRow("another's name while editing") << QStringList{"lab", "h", "389", "LDAP v3"} << "Sales"
                                                      << "Connection Name \"lab\" already exists" << true;
        QTest::newRow("host") << QStringList{"X", "", "389", "LDAP v3"} << QString() << "Hostname must be specified"
                              << false;
        QTest::newRow("port") << QStringList{"X", "h", "", "LDAP v3"} << QString() << "Port must be specified"
                              << false;
        QTest::newRow("protocol") << QStringList{"X", "h", "389", ""} << QString() << "Protocol must be specified."
                                  << false;
    }
    void testPageCheck()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, ownName);
        QFETCH(QString, message);
        QFETCH(bool, isError);
        const auto check = ConnectionNames::checkPage({values[0], values[1], values[2], values[3]},
                                                      {"Sales", "Lab"}, ownName);
        QCOMPARE(check.message, message);
        QCOMPARE(check.isError, isError);
        // ok() follows the message and not isError: a missing host has isError false, yet the page
        // is not ok.
        QCOMPARE(check.ok(), message.isEmpty());
    }

    void testPasteName_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("name");
        QTest::newRow("first copy") << QStringList{"Lab"} << "Copy of Lab";
        // The prefix is added again until the name is free: "Copy of Lab" is taken, so a second
        // "Copy of " goes in front. No number is used.
        QTest::newRow("copy exists") << QStringList{"Lab", "Copy of Lab"} << "Copy of Copy of Lab";
        QTest::newRow("exact comparison") << QStringList{"Lab", "copy of lab"} << "Copy of Lab";
    }
    void testPasteName()
    {
        QFETCH(QStringList, saved);
        QFETCH(QString, name);
        QCOMPARE(ConnectionNames::pasteName("Lab", saved), name);
    }

    void testMarkerAndTip()
    {
        QVERIFY(ConnectionNames::ignoresAutoDetection("Lab-IGNOREAUTODETECTION"));
        // The marker counts only in this exact case and at the very end of the name, so a suffix
        // such as "-2" switches detection on again.
        QVERIFY(!ConnectionNames::ignoresAutoDetection("Lab-ignoreautodetection"));
        QVERIFY(!ConnectionNames::ignoresAutoDetection("Lab-IGNOREAUTODETECTION-2"));
        QVERIFY(ConnectionNames::portTipDue("636", false));
        // A single digit is enough for the tip, so it can already be due while a port is being
        // typed. An empty port and 389 give none, nor does 636 once the second argument is true.
        QVERIFY(ConnectionNames::portTipDue("3", false));
        QVERIFY(!ConnectionNames::portTipDue("636", true));
        QVERIFY(!ConnectionNames::portTipDue("389", false));
        QVERIFY(!ConnectionNames::portTipDue("", false));
    }
};

QTEST_GUILESS_MAIN(tst_ConnectionNames)
#include "tst_ConnectionNames.moc"
