// test-labels: gui ldap
// The entry tree's writes against a server that answers late (a relay holds back every answer
// for 0.35 to 0.6 s): Delete and the move after a drag name in their question the entries
// taken when the command was chosen, act on those, and the move's end never replaces a
// selection the user made while it ran, so the next command acts on what the user chose. A
// second rename typed while the first one's answer is late goes to the DN the first gave, and
// Cancel during a subtree delete stops it without an error box, its summary telling the rest.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"
#include "LdapRelay.h"
#include "ReadBack.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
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
           + SlapdFixture::devices({"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}, "ou=Tree,dc=example,dc=com");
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
    void cancelDuringTreeDeleteIsNoError()
    {
        const QString container = "ou=Tree," + base;
        bed.interaction().clear();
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
    }
};

QTEST_MAIN(tst_TreeWriteRaces)
#include "tst_TreeWriteRaces.moc"
