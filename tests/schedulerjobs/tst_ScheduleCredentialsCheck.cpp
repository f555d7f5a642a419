// test-labels: gui ldap
// "Check Credentials" of the schedule wizard against a real slapd: a check-only connection of
// its own, in the background, its outcome on the button; the task's definition keeps what the
// page holds.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "connection/ConnectionDO.h"
#include "schedulerjobs/ui/ScheduleJobsPage0.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QtTest>

using namespace ombrel;
using test::SlapdFixture;

class tst_ScheduleCredentialsCheck : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::SettingsHome home;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        test::ScriptedInteraction::install();
    }
    void cleanupTestCase() { test::ScriptedInteraction::uninstall(); }

    void check_data()
    {
        QTest::addColumn<QString>("bindDn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("caption");
        QTest::newRow("valid") << SlapdFixture::userDn() << SlapdFixture::userPassword() << "Valid Credentials";
        QTest::newRow("wrong password (49)") << SlapdFixture::userDn() << "wrong" << "Invalid Credentials - Retry?";
        QTest::newRow("no such entry (32 or 49)") << "uid=nobody,ou=People,dc=example,dc=com" << "x"
                                                  << "Invalid Credentials - Retry?";
    }
    void check()
    {
        QFETCH(QString, bindDn);
        QFETCH(QString, password);
        QFETCH(QString, caption);
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setHostName(SlapdFixture::host());
        definition->setPort(QString::number(slapd.port()));
        definition->setProtocol(QStringLiteral("LDAP v3"));
        definition->setSimpleAuthentication(true);
        definition->setBindDN(QStringLiteral("cn=someone"));
        schedulerjobs::ui::ScheduleJobsPage0 page(definition);
        page.show();
        page.bindDN->setText(bindDn);
        page.password->setText(password);
        page.checkCredentialsButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(page.checkCredentialsButton->text(), caption, 15000);
        // The check does not change the task's definition.
        QCOMPARE(definition->getBindDN(), QStringLiteral("cn=someone"));
        // A bind the server answered needs no more words than the caption.
        QVERIFY(page.checkCredentialsReason->isHidden());
    }

    // A server that cannot be reached: the caption is cut by the button's width, so the whole
    // reason shows below the fields; the next check starts without it.
    void unreachableServerShowsTheWholeReason()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setHostName(SlapdFixture::host());
        definition->setPort(QString::number(closedPort));
        definition->setProtocol(QStringLiteral("LDAP v3"));
        definition->setSimpleAuthentication(true);
        schedulerjobs::ui::ScheduleJobsPage0 page(definition);
        page.resize(500, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.bindDN->setText(SlapdFixture::userDn());
        page.password->setText(SlapdFixture::userPassword());
        QTest::mouseClick(page.checkCredentialsButton, Qt::LeftButton);
        QLabel *reason = page.checkCredentialsReason;
        QTRY_VERIFY_WITH_TIMEOUT(reason->isVisible(), 30000);
        QVERIFY2(reason->text().startsWith(QStringLiteral("Unable to Connect due to: ")), qPrintable(reason->text()));
        QVERIFY2(reason->text().contains(QStringLiteral("%1:%2").arg(SlapdFixture::host()).arg(closedPort))
                     || reason->text().contains(page.checkCredentialsButton->text()),
                 qPrintable(reason->text() + QStringLiteral(" / ") + page.checkCredentialsButton->text()));
        QVERIFY(reason->wordWrap());

        definition->setPort(QString::number(slapd.port()));
        QTest::mouseClick(page.checkCredentialsButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page.checkCredentialsButton->text(), QStringLiteral("Valid Credentials"), 15000);
        QVERIFY(reason->isHidden());
    }
};

QTEST_MAIN(tst_ScheduleCredentialsCheck)
#include "tst_ScheduleCredentialsCheck.moc"
