// test-labels: ldap gui
// The Rebind prompt against a real server: what it offers, the bind it makes on the live
// session, the error dialog of a failed bind, and when the definition changes.
#include "DialogDriver.h"
#include "LdapRelay.h"
#include "SlapdFixture.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/ErrorDialog.h"
#include "messagebox/ui/RebindDialog.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "SettingsHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using messagebox::ui::DialogBase;
using messagebox::ui::ErrorDialog;
using messagebox::ui::RebindDialog;
using test::SlapdFixture;
using test::whenShown;

namespace {

std::shared_ptr<connection::ConnectionDO> definition(const QString &protocol = QStringLiteral("LDAP v3"))
{
    return std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
        .connectionName = QStringLiteral("lab"),
        .hostName = SlapdFixture::host(),
        .baseDn = SlapdFixture::baseDn(),
        .port = QStringLiteral("389"),
        .protocol = protocol,
        .bindDN = QStringLiteral("cn=old,dc=example,dc=com"),
        .password = QString(),
        .entryCountLimit = QStringLiteral("100"),
        .timeout = QStringLiteral("5"),
        .filter = QStringLiteral("(objectclass=*)")});
}

// What the Rebind window offered, then: type credentials, tick the box, press OK. A window
// still open after OK (a refused bind) is what is kept, then closed with Cancel.
struct Offered
{
    QString dn, password;
    bool okEnabled = true;
    bool openAfterOk = false;
    QString dnAfterOk, passwordAfterOk;
};

void rebindWith(Offered &offered, const QString &dn, const QString &password, bool save)
{
    whenShown<RebindDialog>([&offered, dn, password, save](RebindDialog *d) {
        auto *dnField = d->findChild<QLineEdit *>(QStringLiteral("userDNText"));
        auto *passwordField = d->findChild<QLineEdit *>(QStringLiteral("passwordText"));
        offered.dn = dnField->text();
        offered.password = passwordField->text();
        offered.okEnabled = d->getButton(DialogBase::OK)->isEnabled();
        dnField->setText(dn);
        QTest::keyClicks(passwordField, password);
        d->findChild<QCheckBox *>(QStringLiteral("savePasswordButton"))->setChecked(save);
        test::click(d, QStringLiteral("OK"));
        offered.openAfterOk = d->isVisible();
        offered.dnAfterOk = dnField->text();
        offered.passwordAfterOk = passwordField->text();
        if (d->isVisible())
            test::click(d, QStringLiteral("Cancel"));
    });
}

// The error text of a rebind with a wrong password on the session; the Rebind window stays
// open after it (empty when it did not).
QString refusedRebindText(const std::shared_ptr<ldap::LDAPConnection> &conn)
{
    QString message;
    whenShown<ErrorDialog>([&](ErrorDialog *e) {
        message = e->findChild<QLabel *>(QStringLiteral("message"))->text();
        test::click(e, QStringLiteral("OK"));
    });
    Offered offered;
    rebindWith(offered, SlapdFixture::userDn(), QStringLiteral("wrong"), false);
    if (RebindDialog(nullptr, definition(), conn).exec() != 1 || !offered.openAfterOk)
        return QString();
    return message;
}

} // namespace

class tst_RebindDialog : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    ombrel::test::SettingsHome home;

    std::shared_ptr<ldap::LDAPConnection> anonymousSession()
    {
        auto conn = std::make_shared<ldap::LDAPConnection>();
        conn->connect(SlapdFixture::host(), slapd.port());
        return conn;
    }
    // userPassword is readable by the entry itself only: proof of whom the session is bound as.
    static bool canReadOwnPassword(ldap::LDAPConnection &conn)
    {
        const auto entry = conn.read(SlapdFixture::userDn(), {QStringLiteral("userPassword")});
        return entry.getAttribute(QStringLiteral("userPassword")) != nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        singletons::ReadWriteFileSingleton::resetForTesting();
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
    }

    void bindsTheLiveSessionAndSavesOnlyThen()
    {
        auto conn = anonymousSession();
        QVERIFY(!canReadOwnPassword(*conn));
        auto d = definition();
        Offered offered;
        rebindWith(offered, SlapdFixture::userDn(), SlapdFixture::userPassword(), true);
        RebindDialog dialog(nullptr, d, conn);
        QSignalSpy rebound(&dialog, &RebindDialog::rebound);
        QCOMPARE(dialog.exec(), 0);
        QCOMPARE(offered.dn, QStringLiteral("cn=old,dc=example,dc=com"));
        QVERIFY(offered.password.isEmpty());
        QVERIFY(!offered.okEnabled);
        QVERIFY(canReadOwnPassword(*conn));
        QCOMPARE(conn->getAuthenticationDN(), SlapdFixture::userDn());
        QCOMPARE(rebound.count(), 1);
        QCOMPARE(rebound.at(0).at(0).toString(), SlapdFixture::userDn());
        QCOMPARE(d->getBindDN(), SlapdFixture::userDn());
        QVERIFY(d->isSavePassword());
        QCOMPARE(d->getSavedPassword(), SlapdFixture::userPassword());
        QVERIFY(!d->getStoredPassword().isEmpty());
        QVERIFY(!d->getStoredPassword().contains(SlapdFixture::userPassword()));
    }

    void withoutTheBoxTheDefinitionStays()
    {
        auto conn = anonymousSession();
        auto d = definition(QStringLiteral("LDAP v2.5"));
        Offered offered;
        rebindWith(offered, SlapdFixture::userDn(), SlapdFixture::userPassword(), false);
        QCOMPARE(RebindDialog(nullptr, d, conn).exec(), 0);
        QVERIFY(canReadOwnPassword(*conn));
        QCOMPARE(conn->getProtocolVersion(), 3);  // neither "LDAP v3" nor "LDAP v2": version 3
        QCOMPARE(d->getBindDN(), QStringLiteral("cn=old,dc=example,dc=com"));
        QVERIFY(!d->isSavePassword());
        QVERIFY(d->getSavedPassword().isEmpty());
    }

    // A wrong password: the error dialog over the Rebind window, which then stays open with
    // what was typed; the definition keeps its values although the box was ticked.
    void wrongPasswordShowsTheErrorAndSavesNothing()
    {
        auto conn = anonymousSession();
        auto d = definition();
        QString title, message;
        int width = 0;
        Offered offered;
        whenShown<ErrorDialog>([&](ErrorDialog *e) {
            title = e->windowTitle();
            message = e->findChild<QLabel *>(QStringLiteral("message"))->text();
            width = e->width();
            test::click(e, QStringLiteral("OK"));
        });
        rebindWith(offered, SlapdFixture::userDn(), QStringLiteral("wrong"), true);
        QCOMPARE(RebindDialog(nullptr, d, conn).exec(), 1);
        QVERIFY(offered.openAfterOk);
        QCOMPARE(offered.dnAfterOk, SlapdFixture::userDn());
        QCOMPARE(offered.passwordAfterOk, QStringLiteral("wrong"));
        QCOMPARE(title, QStringLiteral("Error occured during rebind operation"));
        // The reason the server sent no text for is the message's own first line: said once.
        QCOMPARE(message, QStringLiteral("Invalid Credentials\nThe connection is still bound as Anonymous."));
        // The box is wide enough for its whole title in a bold title font beside the title
        // bar's buttons: the window manager has nothing to cut.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        QVERIFY2(width >= QFontMetrics(titleFont).horizontalAdvance(title) + ErrorDialog::titleBarRoom,
                 qPrintable(QString::number(width)));
        QCOMPARE(d->getBindDN(), QStringLiteral("cn=old,dc=example,dc=com"));
        QVERIFY(!d->isSavePassword());
        QVERIFY(d->getSavedPassword().isEmpty());
    }

    // Where no session of its own can check the credentials (a TLS session without a trust
    // decision to open another with), the tab's own bind is refused and leaves it anonymous:
    // the error says the connection is bound as Anonymous now, not "still".
    void refusedBindOnTheSessionItselfSaysSo()
    {
        auto conn = std::make_shared<ldap::LDAPConnection>();
        conn->connectTls(SlapdFixture::host(), slapd.port(), ldap::LDAPConnection::TlsMode::StartTls);
        conn->bind(3, SlapdFixture::userDn(), SlapdFixture::userPassword().toUtf8());
        const QString message = refusedRebindText(conn);
        QVERIFY(!conn->isBound());
        QCOMPARE(message, QStringLiteral("Invalid Credentials\nThe connection is bound as Anonymous now."));
    }

    // A refused rebind on a session whose connection the path closed (reset while idle) says
    // that the connection was lost, never that it is still bound as the identity it had.
    void refusedBindOnALostSessionSaysItWasLost()
    {
        test::LdapRelay relay(SlapdFixture::host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        auto conn = std::make_shared<ldap::LDAPConnection>();
        conn->connect(relay.host(), relay.port());
        conn->bind(3, SlapdFixture::userDn(), SlapdFixture::userPassword().toUtf8());
        relay.reset();
        QTest::qWait(50);
        const QString message = refusedRebindText(conn);
        QVERIFY(!conn->isConnected());
        QCOMPARE(message, QStringLiteral("Invalid Credentials\nThe connection to %1:%2 was lost.")
                              .arg(relay.host())
                              .arg(relay.port()));
    }

    // The entry selected in the tab: its DN is offered, never a password (neither the
    // definition's saved one nor a value of the entry's userPassword).
    void offersOnlyTheDn()
    {
        auto d = definition();
        d->setSavePassword(true);
        d->setPassword(QStringLiteral("saved-secret"));
        QString dn, password;
        bool okEnabled = true;
        whenShown<RebindDialog>([&](RebindDialog *r) {
            dn = r->findChild<QLineEdit *>(QStringLiteral("userDNText"))->text();
            password = r->findChild<QLineEdit *>(QStringLiteral("passwordText"))->text();
            okEnabled = r->getButton(DialogBase::OK)->isEnabled();
            test::click(r, QStringLiteral("Cancel"));
        });
        QCOMPARE(RebindDialog(nullptr, d, anonymousSession(), SlapdFixture::userDn()).exec(), 1);
        QCOMPARE(dn, SlapdFixture::userDn());
        QVERIFY(password.isEmpty());
        QVERIFY(!okEnabled);
    }

    // Enter in the password field presses OK, and only while OK is enabled.
    void enterInThePasswordFieldPressesOk()
    {
        auto conn = anonymousSession();
        bool stayedOpen = false;
        whenShown<RebindDialog>([&stayedOpen](RebindDialog *d) {
            auto *passwordField = d->findChild<QLineEdit *>(QStringLiteral("passwordText"));
            d->findChild<QLineEdit *>(QStringLiteral("userDNText"))->setText(SlapdFixture::userDn());
            QTest::keyClick(passwordField, Qt::Key_Return);  // empty password: OK is off
            stayedOpen = d->isVisible();
            QTest::keyClicks(passwordField, SlapdFixture::userPassword());
            QTest::keyClick(passwordField, Qt::Key_Enter);
            if (d->isVisible())
                d->reject();  // Enter did nothing: end with Cancel instead of waiting
        });
        QCOMPARE(RebindDialog(nullptr, definition(), conn).exec(), 0);
        QVERIFY(stayedOpen);
        QVERIFY(canReadOwnPassword(*conn));
    }

    void withoutASessionTheBindFails()
    {
        QString message;
        Offered offered;
        whenShown<ErrorDialog>([&](ErrorDialog *e) {
            message = e->findChild<QLabel *>(QStringLiteral("message"))->text();
            test::click(e, QStringLiteral("OK"));
        });
        rebindWith(offered, SlapdFixture::userDn(), SlapdFixture::userPassword(), true);
        auto d = definition();
        QCOMPARE(RebindDialog(nullptr, d, nullptr).exec(), 1);
        QVERIFY(offered.openAfterOk);
        QCOMPARE(message, QStringLiteral("Connect Error"));
        QVERIFY(!d->isSavePassword());
    }

    void protocolVersion_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("version");
        QTest::newRow("v3") << "LDAP v3" << 3;
        QTest::newRow("v2") << "LDAP v2" << 2;
        QTest::newRow("other") << "ldap v2" << 3;
        QTest::newRow("empty") << "" << 3;
    }
    void protocolVersion()
    {
        QFETCH(QString, protocol);
        QFETCH(int, version);
        QCOMPARE(RebindDialog::protocolVersion(protocol), version);
    }
};

QTEST_MAIN(tst_RebindDialog)
#include "tst_RebindDialog.moc"
