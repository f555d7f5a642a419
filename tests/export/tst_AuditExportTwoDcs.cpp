// test-labels: ad gui
// test-fixture: two-dcs
// The audit-export dialog on a domain of two controllers: the two-statement rows take their
// multi-controller statement, and a last-logon row still writes its file when DC2 is stopped,
// the strip naming DC2 in dark red.
#include "AdTestBed.h"
#include "KeyStoreHome.h"
#include "TwoDcs.h"
#include "ScriptedInteraction.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/ui/AuditExportDialogPdf.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace ombrel;
using export_::ui::AuditExportDialogPdf;

// Runs the export dialog in its Excel form against a domain with two live controllers, first with
// both answering and then with one killed. One browser, opened on dc1 in initTestCase, serves both
// tests, so the session under test survives the loss of dc2. Qt Test runs the slots in declaration
// order, which keeps the statement check ahead of the test that ends dc2's process.
class tst_AuditExportTwoDcs : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // Members initialise in declaration order: dcs takes ad, and dc1 and dc2 are read from dcs, so
    // these lines can't be reordered.
    test::TwoDcs dcs{ad};
    const QString dc1 = dcs.dc1();
    const QString dc2 = dcs.dc2();

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here leaves interaction null and passes over both tests, yet cleanupTestCase
        // still runs, hence its null check.
        if (const QString why = dcs.skipReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        dcs.pinIn(home);
        interaction = test::ScriptedInteraction::install();
        browser = std::make_shared<browser::OmbrelBrowser>(dcs.definitionAt(dc1), dcs.sessionAt(dc1), false, true);
    }

    void cleanupTestCase()
    {
        if (interaction)
            test::ScriptedInteraction::uninstall();
    }

    void twoStatementRowsTakeTheMultiControllerStatement()
    {
        // Two entries are not enough here; a shorter list fails with its contents printed, before
        // the statements that depend on it are looked at.
        QVERIFY2(browser->ChildListForADDC().size() > 2, qPrintable(browser->ChildListForADDC().join(QLatin1Char(','))));
        AuditExportDialogPdf dialog(nullptr, false, browser);
        QVERIFY(dialog.allCheckList().at(15)->property("SQL:").toString().contains(QLatin1String("'1.2.840.113649'")));
        QVERIFY(dialog.allCheckList().at(35)->property("SQL:").toString().contains(QLatin1String("'1.2.840.113589'")));
        QVERIFY(!dialog.allCheckList().at(24)->property("SQL:").toString().contains(QLatin1String("ldapcontrols")));
    }

    // Last: DC2 stops for good.
    void aStoppedControllerIsNamedInTheStrip()
    {
        // An unset or non-numeric variable converts to 0, and kill with 0 or a negative pid would
        // signal a whole process group, possibly this test's own.
        const qint64 pid = qEnvironmentVariable("OMBREL_AD2_DC2_PID").toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        // A zero from kill means only that the signal was sent; exporting before dc2 stops
        // answering could still reach it and yield no error text.
        QTRY_VERIFY_WITH_TIMEOUT(!ombrel::test::answersOverLdaps(ad, dc2), 20000);

        QTemporaryDir out;
        AuditExportDialogPdf dialog(nullptr, false, browser);
        dialog.show();
        dialog.fileNameCombo()->setEditText(out.path());
        dialog.searchBaseCombo()->setEditText(ad.baseDn());
        dialog.allCheckList().at(40)->setChecked(true);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isProcessing(); }, 120000));
        QVERIFY2(dialog.resultLabel(), qPrintable(interaction->told().join(QLatin1Char('|'))));
        // The controller is named as the directory lists it (its DNS name, any letter case).
        const QString expected = QStringLiteral("Export Finished - Number of Files Created: 1    -- Error Occured, please "
                                                "see logs for details. Unable to connect to : ")
                                 + dc2 + QLatin1Char(' ');
        // The whole text is compared, including the single space after the controller name; only
        // letter case may differ.
        QVERIFY2(dialog.resultLabel()->text().compare(expected, Qt::CaseInsensitive) == 0,
                 qPrintable(dialog.resultLabel()->text()));
        QCOMPARE(dialog.resultLabel()->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(QDir(dialog.directoryPath()).entryList(QDir::Files), QStringList{"All_Users_Last_Logon.xls"});
    }
};

QTEST_MAIN(tst_AuditExportTwoDcs)
#include "tst_AuditExportTwoDcs.moc"
