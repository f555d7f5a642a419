// test-labels: ad
// Saved "SQL Export in CSV Format" tasks over the Samba AD domain controller, each run as cron
// runs it (the program started once per run, so that no schema or time context of an earlier
// run helps): time words on the controller's time attributes (the large-integer lastLogon,
// pwdLastSet and accountExpires, the generalized-time whenCreated) reach it as times it reads,
// and the file lists exactly the users the condition names.
#include "AdTestBed.h"
#include "KeyStoreHome.h"

#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "schedulerjobs/scheduler/OmbrelAdminReportsScheduler.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/ADTimestamp.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace ombrel;
using schedulerjobs::scheduler::OmbrelAdminReportsScheduler;
using schedulerjobs::scheduler::UnAttendedExportDO;

class tst_ScheduledTasksAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    QTemporaryDir output;
    QString ou;
    // A zone whose day began between the first user and the others (POSIX TZ form), so that
    // "CurrentStartofDay" falls between two creation times a second apart.
    QString zone;

    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"); }

    void addUser(const QString &name, QList<ldap::LDAPAttribute> attributes) const
    {
        attributes << ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("user"))
                   << ldap::LDAPAttribute(QStringLiteral("sAMAccountName"), name);
        test::adAdminSession(ad)->add(ldap::LDAPEntry(QStringLiteral("CN=%1,%2").arg(name, ou), attributes));
    }

    std::shared_ptr<UnAttendedExportDO> task(const QString &name, const QString &statement) const
    {
        auto t = std::make_shared<UnAttendedExportDO>();
        t->setStage3_jobName(name);
        t->exportType = QStringLiteral("SQL Export in CSV Format");
        t->connectionName = QStringLiteral("AD");
        auto c = test::adDefinition(ad, QStringLiteral("AD"), true, ad.adminDn(), ad.adminPassword());
        c->setSimpleAuthentication(true);
        c->setSavePassword(true);
        c->setPassword(ad.adminPassword());
        c->setNever(true);
        t->setConnectionDO(c);
        auto e = std::make_shared<connection::ConnectionDO>();
        e->setFilter(statement);
        e->setEntryCountLimit(QStringLiteral("0"));
        e->setTimeout(QStringLiteral("0"));
        e->setHostName(QStringLiteral(","));
        t->setExportDO(e);
        t->stage1_writeToFile = true;
        t->stage1_directoryName = output.path();
        t->stage1_fileName = name + QStringLiteral(".csv");
        t->stage1_replaceFile = true;
        return t;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // Unattended runs never ask: the controller's certificate is pinned, as "Always" does.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        singletons::UnattendedExportSingleton::resetForTesting();
        QVERIFY(QFile::exists(program()));

        ou = QStringLiteral("OU=Nightly Tasks,") + ad.baseDn();
        test::adAdminSession(ad)->add(
            ldap::LDAPEntry(ou, {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit"))}));

        // olga is made before the zone's day begins, the others after it (whenCreated has
        // whole seconds).
        addUser(QStringLiteral("olga"), {});
        QThread::msleep(1200);
        const QDateTime dayStart = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        QThread::msleep(1200);
        const int west = dayStart.time().msecsSinceStartOfDay() / 1000;
        zone = QStringLiteral("OMB%1:%2:%3")
                   .arg(west / 3600, 2, 10, QLatin1Char('0'))
                   .arg(west / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(west % 60, 2, 10, QLatin1Char('0'));

        // lena has a password and has logged on; nick has neither; exa's account expired
        // yesterday.
        // unicodePwd: the quoted password in UTF-16LE.
        const QString password = QStringLiteral("Kx7-Nightly-Word!");
        QByteArray utf16;
        for (const QChar c : QLatin1Char('"') + password + QLatin1Char('"'))
            utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        addUser(QStringLiteral("lena"),
                {ldap::LDAPAttribute(QStringLiteral("unicodePwd"), QList<QByteArray>{utf16}),
                 ldap::LDAPAttribute(QStringLiteral("userAccountControl"), QStringLiteral("512"))});
        addUser(QStringLiteral("nick"), {});
        const qint64 yesterday = util::ADTimestamp::asTimestamp(QDateTime::currentDateTimeUtc().addDays(-1));
        addUser(QStringLiteral("exa"),
                {ldap::LDAPAttribute(QStringLiteral("accountExpires"), QString::number(yesterday))});
        // With a lockout threshold on the domain, a failed bind and then a good one set lastLogon.
        const QString lena = QStringLiteral("CN=lena,") + ou;
        QVERIFY_THROWS_EXCEPTION(ldap::LDAPException, test::adSession(ad, lena, QStringLiteral("wrong")));
        QVERIFY(test::adSession(ad, lena, password));
    }

    void dateWordsOfASavedTask_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("lastLogon") << "lastlogon >=CurrentTimestamp -7 days" << QStringList{"lena"};
        QTest::newRow("pwdLastSet") << "pwdLastSet >= CurrentTimestamp -1 days" << QStringList{"lena"};
        QTest::newRow("whenCreated") << "whenCreated >= CurrentStartofDay" << QStringList{"exa", "lena", "nick"};
        QTest::newRow("accountExpires") << "accountExpires<= CurrentTimestamp" << QStringList{"exa"};
    }
    void dateWordsOfASavedTask()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, listed);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        auto &store = singletons::UnattendedExportSingleton::instance();
        store.scheduleJobsDO()->unattendedExportDOList.append(
            task(name, QStringLiteral("select sAMAccountName from %1 where objectClass=user and %2 subtreescope")
                           .arg(ou, condition)));
        QString error;
        QVERIFY2(store.serializeExportDO(&error), qPrintable(error));

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.home());
        env.insert(QStringLiteral("TZ"), zone);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(program(), {QStringLiteral("EXPORT"), name});
        QVERIFY(run.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == OmbrelAdminReportsScheduler::TaskCompleted,
                 qPrintable(said));

        QFile file(output.filePath(name + QStringLiteral(".csv")));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(said));
        QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(!rows.isEmpty(), qPrintable(said));
        QCOMPARE(rows.takeFirst().trimmed(), QStringLiteral("samaccountname"));
        for (QString &row : rows)
            row = row.trimmed();
        rows.sort();
        QCOMPARE(rows, listed);
    }

    // A count from the domain root: the controller answers with continuation references to
    // its other partitions, which are no entries; the count is every user, as an independent
    // reader counts them, and the run succeeds.
    void countFromTheDomainRootPassesOverReferences()
    {
        auto &store = singletons::UnattendedExportSingleton::instance();
        store.scheduleJobsDO()->unattendedExportDOList.append(
            task(QStringLiteral("count"),
                 QStringLiteral("select count(*) from %1 where objectClass=user subtreescope").arg(ad.baseDn())));
        QString error;
        QVERIFY2(store.serializeExportDO(&error), qPrintable(error));
        const test::ProcessResult listed = ad.runLdapTool(
            QStringLiteral("ldapsearch"), ad.adminBindArgs() + QStringList{QStringLiteral("-b"), ad.baseDn(),
                                                                            QStringLiteral("(objectClass=user)"),
                                                                            QStringLiteral("1.1")});
        QVERIFY2(listed.finished && listed.exitCode == 0, qPrintable(QString::fromLocal8Bit(listed.err)));
        // "dn: " and, for a DN beyond ASCII, "dn:: " in Base64.
        const int users = int(listed.out.count("\ndn:") + listed.out.startsWith("dn:"));
        QVERIFY(users > 0);

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.home());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(program(), {QStringLiteral("EXPORT"), QStringLiteral("count")});
        QVERIFY(run.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == OmbrelAdminReportsScheduler::TaskCompleted,
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Total Count : %1\n").arg(users)), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("Error")), qPrintable(said));
    }

    // The show-deleted control of a statement's clause goes out on the night road as the
    // window sends it, with no "isDeleted=" in the filter: the count and the CSV hold the
    // deleted user too, as ldapsearch with the control finds them.
    void showDeletedControlOfTheClauseIsSent_data()
    {
        QTest::addColumn<bool>("count");
        QTest::newRow("count") << true;
        QTest::newRow("CSV") << false;
    }
    void showDeletedControlOfTheClauseIsSent()
    {
        QFETCH(bool, count);
        const QString filter = QStringLiteral("(sAMAccountName=%1)").arg(ad.deletedUserSam());
        const test::ProcessResult listed = ad.runLdapTool(
            QStringLiteral("ldapsearch"),
            ad.adminBindArgs() + QStringList{QStringLiteral("-E"), QStringLiteral("!1.2.840.113556.1.4.417"),
                                             QStringLiteral("-b"), ad.baseDn(), filter, QStringLiteral("1.1")});
        QVERIFY2(listed.finished && listed.exitCode == 0, qPrintable(QString::fromLocal8Bit(listed.err)));
        const int found = int(listed.out.count("\ndn:") + listed.out.startsWith("dn:"));
        QCOMPARE(found, 1);
        const QString name = count ? QStringLiteral("deleted count") : QStringLiteral("deleted csv");
        auto &store = singletons::UnattendedExportSingleton::instance();
        store.scheduleJobsDO()->unattendedExportDOList.append(
            task(name, QStringLiteral("select %1 from %2 where sAMAccountName=%3 add ldapcontrols('1.2.840.113556.1.4.417')")
                           .arg(count ? QStringLiteral("count(*)") : QStringLiteral("sAMAccountName"), ad.baseDn(),
                                ad.deletedUserSam())));
        QString error;
        QVERIFY2(store.serializeExportDO(&error), qPrintable(error));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.home());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(program(), {QStringLiteral("EXPORT"), name});
        QVERIFY(run.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == OmbrelAdminReportsScheduler::TaskCompleted,
                 qPrintable(said));
        QVERIFY2(said.contains((count ? QStringLiteral("Total Count : %1\n") : QStringLiteral("Number of Records Exported : %1\n"))
                                   .arg(found)),
                 qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(tst_ScheduledTasksAd)
#include "tst_ScheduledTasksAd.moc"
