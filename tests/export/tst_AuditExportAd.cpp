// test-labels: ad gui
// The audit-export dialog on a Samba AD domain controller: a run of plain, deleted-objects and
// last-logon rows, the files read back with pdftotext and pdfinfo.
#include "AdTestBed.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ui/AuditExportDialogPdf.h"
#include "ldap/LDAPConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ui::AuditExportDialogPdf;

// Runs three audit exports through the dialog against a live domain controller and checks the PDF
// files left in a temporary folder. initTestCase builds one administrator browser from the
// fixture, or skips the whole run when the fixture is unavailable. The test then fills in the
// dialog, clicks export, waits for the end and reads the files back through command-line tools.
// The scripted interaction is shared so that a failure can quote what it was told.
class tst_AuditExportAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;

    // Blocks for up to 30 seconds and returns standard output only. A program that cannot start
    // gives empty text, so a check for expected text fails.
    static QString tool(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        home = std::make_unique<test::SettingsHome>();
        interaction = test::ScriptedInteraction::install();
        auto session = ombrel::test::adAdminSession(ad);
        browser = std::make_shared<browser::OmbrelBrowser>(ad.adminOverLdaps(QStringLiteral("AD")), session, false, true);
    }

    void cleanupTestCase()
    {
        // Cleanup also runs after a skipped initTestCase, when interaction is still null.
        if (interaction)
            test::ScriptedInteraction::uninstall();
    }

    void plainDeletedAndLastLogonRows()
    {
        // Declared before the dialog, so the folder is removed only after the dialog is destroyed.
        QTemporaryDir out;
        AuditExportDialogPdf dialog(nullptr, true, browser);
        dialog.show();
        dialog.fileNameCombo()->setEditText(out.path());
        dialog.searchBaseCombo()->setEditText(ad.baseDn());
        // Row 23 writes All_Users_Deleted_Recently.pdf and row 40 All_Users_Last_Logon.pdf, which
        // leaves All_Users.pdf for row 14.
        for (int row : {14, 23, 40})
            dialog.allCheckList().at(row)->setChecked(true);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        // The click does not finish the export; qWaitFor keeps the event loop turning while it
        // runs.
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isProcessing(); }, 120000));
        QVERIFY2(dialog.resultLabel(), qPrintable(interaction->told().join(QLatin1Char('|'))));
        QCOMPARE(dialog.resultLabel()->text(), QStringLiteral("Export Finished - Number of Files Created: 3"));

        QDir folder(dialog.directoryPath());
        // The list is exact, so a stray file fails too. By name, "." sorts before "_", which puts
        // All_Users.pdf first.
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
                 QStringList({"All_Users.pdf", "All_Users_Deleted_Recently.pdf", "All_Users_Last_Logon.pdf"}));
        const QString users = folder.filePath(QStringLiteral("All_Users.pdf"));
        QVERIFY(QRegularExpression(QStringLiteral("^Title:\\s+All Users$"), QRegularExpression::MultilineOption)
                    .match(tool(QStringLiteral("pdfinfo"), {users}))
                    .hasMatch());
        QVERIFY(tool(QStringLiteral("pdftotext"), {users, QStringLiteral("-")}).contains(ad.userSam()));
        // The deleted-objects row sends the show-deleted control: the deleted user is listed.
        const QString deleted = tool(QStringLiteral("pdftotext"),
                                     {folder.filePath(QStringLiteral("All_Users_Deleted_Recently.pdf")), QStringLiteral("-")});
        QVERIFY2(deleted.contains(ad.deletedUserSam()), qPrintable(deleted.left(400)));
        // The line end keeps a longer name that merely starts with the live user's name from
        // matching. Empty tool output cannot pass here, because the check above has already failed
        // on it.
        QVERIFY(!deleted.contains(ad.userSam() + QLatin1Char('\n')));
        const QString lastLogon = tool(QStringLiteral("pdftotext"),
                                       {folder.filePath(QStringLiteral("All_Users_Last_Logon.pdf")), QStringLiteral("-")});
        QVERIFY2(lastLogon.contains(ad.userSam()), qPrintable(lastLogon.left(400)));
    }
};

QTEST_MAIN(tst_AuditExportAd)
#include "tst_AuditExportAd.moc"
