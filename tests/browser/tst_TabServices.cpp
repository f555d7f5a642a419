// test-labels: gui ldap
// Services of a connection's tab against a real slapd: "Up" and its "Select an Entry"
// message, the tree read again after a reconnect, schema-tree selections in the navigation
// history, the TLS item lit by a certificate that arrives while the tab is open, and the
// coloured Messages pane.
#include "KeyStoreHome.h"
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/colouring/CTextTools.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using test::SlapdFixture;

namespace {

QStringList childTexts(const EntryTreeModel *model, const QModelIndex &item)
{
    QStringList texts;
    for (int i = 0; i < model->rowCount(item); ++i)
        texts << model->text(model->index(i, 0, item));
    return texts;
}

} // namespace

class tst_TabServices : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    SlapdFixture &slapd = bed.slapd();

    std::shared_ptr<OmbrelBrowser> open(const QString &name)
    {
        return bed.administratorBrowser(bed.administratorDefinition(name, QStringLiteral("1000")));
    }

    // A tab in the window whose tree root has been read.
    OmbrelBrowserView *openTab(OmbrelMainAppWindow &window, const QString &name)
    {
        window.openBrowserTab(open(name));
        OmbrelBrowserView *view = window.currentFrame()->browserView();
        EntryTreeModel *model = view->entryModel();
        if (!QTest::qWaitFor([&] { return model->itemData(model->index(0, 0), "AlreadyExpanded").toBool(); }, 20000))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInKeyStoreHome(&error), qPrintable(error));
    }
    void cleanup()
    {
        OmbrelMainApp::reset();
        OmbrelBrowserView::resetToolBarMemory();
        bed.interaction().clear();
    }
    void cleanupTestCase() { bed.finish(); }

    // "Up": without a selection the user is told to select an entry; on a top-level item
    // nothing changes; on a child its parent is selected.
    void up()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        OmbrelBrowserView *view = openTab(window, QStringLiteral("Up"));
        QVERIFY(view);
        EntryTreeModel *model = view->entryModel();
        view->entryTree()->setCurrentIndex(QModelIndex());
        view->goUp();
        QCOMPARE(bed.interaction().told(), QStringList{"Select an Entry: Please select an Entry"});
        const QModelIndex root = model->index(0, 0);
        view->entryTree()->setCurrentIndex(root);
        view->goUp();
        QCOMPARE(view->entryTree()->currentIndex(), root);
        view->entryTree()->setCurrentIndex(model->index(0, 0, root));
        view->goUp();
        QCOMPARE(view->entryTree()->currentIndex(), root);
        QCOMPARE(bed.interaction().told().size(), 1);
    }

    // After a reconnect the root's children are read again; a root never opened stays so.
    void refreshForDomainChange()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        OmbrelBrowserView *view = openTab(window, QStringLiteral("Refresh"));
        QVERIFY(view);
        EntryTreeModel *model = view->entryModel();
        const QModelIndex root = model->index(0, 0);
        const QString added = QStringLiteral("ou=Added Later");
        QVERIFY(!childTexts(model, root).contains(added));
        const auto conn = OmbrelMainApp::currentOmbrelBrowser()->getConn();
        conn->add(ldap::LDAPEntry(added + QLatin1Char(',') + SlapdFixture::baseDn(),
                                  {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit")),
                                   ldap::LDAPAttribute(QStringLiteral("ou"), QStringLiteral("Added Later"))}));
        view->setRefreshForDomainChangeAD();
        QTRY_VERIFY_WITH_TIMEOUT(childTexts(model, model->index(0, 0)).contains(added), 20000);

        // A tree whose root was never read: nothing happens.
        model->setRootBase(SlapdFixture::baseDn());
        QVERIFY(!model->itemData(model->index(0, 0), "AlreadyExpanded").toBool());
        const int before = model->rowCount(model->index(0, 0));
        view->setRefreshForDomainChangeAD();
        QCOMPARE(model->rowCount(model->index(0, 0)), before);
        QVERIFY(!model->itemData(model->index(0, 0), "AlreadyExpanded").toBool());
    }

    // Selecting in the schema tree records "Entry: <name>" as the current step, the step
    // before it going to the back list.
    void schemaSelectionInHistory()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        OmbrelBrowserView *view = openTab(window, QStringLiteral("History"));
        QVERIFY(view);
        QTreeWidget *tree = view->schemaTree();
        QTreeWidgetItem *attributeTypes = tree->topLevelItem(0)->child(0);
        QCOMPARE(attributeTypes->text(0), QStringLiteral("attributeTypes"));
        tree->setCurrentItem(attributeTypes);
        QCOMPARE(OmbrelMainApp::currentHistory()->text, QStringLiteral("Entry: attributeTypes"));
        QVERIFY(OmbrelMainApp::currentHistory()->treeFlag);
        QCOMPARE(OmbrelMainApp::currentHistory()->tableViewer.data(), view->schemaTable());
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        QCOMPARE(OmbrelMainApp::currentHistory()->text, QStringLiteral("Entry: objectClasses"));
        QCOMPARE(OmbrelMainApp::backwardList().first().text, QStringLiteral("Entry: attributeTypes"));
    }

    // A certificate set while the tab is in front lights the TLS item; none clears it, and so
    // does a new session without TLS.
    void tlsItemFollowsTheCertificate()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Lock")));
        const auto browser = OmbrelMainApp::currentOmbrelBrowser();
        QVERIFY(!window.sslToolItem()->isEnabled());
        browser->setCert(QByteArray("certificate bytes"));
        QTRY_VERIFY(window.sslToolItem()->isEnabled());
        QVERIFY(!window.sslToolItem()->icon().isNull());
        browser->setCert(QByteArray());
        QTRY_VERIFY(!window.sslToolItem()->isEnabled());
        QVERIFY(window.sslToolItem()->icon().isNull());

        // A new plain session (a reconnect) takes the certificate of the one before away.
        browser->setCert(QByteArray("certificate bytes"));
        QTRY_VERIFY(window.sslToolItem()->isEnabled());
        auto plain = std::make_shared<ldap::LDAPConnection>();
        plain->connect(slapd.host(), slapd.port());
        browser->setConn(plain);
        QVERIFY(browser->cert().isEmpty());
        QTRY_VERIFY(!window.sslToolItem()->isEnabled());
    }

    // The Messages pane colours its lines.
    void messagesPaneIsColoured()
    {
        OmbrelMainAppWindow window(OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(open(QStringLiteral("Colours")));
        shell::ui::BrowserTabFrame *frame = window.currentFrame();
        frame->createAllTabItems();
        QPlainTextEdit *pane = frame->consoleText();
        QVERIFY(pane);
        QVERIFY(pane->document()->findChild<sql::colouring::CTextTools *>());
    }
};

QTEST_MAIN(tst_TabServices)
#include "tst_TabServices.moc"
