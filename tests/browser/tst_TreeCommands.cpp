// test-labels: gui ldap
// The entry tree's commands on a real tab over slapd: copy and paste, cut and paste, delete
// with its confirmation, in-place rename and Copy DN, chosen from the tree's context menu and
// from the main window's Edit commands; the requests are read back from the server and the
// tree shows the outcome. Also the texts of the entry operations' error reports.
#include "KeyStoreHome.h"
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "StoppedProcess.h"
#include "TestProcess.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/OmbrelAttribute.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TreeCommands.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorReport.h"
#include "progressmonitor/EntryOperationJob.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::ui::EntryTreeMenu;
using browser::ui::EntryTreeModel;
using browser::ui::LevelLoadOperation;
using browser::ui::OmbrelBrowserView;
using browser::ui::TreeCommands;
using ldap::LDAPException;
using progressmonitor::TreeOperations;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QString base = test::SlapdFixture::baseDn();

// Values that a name reads differently when its escapes are undone twice.
QList<QByteArray> hardNames()
{
    return {"bs,x", "dir\\41b", "Share\\2024", "\\\\", "back\\", " lead", "Caf\\C3"};
}

QByteArray data()
{
    QByteArray ldif = SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"A", "B", "C", "D", "R"});
    for (const char *dn : {"cn=x,ou=A", "cn=y,ou=A", "cn=z,ou=A", "cn=b1,ou=B", "cn=del1,ou=C", "cn=ren,ou=D",
                           "cn=keydel,ou=B", "cn=keyren,ou=B"}) {
        const QByteArray d(dn);
        ldif += "dn: " + d + ",dc=example,dc=com\nobjectClass: device\ncn: " + d.mid(3, d.indexOf(',') - 3) + "\n\n";
    }
    ldif += "dn: cn=pw,ou=D,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: pw\nsn: pw\nuserPassword: secret\n\n";
    // Names that need escapes in a DN, spelt as Active Directory writes them: a leading "#", a
    // plus, a comma and a trailing blank ("\ ").
    for (const QByteArray &cn : QList<QByteArray>{"#pre", "pre+plus", "esc", "trail", "comma", "trailc", "trailm",
                                                  "hashc", "hashm"}) {
        QByteArray rdn = cn;
        rdn.replace(',', "\\,").replace('+', "\\+");
        if (rdn.startsWith('#'))
            rdn.prepend('\\');
        if (rdn.endsWith(' '))
            rdn.insert(rdn.size() - 1, '\\');
        ldif += "dn:: " + ("cn=" + rdn + ",ou=R,dc=example,dc=com").toBase64() + "\nobjectClass: device\ncn:: "
                + cn.toBase64() + "\n\n";
    }
    // Twins of hard names, one under ou=M1 for the tree's rename and one under ou=M2 for
    // ldapmodrdn: a multi-valued RDN, an escaped comma, and values that hold a backslash.
    for (const char *ou : {"M1", "M2"}) {
        const QByteArray parent = QByteArray(",ou=") + ou + ",dc=example,dc=com";
        ldif += "dn: ou=" + QByteArray(ou) + ",dc=example,dc=com\nobjectClass: organizationalUnit\nou: " + ou
                + "\n\n";
        ldif += "dn: l=Here+uid=nine" + parent + "\nobjectClass: account\nuid: nine\nl: Here\n\n";
        for (const QByteArray &cn : hardNames()) {
            ldif += "dn:: " + ("cn=" + ombrel::ldap::LDAPDN::escapeValue(QString::fromUtf8(cn)).toUtf8() + parent).toBase64()
                    + "\nobjectClass: device\ncn:: " + cn.toBase64() + "\n\n";
        }
    }
    ldif += "dn: ou=Sub,ou=C,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Sub\n\n";
    ldif += "dn: cn=del2,ou=Sub,ou=C,dc=example,dc=com\nobjectClass: device\ncn: del2\n\n";
    return ldif;
}

// The error answers of the entry operations, recorded; answers "Abort" when told to.
class RecordingErrors : public messagebox::ErrorReport
{
public:
    QStringList shown;
    int reconnects = 0;
    ErrorAnswer answer = ErrorAnswer::Ok;
    void showError(const QString &title, const std::optional<QString> &message, const messagebox::Status &) override
    {
        shown << title + QStringLiteral(": ") + message.value_or(QString());
    }
    ErrorAnswer askErrorOrAbort(const QString &title, const std::optional<QString> &message,
                                const messagebox::Status &) override
    {
        shown << title + QStringLiteral(": ") + message.value_or(QString());
        return answer;
    }
    void showReconnect() override { ++reconnects; }
};

// An entry operation whose work is to report the given failures, as a walker does.
class ReportingJob : public progressmonitor::EntryOperationJob
{
public:
    QList<LDAPException> failures;
    QList<bool> answers;
    QStringList logged;
    ReportingJob() : EntryOperationJob(target(), {QStringLiteral("Copy Entry"), QString(), QString()}) {}
    progressmonitor::EntryOperationTarget target()
    {
        progressmonitor::EntryOperationTarget t;
        t.prefix = [] { return QStringLiteral(""); };
        t.publish = [this](const QString &text) {
            if (!text.isEmpty())
                logged << text.trimmed();
        };
        return t;
    }
    void work() override
    {
        for (const LDAPException &f : failures)
            answers << reportErrorOrAbort(QStringLiteral("Copy Error"), f, QStringLiteral("cn=e,dc=example,dc=com"));
    }
};

} // namespace

class tst_TreeCommands : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<ldap::LDAPConnection> check;
    std::unique_ptr<OmbrelMainAppWindow> window;
    OmbrelBrowserView *view = nullptr;

    std::shared_ptr<OmbrelBrowser> open()
    {
        return bed.administratorBrowser(bed.administratorDefinition(QStringLiteral("Tree"), QStringLiteral("1000"), base));
    }

    bool exists(const QString &dn) { return test::entryExists(*check, dn); }

    // F2 on the item, the keys typed after the shown name (append) or over it, then Enter.
    void renameByKeys(const QString &dn, bool append, const QString &keys)
    {
        QTreeView *tree = view->entryTree();
        tree->setCurrentIndex(item(dn));
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisibleTo(tree))
                editor = e;
        }
        QVERIFY(editor);
        QTest::keyClick(editor, append ? Qt::Key_End : Qt::Key_A, append ? Qt::NoModifier : Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // The cn values of the entry as ldapsearch reads them; empty when there is no such entry.
    QList<QByteArray> cnOf(const QString &dn)
    {
        return test::ldifValues(bed.slapd().ldapsearch({"-b", dn, "-s", "base", "cn"}).out, "cn");
    }

    EntryTreeModel *model() const { return view->entryModel(); }

    QModelIndex item(const QString &dn) const { return model()->findDn(dn); }

    // The DN of ou=R's item that names the same entry as rdn (the server writes its own escapes:
    // "\23" for "\#", "\20" for a trailing "\ "); empty when there is none.
    QString shownDn(const QString &rdn) const
    {
        const QModelIndex parent = item("ou=R," + base);
        for (int i = 0; i < model()->rowCount(parent); ++i) {
            const QString dn = model()->itemData(model()->index(i, 0, parent), QStringLiteral("childDn")).toString();
            if (ldap::LDAPDN::sameDn(dn, rdn + ",ou=R," + base))
                return dn;
        }
        return {};
    }

    // The DN of the parent's item that names the same entry as rdn, as the server spells it.
    QString dnUnder(const QString &parentDn, const QString &rdn) const
    {
        const QModelIndex parent = item(parentDn);
        for (int i = 0; i < model()->rowCount(parent); ++i) {
            const QString dn = model()->itemData(model()->index(i, 0, parent), QStringLiteral("childDn")).toString();
            if (ldap::LDAPDN::sameDn(dn, rdn + QLatin1Char(',') + parentDn))
                return dn;
        }
        return {};
    }

    // Expands the item and waits until its level is in.
    void expand(const QString &dn)
    {
        const QModelIndex at = item(dn);
        QVERIFY2(at.isValid(), qPrintable(dn));
        view->treeExpandItem(at);
        if (LevelLoadOperation *operation = view->runningLevelLoad()) {
            QSignalSpy spy(operation, &LevelLoadOperation::finished);
            QVERIFY(spy.wait(20000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(model()->itemData(item(dn), QStringLiteral("AlreadyExpanded")).toBool(), 20000);
    }

    void select(const QString &dn)
    {
        const QModelIndex at = item(dn);
        QVERIFY2(at.isValid(), qPrintable(dn));
        view->entryTree()->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect);
    }

    // Chooses an item of the tree's context menu, as the show handler leaves it.
    void choose(const QString &caption)
    {
        QMenu *menu = view->entryTreeMenu();
        Q_EMIT menu->aboutToShow();
        QAction *a = EntryTreeMenu::item(menu, caption);
        QVERIFY2(a && a->isEnabled(), qPrintable(caption));
        a->trigger();
    }

    QStringList childTexts(const QString &dn) const
    {
        QStringList texts;
        const QModelIndex parent = item(dn);
        for (int i = 0; i < model()->rowCount(parent); ++i)
            texts << model()->text(model()->index(i, 0, parent));
        return texts;
    }

    // Presses a button of the next modal dialog as soon as it shows (and sets *answered).
    static void answerNextDialog(const QString &button, bool *answered = nullptr)
    {
        QTimer::singleShot(0, [button, answered] {
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), 5000);
            for (QPushButton *b : QApplication::activeModalWidget()->findChildren<QPushButton *>()) {
                if (b->text().remove(QLatin1Char('&')).trimmed() == button) {
                    if (answered)
                        *answered = true;
                    b->click();
                    return;
                }
            }
            qWarning("no button %s", qPrintable(button));
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        interaction = bed.sharedInteraction();
        browser::ui::registerBrowserCommands();
        check = bed.administratorSession();

        window = std::make_unique<OmbrelMainAppWindow>(OmbrelMainAppWindow::shellHeading);
        window->openBrowserTab(open());
        view = window->currentFrame()->browserView();
        QTRY_VERIFY_WITH_TIMEOUT(model()->rowCount() == 1
                                     && model()->itemData(model()->index(0, 0), "AlreadyExpanded").toBool(),
                                 20000);
        for (const char *ou : {"ou=A", "ou=B", "ou=C", "ou=D", "ou=R", "ou=M1"})
            expand(QLatin1String(ou) + QLatin1Char(',') + base);
    }
    // Each test ends only when the operations it started have ended: a paste or a move selects
    // what it made as its last step, after the tree already shows the new items, and a next
    // test's selection must not be replaced by that.
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (auto *w : window->findChildren<progressmonitor::EntryOperationWindow *>())
                    if (w->isVisible())
                        return false;
                return true;
            }(),
            30000);
        interaction->clear();
    }
    void cleanupTestCase()
    {
        window.reset();
        TreeOperations::clear();
        bed.finish();
    }

    // Copy, then Paste twice: two copies on the server and in the open target items.
    void copyAndPaste()
    {
        select("cn=x,ou=A," + base);
        choose("&Copy");
        QCOMPARE(TreeOperations::latestOperation(), QString());
        select("ou=B," + base);
        choose("Paste");
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=x,ou=B," + base), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(childTexts("ou=B," + base).contains("cn=x"), 20000);
        QVERIFY(exists("cn=x,ou=A," + base));

        select("ou=D," + base);
        choose("Paste");
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=x,ou=D," + base), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(childTexts("ou=D," + base).contains("cn=x"), 20000);
    }

    // Cut, then Paste moves once (the source item leaves the tree); a second Paste does nothing.
    void cutAndPaste()
    {
        select("cn=y,ou=A," + base);
        choose("Cut");
        QCOMPARE(TreeOperations::latestOperation(), QStringLiteral("CUT"));
        select("ou=B," + base);
        choose("Paste");
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=y,ou=B," + base) && !exists("cn=y,ou=A," + base), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!childTexts("ou=A," + base).contains("cn=y"), 20000);
        QVERIFY(TreeOperations::cutItems().isEmpty());

        select("ou=D," + base);
        QVERIFY(!TreeCommands::paste(*view));
    }

    // Dropping dragged entries on an item moves them (no question with the confirmation off).
    void dragAndDrop()
    {
        ReadWriteFileSingleton::preferences().confirmMove = false;
        QMimeData *dragged = model()->mimeData({item("cn=z,ou=A," + base)});
        QVERIFY(dragged);
        QVERIFY(model()->canDropMimeData(dragged, Qt::MoveAction, -1, -1, item("ou=B," + base)));
        model()->dropMimeData(dragged, Qt::MoveAction, -1, -1, item("ou=B," + base));
        delete dragged;
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=z,ou=B," + base) && !exists("cn=z,ou=A," + base), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(childTexts("ou=B," + base).contains("cn=z"), 20000);
    }

    // Drag and drop: only where the setting allows it, and never from or onto an Active
    // Directory or AD LDS tree outside Windows.
    void dragAndDropRule_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("activeDirectory");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("on") << true << false << false << true;
        QTest::newRow("setting off") << false << false << false << false;
        QTest::newRow("AD on Linux") << true << true << false << false;
        QTest::newRow("AD on Windows") << true << true << true << true;
        QTest::newRow("AD, setting off") << false << true << true << false;
    }
    void dragAndDropRule()
    {
        QFETCH(bool, setting);
        QFETCH(bool, activeDirectory);
        QFETCH(bool, windows);
        QFETCH(bool, allowed);
        QCOMPARE(OmbrelBrowserView::dragAndDropAllowed(setting, activeDirectory, windows), allowed);
    }
    // The tab's tree follows the setting when it is filled (connect, reconnect).
    void dragAndDropFollowsSetting()
    {
        QCOMPARE(view->entryTree()->dragDropMode(), QAbstractItemView::DragDrop);
        ReadWriteFileSingleton::preferences().enableDragNDrop = false;
        view->applyDragAndDrop();
        QCOMPARE(view->entryTree()->dragDropMode(), QAbstractItemView::NoDragDrop);
        QVERIFY(!view->entryTree()->viewport()->acceptDrops());
        ReadWriteFileSingleton::preferences().enableDragNDrop = true;
        view->applyDragAndDrop();
        QCOMPARE(view->entryTree()->dragDropMode(), QAbstractItemView::DragDrop);
    }

    // Delete asks first: "No" deletes nothing, "Yes" deletes the subtree and its items.
    void deleteWithConfirmation()
    {
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        select("ou=C," + base);
        answerNextDialog("No");
        choose("Delete");
        QVERIFY(exists("cn=del2,ou=Sub,ou=C," + base));

        const int levelBefore = model()->rowCount(item(base));
        answerNextDialog("Yes");
        choose("Delete");
        QTRY_VERIFY_WITH_TIMEOUT(!exists("ou=C," + base), 20000);
        QVERIFY(!exists("cn=del2,ou=Sub,ou=C," + base));
        QTRY_VERIFY_WITH_TIMEOUT(!item("ou=C," + base).isValid(), 20000);
        // The status bar counts the level without the deleted item.
        const QString count = QStringLiteral("%1 Items").arg(levelBefore - 1);
        QCOMPARE(view->entryTree()->parentWidget()->property("itemsStatus").toString(), count);
        QCOMPARE(window->rightLabel()->text(), count);
    }

    // "Rename" opens the editor over the item; Enter renames the entry on the server.
    void renameInPlace()
    {
        select("cn=ren,ou=D," + base);
        choose("Rename");
        auto *editor = view->entryTree()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("cn=ren"));
        editor->setText(QStringLiteral("cn=Smith\\, John"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=Smith\\, John,ou=D," + base), 20000);
        QVERIFY(!exists("cn=ren,ou=D," + base));
        QTRY_VERIFY_WITH_TIMEOUT(item("cn=Smith\\, John,ou=D," + base).isValid(), 20000);
        QCOMPARE(model()->text(item("cn=Smith\\, John,ou=D," + base)), QStringLiteral("cn=Smith, John"));
    }

    // The tree's own keys: Delete asks and deletes, F2 opens the rename editor, the menu key
    // and Shift+F10 open the tree menu below the selected row, wherever the mouse pointer is.
    void treeKeys()
    {
        QTreeView *tree = view->entryTree();
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        const QString doomed = "cn=keydel,ou=B," + base;
        tree->setCurrentIndex(item(doomed));
        bool asked = false;
        answerNextDialog("No", &asked);
        QTest::keyClick(tree, Qt::Key_Delete);
        QTRY_VERIFY_WITH_TIMEOUT(asked, 6000);
        QVERIFY(exists(doomed));
        asked = false;
        answerNextDialog("Yes", &asked);
        QTest::keyClick(tree, Qt::Key_Delete);
        QTRY_VERIFY_WITH_TIMEOUT(asked, 6000);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(doomed), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!item(doomed).isValid(), 20000);

        tree->setCurrentIndex(item("cn=keyren,ou=B," + base));
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisibleTo(tree))
                editor = e;
        }
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("cn=keyren"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(exists("cn=keyren,ou=B," + base));

        const QModelIndex row = item("cn=b1,ou=B," + base);
        tree->setCurrentIndex(row);
        tree->scrollTo(row);
        const QPoint below = tree->viewport()->mapToGlobal(tree->visualRect(row).bottomLeft());
        QCursor::setPos(below + QPoint(150, 40));
        QMenu *menu = view->entryTreeMenu();
        for (const auto &[key, modifiers] : {std::pair(Qt::Key_Menu, Qt::NoModifier), std::pair(Qt::Key_F10, Qt::ShiftModifier)}) {
            QTest::keyClick(tree, key, modifiers);
            QVERIFY(menu->isVisible());
            // Moved up when it does not fit below the row on the screen, never sideways.
            QCOMPARE(menu->x(), below.x());
            QVERIFY(menu->y() <= below.y());
            QVERIFY(EntryTreeMenu::item(menu, "Delete")->isEnabled());
            menu->hide();
        }
    }

    // F2 over an item and the keys a user types, then Enter: the value read back is the one the
    // text means, whether the user added to the name as shown or typed a directory's escaped
    // spelling (the backslashes never become part of the name; an escaped trailing blank stays).
    void renameTyped_data()
    {
        QTest::addColumn<QString>("rdn");
        QTest::addColumn<bool>("append");  // typed after the shown name, else over it
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("newRdn");
        QTest::addColumn<QByteArray>("cn");
        QTest::newRow("leading hash, one added") << "cn=\\#pre" << true << "2" << "cn=\\#pre2" << QByteArray("#pre2");
        QTest::newRow("plus, one added") << "cn=pre\\+plus" << true << "2" << "cn=pre\\+plus2"
                                         << QByteArray("pre+plus2");
        QTest::newRow("escaped comma typed") << "cn=esc" << false << "cn=Esc\\, Name" << "cn=Esc\\, Name"
                                             << QByteArray("Esc, Name");
        QTest::newRow("escaped trailing blank typed") << "cn=trail" << false << "cn=tail\\ " << "cn=tail\\ "
                                                      << QByteArray("tail ");
        QTest::newRow("hex pair typed") << "cn=comma" << false << "cn=Comma\\2C Name" << "cn=Comma\\, Name"
                                        << QByteArray("Comma, Name");
    }
    void renameTyped()
    {
        QFETCH(QString, rdn);
        QFETCH(bool, append);
        QFETCH(QString, keys);
        QFETCH(QString, newRdn);
        QFETCH(QByteArray, cn);
        const QString oldDn = shownDn(rdn);
        QVERIFY2(item(oldDn).isValid(), qPrintable(rdn));
        renameByKeys(oldDn, append, keys);
        const QString newDn = newRdn + ",ou=R," + base;
        QTRY_VERIFY_WITH_TIMEOUT(!cnOf(newDn).isEmpty(), 20000);
        QCOMPARE(cnOf(newDn), QList<QByteArray>{cn});
        QVERIFY(!exists(oldDn));
    }

    // Entries named the way Active Directory writes a trailing blank ("\ "), here by a rename
    // typed so, then copied or moved in the tree: the copy or the moved entry keeps the name.
    void copyAndMoveEscapedNames_data()
    {
        QTest::addColumn<QString>("rdn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QByteArray>("cn");
        QTest::newRow("trailing blank, copied") << "cn=trailc" << "cn=trailc\\ " << false << QByteArray("trailc ");
        QTest::newRow("trailing blank, moved") << "cn=trailm" << "cn=trailm\\ " << true << QByteArray("trailm ");
        QTest::newRow("hash, comma and blank, copied")
            << "cn=hashc" << "cn=\\#hashc\\, x\\ " << false << QByteArray("#hashc, x ");
        QTest::newRow("hash, comma and blank, moved")
            << "cn=hashm" << "cn=\\#hashm\\, x\\ " << true << QByteArray("#hashm, x ");
    }
    void copyAndMoveEscapedNames()
    {
        QFETCH(QString, rdn);
        QFETCH(QString, typed);
        QFETCH(bool, move);
        QFETCH(QByteArray, cn);
        ReadWriteFileSingleton::preferences().confirmMove = false;
        renameByKeys(rdn + ",ou=R," + base, false, typed);
        const QString source = typed + ",ou=R," + base;
        QTRY_VERIFY_WITH_TIMEOUT(item(source).isValid(), 20000);
        QCOMPARE(cnOf(source), QList<QByteArray>{cn});
        select(source);
        choose(move ? "Cut" : "&Copy");
        select("ou=B," + base);
        choose("Paste");
        const QString target = typed + ",ou=B," + base;
        QTRY_VERIFY_WITH_TIMEOUT(!cnOf(target).isEmpty(), 20000);
        QCOMPARE(cnOf(target), QList<QByteArray>{cn});
        QTRY_COMPARE_WITH_TIMEOUT(exists(source), !move, 20000);
    }

    void newRdn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rdn");
        QTest::newRow("attribute and value") << "cn=New" << "cn=New";
        QTest::newRow("value only keeps the attribute") << "New" << "cn=New";
        QTest::newRow("value only, escapes read") << "bs\\,x2" << "cn=bs\\,x2";
        QTest::newRow("escapes read once") << "cn=\\#a\\2Bb\\, c\\ " << "cn=\\#a\\+b\\, c\\ ";
        QTest::newRow("escaped backslash") << "cn=C:\\\\temp" << "cn=C:\\\\temp";
        QTest::newRow("multi-valued") << "l=Here+uid=nine2" << "l=Here+uid=nine2";
        QTest::newRow("whole DN under the same parent") << "cn=New, ou=D," + base << "cn=New";
        QTest::newRow("backslash starting no escape") << "cn=C:\\temp" << "";
        QTest::newRow("unescaped comma") << "cn=a+b,c" << "";
        QTest::newRow("whole DN under another parent") << "cn=New,ou=A," + base << "";
        QTest::newRow("empty") << "  " << "";
        QTest::newRow("no value") << "cn=" << "";
    }
    void newRdn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rdn);
        QCOMPARE(TreeCommands::newRdnFor("cn=old,ou=D," + base, typed), rdn);
    }

    // F2, "2" added to the editor's text, Enter: the entry gets the name that ldapmodrdn gives
    // its twin for the same text, and that is the name the user meant (the value with "2").
    void renameAsLdapmodrdn_data()
    {
        QTest::addColumn<QString>("rdn");  // as stored, below ou=M1 and ou=M2
        QTest::addColumn<QByteArray>("attribute");
        QTest::addColumn<QByteArray>("value");  // of the attribute after the rename
        QTest::newRow("multi-valued RDN") << "l=Here+uid=nine" << QByteArray("uid") << QByteArray("nine2");
        for (const QByteArray &cn : hardNames())
            QTest::newRow(cn.constData()) << "cn=" + ldap::LDAPDN::escapeValue(QString::fromUtf8(cn))
                                          << QByteArray("cn") << cn + "2";
    }
    void renameAsLdapmodrdn()
    {
        QFETCH(QString, rdn);
        QFETCH(QByteArray, attribute);
        QFETCH(QByteArray, value);
        const QString mine = dnUnder("ou=M1," + base, rdn);
        QVERIFY2(item(mine).isValid(), qPrintable(rdn));
        QTreeView *tree = view->entryTree();
        tree->setCurrentIndex(item(mine));
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisibleTo(tree))
                editor = e;
        }
        QVERIFY(editor);
        const QString typed = editor->text() + QStringLiteral("2");
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_2);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(mine), 20000);

        const test::ProcessResult theirs = test::runProcess(
            QStringLiteral("ldapmodrdn"), {"-x", "-H", bed.slapd().ldapUrl(), "-D", SlapdFixture::rootDn(), "-w",
                                           SlapdFixture::rootPassword(), "-r", rdn + ",ou=M2," + base, typed});
        QVERIFY2(theirs.exitCode == 0, theirs.err.constData());
        QByteArray filterValue;
        for (const char c : value)
            filterValue += QByteArray("()*\\").contains(c) ? "\\" + QByteArray(1, c).toHex() : QByteArray(1, c);
        const auto renamed = [&](const char *ou) {
            return bed.slapd()
                .ldapsearch({"-b", QStringLiteral("ou=%1,").arg(QLatin1String(ou)) + base, "-s", "one",
                             "(" + attribute + "=" + filterValue + ")", "cn", "uid", "l"})
                .out;
        };
        const QByteArray program = renamed("M1");
        const QByteArray tool = renamed("M2");
        QCOMPARE(test::ldifValues(program, "dn").size(), 1);
        QCOMPARE(test::ldifValues(program, attribute), QList<QByteArray>{value});
        for (const QByteArray &a : {QByteArray("cn"), QByteArray("uid"), QByteArray("l")})
            QCOMPARE(test::ldifValues(program, a), test::ldifValues(tool, a));
        const QString newDn = QString::fromUtf8(test::ldifValues(program, "dn").value(0));
        const QString toolDn = QString::fromUtf8(test::ldifValues(tool, "dn").value(0));
        QCOMPARE(ldap::LDAPDN::normalize(newDn.left(newDn.indexOf(",ou=M1,"))),
                 ldap::LDAPDN::normalize(toolDn.left(toolDn.indexOf(",ou=M2,"))));
        // The tree names the entry by its new DN.
        QTRY_VERIFY_WITH_TIMEOUT(!dnUnder("ou=M1," + base, newDn.left(newDn.indexOf(",ou=M1,"))).isEmpty(), 20000);
    }

    // A text that is no RDN, or a whole DN under another parent, is refused with its reason:
    // nothing is sent and the item keeps its name.
    void renameRefused_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("told");
        QTest::newRow("unescaped comma")
            << "cn=Smith, John"
            << "Rename Entry: \"cn=Smith, John\" is not a valid RDN: it is not written as attribute=value (a comma, "
               "plus sign, semicolon, quote, \"<\" or \">\" in a value is written with a backslash before it).";
        QTest::newRow("backslash starting no escape")
            << "cn=C:\\temp"
            << "Rename Entry: \"cn=C:\\temp\" is not a valid RDN: the backslash before \"t\" starts no escape (a "
               "backslash of the name is written \\\\).";
        QTest::newRow("another parent")
            << "cn=moved,ou=A," + base
            << "Rename Entry: \"cn=moved,ou=A," + base + "\" names the parent ou=A," + base
                   + ", but a rename keeps the entry under ou=B," + base + ". Use Cut and Paste to move an entry.";
    }
    void renameRefused()
    {
        QFETCH(QString, keys);
        QFETCH(QString, told);
        interaction->clear();
        const QString dn = "cn=b1,ou=B," + base;
        renameByKeys(dn, false, keys);
        // The editor hands its text over once its Return is handled (queued).
        QTRY_COMPARE_WITH_TIMEOUT(interaction->told(), QStringList{told}, 5000);
        for (auto *w : window->findChildren<progressmonitor::EntryOperationWindow *>())
            QVERIFY(!w->isVisible());
        QVERIFY(exists(dn));
        QCOMPARE(model()->text(item(dn)), QStringLiteral("cn=b1"));
    }

    // Copy DN from the menu and from the main window's Edit command: the DN as stored.
    void copyDn()
    {
        select("cn=x,ou=B," + base);
        choose("Copy DN");
        QCOMPARE(QGuiApplication::clipboard()->text(), "cn=x,ou=B," + base);
        select("ou=D," + base);
        window->action(QStringLiteral("copyDnAction"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), "ou=D," + base);
    }

    // While the server holds the read of the entry just selected, the table's Value cells take
    // no edit (Enter opens no editor on the rows shown until then); once the entry's values are
    // shown, Enter opens the editor.
    void noEditBeforeValuesArrive()
    {
        QTreeView *tree = view->entryTree();
        browser::ui::AttributeTableView *table = view->attributeTable();
        const auto rowOf = [table](const QString &attribute, const QString &value) {
            for (int r = 0; r < table->model()->rowCount(); ++r)
                if (table->rowAt(r).getAttribute() == attribute && table->rowAt(r).getValue() == value)
                    return r;
            return -1;
        };
        tree->setCurrentIndex(item("cn=pw,ou=D," + base));
        QTRY_VERIFY_WITH_TIMEOUT(rowOf("cn", "pw") >= 0, 20000);
        {
            const test::StoppedProcess frozen(test::StoppedProcess::fromPidFile(bed.slapd().dir() + "/slapd.pid"),
                                              std::chrono::seconds(60));
            QVERIFY(frozen.stopped());
            tree->setCurrentIndex(item("cn=b1,ou=B," + base));
            const int shown = rowOf("cn", "pw") >= 0 ? rowOf("cn", "pw") : 0;
            if (table->model()->rowCount() > 0) {
                table->setCurrentIndex(table->model()->index(shown, 1));
                QTest::keyClick(table, Qt::Key_Return);
                QVERIFY(!table->isEditing());
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(rowOf("cn", "b1") >= 0, 20000);
        const QModelIndex cell = table->model()->index(rowOf("cn", "b1"), 1);
        table->setCurrentIndex(cell);
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(table->isEditing());
        QWidget *editor = table->indexWidget(cell);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!table->isEditing());
    }

    // A user's "Edit Password.." opens the value editor of its userPassword row; "Rebind
    // using this Entry" opens with the entry's DN and an empty password, never the stored one.
    void passwordAndRebind()
    {
        const QString dn = "cn=pw,ou=D," + base;
        view->entryTree()->setCurrentIndex(item(dn));
        QTRY_VERIFY_WITH_TIMEOUT(view->attributeTable()->model()->rowCount() > 0
                                     && view->attributeTable()->model()->match(view->attributeTable()->model()->index(0, 0),
                                                                               Qt::DisplayRole, "userPassword", 1,
                                                                               Qt::MatchExactly).size() == 1,
                                 20000);
        choose("Edit Password..");
        QVERIFY(view->attributeTable()->isEditing());
        QCOMPARE(view->attributeTable()->rowAt(view->attributeTable()->currentIndex().row()).getAttribute(),
                 QStringLiteral("userPassword"));
        if (QWidget *editor = view->attributeTable()->indexWidget(view->attributeTable()->currentIndex()))
            QTest::keyClick(editor, Qt::Key_Escape);

        QStringList fields;
        QTimer::singleShot(0, [&fields] {
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), 5000);
            QWidget *dialog = QApplication::activeModalWidget();
            for (QLineEdit *line : dialog->findChildren<QLineEdit *>())
                fields << (line->echoMode() == QLineEdit::Password ? "password:" : "text:") + line->text();
            dialog->close();
        });
        choose("Rebind using this Entry");
        QVERIFY(fields.contains("text:" + dn));
        QVERIFY(fields.contains("password:"));
    }

    // The Edit menu of the main window holds the tree's commands without "New Entry",
    // "Searc&h", "Export" and "Import".
    void editMenu()
    {
        view->entryTree()->setFocus();
        select("cn=x,ou=B," + base);
        QMenu edit;
        const shell::ui::FrontView front = view->frontView();
        QVERIFY(front.fillEditMenu);
        front.fillEditMenu(&edit);
        QVERIFY(EntryTreeMenu::item(&edit, "Copy DN"));
        QVERIFY(!EntryTreeMenu::item(&edit, "New Entry"));
        QVERIFY(!EntryTreeMenu::item(&edit, "Import"));
        QVERIFY(EntryTreeMenu::item(&edit, "Delete")->isEnabled());
    }

    // The error reports of the entry operations: 68 asks for another DN, other codes show the
    // result code's text, "Abort" stops, a lost connection opens only the reconnect prompt,
    // once, without a log line, and stops the operation.
    void errorReports()
    {
        auto errors = std::make_shared<RecordingErrors>();
        messagebox::ErrorReport::setCurrent(errors);
        ReportingJob job;
        job.failures = {LDAPException(LDAPException::ENTRY_ALREADY_EXISTS),
                        LDAPException(LDAPException::INSUFFICIENT_ACCESS_RIGHTS),
                        LDAPException(LDAPException::CONNECT_ERROR), LDAPException(LDAPException::CONNECT_ERROR)};
        progressmonitor::JobMonitor monitor;
        job.run(monitor);
        QCOMPARE(errors->shown,
                 (QStringList{"Copy Error: Entry Already exists, please Click '< Back' Button, change the DN and try again",
                              "Copy Error: " + LDAPException::resultCodeToString(LDAPException::INSUFFICIENT_ACCESS_RIGHTS)}));
        QCOMPARE(errors->reconnects, 1);
        QCOMPARE(job.answers, (QList<bool>{false, false, true, true}));
        QCOMPARE(job.logged.size(), 2);
        QVERIFY(job.logged.first().startsWith("Error: Entry Already exists"));
        // Each line names the entry the refused request was for.
        for (const QString &line : std::as_const(job.logged))
            QVERIFY2(line.endsWith(" - Entry: cn=e,dc=example,dc=com"), qPrintable(line));

        errors->answer = messagebox::ErrorReport::ErrorAnswer::Abort;
        ReportingJob aborted;
        aborted.failures = {LDAPException(LDAPException::NO_SUCH_OBJECT)};
        progressmonitor::JobMonitor monitor2;
        aborted.run(monitor2);
        QCOMPARE(aborted.answers, QList<bool>{true});

        // The tab's own reports: the tree read's and the password reset's.
        errors->shown.clear();
        errors->reconnects = 0;
        const auto browser = view->browser();
        browser->displayError(LDAPException(LDAPException::ENTRY_ALREADY_EXISTS), QStringLiteral("Error"));
        browser->displayError1(LDAPException(LDAPException::ENTRY_ALREADY_EXISTS), QStringLiteral("Create User Error"));
        browser->displayError(LDAPException(LDAPException::CONNECT_ERROR), QStringLiteral("Error"));
        browser->displayError1(LDAPException(LDAPException::CONNECT_ERROR), QStringLiteral("Create User Error"));
        QCOMPARE(errors->shown,
                 (QStringList{"Error: Entry Already exists, please Click '< Back' Button, change the DN and try again",
                              "Create User Error: " + LDAPException::resultCodeToString(LDAPException::ENTRY_ALREADY_EXISTS)}));
        QCOMPARE(errors->reconnects, 2);
        messagebox::ErrorReport::setCurrent(nullptr);
        interaction = test::ScriptedInteraction::install();
    }
};

QTEST_MAIN(tst_TreeCommands)
#include "tst_TreeCommands.moc"
