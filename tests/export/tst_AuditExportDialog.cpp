// test-labels: gui ldap
// The audit-export dialog against a real slapd: its fields and tabs, the stored choices, the
// checks before a run, a run into a dated folder read back with pdfinfo, and the failures
// that bring it back to Ready; it opens at once while the server is frozen.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "StoppedProcess.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/AuditExportRun.h"
#include "export/ui/AuditExportDialogPdf.h"
#include "ldap/LDAPConnection.h"
#include "ldap/UiThreadGuard.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/HelpViewer.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ui::AuditExportDialogPdf;
using ombrel::test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

class tst_AuditExportDialog : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<ldap::LDAPConnection> session;
    std::shared_ptr<test::ScriptedInteraction> interaction;

    std::shared_ptr<browser::OmbrelBrowser> makeBrowser(const QString &name, const QString &baseDn)
    {
        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(name);
        d->setBaseDn(baseDn);
        d->setBindDN(SlapdFixture::rootDn());
        return std::make_shared<browser::OmbrelBrowser>(d, session, false, true);
    }

    static QString pdfInfo(const QString &path, const QString &field)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {path});
        p.waitForFinished(30000);
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(field + QLatin1Char(':')))
                return line.mid(field.size() + 1).trimmed();
        }
        return {};
    }

    static bool waitForReady(AuditExportDialogPdf &dialog)
    {
        return QTest::qWaitFor([&] { return !dialog.isProcessing(); }, 60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QString error;
        QVERIFY2(slapd.start(SlapdFixture::Options(), &error), qPrintable(error));
        session = ombrel::test::administratorSession(slapd);
        interaction = test::ScriptedInteraction::install();
        const auto r = slapd.ldapadd("dn: ou=Audit,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Audit\n\n"
                                     "dn: cn=ann,ou=Audit,dc=example,dc=com\nobjectClass: person\ncn: ann\nsn: A\n\n");
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

    void cleanupTestCase() { test::ScriptedInteraction::uninstall(); }

    void init() { interaction->clear(); }

    // A tab whose domain controllers were never read: the dialog opens at once, also with the
    // server frozen (they are read off the UI thread and kept for the tab once read), its rows
    // holding the statements for one controller meanwhile. "At once" is decided by events, not
    // by the time the window takes to build (seconds on a loaded machine): no directory call
    // on the UI thread, the dialog there before the held server is let go, and the read that
    // it started still waiting for the server, so that it ends with the list once the server
    // answers (a read waited for until it gave up would never bring it).
    void opensWithoutWaitingForTheControllers()
    {
        const auto browser = makeBrowser(QStringLiteral("frozen"), SlapdFixture::baseDn());
        QVERIFY(!browser->knownDCListForAD());
        {
            const pid_t pid = test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
            test::StoppedProcess stopped(pid, std::chrono::seconds(20));
            QVERIFY(stopped.stopped());
            const qsizetype faultsBefore = ldap::UiThreadGuard::faultCount();
            AuditExportDialogPdf dialog(nullptr, true, browser);
            const QByteArrayList faults = ldap::UiThreadGuard::takeFaultsFrom(faultsBefore);
            QVERIFY2(faults.isEmpty(), faults.join().constData());
            QVERIFY2(!stopped.resumedByCeiling(), "the dialog waited for the controllers on the UI thread");
            QVERIFY(!browser->knownDCListForAD());
            QVERIFY(!dialog.allCheckList().at(15)->property("SQL:").toString().contains(QLatin1String("ldapcontrols")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(browser->knownDCListForAD().has_value(), 20000);
    }

    void window()
    {
        const auto browser = makeBrowser(QStringLiteral("window"), SlapdFixture::baseDn());
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);
        QWidget parent;
        QPointer<AuditExportDialogPdf> dialog = AuditExportDialogPdf::openFromMainWindow(&parent, false);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Audit Exports in Excel Format"));
        QCOMPARE(dialog->size(), QSize(1110, 940));
        QVERIFY(!dialog->isModal());
        QVERIFY(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(dialog->informationText(), AuditExportDialogPdf::informationMessage);
        QCOMPARE(dialog->exportButton()->text(), QStringLiteral("Export"));
        QCOMPARE(dialog->tabFolder()->count(), 9);
        QCOMPARE(dialog->tabFolder()->tabText(0), QStringLiteral("Objects    "));
        QCOMPARE(dialog->tabFolder()->tabText(8), QStringLiteral("GPOs    "));
        QCOMPARE(dialog->tabFolder()->currentIndex(), 1);
        QCOMPARE(dialog->allCheckList().size(), qsizetype(197));
        QCOMPARE(dialog->allCheckList().at(14)->text(), QStringLiteral("All Users"));

        // "Check All" ticks every box and unticks them all, also boxes ticked one by one.
        dialog->allCheckList().at(5)->setChecked(true);
        QTest::mouseClick(dialog->checkAllBox(), Qt::LeftButton, {}, QPoint(4, dialog->checkAllBox()->height() / 2));
        QVERIFY(std::all_of(dialog->allCheckList().cbegin(), dialog->allCheckList().cend(),
                            [](QCheckBox *b) { return b->isChecked(); }));
        dialog->checkAllBox()->setChecked(false);
        QVERIFY(std::none_of(dialog->allCheckList().cbegin(), dialog->allCheckList().cend(),
                             [](QCheckBox *b) { return b->isChecked(); }));

        // With one controller or none, the two-statement rows keep their single statement.
        QVERIFY(!dialog->allCheckList().at(15)->property("SQL:").toString().contains(QLatin1String("ldapcontrols")));

        // The help page beside the program shows in the help window, also when the program was
        // started in a folder that holds no help.
        QTemporaryDir elsewhere;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const QString page = shell::ui::HelpLinks::helpUrl(AuditExportDialogPdf::helpTopic).toLocalFile();
        QVERIFY2(QFileInfo(page).size() > 0, qPrintable(page));
        dialog->openHelp();
        QDir::setCurrent(previous);
        auto *help = shell::ui::HelpViewer::current();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->page(), QUrl::fromLocalFile(page));
        QCOMPARE(help->windowTitle(), QStringLiteral("Audit exports — Ombrel Admin & Reports Help"));
        QVERIFY(page.endsWith(QLatin1String("/auditexport.html")));
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
    }

    void searchBaseAndStoredChoices()
    {
        {
            const auto noBase = makeBrowser(QStringLiteral("nobase"), QString());
            AuditExportDialogPdf dialog(nullptr, true, noBase);
            QCOMPARE(dialog.searchBaseCombo()->currentText(), QStringLiteral("RootDSE"));
            QCOMPARE(dialog.searchBaseCombo()->itemText(0), QStringLiteral("RootDSE"));
        }
        Store::setSearchBaseForAudit(QStringLiteral("stored"), QStringLiteral("RootDSE"));
        Store::setAuditCheckedExport(QStringLiteral("stored"), QStringLiteral("3,abc,500,7,"));
        Store::setAuditFolderName(QStringLiteral("stored"), QStringLiteral("/some/folder"));
        const auto stored = makeBrowser(QStringLiteral("stored"), SlapdFixture::baseDn());
        AuditExportDialogPdf dialog(nullptr, true, stored);
        QCOMPARE(dialog.searchBaseCombo()->currentText(), SlapdFixture::baseDn());
        QCOMPARE(dialog.fileNameCombo()->currentText(), QStringLiteral("/some/folder"));
        QList<int> ticked;
        for (int i = 0; i < dialog.allCheckList().size(); ++i) {
            if (dialog.allCheckList().at(i)->isChecked())
                ticked << i;
        }
        QCOMPARE(ticked, QList<int>({3, 7}));
    }

    void checksBeforeARun_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("error");
        QTest::newRow("no folder, nothing ticked") << "" << "dc=example,dc=com" << false << "Export to Folder must be specified";
        QTest::newRow("blank folder") << "   " << "dc=example,dc=com" << true << "Export to Folder must be specified";
        QTest::newRow("no base") << "/tmp" << "" << true << "Search Base must be specified";
        QTest::newRow("nothing ticked") << "/tmp" << "dc=example,dc=com" << false << "Please select atleat one export";
    }
    void checksBeforeARun()
    {
        QFETCH(QString, folder);
        QFETCH(QString, base);
        const auto browser = makeBrowser(QStringLiteral("checks"), SlapdFixture::baseDn());
        AuditExportDialogPdf dialog(nullptr, true, browser);
        dialog.fileNameCombo()->setEditText(folder);
        dialog.searchBaseCombo()->setEditText(base);
        dialog.allCheckList().at(0)->setChecked(QTest::currentDataTag() != QByteArray("nothing ticked")
                                                && QTest::currentDataTag() != QByteArray("no folder, nothing ticked"));
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QTEST(dialog.errorText(), "error");
        QVERIFY(!dialog.isProcessing());
        QVERIFY(dialog.exportButton()->isEnabled());
    }

    void aRunWritesOneFilePerRow()
    {
        QTemporaryDir out;
        const auto browser = makeBrowser(QStringLiteral("run"), SlapdFixture::baseDn());
        AuditExportDialogPdf dialog(nullptr, true, browser);
        dialog.show();
        dialog.fileNameCombo()->setEditText(out.path());
        dialog.searchBaseCombo()->setEditText(QStringLiteral("ou=Audit,dc=example,dc=com"));
        dialog.allCheckList().at(0)->setChecked(true);
        dialog.allCheckList().at(59)->setChecked(true);
        // A folder with this second's name already there: the run takes the next free name.
        QDir(out.path()).mkdir(AuditExportDialogPdf::getFolderTimeStampName());
        const QStringList before = QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Return in the search base or folder box exports nothing; only the button does.
        for (QComboBox *box : {dialog.searchBaseCombo(), dialog.fileNameCombo()})
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QVERIFY(!dialog.isProcessing());
        QCOMPARE(QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QVERIFY(dialog.isProcessing());
        QVERIFY(!dialog.exportButton()->isEnabled());
        QVERIFY(waitForReady(dialog));
        QVERIFY2(dialog.resultLabel(), qPrintable(interaction->told().join(QLatin1Char('|'))));
        QCOMPARE(dialog.resultLabel()->text(), QStringLiteral("Export Finished - Number of Files Created: 2"));
        QCOMPARE(dialog.resultLabel()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(dialog.openFolderButton()->text().trimmed(), QStringLiteral("Open Folder"));

        QStringList after = QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : before)
            after.removeAll(name);
        QCOMPARE(after.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d-\\d{6}(-\\d+)?$")).match(after.first()).hasMatch(),
                 qPrintable(after.first()));
        QCOMPARE(QDir(out.path()).filePath(after.first()), dialog.directoryPath());
        QDir folder(dialog.directoryPath());
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
                 QStringList({"All_Groups.pdf", "All_Objects.pdf"}));
        const QString pdf = folder.filePath(QStringLiteral("All_Objects.pdf"));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("All Objects"));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Keywords")),
                 QStringLiteral("Select sAMAccountName,createTimeStamp,modifyTimeStamp from ou=Audit,dc=example,dc=com "
                                "subtreescope"));
        QCOMPARE(Store::getAuditCheckedExport(QStringLiteral("run")), QStringLiteral("0,59,"));
        QCOMPARE(Store::getAuditFolderName(QStringLiteral("run")), out.path());
        QCOMPARE(Store::getSearchBaseForAudit(QStringLiteral("run")), QStringLiteral("ou=Audit,dc=example,dc=com"));
    }

    // A statement that is no SELECT stops the run before the later rows and shows the error;
    // the dialog is Ready again.
    void aFailedStatementEndsTheRun()
    {
        QTemporaryDir out;
        const auto browser = makeBrowser(QStringLiteral("failing"), SlapdFixture::baseDn());
        AuditExportDialogPdf dialog(nullptr, false, browser);
        dialog.fileNameCombo()->setEditText(out.path());
        dialog.allCheckList().at(0)->setProperty("SQL:", QStringLiteral("delete from $SEARCHBASE$ subtreescope"));
        dialog.allCheckList().at(0)->setChecked(true);
        dialog.allCheckList().at(2)->setChecked(true);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog.isProcessing());
        QVERIFY(dialog.exportButton()->isEnabled());
        QVERIFY(!dialog.resultLabel());
        bool shown = false;
        for (const auto &note : interaction->notes())
            shown = shown || note.text.contains(QLatin1String("Statemet must be select statement"));
        QVERIFY2(shown, qPrintable(interaction->told().join(QLatin1Char('|'))));
        QTest::qWait(200);
        const QStringList made = QDir(dialog.directoryPath()).entryList(QDir::Files);
        QVERIFY2(made.isEmpty(), qPrintable(made.join(QLatin1Char(','))));
    }

    // A statement that fails after an earlier export was prepared: the failure is told at
    // once, the earlier export still writes its file, and the dialog is Ready again only when
    // that export has ended.
    void readyOnlyWhenTheStartedExportsHaveEnded()
    {
        QTemporaryDir out;
        const auto browser = makeBrowser(QStringLiteral("failing-late"), SlapdFixture::baseDn());
        AuditExportDialogPdf dialog(nullptr, true, browser);
        dialog.fileNameCombo()->setEditText(out.path());
        dialog.searchBaseCombo()->setEditText(QStringLiteral("ou=Audit,dc=example,dc=com"));
        dialog.allCheckList().at(0)->setChecked(true);
        dialog.allCheckList().at(2)->setProperty("SQL:", QStringLiteral("delete from $SEARCHBASE$ subtreescope"));
        dialog.allCheckList().at(2)->setChecked(true);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        // This thread holds the run's turn: the first export cannot end yet.
        const auto run = dialog.run();
        QVERIFY(run);
        QVERIFY(run->waitForTurn(std::chrono::milliseconds(10)));
        const auto told = [this] {
            for (const auto &note : interaction->notes())
                if (note.text.contains(QLatin1String("Statemet must be select statement")))
                    return true;
            return false;
        };
        QTRY_VERIFY(told());
        QTest::qWait(300);
        QVERIFY(dialog.isProcessing());
        QVERIFY(!dialog.exportButton()->isEnabled());
        run->releaseTurn();
        QVERIFY(waitForReady(dialog));
        QVERIFY(dialog.exportButton()->isEnabled());
        QCOMPARE(QDir(dialog.directoryPath()).entryList(QDir::Files), QStringList{QStringLiteral("All_Objects.pdf")});
    }

    // A folder typed as a relative name lies under the home folder, not the working folder.
    void aRelativeFolderLiesUnderHome()
    {
        const auto browser = makeBrowser(QStringLiteral("relative"), SlapdFixture::baseDn());
        AuditExportDialogPdf dialog(nullptr, false, browser);
        QDir(home->path()).mkdir(QStringLiteral("audits"));
        dialog.fileNameCombo()->setEditText(QStringLiteral("audits"));
        dialog.searchBaseCombo()->setEditText(QStringLiteral("ou=Audit,dc=example,dc=com"));
        dialog.allCheckList().at(0)->setChecked(true);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QVERIFY(waitForReady(dialog));
        QVERIFY2(dialog.directoryPath().startsWith(home->filePath(QStringLiteral("audits")) + QLatin1Char('/')),
                 qPrintable(dialog.directoryPath()));
        QCOMPARE(QDir(dialog.directoryPath()).entryList(QDir::Files), QStringList{QStringLiteral("All_Objects.xls")});
    }

    // Closing during a run cancels it: the window does not wait past its 3 seconds, waiting
    // exports give up without a file and no unfinished file stays behind.
    void closingDuringARunCancelsIt()
    {
        QTemporaryDir out;
        const auto browser = makeBrowser(QStringLiteral("closing"), SlapdFixture::baseDn());
        auto *dialog = new AuditExportDialogPdf(nullptr, true, browser);
        dialog->show();
        dialog->fileNameCombo()->setEditText(out.path());
        for (int row : {0, 14, 59, 85, 100, 125, 168, 181})
            dialog->allCheckList().at(row)->setChecked(true);
        QTest::mouseClick(dialog->exportButton(), Qt::LeftButton);
        QVERIFY(dialog->isProcessing());
        // This thread holds the run's turn: every job of the run is started and waits.
        const auto run = dialog->run();
        QVERIFY(run);
        QVERIFY(run->waitForTurn(std::chrono::milliseconds(10)));
        QCoreApplication::processEvents();
        const QString folder = dialog->directoryPath();
        QElapsedTimer timer;
        timer.start();
        dialog->close();
        QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(run->isCancelled());
        delete dialog;
        run->releaseTurn();
        QVERIFY(run->waitForJobs(8, std::chrono::seconds(60)));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aMissingFolderIsRefused()
    {
        const auto browser = makeBrowser(QStringLiteral("missing"), SlapdFixture::baseDn());
        AuditExportDialogPdf dialog(nullptr, true, browser);
        dialog.fileNameCombo()->setEditText(QStringLiteral("/nonexistent/audit"));
        dialog.allCheckList().at(0)->setChecked(true);
        QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
        QVERIFY(!dialog.isProcessing());
        QVERIFY(dialog.exportButton()->isEnabled());
        bool shown = false;
        for (const auto &note : interaction->notes())
            shown = shown || note.text.contains(QLatin1String(" Unable to Create Directory /nonexistent/audit/"));
        QVERIFY2(shown, qPrintable(interaction->told().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(tst_AuditExportDialog)
#include "tst_AuditExportDialog.moc"
