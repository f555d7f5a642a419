// test-labels: gui ldap
// The entry tree's writes against a server that answers late (a relay holds back every answer
// for 0.35 to 0.6 s): Delete and the move after a drag name in their question the entries
// taken when the command was chosen, act on those, and the move's end never replaces a
// selection the user made while it ran, so the next command acts on what the user chose. A
// second rename typed while the first one's answer is late goes to the DN the first gave, and
// Cancel during a subtree delete stops it without an error box, its summary telling the rest.
// Commands on items below a container whose rename is late, and a drag of an entry whose
// rename is late, act on the DNs the rename gave.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"
#include "LdapRelay.h"
#include "ReadBack.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::CopyCutDeleteConfirmDialog;
using progressmonitor::EntryOperationWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QString base = SlapdFixture::baseDn();

QByteArray data()
{
    return SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"From", "To", "Keep", "Del"})
           + SlapdFixture::devices({"mv"}, "ou=From,dc=example,dc=com")
           + SlapdFixture::devices({"keep"}, "ou=Keep,dc=example,dc=com")
           + SlapdFixture::devices({"d1", "d2"}, "ou=Del,dc=example,dc=com")
           + SlapdFixture::organizationalUnits({"Ren", "Tree", "Copy", "Dest"})
           + SlapdFixture::devices({"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}, "ou=Copy,dc=example,dc=com")
           + SlapdFixture::devices({"r0"}, "ou=Ren,dc=example,dc=com")
           + SlapdFixture::devices({"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}, "ou=Tree,dc=example,dc=com")
           + SlapdFixture::organizationalUnits({"Par", "Shw", "Drag", "DragTo"})
           + SlapdFixture::devices({"p1", "p2"}, "ou=Par,dc=example,dc=com")
           + "dn: ou=Sub,ou=Par,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Sub\n\n"
           + SlapdFixture::devices({"s1", "s2"}, "ou=Sub,ou=Par,dc=example,dc=com")
           + SlapdFixture::devices({"w1"}, "ou=Shw,dc=example,dc=com")
           + SlapdFixture::devices({"g0"}, "ou=Drag,dc=example,dc=com")
           + SlapdFixture::organizationalUnits({"Cut", "CutTo"})
           + SlapdFixture::devices({"k1"}, "ou=Cut,dc=example,dc=com");
}

} // namespace

class tst_TreeWriteRaces : public QObject, public test::EntryTreeDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelBrowserView *view = nullptr;
    // What each question asked showed below it, in order.
    QStringList named;
    QString answer = QStringLiteral("Yes");
    QTimer answering;

    OmbrelBrowserView *drivenView() const override { return view; }

    bool exists(const QString &dn) { return !bed.slapd().ldapsearch({"-b", dn, "-s", "base", "1.1"}).out.isEmpty(); }

    bool operationsRunning() const { return !test::shownWindows<EntryOperationWindow>().isEmpty(); }

    // F2 on the item, its text replaced by the keys, then Enter in the editor.
    void renameByKeys(const QString &dn, const QString &keys)
    {
        QTreeView *tree = view->entryTree();
        tree->setCurrentIndex(item(dn));
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisibleTo(tree))
                editor = e;
        }
        QVERIFY2(editor, qPrintable(dn));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    int childrenOnServer(const QString &dn)
    {
        return int(test::ldifValues(bed.slapd().ldapsearch({"-b", dn, "-s", "one", "cn"}).out, "cn").size());
    }

    // The tree's menu item with the caption, clicked on the item's row as a user does.
    void menuOn(const QString &dn, const QString &caption)
    {
        click(dn);
        QTest::keyClick(view->entryTree(), Qt::Key_Menu);
        QMenu *menu = view->entryTreeMenu();
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
        QAction *chosen = browser::ui::EntryTreeMenu::item(menu, caption);
        QVERIFY2(chosen && chosen->isEnabled(), qPrintable(caption));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        browser::ui::registerBrowserCommands();
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay->host(), relay->port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        view = bed.openTab(bed.administratorDefinition(QStringLiteral("Late")), session);
        QVERIFY(view);
        for (const char *ou : {"ou=From", "ou=To", "ou=Keep", "ou=Del"})
            expand(QLatin1String(ou) + QLatin1Char(',') + base);

        // Every question is answered as the test says, and what it names below it is kept.
        connect(&answering, &QTimer::timeout, this, [this] {
            if (auto *dialog = test::shownWindow<CopyCutDeleteConfirmDialog>()) {
                const auto *entries = dialog->findChild<QLabel *>(QStringLiteral("entries"));
                named << (entries ? entries->text() : QString());
                test::click(dialog, answer);
            }
        });
        answering.start(5);
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        ReadWriteFileSingleton::preferences().confirmMove = true;
        relay->delayAnswers(350, 600);
    }
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 30000);
        named.clear();
        answer = QStringLiteral("Yes");
    }
    void cleanupTestCase()
    {
        answering.stop();
        if (relay)
            relay->delayAnswers(0, 0);
        progressmonitor::TreeOperations::clear();
        bed.finish();
    }

    // Delete names what was selected at the key press; a click on another entry while the
    // late delete runs changes neither what is deleted nor the user's new selection.
    void deleteActsOnTheEntryChosen()
    {
        const QString first = "cn=d1,ou=Del," + base;
        const QString second = "cn=d2,ou=Del," + base;
        click(first);
        QTest::keyClick(view->entryTree(), Qt::Key_Delete);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + first}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        click(second);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(first) && !operationsRunning(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!item(first).isValid(), 20000);
        QVERIFY(exists(second));
        QCOMPARE(selectedDns(), QStringList{second});
    }

    // The move after a drag names the dragged entry and where it goes; the user's click on
    // another entry while the late move runs stays the selection when the move ends, and the
    // next Delete deletes that entry, not the moved one.
    void aMoveNeverMovesTheUsersSelection()
    {
        const QString dragged = "cn=mv,ou=From," + base;
        const QString target = "ou=To," + base;
        const QString moved = "cn=mv," + target;
        const QString chosen = "cn=keep,ou=Keep," + base;
        const std::unique_ptr<QMimeData> carried(model()->mimeData({item(dragged)}));
        QVERIFY(carried);
        QVERIFY(model()->dropMimeData(carried.get(), Qt::MoveAction, -1, -1, item(target)) == false);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + dragged + "\nTarget: " + target}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        click(chosen);
        QTRY_VERIFY_WITH_TIMEOUT(exists(moved) && !exists(dragged) && !operationsRunning(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(item(moved).isValid(), 20000);
        // The move's last step, before its window closes, selects what it moved: it came after
        // the click, and gives way to it.
        QCOMPARE(selectedDns(), QStringList{chosen});

        named.clear();
        QTest::keyClick(view->entryTree(), Qt::Key_Delete);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + chosen}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(chosen), 30000);
        QVERIFY(exists(moved));
    }

    // F2, a new name, Enter, and at once F2 and another name on the same item while the first
    // answer is late: the second rename is sent for the DN the first one gave, and the item
    // ends holding the server's DN under the last name.
    void aSecondRenameGoesToTheFirstOnesName()
    {
        const QString first = "cn=r0,ou=Ren," + base;
        const QString last = "cn=r2,ou=Ren," + base;
        bed.interaction().clear();
        expand("ou=Ren," + base);
        click(first);
        renameByKeys(first, QStringLiteral("cn=r1"));
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        renameByKeys(first, QStringLiteral("cn=r2"));
        QTRY_VERIFY_WITH_TIMEOUT(exists(last), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 30000);
        QVERIFY(!exists(first));
        QVERIFY(!exists("cn=r1,ou=Ren," + base));
        QTRY_VERIFY_WITH_TIMEOUT(item(last).isValid(), 10000);
        QVERIFY(!item(first).isValid());
        QCOMPARE(bed.interaction().told(), QStringList());
    }

    // F2 on an open container, a new name, Enter, and while the answer is late a rename of
    // its child and a Delete of an entry two levels below: both wait for the container's
    // rename and go to the DNs it gave, and the tree's items below it hold those DNs.
    void commandsBelowARenamedContainerGoToItsNewDn()
    {
        const QString container = "ou=Par," + base;
        const QString renamed = "ou=Par2," + base;
        const QString child = "cn=p1," + container;
        const QString grandchild = "cn=s1,ou=Sub," + container;
        bed.interaction().clear();
        expand(container);
        expand("ou=Sub," + container);
        click(container);
        renameByKeys(container, QStringLiteral("ou=Par2"));
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        click(child);
        renameByKeys(child, QStringLiteral("cn=p1x"));
        click(grandchild);
        QTest::keyClick(view->entryTree(), Qt::Key_Delete);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: cn=s1,ou=Sub," + renamed}, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!exists("cn=s1,ou=Sub," + renamed), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 30000);
        QStringList held{"cn=p1x," + renamed, "cn=p2," + renamed, "cn=s2,ou=Sub," + renamed, "ou=Sub," + renamed, renamed};
        held.sort();
        QCOMPARE(test::entryDns(bed.slapd(), renamed, "sub"), held);
        QVERIFY(!exists(container));
        QVERIFY2(bed.interaction().told().isEmpty(), qPrintable(bed.interaction().told().join("|")));
        // The items below the container name what the server holds.
        QVERIFY(item("cn=p1x," + renamed).isValid());
        QVERIFY(item("cn=s2,ou=Sub," + renamed).isValid());
        QCOMPARE(model()->itemData(item("cn=s2,ou=Sub," + renamed), "parentDn").toString(), "ou=Sub," + renamed);
        QVERIFY(!item("cn=p2," + container).isValid());
    }

    // A child clicked while its container's rename is late is shown in the attribute table
    // under the DN the rename gave once it is in.
    void theShownChildFollowsItsContainersRename()
    {
        const QString container = "ou=Shw," + base;
        const QString shown = "cn=w1,ou=Shw2," + base;
        expand(container);
        click(container);
        renameByKeys(container, QStringLiteral("ou=Shw2"));
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        click("cn=w1," + container);
        QTRY_VERIFY_WITH_TIMEOUT(exists(shown) && !operationsRunning(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(view->attributeTable()->entryDn(), shown, 20000);
        QCOMPARE(view->tableEntryDn(), shown);
    }

    // An entry dragged while its rename's answer is late moves as the rename left it: the
    // question names it under its new name, and the server holds it under that name below
    // the target, nothing left where it was.
    void aDraggedEntryMovesAsItsRenameLeftIt()
    {
        const QString dragged = "cn=g0,ou=Drag," + base;
        const QString target = "ou=DragTo," + base;
        bed.interaction().clear();
        expand("ou=Drag," + base);
        click(dragged);
        renameByKeys(dragged, QStringLiteral("cn=g1"));
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        click(target);
        const std::unique_ptr<QMimeData> carried(model()->mimeData({item(dragged)}));
        QVERIFY(carried);
        model()->dropMimeData(carried.get(), Qt::MoveAction, -1, -1, item(target));
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: cn=g1,ou=Drag," + base + "\nTarget: " + target}, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=g1," + target), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 30000);
        QCOMPARE(test::entryDns(bed.slapd(), "ou=Drag," + base, "sub"), QStringList{"ou=Drag," + base});
        QCOMPARE(test::entryDns(bed.slapd(), target, "sub"), (QStringList{"cn=g1," + target, target}));
        QCOMPARE(bed.interaction().told(), QStringList());
    }

    // Cut on an entry, then its container renamed and Paste chosen while the rename's answer
    // is late: the paste waits for it and moves the entry from where the rename put it.
    void aCutEntryIsPastedFromItsContainersNewName()
    {
        const QString container = "ou=Cut," + base;
        const QString target = "ou=CutTo," + base;
        bed.interaction().clear();
        expand(container);
        menuOn("cn=k1," + container, QStringLiteral("Cut"));
        click(container);
        renameByKeys(container, QStringLiteral("ou=Cut2"));
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        menuOn(target, QStringLiteral("Paste"));
        QTRY_VERIFY_WITH_TIMEOUT(exists("cn=k1," + target), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 30000);
        QCOMPARE(test::entryDns(bed.slapd(), "ou=Cut2," + base, "sub"), QStringList{"ou=Cut2," + base});
        QVERIFY(!exists(container));
        QVERIFY2(bed.interaction().told().isEmpty(), qPrintable(bed.interaction().told().join("|")));
    }

    // Cancel clicked while a dropped subtree is being copied: no error is told and the summary
    // counts the copies the server made.
    void cancelDuringACopyIsNoError()
    {
        const QString source = "ou=Copy," + base;
        const QString target = "ou=Dest," + base;
        const QString copy = "ou=Copy," + target;
        ReadWriteFileSingleton::preferences().confirmCopy = true;
        bed.interaction().clear();
        const std::unique_ptr<QMimeData> carried(model()->mimeData({item(source)}));
        QVERIFY(carried);
        model()->dropMimeData(carried.get(), Qt::CopyAction, -1, -1, item(target));
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + source + "\nTarget: " + target}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(exists(copy) && childrenOnServer(copy) > 0, 30000);
        EntryOperationWindow *window = test::shownWindow<EntryOperationWindow>();
        QVERIFY(window);
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!bed.interaction().told().isEmpty(), 30000);
        const QStringList told = bed.interaction().told();
        QCOMPARE(told.size(), 1);
        const QRegularExpression summary(QStringLiteral("^Copy Entry: (\\d+) of 9 entries copied; the copy was cancelled\\.$"));
        const QRegularExpressionMatch match = summary.match(told.first());
        QVERIFY2(match.hasMatch(), qPrintable(told.first()));
        // The adds sent before the Cancel were answered and counted: the count is the server's.
        QCOMPARE(match.captured(1).toInt(), 1 + childrenOnServer(copy));
    }

    // Cancel clicked in the progress window of a subtree delete: the delete stops where it is,
    // nothing is asked as if the server had refused, and the summary says what was deleted.
    // The tree stays as the user left it, as after a delete that runs to its end: the levels
    // open stay open, the container stays selected, and its level lists what is left of it.
    void cancelDuringTreeDeleteIsNoError()
    {
        const QString container = "ou=Tree," + base;
        bed.interaction().clear();
        expand(container);
        click(container);
        QTest::keyClick(view->entryTree(), Qt::Key_Delete);
        QTRY_COMPARE_WITH_TIMEOUT(named, QStringList{"Entries: " + container}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(operationsRunning(), 10000);
        // Held by the late answers, the walk is between deletes when the first child is gone.
        QTRY_VERIFY_WITH_TIMEOUT(childrenOnServer(container) < 8, 30000);
        EntryOperationWindow *window = test::shownWindow<EntryOperationWindow>();
        QVERIFY(window);
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 30000);
        // The summary is the operation's last word: anything asked before it is told first.
        QTRY_VERIFY_WITH_TIMEOUT(!bed.interaction().told().isEmpty(), 30000);
        const QStringList told = bed.interaction().told();
        QCOMPARE(told.size(), 1);
        // Every delete sent was answered before the walk stopped: the count is the server's.
        const int left = childrenOnServer(container);
        QVERIFY(left > 0);
        QCOMPARE(told.first(), QStringLiteral("Delete Entry: 0 of 1 selected entries deleted (%1 entries in all); "
                                              "the operation was cancelled.")
                                   .arg(8 - left));
        QVERIFY(exists(container));

        QTreeView *tree = view->entryTree();
        QVERIFY(tree->isExpanded(item(base)));
        QVERIFY(item(container).isValid());
        QCOMPARE(selectedDns(), QStringList{container});
        QCOMPARE(tree->currentIndex(), item(container));
        QTRY_VERIFY_WITH_TIMEOUT(tree->isExpanded(item(container))
                                     && model()->itemData(item(container), QStringLiteral("AlreadyExpanded")).toBool(),
                                 30000);
        QCOMPARE(model()->rowCount(item(container)), left);
    }
};

QTEST_MAIN(tst_TreeWriteRaces)
#include "tst_TreeWriteRaces.moc"
