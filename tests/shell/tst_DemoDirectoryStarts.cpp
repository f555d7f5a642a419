// test-labels: gui ldap
// The local demo directory over several starts of the program, each a process of its own as
// scripts/run starts it: the Welcome tab's test-server links and the built-in test connections
// follow the address the demo has at each start, whatever the last run did (saved at its close,
// or ended before it saved, or saved while another run was going), and a port the user typed
// stays the user's. Two demo directories started at once listen on ports of their own and serve
// one certificate authority.
#include "DialogDriver.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"

#include "connection/ConnectionDO.h"
#include "preferences/Preferences.h"
#include "preferences/ui/MainPreferences.h"
#include "preferences/ui/TestConnectionsPage.h"
#include "shell/DemoDirectory.h"
#include "shell/StaticVersion.h"
#include "shell/ui/OmbrelAdminReportsSplashWindow.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

using namespace ombrel;
using preferences::ui::MainPreferences;
using preferences::ui::TestConnectionsPage;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

namespace {

QString plainLink(const QString &port)
{
    return QStringLiteral("Test Connection to Velmiron test server (127.0.0.1:%1)").arg(port);
}
QString tlsLink(const QString &port)
{
    return QStringLiteral("Test SSL Connection to Velmiron test server (127.0.0.1:%1)").arg(port);
}

} // namespace

class tst_DemoDirectoryStarts : public QObject
{
    Q_OBJECT
    test::KeyStoreHome home;

    // One start of the program with the demo on these ports (demoStartChild); `end` says how it
    // ends. Returns the started process.
    std::unique_ptr<QProcess> start(const QString &name, const QString &end, int ldapPort, int ldapsPort)
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.home());
        env.insert(QStringLiteral("OMBREL_DEMO_START_CHILD"), name);
        env.insert(QStringLiteral("OMBREL_DEMO_START_END"), end);
        env.insert(QStringLiteral("OMBREL_DEMO_HOST"), QStringLiteral("127.0.0.1"));
        env.insert(QStringLiteral("OMBREL_DEMO_LDAP_PORT"), QString::number(ldapPort));
        env.insert(QStringLiteral("OMBREL_DEMO_LDAPS_PORT"), QString::number(ldapsPort));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start(QCoreApplication::applicationFilePath(), {});
        return child;
    }
    // What the start's window showed (see demoStartChild), once it has ended normally.
    QStringList run(const QString &name, const QString &end, int ldapPort, int ldapsPort)
    {
        const auto child = start(name, end, ldapPort, ldapsPort);
        if (!child->waitForFinished(120000) || child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0)
            return {QStringLiteral("the start failed")};
        return shown(name);
    }
    QStringList shown(const QString &name) const
    {
        QFile f(home.home() + QLatin1Char('/') + name + QStringLiteral(".shown"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }
    QJsonObject stored() const
    {
        QFile f(home.home() + QStringLiteral("/.ombrelAdminRep/connections.dat"));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    // What a start shows on the Welcome tab and of the built-in test connections.
    static QStringList expected(const QString &plainPort, const QString &tlsPort, const QString &plainConnection,
                                const QString &tlsConnection)
    {
        return {plainLink(plainPort), tlsLink(tlsPort), QStringLiteral("127.0.0.1:") + plainConnection,
                QStringLiteral("127.0.0.1:") + tlsConnection};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
    }
    // Each test starts from a first start: no settings, no demo address recorded.
    void init()
    {
        QDir folder(home.home() + QStringLiteral("/.ombrelAdminRep"));
        for (const QString &name :
             folder.entryList({QStringLiteral("connections.dat*"), QStringLiteral("demo-directory.json")}, QDir::Files))
            QVERIFY(folder.remove(name));
    }

    // A run that ended before it saved (killed) leaves the settings of the run before it, and the
    // next start still follows its own demo; a port the user typed on the Test Connections page,
    // and one of a built-in connection, stay as typed at later starts.
    void demoAddressIsFollowedAfterARunThatNeverSaved()
    {
        QCOMPARE(run(QStringLiteral("first"), QStringLiteral("close"), 20389, 20636),
                 expected("20389", "20636", "20389", "20636"));

        const auto killed = start(QStringLiteral("killed"), QStringLiteral("kill"), 21389, 21636);
        QVERIFY(killed->waitForFinished(120000));
        QCOMPARE(killed->exitStatus(), QProcess::CrashExit);
        QCOMPARE(stored().value(QStringLiteral("testServer1Port")).toString(), QStringLiteral("20389"));

        QCOMPARE(run(QStringLiteral("after the kill"), QStringLiteral("close"), 22389, 22636),
                 expected("22389", "22636", "22389", "22636"));
        QCOMPARE(run(QStringLiteral("typed"), QStringLiteral("type ports"), 23389, 23636),
                 expected("23389", "23636", "23389", "23636"));
        QCOMPARE(stored().value(QStringLiteral("testServer1Port")).toString(), QStringLiteral("10389"));

        QCOMPARE(run(QStringLiteral("after typing"), QStringLiteral("close"), 24389, 24636),
                 expected("10389", "24636", "24389", "10636"));
        QCOMPARE(run(QStringLiteral("later"), QStringLiteral("close"), 25389, 25636),
                 expected("10389", "25636", "25389", "10636"));
        const QJsonObject settings = stored();
        QCOMPARE(settings.value(QStringLiteral("testServer1Port")).toString(), QStringLiteral("10389"));
        QCOMPARE(settings.value(QStringLiteral("testServer2Port")).toString(), QStringLiteral("25636"));
        QCOMPARE(settings.value(QStringLiteral("demoDirectoryLdapPort")).toString(), QStringLiteral("25389"));
    }

    // Two runs at once, each with its own demo: the later start follows its own demo while the
    // first still runs, whichever closes last, and the start after both follows its own.
    void twoRunsAtOnceEachFollowTheirOwnDemo()
    {
        const auto first = start(QStringLiteral("running"), QStringLiteral("close when released"), 30389, 30636);
        QTRY_COMPARE_WITH_TIMEOUT(shown(QStringLiteral("running")), expected("30389", "30636", "30389", "30636"),
                                  120000);
        QCOMPARE(run(QStringLiteral("meanwhile"), QStringLiteral("close"), 31389, 31636),
                 expected("31389", "31636", "31389", "31636"));
        QFile release(home.home() + QStringLiteral("/running.release"));
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.close();
        QVERIFY(first->waitForFinished(120000));
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(run(QStringLiteral("after both"), QStringLiteral("close"), 32389, 32636),
                 expected("32389", "32636", "32389", "32636"));
    }

    // Two demo directories started at once on one state folder (two scripts/run): each listens
    // on ports of its own, and both serve a certificate that the one authority kept in that
    // folder signed, so a certificate trusted once is trusted in either.
    void twoDemosAtOnceEachListenOnTheirOwnPorts()
    {
        QTemporaryDir state;
        const QString stateDir = state.filePath(QStringLiteral("demo"));
        std::vector<std::unique_ptr<QProcess>> demos;
        for (const char *name : {"a.ports", "b.ports"}) {
            auto demo = std::make_unique<QProcess>();
            demo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            demo->start(QCoreApplication::applicationDirPath() + QStringLiteral("/ombrel-demo-directory"),
                        {QStringLiteral("--state-dir"), stateDir, QStringLiteral("--ports-file"),
                         state.filePath(QString::fromLatin1(name))});
            demos.push_back(std::move(demo));
        }
        const auto stop = qScopeGuard([&] {
            for (const auto &demo : demos) {
                demo->terminate();
                demo->waitForFinished(30000);
            }
        });
        const auto ports = [&](const char *name) {
            QFile f(state.filePath(QString::fromLatin1(name)));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char(' ')) : QStringList();
        };
        QTRY_VERIFY_WITH_TIMEOUT(ports("a.ports").size() == 3 && ports("b.ports").size() == 3, 120000);
        const QStringList a = ports("a.ports");
        const QStringList b = ports("b.ports");
        QCOMPARE(a.first(), QStringLiteral("127.0.0.1"));
        QCOMPARE(b.first(), QStringLiteral("127.0.0.1"));
        QVERIFY2(a.at(1) != b.at(1) && a.at(2).trimmed() != b.at(2).trimmed(), qPrintable(a.join(',') + b.join(',')));

        QTemporaryDir conf;
        QFile empty(conf.filePath(QStringLiteral("ldap.conf")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        for (const QString &port : {a.at(2).trimmed(), b.at(2).trimmed()}) {
            QProcess search;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("LDAPNOINIT"));
            env.insert(QStringLiteral("LDAPCONF"), empty.fileName());
            env.insert(QStringLiteral("LDAPTLS_CACERT"), stateDir + QStringLiteral("/pki/ca-bundle.pem"));
            env.insert(QStringLiteral("LDAPTLS_REQCERT"), QStringLiteral("demand"));
            search.setProcessEnvironment(env);
            search.setProcessChannelMode(QProcess::MergedChannels);
            search.start(QStringLiteral("ldapsearch"),
                         {QStringLiteral("-x"), QStringLiteral("-LLL"), QStringLiteral("-H"),
                          QStringLiteral("ldaps://127.0.0.1:") + port, QStringLiteral("-b"), QString(),
                          QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("objectClass")});
            QVERIFY(search.waitForFinished(60000));
            const QByteArray out = search.readAll();
            QVERIFY2(search.exitCode() == 0, out.constData());
        }
    }
};

// One start of the program as scripts/run makes it: the demo's address in the environment, the
// settings loaded and pointed at the demo as the program's start-up does, then the splash and
// the main window on the Welcome tab. "<name>.shown" in the home folder gets the two test-server
// links and the built-in test connections' host:port, one a line. OMBREL_DEMO_START_END: "kill"
// ends the process by SIGKILL before the window (nothing saved); "close" closes the window (which
// saves); "type ports" first types port 10389 on the Test Connections page and presses OK, and
// sets the TLS test connection's port to 10636; "close when released" waits for
// "<name>.release" before closing.
static int demoStartChild(const QString &name, const QString &end)
{
    const auto interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording);
    ReadWriteFileSingleton::instance();
    if (const auto demo = shell::DemoDirectory::fromEnvironment())
        shell::DemoDirectory::apply(*demo);
    if (end == QLatin1String("kill"))
        ::raise(SIGKILL);

    shell::ui::OmbrelAdminReportsSplashWindow splash(shell::StaticVersion::thisEdition().splashImagePath);
    splash.start();
    if (!QTest::qWaitFor([] { return OmbrelMainAppWindow::instance() && OmbrelMainAppWindow::instance()->isVisible(); },
                         60000))
        return 2;
    QPointer<OmbrelMainAppWindow> window = OmbrelMainAppWindow::instance();
    QStringList shown;
    for (const char *link : {"testConnection1Link", "testConnection2Link"}) {
        auto *label = window->findChild<QLabel *>(QString::fromLatin1(link));
        shown << (label ? label->property("linkText").toString() : QString());
    }
    for (const char *connection : {"VelmironTest-NonSSL", "VelmironTest-SSL"}) {
        const auto c = ReadWriteFileSingleton::getConnectionDOOrNull(QString::fromLatin1(connection));
        shown << (c ? c->getHostName() + QLatin1Char(':') + c->getPort() : QString());
    }

    if (end == QLatin1String("type ports")) {
        QPointer<MainPreferences> preferences =
            new MainPreferences(window, nullptr, MainPreferences::CREATE_TEST_CONNECTIONSCREEN);
        preferences->show();
        auto *page = qobject_cast<TestConnectionsPage *>(preferences->page());
        if (!page)
            return 3;
        QLineEdit *port = page->port1()->lineEdit();
        port->selectAll();
        QTest::keyClicks(port, QStringLiteral("10389"));
        test::click(preferences, MainPreferences::okCaption);
        if (!QTest::qWaitFor([&] { return preferences.isNull() || !preferences->isVisible(); }, 60000))
            return 4;
        ReadWriteFileSingleton::getConnectionDOOrNull(QStringLiteral("VelmironTest-SSL"))->setPort(QStringLiteral("10636"));
    }

    QFile out(QDir::home().filePath(name + QStringLiteral(".shown")));
    if (!out.open(QIODevice::WriteOnly) || out.write(shown.join(QLatin1Char('\n')).toUtf8()) < 0)
        return 5;
    out.close();
    if (end == QLatin1String("close when released")
        && !QTest::qWaitFor([&] { return QFileInfo::exists(QDir::home().filePath(name + QStringLiteral(".release"))); },
                            120000))
        return 6;
    window->close();
    return QTest::qWaitFor([&] { return window.isNull(); }, 60000) ? 0 : 7;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("OMBREL_DEMO_START_CHILD"))
        return demoStartChild(qEnvironmentVariable("OMBREL_DEMO_START_CHILD"), qEnvironmentVariable("OMBREL_DEMO_START_END"));
    tst_DemoDirectoryStarts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DemoDirectoryStarts.moc"
