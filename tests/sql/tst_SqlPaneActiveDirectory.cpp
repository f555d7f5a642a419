// test-labels: ad gui
// The SQL pane and the tree's deletes of an Active Directory connection (Samba AD DC): the
// directory answers in full, so the pane's Max Results reads "0" and cannot be edited; a
// subtree delete, from the tree's Delete or as a SQL DELETE, removes an OU holding an OU
// holding entries (names with commas too) although the DC says of no entry whether it has
// children.
#include "AdFixture.h"
#include "KeyStoreHome.h"
#include "RecordingPane.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "log/LogListener.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/SqlUpdateReturnDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;

// Runs the application's own window and SQL pane against the directory server the fixture
// supplies, and checks results with separate LDAP tools. The slots share state and depend on their
// declaration order, in which Qt Test runs them: the first row of the subtree delete adds the
// entries and opens the tab, later rows reuse both, and the missing-base slot works in the tab
// left open. A timer answers modal boxes, while the scripted interaction records what the
// application tells the user.
class tst_SqlPaneActiveDirectory : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::unique_ptr<shell::ui::OmbrelMainAppWindow> window;
    // Points into the window, which owns it. It stays null until the first subtree row has opened
    // the tab, and is not valid once cleanupTestCase() has destroyed the window.
    browser::ui::OmbrelBrowserView *view = nullptr;

    // One delete case. The three names are RDNs, joined to full DNs only in the test, and fromTree
    // chooses between the tree's menu and the SQL pane.
    struct NestedRow
    {
        const char *tag;
        bool fromTree;
        QString top, inner, leaf;
    };
    // Read twice: for the test's data rows and for the LDIF that creates the entries, so a row
    // added here gets its entries too. The top names must differ between rows, because one row's
    // delete would otherwise remove what another expects to find. In the comma rows the C++ text
    // "\\," is a backslash and a comma, which keeps the comma inside the RDN's value.
    static QList<NestedRow> nestedRows()
    {
        return {{"tree", true, "OU=Deep", "OU=Sub", "CN=Contact"},
                {"tree, commas", true, "OU=Deep\\, Commas", "OU=Sub\\, Inner", "CN=Smith\\, John"},
                {"sql", false, "OU=Deep Sql", "OU=Sub", "CN=Contact"},
                {"sql, commas", false, "OU=Deep Sql\\, Commas", "OU=Sub\\, Inner", "CN=Smith\\, John"}};
    }

    // Reduces a button or menu caption to its bare words: "&Delete\tDel" loses the mnemonic mark,
    // then all from the tab on, and gives "Delete". The argument is taken by value because
    // remove() changes the string in place.
    static QString plain(QString caption) { return caption.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).trimmed(); }

    bool exists(const QString &dn) const
    {
        // Asks the server itself and not the application's tree, which could be out of date. Base
        // scope reads just this entry, and "1.1" is LDAP's way of requesting no attributes. A
        // failed run of the tool also gives false, so a test should see true for a DN before it
        // takes false as proof of a delete.
        const auto found = ad.runLdapTool(QStringLiteral("ldapsearch"),
                                          ad.adminBindArgs() + QStringList{"-b", dn, "-s", "base", "1.1"});
        return found.finished && found.exitCode == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // Has to precede the first LDAPS connection, which the next slot already makes.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        interaction = test::ScriptedInteraction::install();
        singletons::ReadWriteFileSingleton::resetForTesting();
    }

    void cleanupTestCase()
    {
        // The window goes first, while the application object and the scripted interaction it may
        // still use are in place.
        window.reset();
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
    }

    void maxResultsFixedAtZero()
    {
        const auto definition = ad.adminOverLdaps(QStringLiteral("AD"));
        auto browser = browser::OmbrelBrowser::create(definition, connection::OmbrelConnection().CreateLdapConnection(definition, {}),
                                                      true, false);
        // Checked before the pane is built, so a server not recognized as Active Directory fails
        // here and not as a puzzling value in the limit field.
        QVERIFY(browser->checkIfActiveDirectory());
        sql::ui::SqlPane pane(browser, {});
        QCOMPARE(pane.maxLimitText()->text(), QStringLiteral("0"));
        QVERIFY(!pane.maxLimitText()->isEnabled());
    }

    // An OU holding an OU holding a contact, deleted with the tree's Delete and "Yes", or
    // with a SQL subtree DELETE run from the pane: every entry goes, and nothing is refused.
    void subtreeDeleteOfNestedUnits_data()
    {
        QTest::addColumn<bool>("fromTree");
        QTest::addColumn<QString>("top");    // the RDN of the OU below the base
        QTest::addColumn<QString>("inner");  // the RDN of the OU inside it
        QTest::addColumn<QString>("leaf");   // the RDN of the contact inside that
        for (const NestedRow &row : nestedRows())
            QTest::newRow(row.tag) << row.fromTree << row.top << row.inner << row.leaf;
    }
    // Builds the entries and the tab once, proves that this row's four entries exist, starts the
    // delete by menu or by SQL, and then waits for the server to have lost them. A pass also needs
    // a confirmation to have been answered and no message to have appeared.
    void subtreeDeleteOfNestedUnits()
    {
        QFETCH(bool, fromTree);
        QFETCH(QString, top);
        QFETCH(QString, inner);
        QFETCH(QString, leaf);
        const QString base = ad.baseDn();
        // Puts an RDN in front of its parent's DN, or of the base when no parent is given. Applied
        // from the outside in, "OU=Deep" gives "OU=Deep,<base>", and "OU=Sub" with that as tail
        // gives "OU=Sub,OU=Deep,<base>".
        const auto dnOf = [&base](const QString &rdn, const QString &tail = {}) {
            return rdn + QLatin1Char(',') + (tail.isEmpty() ? base : tail);
        };
        // Every row's entries are made before the tab opens, so that its tree shows them.
        if (!window) {
            QByteArray ldif;
            for (const NestedRow &row : nestedRows()) {
                const QString outer = dnOf(row.top);
                const QString middle = dnOf(row.inner, outer);
                // The records are ordered parent before child, since a directory refuses an entry
                // whose parent does not exist yet. The blank line after each one ends the LDIF
                // record.
                ldif += "dn: " + outer.toUtf8() + "\nobjectClass: organizationalUnit\n\n";
                ldif += "dn: " + middle.toUtf8() + "\nobjectClass: organizationalUnit\n\n";
                ldif += "dn: " + dnOf(row.leaf, middle).toUtf8() + "\nobjectClass: contact\n\n";
                // A sibling of the inner OU, so the outer OU holds both a leaf and a container.
                ldif += "dn: " + dnOf(QStringLiteral("CN=Beside"), outer).toUtf8() + "\nobjectClass: contact\n\n";
            }
            const auto added = ad.runLdapTool(QStringLiteral("ldapadd"), ad.adminBindArgs(), ldif);
            QVERIFY2(added.finished && added.exitCode == 0, qPrintable(added.describe("ldapadd")));
            window = std::make_unique<shell::ui::OmbrelMainAppWindow>(shell::ui::OmbrelMainAppWindow::shellHeading);
            window->show();
            const auto definition = ad.adminOverLdaps(QStringLiteral("AD tree"));
            auto browser = browser::OmbrelBrowser::create(
                definition, connection::OmbrelConnection().CreateLdapConnection(definition, {}), false, false);
            QVERIFY(browser && browser->getConn());
            browser->loadSchema();
            window->openBrowserTab(browser);
            view = window->currentFrame()->browserView();
            QVERIFY(view);
        }
        const QString outer = dnOf(top);
        const QString middle = dnOf(inner, outer);
        // Listed with children before their parents. All four must be present now, or their
        // absence at the end would prove nothing.
        const QStringList subtree{dnOf(leaf, middle), middle, dnOf(QStringLiteral("CN=Beside"), outer), outer};
        for (const QString &dn : subtree)
            QVERIFY2(exists(dn), qPrintable(dn));

        // Whatever box comes up is answered: the confirmation with Yes, the SQL dialog with Yes
        // and Close; an error box (which must not come) is recorded and closed.
        QStringList boxes;
        // This flag and the list above are captured by reference in the timer's handler. They are
        // declared before the timer, so it is destroyed first, also when a failed check leaves the
        // function early.
        bool confirmed = false;
        QTimer answer;
        answer.setInterval(20);
        // Polling is needed because a modal box with its own event loop keeps the click that
        // opened it from returning; the timer still fires inside that loop. A tick presses at most
        // one button and then leaves, as the press may have closed or changed the box.
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // The text is kept before the box is closed, so the comparison with an empty list
                // at the end shows what the application complained about.
                boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->done(QMessageBox::Ok);
                return;
            }
            if (auto *dialog = qobject_cast<sql::ui::SqlUpdateReturnDialog *>(modal)) {
                // "Yes" is tried first, so the dialog is not closed while it can still be
                // confirmed. Once "Yes" is hidden or disabled, a later tick finds "Close".
                for (const char *caption : {"Yes", "Close"}) {
                    QPushButton *b = dialog->button(QLatin1String(caption));
                    if (b && b->isVisible() && b->isEnabled()) {
                        confirmed = true;
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                }
                // Neither button can be pressed yet, so the dialog is left for a later tick and is
                // kept from the general search below.
                return;
            }
            for (QPushButton *b : modal->findChildren<QPushButton *>()) {
                if (plain(b->text()) == QLatin1String("Yes") && b->isVisible()) {
                    confirmed = true;
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
        });
        answer.start();
        // Drops messages from earlier rows, so told() at the end speaks for this delete alone.
        interaction->clear();

        if (fromTree) {
            // The wait for confirmed below relies on the question being asked, so the preference
            // is set here and not assumed.
            singletons::ReadWriteFileSingleton::preferences().confirmDelete = true;
            browser::ui::EntryTreeModel *model = view->entryModel();
            // The tree may still be loading, so the test waits until the model knows the entry.
            // The index is looked up again at each use, as a QModelIndex is not meant to be kept
            // while the model can change.
            QTRY_VERIFY_WITH_TIMEOUT(model->findDn(outer).isValid(), 20000);
            QTreeView *tree = view->entryTree();
            tree->setCurrentIndex(model->findDn(outer));
            tree->selectionModel()->select(model->findDn(outer),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            tree->setFocus();
            // Shift+F10 is the usual keyboard request for a context menu. It goes to the focused
            // tree, where the entry was made current and selected above, and needs no pointer
            // position.
            QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
            QMenu *menu = view->entryTreeMenu();
            QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 20000);
            QAction *remove = nullptr;
            for (QAction *a : menu->actions())
                if (plain(a->text()) == QLatin1String("Delete"))
                    remove = a;
            QVERIFY(remove && remove->isEnabled());
            // Clicks the place where the menu draws the action, so the choice takes the same way
            // as a user's.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
        } else {
            sql::ui::SqlPane *pane = view->showSQLTab();
            QVERIFY(pane);
            // The scope word stands on a line of its own and there is no WHERE. In the comma row
            // the base contains blanks and an escaped comma, and still has to be read as one DN.
            pane->editor()->setPlainText(QStringLiteral("DELETE FROM ") + outer + QStringLiteral("\nsubtreescope\n"));
            QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
            QVERIFY(run);
            QTest::mouseClick(run, Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(confirmed, 20000);
        // The outer OU cannot go before the entries below it, so its absence marks the end of the
        // delete. The others are then checked one by one.
        QTRY_VERIFY_WITH_TIMEOUT(!exists(outer), 30000);
        for (const QString &dn : subtree)
            QVERIFY2(!exists(dn), qPrintable(dn));
        QCOMPARE(boxes, QStringList());
        QCOMPARE(interaction->told(), QStringList());
    }
    // A statement over a base the DC does not hold: the reason the box and the log give
    // names the result before the server's own words.
    void missingBaseNamesTheResult_data()
    {
        // "%1" in the statements is replaced by the server's base DN in the test, which gives a
        // well-formed DN under an existing base.
        QTest::addColumn<QString>("statement");
        QTest::newRow("update") << QStringLiteral("update OU=Nowhere,%1 set description='x' where cn=*");
        QTest::newRow("delete") << QStringLiteral("delete from OU=Nowhere,%1 where cn=*");
    }
    void missingBaseNamesTheResult()
    {
        QFETCH(QString, statement);
        // Needs the tab opened by the subtree delete's rows; run on its own, this slot stops here.
        QVERIFY(view);
        log::LogListener *log = view->browser()->logListener();
        QVERIFY(log);
        test::RecordingPane logPane;
        log->addToTheListenerList(&logPane);
        // Declared after the pane, so it runs before the pane is destroyed and the log is not left
        // with a dangling listener. It also covers the early returns of failed checks.
        const auto unregister = qScopeGuard([&] { log->removeFromTheListnerList(&logPane); });
        // Pending log output of earlier work is let through and then cleared. A late line from the
        // previous row could otherwise satisfy the log check below.
        log->waitForBackgroundWork();
        QCoreApplication::processEvents();
        logPane.text.clear();
        sql::ui::SqlPane *pane = view->showSQLTab();
        QVERIFY(pane);
        pane->editor()->setPlainText(statement.arg(ad.baseDn()));
        interaction->clear();
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!interaction->told().isEmpty(), 20000);
        // Compared to the letter, spelling included.
        QVERIFY2(interaction->told().first().startsWith(QStringLiteral("SQL Error: Error Occured\n")),
                 qPrintable(interaction->told().first()));
        // Has its own wait, since the log line may arrive after the message was shown.
        QTRY_VERIFY2_WITH_TIMEOUT(logPane.text.contains(QStringLiteral(" |  Error: No Such Object: ")),
                                  qPrintable(logPane.text), 5000);
        pane->editor()->clear();
    }
};

QTEST_MAIN(tst_SqlPaneActiveDirectory)
#include "tst_SqlPaneActiveDirectory.moc"
