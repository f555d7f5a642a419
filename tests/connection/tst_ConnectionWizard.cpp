// test-labels: gui ldap
// "New Ldap Connection" driven on its real widgets against slapd: the proposed name and the
// page's messages, the TLS tip, Test Connection and Fetch Base DNs, Check Credentials, the
// switch back to anonymous, the options' defaults and digit fields, and Finish (stored
// definition with a protected password, the referral rule, a tab for "Connect now").
#include "AnsweringInteraction.h"
#include "DialogDriver.h"
#include "KeyStoreHome.h"
#include "SilentListener.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"
#include "TestProcess.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionCommands.h"
#include "connection/ui/ConnectionWizardPage1.h"
#include "connection/ui/ConnectionWizardPage2.h"
#include "connection/ui/ConnectionWizardPage3.h"
#include "connection/ui/LdapConnectionWizard.h"
#include "search/ui/ConnectionSearchBase.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/CertificateTrust.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "messagebox/ui/SSLPortChangeDialog.h"
#include "preferences/Preferences.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QtTest>

#include <optional>

using namespace ombrel;
using connection::ConnectionDO;
using connection::ui::LdapConnectionWizard;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

class tst_ConnectionWizard : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    test::KeyStoreHome home;
    std::shared_ptr<test::AnsweringInteraction> interaction;

    void saveNames(const QStringList &names)
    {
        auto &list = ReadWriteFileSingleton::preferences().connectionsVector;
        list.clear();
        for (const QString &name : names)
            list << std::make_shared<ConnectionDO>(ConnectionDO::Fields{.connectionName = name, .hostName = "h"});
    }

    static void setServer(LdapConnectionWizard &wizard, const QString &port)
    {
        wizard.page1()->getHostName()->setEditText(SlapdFixture::host());
        wizard.page1()->getPort()->setEditText(port);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        QVERIFY2(slapd.start(&error), qPrintable(error));
        ReadWriteFileSingleton::resetForTesting();
        interaction = test::AnsweringInteraction::install();
        connection::ui::registerConnectionCommands();
    }

    void init()
    {
        interaction->clearAll();
        saveNames({});
        ReadWriteFileSingleton::preferences().showSSLTip = false;
    }

    void testNameAndMessages()
    {
        saveNames({"New Connection 1", "New Connection 3", "Sales"});
        LdapConnectionWizard wizard;
        auto *page = wizard.page1();
        QCOMPARE(wizard.windowTitle(), "New Ldap Connection");
        QCOMPARE(page->getConnectionName()->text(), "New Connection 2");
        QCOMPARE(page->message(), "Hostname must be specified");
        QVERIFY(!page->isComplete());

        page->getHostName()->setEditText("ldap.example.com");
        QVERIFY(page->isComplete());
        QCOMPARE(page->message(), "");
        page->getConnectionName()->setText("sales");
        QCOMPARE(page->errorMessage(), "Connection Name \"sales\" already exists");
        QVERIFY(!page->isComplete());
        // An empty name is a plain message; the error shown before stays.
        page->getConnectionName()->clear();
        QCOMPARE(page->message(), "Connection Name must be specified");
        QCOMPARE(page->errorMessage(), "Connection Name \"sales\" already exists");
        page->getConnectionName()->setText("Lab");
        QCOMPARE(page->errorMessage(), "");
        page->getPort()->setEditText("");
        QCOMPARE(page->message(), "Port must be specified");
        page->getPort()->setEditText("389");
        // The protocol is one of the two versions, never typed text.
        QComboBox *protocol = page->getProtocol();
        QVERIFY(!protocol->isEditable());
        QStringList versions;
        for (int i = 0; i < protocol->count(); ++i)
            versions << protocol->itemText(i);
        QCOMPARE(versions, QStringList({"LDAP v3", "LDAP v2"}));
        QCOMPARE(protocol->currentText(), "LDAP v3");
        QVERIFY(page->isComplete());
    }

    // A port other than "389" without TLS shows the tip once per wizard, when the port field
    // is left: the digits typed over the selected "389" all reach the field first.
    void testPortTipWaitsForTheWholePort()
    {
        ReadWriteFileSingleton::preferences().showSSLTip = true;
        LdapConnectionWizard wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QComboBox *port = wizard.page1()->getPort();
        QStringList portWhenShown;
        const auto closeTip = [&](messagebox::ui::SSLPortChangeDialog *tip) {
            portWhenShown << port->currentText();
            tip->reject();
        };
        const auto typePort = [port](const QString &digits) {
            port->lineEdit()->setFocus();
            port->lineEdit()->selectAll();
            QTest::keyClicks(port->lineEdit(), digits);
        };
        test::whenShown<messagebox::ui::SSLPortChangeDialog>(closeTip, 3000);
        typePort("44619");
        QTest::qWait(50);
        QCOMPARE(portWhenShown, QStringList());
        QCOMPARE(port->currentText(), "44619");
        QTest::keyClick(port->lineEdit(), Qt::Key_Tab);
        QTRY_COMPARE(portWhenShown, QStringList{"44619"});
        QCOMPARE(port->currentText(), "44619");
        QVERIFY(wizard.page1()->tipDisplayed);

        typePort("10389");
        QTest::keyClick(port->lineEdit(), Qt::Key_Tab);
        QTest::qWait(50);
        QCOMPARE(portWhenShown, QStringList{"44619"});
        QCOMPARE(port->currentText(), "10389");
    }

    // The tip that leaving the port field opens leaves the keyboard to the field the user went
    // to: what is typed next reaches that field, and the tip answers its OK button.
    void testPortTipLeavesTheKeysToTheNextField()
    {
        ReadWriteFileSingleton::preferences().showSSLTip = true;
        LdapConnectionWizard wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QComboBox *port = wizard.page1()->getPort();
        port->lineEdit()->setFocus();
        port->lineEdit()->selectAll();
        QTest::keyClicks(port->lineEdit(), QStringLiteral("636"));
        // The user leaves the port for the base DN field with a click and goes on typing there.
        QLineEdit *field = wizard.page1()->getBaseDn()->lineEdit();
        QVERIFY(field);
        QTest::mouseClick(field, Qt::LeftButton);
        QWidget *next = wizard.page1()->getBaseDn();  // an editable list keeps the focus for its field
        QTRY_COMPARE(QApplication::focusWidget(), next);
        field->end(false);
        const QString before = field->text();
        QTRY_VERIFY(test::shownWindow<messagebox::ui::SSLPortChangeDialog>());
        auto *tip = test::shownWindow<messagebox::ui::SSLPortChangeDialog>();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), next, 5000);
        QCOMPARE(QApplication::activeWindow(), &wizard);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
        QCOMPARE(field->text(), before + QStringLiteral("typed"));
        QVERIFY(tip->isVisible());
        QPushButton *ok = test::pushButtonWithText(tip, QStringLiteral("OK"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_VERIFY(!test::shownWindow<messagebox::ui::SSLPortChangeDialog>());
        QCOMPARE(port->currentText(), QStringLiteral("636"));
    }

    void testTestConnectionAndFetch()
    {
        LdapConnectionWizard wizard;
        auto *page = wizard.page1();
        auto *test = page->getTestConnectionButton();
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(interaction->told(), QStringList{"Please enter Hostname (Server Name): Hostname (Server Name) must be "
                                                  "specified"});

        setServer(wizard, QString::number(slapd.port()));
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(test->text(), "Testing, Please wait..");
        QVERIFY(!test->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(test->text(), "Successfull", 10000);
        // The outcome shows as the worker reports it; the button takes clicks again when the
        // job has ended, a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 10000);
        // The tested host joins the drop-down and heads the history.
        QVERIFY(page->getHostName()->findText(SlapdFixture::host()) >= 0);
        QCOMPARE(ReadWriteFileSingleton::gethostNames().value(0), SlapdFixture::host());
        // Editing the port puts the captions back.
        const QString closedPort = QString::number(test::freeLoopbackPort());
        page->getPort()->setEditText(closedPort);
        QCOMPARE(test->text(), "Test Connection");
        QVERIFY(test->toolTip().isEmpty());
        // The reason is shown beside the caption, and only there: nothing reaches the error
        // output (the warning handler of the test would fail it).
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        QTest::mouseClick(test, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test->text(), "Failed - Retry?", 10000);
        QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 10000);
        QVERIFY2(test->toolTip().startsWith("Unable to Connect due to: Connect Error (91)"), qPrintable(test->toolTip()));
        QVERIFY2(test->toolTip().contains(SlapdFixture::host() + ":" + closedPort), qPrintable(test->toolTip()));
        // ... and in the window beside it, where a user reads it without hovering the button.
        auto *reason = page->findChild<QLabel *>(QStringLiteral("testConnectionReason"));
        QVERIFY(reason);
        QCOMPARE(reason->text(), test->toolTip());
        QVERIFY(!reason->isHidden());
        page->getPort()->setEditText(closedPort + QStringLiteral("0"));
        QVERIFY(reason->isHidden());
        QVERIFY(test->toolTip().isEmpty());
        // The next test starts without the old reason; a success leaves none.
        page->getPort()->setEditText(QString::number(slapd.port()));
        QTest::mouseClick(test, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test->text(), "Successfull", 10000);
        QVERIFY(test->toolTip().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 10000);

        page->getPort()->setEditText(QString::number(slapd.port()));
        QTest::mouseClick(page->getFetchDnsButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->getFetchDnsButton()->text().startsWith("Successfull"), 10000);
        // The button shows the outcome as the worker reports it; the list is filled when the
        // job has ended, a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(page->getBaseDn()->currentText(), SlapdFixture::baseDn(), 10000);
    }

    // A socket that accepts the connection and never answers is no directory: the test fails
    // once the definition's time-out has passed without an LDAP answer, and says why.
    void testSilentServerFails()
    {
        test::SilentListener silent;
        QVERIFY(silent.port() > 0);
        const QString timeoutBefore = connection::ui::ConnectionWizardPage1::temporaryTimeout;
        connection::ui::ConnectionWizardPage1::temporaryTimeout = QStringLiteral("1");
        const auto restore = qScopeGuard([&] { connection::ui::ConnectionWizardPage1::temporaryTimeout = timeoutBefore; });
        LdapConnectionWizard wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto *page = wizard.page1();
        auto *test = page->getTestConnectionButton();
        setServer(wizard, QString::number(silent.port()));
        QTest::mouseClick(test, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(test->text() != QStringLiteral("Testing, Please wait.."), 30000);
        QCOMPARE(test->text(), "Failed - Retry?");
        QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 10000);
        QCOMPARE(test->toolTip(), "Unable to Connect due to: the server accepted the connection but gave no LDAP answer "
                                  "within the time-out (1 s) (85) LDAP Timeout");
        auto *reason = page->findChild<QLabel *>(QStringLiteral("testConnectionReason"));
        QVERIFY(reason);
        QCOMPARE(reason->text(), test->toolTip());
        // The reason's lines leave every field at least the size it asks for.
        QVERIFY(reason->isVisible());
        const QList<QWidget *> fields{page->getConnectionName(), page->getHostName(), page->getPort(),
                                      page->getProtocol(), page->getBaseDn()};
        const auto squeezed = [&] {
            QStringList out;
            for (QWidget *field : fields) {
                const QSize hint = field->sizeHint();
                if (field->width() < hint.width() || field->height() < hint.height())
                    out << QStringLiteral("%1: %2 x %3 < %4 x %5")
                               .arg(field->objectName())
                               .arg(field->width())
                               .arg(field->height())
                               .arg(hint.width())
                               .arg(hint.height());
            }
            return out;
        };
        QTRY_VERIFY2(squeezed().isEmpty(), qPrintable(squeezed().join(QStringLiteral("; "))));
    }

    // The wizard's Cancel while Fetch Base DNs waits for a frozen server ends the fetch, and a
    // Cancel is no failure: nothing reaches the error output (the warning handler of the test
    // would fail it).
    void testFetchCancelledSaysNothing()
    {
        LdapConnectionWizard wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto *page = wizard.page1();
        setServer(wizard, QString::number(slapd.port()));
        QProgressBar *bar = page->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        QVERIFY(bar);
        const pid_t pid = test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid"));
        std::optional<test::StoppedProcess> frozen(std::in_place, pid, std::chrono::seconds(60));
        QVERIFY(frozen->stopped());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        QTest::mouseClick(page->getFetchDnsButton(), Qt::LeftButton);
        QVERIFY(!page->getFetchDnsButton()->isEnabled());
        // Past the warm-up the fetch waits for the server.
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 300, 10000);
        QTest::mouseClick(wizard.button(QWizard::CancelButton), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->getFetchDnsButton()->isEnabled(), 10000);
        QVERIFY(!frozen->resumedByCeiling());
        QCOMPARE(page->getBaseDn()->count(), 0);
    }

    void testCheckCredentials()
    {
        LdapConnectionWizard wizard;
        setServer(wizard, QString::number(slapd.port()));
        auto *page = wizard.page2();
        auto *check = page->getCheckCredentialsButton();
        QVERIFY(!check->isEnabled());
        page->getSimpleAuthenticationButton()->setChecked(true);
        QVERIFY(check->isEnabled());
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(interaction->told(), QStringList{"Please enter BindDN: BindDN (userDN) must be specified"});

        page->getBindDN()->setText(SlapdFixture::userDn());
        page->getPassword()->setText(SlapdFixture::userPassword());
        QTest::mouseClick(check, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(check->text(), "Valid Credentials", 10000);
        page->getPassword()->setText("wrong");
        QCOMPARE(check->text(), "Check Credentials");
        // The outcome shows as the worker reports it; the button takes clicks again when the
        // check's job has ended, a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 10000);
        QTest::mouseClick(check, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(check->text(), "Invalid Credentials - Retry?", 10000);
        QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 10000);

        // A server that cannot be reached: the reason beside the caption, none on the error
        // output.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        setServer(wizard, QString::number(test::freeLoopbackPort()));
        page->getPassword()->setText(SlapdFixture::userPassword());
        QTest::mouseClick(check, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(check->text(), "Connect Error", 10000);
        QVERIFY2(check->toolTip().startsWith("Unable to Connect due to: Connect Error (91)"), qPrintable(check->toolTip()));
        QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 10000);
    }

    // "Select User DN" opens the bind-DN picker over an anonymous session of the typed
    // server; the entry chosen there lands in the Bind DN field.
    void testSelectUserDnOpensPicker()
    {
        LdapConnectionWizard wizard;
        setServer(wizard, QString::number(slapd.port()));
        auto *page = wizard.page2();
        page->getSimpleAuthenticationButton()->setChecked(true);
        QVERIFY(page->getBindDNButton()->isEnabled());
        bool shown = false;
        QTimer picker;
        connect(&picker, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<search::ui::ConnectionSearchBase *>(QApplication::activeModalWidget());
            if (!d || d->isLoading() || !d->tree()->topLevelItem(0))
                return;
            picker.stop();
            shown = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Please Select a Bind DN"));
            d->tree()->setCurrentItem(d->tree()->topLevelItem(0));
            d->okButton()->click();
        });
        picker.start(50);
        QTest::mouseClick(page->getBindDNButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown, 10000);
        QTRY_COMPARE(page->getBindDN()->text(), QStringLiteral("RootDSE"));
    }

    void testSwitchToAnonymous()
    {
        LdapConnectionWizard wizard;
        auto *page = wizard.page2();
        page->getSimpleAuthenticationButton()->setChecked(true);
        page->getBindDN()->setText("cn=someone");
        interaction->answer(1);  // No
        page->getAnonymousAuthenticationButton()->setChecked(true);
        QCOMPARE(interaction->questions(),
                 QStringList{"Anonymous Authentication: Are you sure you want to set the authentication to anonymous?\n"
                             "If you click 'Yes' the data in the username and password fields \nwill be cleared"});
        QVERIFY(page->getSimpleAuthenticationButton()->isChecked());
        QVERIFY(page->getSavePasswordButton()->isChecked());
        QVERIFY(page->getBindDN()->isEnabled());

        interaction->answer(0);  // Yes
        page->getAnonymousAuthenticationButton()->setChecked(true);
        QCOMPARE(page->getBindDN()->text(), "");
        QVERIFY(!page->getSavePasswordButton()->isChecked());
        QVERIFY(!page->getBindDN()->isEnabled());
        QVERIFY(!page->getBindDNButton()->isEnabled());
    }

    void testOptionsDefaultsAndDigitFields()
    {
        LdapConnectionWizard wizard;
        auto *page = wizard.page3();
        QCOMPARE(page->getFilter()->text(), "(objectclass=*)");
        QCOMPARE(page->getEntryCountLimit()->text(), "1000");
        QCOMPARE(page->getTimeout()->text(), "0");
        QVERIFY(page->getNeverButton()->isChecked());
        QVERIFY(page->getAnoymousRefrralButton()->isChecked());
        QVERIFY(page->getEnableReferralsCheck()->isChecked());
        QVERIFY(page->getConnectNowCheck()->isChecked());

        auto *limit = page->getEntryCountLimit();
        limit->setFocus();
        limit->end(false);
        QTest::keyClicks(limit, "5x");
        QCOMPARE(limit->text(), "10005");
        limit->selectAll();
        QTest::keyClick(limit, Qt::Key_Backspace);
        QCOMPARE(limit->text(), "0");
    }

    // Finish stores the definition (the password only in protected form), gives a binding
    // connection the Auth referral handler when none was chosen, and opens the tab.
    void testFinishStoresAndConnects()
    {
        saveNames({"Sales"});
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        LdapConnectionWizard wizard(&window);
        wizard.show();
        setServer(wizard, QString::number(slapd.port()));
        wizard.page1()->getConnectionName()->setText("Wizard Plain");
        wizard.page2()->getSimpleAuthenticationButton()->setChecked(true);
        wizard.page2()->getBindDN()->setText(SlapdFixture::userDn());
        wizard.page2()->getPassword()->setText(SlapdFixture::userPassword());
        wizard.page2()->getSavePasswordButton()->setChecked(true);
        QSignalSpy added(&wizard, &LdapConnectionWizard::added);
        wizard.accept();
        QCOMPARE(added.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.isVisible(), 10000);
        QVERIFY(wizard.performFinish);

        const auto stored = ReadWriteFileSingleton::getConnectionDOOrNull("Wizard Plain");
        QVERIFY(stored);
        QVERIFY(stored->isAuthReferrals());
        QVERIFY(!stored->isAnonymousReferrals());
        QVERIFY(!stored->getStoredPassword().isEmpty());
        QVERIFY(!stored->getStoredPassword().contains(SlapdFixture::userPassword()));
        QCOMPARE(stored->getSavedPassword(), SlapdFixture::userPassword());
        ReadWriteFileSingleton::waitForPendingWrites();
        QFile file(ReadWriteFileSingleton::fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY(saved.contains("Wizard Plain"));
        QVERIFY(!saved.contains(SlapdFixture::userPassword().toUtf8()));

        QCOMPARE(window.tabFolder()->tabText(window.tabFolder()->currentIndex()), "Wizard Plain");
        QVERIFY(shell::OmbrelMainApp::findBrowser("Wizard Plain")->getConn()->isBound());
        window.closeAllConnections();
    }

    // Finish is offered and enabled on the connection and credentials pages once the
    // connection page is complete; pressed there, it stores the definition with the defaults
    // of the pages not visited and connects, its progress shown on the page in front.
    void testFinishOnEarlyPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("connection page") << 0;
        QTest::newRow("credentials page") << 1;
    }
    void testFinishOnEarlyPage()
    {
        QFETCH(int, page);
        const QString name = QStringLiteral("Wizard Early %1").arg(page);
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        LdapConnectionWizard wizard(&window);
        wizard.show();
        QAbstractButton *finish = wizard.button(QWizard::FinishButton);
        QVERIFY(finish->isVisible());
        QVERIFY(!finish->isEnabled());  // no host yet
        setServer(wizard, QString::number(slapd.port()));
        wizard.page1()->getConnectionName()->setText(name);
        if (page == 1)
            wizard.next();
        QCOMPARE(wizard.currentId(), page);
        QVERIFY(finish->isVisible());
        QVERIFY(finish->isEnabled());

        QTest::mouseClick(finish, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.isVisible(), 10000);
        QVERIFY(wizard.performFinish);
        const QWidget *progressArea = wizard.findChild<QWidget *>("wizardProgressArea");
        QCOMPARE(progressArea->parentWidget(), static_cast<QWidget *>(wizard.currentPage()));
        const auto stored = ReadWriteFileSingleton::getConnectionDOOrNull(name);
        QVERIFY(stored);
        QVERIFY(stored->isAnonymousAuthentication());
        QVERIFY(stored->isAnonymousReferrals());
        QCOMPARE(stored->getEntryCountLimit(), "1000");
        QCOMPARE(window.tabFolder()->tabText(window.tabFolder()->currentIndex()), name);
        QVERIFY(shell::OmbrelMainApp::findBrowser(name)->getConn()->isConnected());
        window.closeAllConnections();
    }

    // Over TLS the trust decision comes first: accepted, the tab opens with the server's
    // certificate; declined, the attempt ends with a message, no tab, and the wizard closes.
    void testFinishOverTls_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("declined") << false;
    }
    void testFinishOverTls()
    {
        QFETCH(bool, accept);
        using messagebox::CertificateTrust;
        interaction->setDefaultCertificateAnswer(accept ? CertificateTrust::TrustAnswer::AcceptOnce
                                                        : CertificateTrust::TrustAnswer::Reject);
        const QString name = accept ? "Wizard TLS" : "Wizard TLS declined";
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        LdapConnectionWizard wizard(&window);
        wizard.show();
        setServer(wizard, QString::number(slapd.ldapsPort()));
        wizard.page1()->getUseSSL()->setChecked(true);
        wizard.page1()->getConnectionName()->setText(name);
        wizard.accept();
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.isVisible(), 10000);
        QCOMPARE(interaction->certificateQuestions().size(), 1);
        const auto browser = shell::OmbrelMainApp::findBrowser(name);
        if (accept) {
            QVERIFY(browser && !browser->cert().isEmpty());
            QVERIFY(interaction->notes().isEmpty());
        } else {
            QVERIFY(!browser);
            QCOMPARE(interaction->notes().value(0).title, "Connection Error");
        }
        // Stored either way: the definition was made before the connect.
        QVERIFY(ReadWriteFileSingleton::getConnectionDOOrNull(name));
        window.closeAllConnections();
        interaction->setDefaultCertificateAnswer(CertificateTrust::TrustAnswer::Closed);
    }

    // Finish on a server that cannot be reached: the wizard closes, no tab opens, and the
    // "Connection Error" box says why; it stays open after the wizard has gone until the user
    // closes it.
    void testFinishOnAnUnreachableServerSaysSo()
    {
        messagebox::ui::DialogInteraction::install();
        const auto scripted = qScopeGuard([this] { messagebox::installInteraction(interaction); });
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.show();
        const int tabs = window.tabFolder()->count();
        QPointer<LdapConnectionWizard> wizard = new LdapConnectionWizard(&window);
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        setServer(*wizard, QString::number(test::freeLoopbackPort()));
        wizard->page1()->getConnectionName()->setText("Wizard Unreachable");
        // The box runs its own loop: what the user sees while it is open is checked from there.
        QString title;
        bool wizardGone = false;
        bool boxStayed = false;
        test::whenShown<messagebox::ui::ErrorDialog>(
            [&](messagebox::ui::ErrorDialog *shown) {
                QPointer<messagebox::ui::ErrorDialog> box(shown);
                title = box->windowTitle();
                wizardGone = QTest::qWaitFor([&] { return wizard.isNull() || !wizard->isVisible(); }, 30000);
                // Read a while after the wizard has gone: the box is still there.
                QTest::qWait(2000);
                boxStayed = box && box->isVisible();
                if (box)
                    QTest::mouseClick(test::pushButtonWithText(box, QStringLiteral("OK")), Qt::LeftButton);
            },
            30000);
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty() || !wizard, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<messagebox::ui::ErrorDialog>(), 30000);
        QCOMPARE(title, "Connection Error");
        QVERIFY(wizardGone);
        QVERIFY(boxStayed);
        QCOMPARE(window.tabFolder()->count(), tabs);
        QVERIFY(!shell::OmbrelMainApp::findBrowser("Wizard Unreachable"));
    }

    // Return in a field of the last page stores nothing; Finish pressed with the mouse stores
    // the definition. Return on the first page still goes on to the next one.
    void testReturnOnTheLastPageStoresNothing()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        LdapConnectionWizard wizard(&window);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        setServer(wizard, QString::number(slapd.port()));
        QLineEdit *name = wizard.page1()->getConnectionName();
        name->setFocus();
        QTest::keyClicks(name, "Wizard Return");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(wizard.currentId(), 1);
        wizard.next();
        QCOMPARE(wizard.currentId(), 2);
        wizard.page3()->getConnectNowCheck()->setChecked(false);
        QLineEdit *filter = wizard.page3()->getFilter();
        filter->setFocus();
        filter->selectAll();
        QTest::keyClicks(filter, "(uid=*)");
        QTest::keyClick(filter, Qt::Key_Return);
        QVERIFY(wizard.isVisible());
        QVERIFY(!ReadWriteFileSingleton::getConnectionDOOrNull("Wizard Return"));

        QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.isVisible(), 10000);
        const auto stored = ReadWriteFileSingleton::getConnectionDOOrNull("Wizard Return");
        QVERIFY(stored);
        QCOMPARE(stored->getFilter(), "(uid=*)");
    }

    // A referral handler chosen by the user wins over the Auth rule; without "Connect now"
    // nothing is opened.
    void testFinishWithoutConnecting()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        LdapConnectionWizard wizard(&window);
        wizard.show();
        setServer(wizard, QString::number(slapd.port()));
        wizard.page1()->getConnectionName()->setText("Wizard Later");
        wizard.page2()->getSimpleAuthenticationButton()->setChecked(true);
        wizard.page2()->getBindDN()->setText(SlapdFixture::userDn());
        wizard.page2()->getPassword()->setText("typed");
        wizard.page3()->getBindReferralButton()->click();
        wizard.page3()->getAnoymousRefrralButton()->click();
        wizard.page3()->getConnectNowCheck()->setChecked(false);
        // Text typed at the protocol box is no protocol: the version shown is stored.
        QComboBox *protocol = wizard.page1()->getProtocol();
        protocol->setFocus();
        QTest::keyClicks(protocol, "dc=example");
        wizard.accept();
        QVERIFY(!wizard.performFinish);
        QVERIFY(!wizard.isVisible());
        const auto stored = ReadWriteFileSingleton::getConnectionDOOrNull("Wizard Later");
        QCOMPARE(stored->getProtocol(), "LDAP v3");
        QVERIFY(stored->isAnonymousReferrals());
        QVERIFY(!stored->isAuthReferrals());
        // Not saved: kept in memory for connecting, never stored.
        QCOMPARE(stored->getStoredPassword(), "");
        QCOMPARE(stored->getSavedPassword(), "typed");
        QVERIFY(!shell::OmbrelMainApp::findBrowser("Wizard Later"));
    }
};

QTEST_MAIN(tst_ConnectionWizard)
#include "tst_ConnectionWizard.moc"
