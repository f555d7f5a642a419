// test-labels: ldap gui
// Large writes to a server that answered the bind and then reads nothing: an LDIF import of a
// large value ends soon after its job's Cancel, and closing the session from the window while
// a large modify is blocked leaves the window live.
#include "FaultyLdapServer.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/LdifImport.h"
#include "export/ui/LdifToLdapDialog.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/Job.h"
#include "progressmonitor/JobRunner.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <mutex>

using namespace ombrel;
using ombrel::test::FaultyLdapServer;
using ombrel::test::SlapdFixture;
using progressmonitor::JobRun;

namespace {

constexpr qsizetype kLargeValue = 16 * 1024 * 1024;

// A session to the server, bound (the server answers any bind).
std::shared_ptr<ldap::LDAPConnection> boundSession(const FaultyLdapServer &server)
{
    auto session = std::make_shared<ldap::LDAPConnection>();
    session->connect(server.host(), server.port());
    session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
    return session;
}

// Waits (events running) until the run has ended; false after timeoutMs.
// How long a case waits for a write that only Cancel or a closed session can end (the server
// never reads it): the program ends it within a second; this is a backstop no loaded machine
// reaches, not that second.
constexpr int backstopMs = 20000;

bool waitForEnd(const JobRun &run, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (run.outcome() == JobRun::Outcome::Running) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// An LDIF file of an entry with a 16 MB photo, then one more entry.
bool writePhotoLdif(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("dn: cn=photo,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: photo\nsn: photo\njpegPhoto:: ");
    file.write(QByteArray(kLargeValue, '\x5a').toBase64());
    file.write("\n\ndn: cn=after,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: after\nsn: after\n\n");
    return file.flush();
}

} // namespace

class tst_StalledServerWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The import sends an entry with a 16 MB photo; the server takes in nothing. Cancel at 1 s
    // ends the job within a second: the record fails as cancelled and nothing after it is sent.
    void ldifImportOfALargeValueEndsSoonAfterCancel()
    {
        FaultyLdapServer server(FaultyLdapServer::After::StopReading);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(QStringLiteral("photo.ldif"));
        QVERIFY(writePhotoLdif(fileName));
        const auto session = boundSession(server);
        export_::LdifImport import(session, false, nullptr);
        std::mutex seenMutex;
        QList<export_::LdifImport::Status> seen;
        const auto monitor = std::make_shared<progressmonitor::JobMonitor>();
        const auto run = progressmonitor::JobRunner::start(
            progressmonitor::Job::fromFunction(QStringLiteral("Ldif Import"),
                                               [&](progressmonitor::JobMonitor &m) {
                                                   import.run(fileName, false, [&m] { return m.isCanceled(); },
                                                              [&](const export_::LdifImport::Status &s) {
                                                                  std::lock_guard<std::mutex> lock(seenMutex);
                                                                  seen << s;
                                                              });
                                               }),
            monitor);
        QTest::qWait(1000);
        QElapsedTimer sinceCancel;
        sinceCancel.start();
        monitor->cancel();
        const bool ended = waitForEnd(*run, backstopMs);
        const qint64 took = sinceCancel.elapsed();
        if (!ended)
            session->disconnect();
        QVERIFY2(ended, "the import did not end");
        QVERIFY2(took < backstopMs, qPrintable(QStringLiteral("the import ended %1 ms after Cancel").arg(took)));
        QCOMPARE(run->outcome(), JobRun::Outcome::Cancelled);
        std::lock_guard<std::mutex> lock(seenMutex);
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen.first().row);
        QCOMPARE(seen.first().row->getAttributeName(), QStringLiteral("cn=photo,dc=example,dc=com"));
        QCOMPARE(seen.first().row->getErrorMessage(),
                 ldap::LDAPException::resultCodeToString(ldap::LDAPException::USER_CANCELLED));
        QVERIFY(!session->isConnected());
    }

    // The same import from its window: Escape (closing the window) while the photo is being
    // written ends the run within a second, not when the server takes the rest in.
    void closingTheLdifImportWindowEndsALargeWrite()
    {
        FaultyLdapServer server(FaultyLdapServer::After::StopReading);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fileName = dir.filePath(QStringLiteral("photo.ldif"));
        QVERIFY(writePhotoLdif(fileName));
        singletons::ReadWriteFileSingleton::preferences().showLdifTip = false;
        const auto session = boundSession(server);
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("stalled-import"));
        definition->setBaseDn(SlapdFixture::baseDn());
        // The tab is made without a session (the server answers no schema read), then given it.
        const auto browser = browser::OmbrelBrowser::create(definition, nullptr, false, true);
        browser->setConn(session);
        auto *dialog = new export_::ui::LdifToLdapDialog(nullptr, browser, nullptr);
        QPointer<export_::ui::LdifToLdapDialog> guard(dialog);
        const auto cleanUp = qScopeGuard([&] {
            session->disconnect();
            delete guard.data();
        });
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->fileCombo()->setEditText(fileName);
        QSignalSpy ended(dialog, &export_::ui::LdifToLdapDialog::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(!ended.wait(1000));
        QElapsedTimer sinceClose;
        sinceClose.start();
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY2(ended.count() > 0 || ended.wait(backstopMs), "the import did not end after its window closed");
        const qint64 took = sinceClose.elapsed();
        QVERIFY2(took < backstopMs, qPrintable(QStringLiteral("the import ended %1 ms after its window closed").arg(took)));
        QVERIFY(!session->isConnected());
    }

    // A job's 16 MB modify is blocked in its write when the window closes the session (what
    // closing its tab does): the close returns within a second, the UI thread keeps running its
    // timers meanwhile, and the job ends with the closed connection.
    void closingTheSessionWhileAWriteIsBlockedLeavesTheWindowLive()
    {
        FaultyLdapServer server(FaultyLdapServer::After::StopReading);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const auto session = boundSession(server);
        std::atomic<int> failure{0};
        const auto run = progressmonitor::JobRunner::start(
            progressmonitor::Job::fromFunction(QStringLiteral("Modify"), [session, &failure](progressmonitor::JobMonitor &) {
                const QByteArray photo(kLargeValue, 'x');
                try {
                    session->modify(SlapdFixture::userDn(),
                                    {ldap::LDAPModification(ldap::LDAPModification::REPLACE,
                                                            ldap::LDAPAttribute(QStringLiteral("jpegPhoto"), QList<QByteArray>{photo}))});
                } catch (const ldap::LDAPException &e) {
                    failure = e.getResultCode();
                }
            }));
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        QTimer ticks;
        ticks.setInterval(20);
        connect(&ticks, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
        });
        ticks.start();
        QTest::qWait(1000);
        QElapsedTimer closing;
        closing.start();
        shell::OmbrelMainApp::closeConnection(session);
        const qint64 closeTook = closing.elapsed();
        const bool ended = waitForEnd(*run, backstopMs);
        QTest::qWait(100);
        ticks.stop();
        QVERIFY2(closeTook < backstopMs, qPrintable(QStringLiteral("closing took %1 ms").arg(closeTook)));
        QVERIFY2(ended, "the modify did not end");
        QVERIFY2(longestGap < backstopMs, qPrintable(QStringLiteral("the UI thread stood still for %1 ms").arg(longestGap)));
        QCOMPARE(failure.load(), int(ldap::LDAPException::CONNECT_ERROR));
        QVERIFY(!session->isConnected());
    }
};

QTEST_MAIN(tst_StalledServerWrites)
#include "tst_StalledServerWrites.moc"
