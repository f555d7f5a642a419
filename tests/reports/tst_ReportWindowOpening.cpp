// test-labels: gui ldap
// The report's "Reading Entries.." window as it opens over a server that does not answer
// (a stopped slapd): it carries the program's window icon, and the window that started the
// report gets its normal cursor back; Cancel then ends the run.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "export/reports/ui/InitializeTreeEntryReportsProgressWindow.h"
#include "ldap/LDAPConnection.h"
#include "shell/StaticVersion.h"
#include "util/ui/SWTResourceManager.h"

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace ombrel;
using export_::reports::InitializeTreeEntryReportsProgress;
using export_::reports::ui::InitializeTreeEntryReportsProgressWindow;
using test::SlapdFixture;
using test::StoppedProcess;

// Runs one scenario against a real directory server held still while a report job uses it. The
// setup slot starts the server, and the test logs in while it still answers, halts its process,
// then starts the job through its progress window. Checks on the window and its opener come while
// the job has no reply to work with. The order matters: login before the halt, cancel before the
// halt is lifted.
class tst_ReportWindowOpening : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QString error;
        // A failed start returns from here, and Qt Test then skips the test but still runs
        // cleanupTestCase, so uninstall() can be reached without an install().
        QVERIFY2(slapd.start(&error), qPrintable(error));
        interaction = test::ScriptedInteraction::install();
    }

    void cleanupTestCase() { test::ScriptedInteraction::uninstall(); }

    void iconAndCursorWhenTheWindowOpens()
    {
        auto session = std::make_shared<ldap::LDAPConnection>();
        // Both calls need replies from the server, so they must precede the stop below.
        session->connect(slapd.host(), slapd.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("frozen"));
        definition->setBaseDn(SlapdFixture::baseDn());
        auto browser = std::make_shared<browser::OmbrelBrowser>(definition, session, false, true);

        InitializeTreeEntryReportsProgress::Request request;
        request.searchBase = SlapdFixture::baseDn();
        request.scope = 2;
        request.searchFilter = QStringLiteral("(objectClass=*)");
        request.attributes = {QStringLiteral("cn")};
        request.originalSql = QStringLiteral("select cn from ") + SlapdFixture::baseDn();

        // The window that starts the report shows the wait cursor meanwhile.
        QWidget opener;
        opener.resize(300, 200);
        opener.show();
        QApplication::setActiveWindow(&opener);
        QVERIFY(QTest::qWaitForWindowActive(&opener));
        opener.setCursor(Qt::WaitCursor);
        // Proves the starting state; without it the arrow check further down could pass on a
        // cursor that never changed.
        QCOMPARE(opener.cursor().shape(), Qt::WaitCursor);

        const pid_t pid = StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
        // The optional lets reset() end the stop at a chosen point, while a failing check that
        // returns early still destroys the guard.
        std::optional<StoppedProcess> stopped(std::in_place, pid);
        QVERIFY(stopped->stopped());

        auto job = std::make_shared<InitializeTreeEntryReportsProgress>(browser, request);
        auto *window = new InitializeTreeEntryReportsProgressWindow(&opener, job, {}, 0);
        // Connected before start() so that no signal of the run goes unrecorded.
        QSignalSpy ended(window, &InitializeTreeEntryReportsProgressWindow::ended);
        window->start();
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);

        const QImage expected =
            QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                         shell::StaticVersion::windowIconPath))
                .pixmap(16, 16)
                .toImage();
        // Two null images compare equal, so an icon that failed to load on both sides would
        // otherwise pass.
        QVERIFY(!expected.isNull());
        QCOMPARE(window->windowIcon().pixmap(16, 16).toImage(), expected);
        QCOMPARE(opener.cursor().shape(), Qt::ArrowCursor);

        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        // Read with no event loop turn after the click, so the click handler itself must change
        // the text.
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Wait.."));
        // wait() counts only signals emitted after it is called, so the end has to arrive through
        // the event loop, within 20 seconds and with the server still stopped.
        QVERIFY(ended.wait(20000));
        stopped.reset();
    }
};

QTEST_MAIN(tst_ReportWindowOpening)
#include "tst_ReportWindowOpening.moc"
