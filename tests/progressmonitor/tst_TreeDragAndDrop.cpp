// test-labels: gui ldap
// Drag and drop in a connection tab's entry tree against a real slapd, with the mouse: an
// entry pressed and dragged with the copy modifier held, then dropped on another container.
// While "Confirm copy of element(s) via Drag and Drop" is on the drop asks first: No copies
// nothing, Yes copies the subtree; with the confirmation off the copy runs without a question.
//
// The offscreen platform ends every drag at once without a drop (its drag does nothing), so the
// drag is started by the mouse in the source tree, and the entries it carries are delivered to
// the target item by the enter, move and drop events a platform sends to a view.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ui/ConnectionCommands.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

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
    return SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"Src", "Asked", "Copied", "Unasked"})
           + "dn: ou=Box,ou=Src,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Box\n\n"
           + SlapdFixture::devices({"one", "two"}, "ou=Box,ou=Src,dc=example,dc=com");
}

} // namespace

class tst_TreeDragAndDrop : public QObject, public test::EntryTreeDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::shared_ptr<ldap::LDAPConnection> check;
    shell::ui::OmbrelMainAppWindow *window = nullptr;

    OmbrelBrowserView *view() const { return window->currentFrame()->browserView(); }
    OmbrelBrowserView *drivenView() const override { return view(); }

    // The DNs of the entry's children, read from the server.
    QStringList children(const QString &dn) { return test::entryDns(bed.slapd(), dn, QStringLiteral("one")); }

    // The DNs of the entry's whole subtree, read from the server.
    QStringList subtree(const QString &dn) { return test::entryDns(bed.slapd(), dn, QStringLiteral("sub")); }

    // Presses the entry's item, drags it with the copy modifier held, and drops it on the
    // target's item; `accepted`: whether the tree takes the drop there.
    void dragAsCopy(const QString &dn, const QString &target, bool accepted = true)
    {
        QTreeView *tree = view()->entryTree();
        const QModelIndex from = model()->findDn(dn);
        const QModelIndex to = model()->findDn(target);
        QVERIFY(from.isValid() && to.isValid());
        tree->scrollTo(from);
        const QPoint start = tree->visualRect(from).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        const QPoint away = start + QPoint(0, 3 * QApplication::startDragDistance());
        QTest::mouseEvent(QTest::MouseMove, tree->viewport(), Qt::NoButton, Qt::ControlModifier, start + QPoint(0, 2));
        QTest::mouseEvent(QTest::MouseMove, tree->viewport(), Qt::NoButton, Qt::ControlModifier, away);
        // The view owns the drag it started until the drag has been deleted, later.
        QPointer<QDrag> drag = tree->findChild<QDrag *>();
        QVERIFY2(drag && drag->mimeData(), "the press and move started no drag");
        QVERIFY(drag->supportedActions() & Qt::CopyAction);
        // The drag carries a copy of the entries: the drop gets its own.
        QMimeData carried;
        for (const QString &format : drag->mimeData()->formats())
            carried.setData(format, drag->mimeData()->data(format));
        const test::DropAnswer answer =
            test::dropOnItem(tree, to, &carried, drag->supportedActions(), Qt::ControlModifier);
        QVERIFY(answer.entered);
        QCOMPARE(answer.taken, accepted);
        QCOMPARE(answer.action, Qt::CopyAction);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualRect(to).center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        connection::ui::registerConnectionCommands();
        browser::ui::registerBrowserCommands();
        check = bed.administratorSession();
        window = &bed.mainWindow();
        window->openBrowserTab(browser::OmbrelBrowser::create(
            bed.definition(bed.fields(QStringLiteral("Drag"), test::DirectoryTestBed::Bind::Administrator)),
            bed.administratorSession(), false, false));
        QTRY_VERIFY_WITH_TIMEOUT(model()->rowCount() == 1
                                     && model()->itemData(model()->index(0, 0), "AlreadyExpanded").toBool(),
                                 20000);
        view()->entryTree()->expand(model()->index(0, 0));
        expand("ou=Src," + base);
    }

    void cleanupTestCase()
    {
        bed.finish();
        progressmonitor::TreeOperations::clear();
    }

    void dropAsCopy_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("copied");
        QTest::newRow("asked, No") << true << "No" << "ou=Asked," + base << false;
        QTest::newRow("asked, Yes") << true << "Yes" << "ou=Copied," + base << true;
        QTest::newRow("confirmation off") << false << QString() << "ou=Unasked," + base << true;
    }

    void dropAsCopy()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, answer);
        QFETCH(QString, target);
        QFETCH(bool, copied);
        ReadWriteFileSingleton::setConfirmElementCopy(confirm);
        const QString source = "ou=Box,ou=Src," + base;
        const QStringList sourceChildren = children(source);
        QCOMPARE(sourceChildren.size(), 2);
        QVERIFY(children(target).isEmpty());

        // Every question the drop asks is answered (No where none is expected) and kept.
        QStringList asked;
        QTimer answering;
        connect(&answering, &QTimer::timeout, this, [&asked, answer] {
            if (auto *dialog = test::shownWindow<CopyCutDeleteConfirmDialog>()) {
                if (auto *message = dialog->findChild<QLabel *>(QStringLiteral("message")))
                    asked << message->text();
                test::click(dialog, answer.isEmpty() ? QStringLiteral("No") : answer);
            }
        });
        answering.start(5);
        dragAsCopy(source, target);
        if (confirm)
            QTRY_COMPARE_WITH_TIMEOUT(asked, QStringList{CopyCutDeleteConfirmDialog::copyQuestion}, 10000);
        QCOMPARE(CopyCutDeleteConfirmDialog::copyQuestion,
                 QStringLiteral("Are you sure you want to copy the selected entry(ies) and all its contents?"));

        const QString copy = "ou=Box," + target;
        if (copied) {
            QTRY_COMPARE_WITH_TIMEOUT(children(copy),
                                      (QStringList{"cn=one," + copy, "cn=two," + copy}), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(test::shownWindows<EntryOperationWindow>().isEmpty(), 20000);
        } else {
            // Whatever a drop starts runs on the event loop: give it the time it would take.
            QTest::qWait(500);
            QVERIFY(test::shownWindows<EntryOperationWindow>().isEmpty());
        }
        answering.stop();
        QCOMPARE(asked, confirm ? QStringList{CopyCutDeleteConfirmDialog::copyQuestion} : QStringList{});
        QCOMPARE(children(target), copied ? QStringList{copy} : QStringList{});
        QCOMPARE(children(source), sourceChildren);
    }

    // A copy dragged onto the dragged entry itself, onto its child or onto an entry deeper
    // inside it is refused by the tree: no question, nothing started, nothing added. A move is
    // refused there onto the entry itself and its direct children; a deeper target is left to
    // the move, which refuses it with its own message.
    void aCopyIsNeverDroppedIntoItself_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("moveTaken");
        const QString box = "ou=Box,ou=Src," + base;
        QTest::newRow("onto itself") << box << box << false;
        QTest::newRow("onto its child") << "ou=Src," + base << box << false;
        QTest::newRow("onto a deeper entry") << "ou=Src," + base << "cn=one," + box << true;
    }
    void aCopyIsNeverDroppedIntoItself()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, moveTaken);
        ReadWriteFileSingleton::setConfirmElementCopy(true);
        expand("ou=Box,ou=Src," + base);
        const QString src = "ou=Src," + base;
        const QStringList before = subtree(src);
        QCOMPARE(before.size(), 4);

        QStringList asked;
        QTimer answering;
        connect(&answering, &QTimer::timeout, this, [&asked] {
            if (auto *dialog = test::shownWindow<CopyCutDeleteConfirmDialog>()) {
                asked << dialog->windowTitle();
                test::click(dialog, QStringLiteral("No"));
            }
        });
        answering.start(5);
        dragAsCopy(dragged, target, false);
        QTest::qWait(500);
        answering.stop();
        QCOMPARE(asked, QStringList{});
        QVERIFY(test::shownWindows<EntryOperationWindow>().isEmpty());
        QCOMPARE(subtree(src), before);

        const std::unique_ptr<QMimeData> carried(model()->mimeData({model()->findDn(dragged)}));
        QVERIFY(carried);
        const QModelIndex on = model()->findDn(target);
        QCOMPARE(model()->canDropMimeData(carried.get(), Qt::MoveAction, -1, -1, on), moveTaken);
        QVERIFY(model()->canDropMimeData(carried.get(), Qt::CopyAction, -1, -1, model()->findDn("ou=Asked," + base)));
    }
};

QTEST_MAIN(tst_TreeDragAndDrop)
#include "tst_TreeDragAndDrop.moc"
