// test-labels: gui ad
// The main window with an Active Directory tab in front (Samba AD DC): the commands that only
// one kind of directory offers, the "New Entry" menu, the quick-search attributes, the
// domain-controller bar in place of Max Results, and the empty catalogue menus.
#include "AdFixture.h"
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/AttributeTableMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "shell/ui/BrowserTabFrame.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "connection/ui/ConnectionCommands.h"
#include "connection/ui/ConnectionOpener.h"
#include "messagebox/ui/RebindDialog.h"
#include "DialogDriver.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

using namespace ombrel;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;

class tst_MainWindowActiveDirectory : public QObject
{
    Q_OBJECT

    test::AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;

    bool on(OmbrelMainAppWindow &w, const char *name) { return w.action(QString::fromLatin1(name))->isEnabled(); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        interaction = test::ScriptedInteraction::install();
        interaction->setDefaultCertificateAnswer(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        singletons::ReadWriteFileSingleton::resetForTesting();
    }

    void activeDirectoryTab()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.show();
        auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        auto conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        auto browser = browser::OmbrelBrowser::create(definition, conn, false, false);
        browser->loadSchema();
        QVERIFY(browser->checkIfActiveDirectory());
        window.openBrowserTab(browser);

        QVERIFY(!on(window, "serverMonitorAction"));
        QVERIFY(!on(window, "newEntryWizardAction"));
        QVERIFY(on(window, "exportAuditInPdf") && on(window, "exportAuditInExcel"));
        QStringList entries;
        for (QAction *a : window.newEntryMenu()->actions())
            entries << (a->isSeparator() ? "----" : a->text());
        QCOMPARE(entries, (QStringList{"New User\tCtrl+Shift+U", "New Group\tCtrl+Shift+G", "----",
                                       "New Entry from scratch", "----", "New Container", "New Computer"}));
        QStringList items;
        for (int i = 0; i < window.lookForCombo()->count(); ++i)
            items << window.lookForCombo()->itemText(i);
        QCOMPARE(items, OmbrelMainApp::quickSearchAD);
        QCOMPARE(window.lookForCombo()->currentIndex(), 0);

        // The domain-controller bar shows and Max Results never does.
        QCOMPARE(window.coolBarIds(), (QStringList{"0", "2", "5", "3", "4", "7", "11", "6"}));
        QCOMPARE(window.domainControllerCombo()->currentText(), "--Domain Controllers--");
        // The tab's controllers, read in the background, fill the list behind the caption.
        QTRY_COMPARE(window.domainControllerCombo()->count(), 2);
        QCOMPARE(window.domainControllerCombo()->itemText(0), "--Domain Controllers--");
        QCOMPARE(window.domainControllerCombo()->itemText(1).toLower(), ad.dcHostName());
        // The attribute table's menu offers "Show Values from All DC's" only when the tab knows
        // more controllers than this one; it is built again when the list comes in.
        auto *tab = window.currentFrame()->browserView();
        QVERIFY(tab);
        const auto tableMenuTexts = [tab] {
            QStringList texts;
            for (QAction *a : tab->attributeTable()->findChild<QMenu *>("attributeTableMenu")->actions())
                texts << a->text();
            return texts;
        };
        QTRY_VERIFY(tab->dcListForAD().has_value());
        QVERIFY(!tableMenuTexts().contains("Show Values from All DC's"));
        tab->setDcListForAD(QStringList{"--Domain Controllers--", ad.dcHostName(), "dc2." + ad.dcHostName()});
        tab->findChild<browser::ui::AttributeTableMenu *>()->refill();
        QVERIFY(tableMenuTexts().contains("Show Values from All DC's"));

        QCOMPARE(window.action("connectDomainControllerAction")->text(), "Connect..");
        QCOMPARE(window.action("connectDomainControllerAction")->toolTip(),
                 "Click to connect to selected domain controller");

        // The catalogue menus offer nothing for Active Directory in this edition.
        for (const char *title : {"Reports", "Predefined Searches"}) {
            QMenu *menu = window.menu(QString::fromLatin1(title));
            Q_EMIT menu->aboutToShow();
            QVERIFY2(menu->actions().isEmpty(), title);
        }

        // Cut of an entry there waits for the layer that moves entries inside a domain.
        shell::ui::FrontView view;
        view.tabText = "    Table View   ";
        view.selectedItemType = "user";
        window.enableEditForGroup(view);
        QCOMPARE(on(window, "cutAction"), OmbrelMainApp::entryMovesAvailable);

        window.closeAllConnections();
        QCOMPARE(window.coolBarIds(), (QStringList{"0", "2", "5", "3", "4", "6"}));
    }

    // A tab opened anonymously reads no schema and is taken for a plain directory; "Rebind"
    // as the administrator reads the schema, and the tab in front then has the Active
    // Directory commands, menus and bars.
    void anonymousTabReboundAsAdministrator()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        connection::ui::registerConnectionCommands();
        auto definition = ad.adminOverLdaps(QStringLiteral("AD anonymous"));
        definition->setBindDN(QString());
        definition->setPassword(QString());
        definition->setSimpleAuthentication(false);
        definition->setAnonymousAuthentication(true);
        auto conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        QVERIFY(conn);
        auto browser = browser::OmbrelBrowser::create(definition, conn, false, false);
        browser->loadSchema();
        QVERIFY(!browser->checkIfActiveDirectory());
        window.openBrowserTab(browser);
        QVERIFY(on(window, "serverMonitorAction"));
        QVERIFY(!on(window, "exportAuditInPdf"));

        test::whenShown<messagebox::ui::RebindDialog>([this](messagebox::ui::RebindDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("userDNText"))->setText(ad.adminDn());
            auto *password = d->findChild<QLineEdit *>(QStringLiteral("passwordText"));
            QTest::keyClicks(password, ad.adminPassword());
            QTest::keyClick(password, Qt::Key_Return);
            if (d->isVisible())
                d->reject();
        });
        window.action(QStringLiteral("rebindAction"))->trigger();
        QCOMPARE(browser->getConn()->getAuthenticationDN(), ad.adminDn());

        QTRY_VERIFY(browser->checkIfActiveDirectory());
        QTRY_VERIFY(!on(window, "serverMonitorAction"));
        QVERIFY(!on(window, "newEntryWizardAction"));
        QVERIFY(on(window, "exportAuditInPdf") && on(window, "exportAuditInExcel"));
        QStringList entries;
        for (QAction *a : window.newEntryMenu()->actions())
            entries << (a->isSeparator() ? "----" : a->text());
        QCOMPARE(entries, (QStringList{"New User\tCtrl+Shift+U", "New Group\tCtrl+Shift+G", "----",
                                       "New Entry from scratch", "----", "New Container", "New Computer"}));
        QStringList items;
        for (int i = 0; i < window.lookForCombo()->count(); ++i)
            items << window.lookForCombo()->itemText(i);
        QCOMPARE(items, OmbrelMainApp::quickSearchAD);
        QTRY_VERIFY(window.coolBarIds().contains(QStringLiteral("11")));
        QVERIFY(!window.coolBarIds().contains(QStringLiteral("10")));
        // The tab reads its controllers as an Active Directory tab does.
        QTRY_COMPARE(window.domainControllerCombo()->count(), 2);
        window.closeAllConnections();
    }

    // A tab opened over ldaps to the controller, whose certificate is self-signed, asks about
    // that certificate once: the tab's later sessions (its controller list, its first level)
    // go with the answer the tab's connect got.
    void oneCertificateQuestionPerTab()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.show();
        interaction->clear();
        interaction->setDefaultCertificateAnswer(messagebox::CertificateTrust::TrustAnswer::AcceptOnce);
        auto definition = ad.adminOverLdaps(QStringLiteral("AD once"));
        // As the wizard makes it: referrals followed, the first level's included.
        definition->setEnableReferals(true);
        std::shared_ptr<browser::OmbrelBrowser> opened;
        bool ended = false;
        connection::ui::ConnectionOpener::open(&window, definition, {},
                                               [&](const std::shared_ptr<browser::OmbrelBrowser> &browser) {
                                                   if (browser)
                                                       connection::ui::ConnectionOpener::showBrowser(browser);
                                                   opened = browser;
                                                   ended = true;
                                               });
        QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
        QVERIFY2(opened, qPrintable(interaction->told().join(QLatin1Char('\n'))));
        auto *frame = window.frameOf(opened);
        QVERIFY(frame);
        browser::ui::OmbrelBrowserView *tab = frame->browserView();
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(tab->dcListForAD().has_value() && tab->entryModel()->rowCount() > 0
                                     && !tab->runningLevelLoad(),
                                 60000);
        const auto questions = interaction->certificateQuestions();
        QStringList asked;
        for (const auto &q : questions)
            asked << q.host + QLatin1Char(':') + QString::number(q.port);
        QCOMPARE(asked, QStringList{definition->getHostName() + QLatin1Char(':') + definition->getPort()});
        window.closeAllConnections();
    }
};

QTEST_MAIN(tst_MainWindowActiveDirectory)
#include "tst_MainWindowActiveDirectory.moc"
