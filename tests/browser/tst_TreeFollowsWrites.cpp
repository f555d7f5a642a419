// test-labels: gui ldap
// The Table View follows writes that its tree's own operations did not make: a DELETE run
// from the SQL pane and confirmed with Yes takes the deleted entries out of the tree and out
// of the level's count at once, with no read of the level.
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/SqlUpdateReturnDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using test::SlapdFixture;

namespace {

const QString base = SlapdFixture::baseDn();
const QString people = QStringLiteral("ou=P,dc=example,dc=com");

QByteArray data()
{
    QByteArray ldif = SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"P"});
    for (const char *uid : {"newbieX", "newbieY", "stays"})
        ldif += "dn: uid=" + QByteArray(uid) + "," + people.toUtf8() + "\nobjectClass: account\nuid: " + uid + "\n\n";
    return ldif;
}

} // namespace

class tst_TreeFollowsWrites : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    OmbrelBrowserView *view = nullptr;

    EntryTreeModel *model() const { return view->entryModel(); }
    QModelIndex item(const QString &dn) const { return model()->findDn(dn); }
    bool exists(const QString &dn) { return !bed.slapd().ldapsearch({"-b", dn, "-s", "base", "1.1"}).out.isEmpty(); }
    QString itemsStatus() const { return view->entryTree()->parentWidget()->property("itemsStatus").toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        view = bed.openSearchTab(QStringLiteral("Follows"), test::DirectoryTestBed::Bind::Administrator);
        QVERIFY(view);
        const QModelIndex level = item(people);
        QVERIFY(level.isValid());
        view->treeExpandItem(level);
        QTRY_VERIFY_WITH_TIMEOUT(model()->itemData(item(people), QStringLiteral("AlreadyExpanded")).toBool()
                                     && !view->runningLevelLoad(),
                                 20000);
        QCOMPARE(model()->rowCount(item(people)), 3);
    }
    void cleanupTestCase() { bed.finish(); }

    // DELETE ... onelevelscope, Yes: the entry leaves the server, the tree and the count.
    void sqlDeleteLeavesTheTree()
    {
        const QString gone = "uid=newbieX," + people;
        view->entryTree()->setCurrentIndex(item(people));
        QTRY_VERIFY_WITH_TIMEOUT(itemsStatus() == QLatin1String("3 Items"), 20000);
        sql::ui::SqlPane *pane = view->showSQLTab();
        QVERIFY(pane);
        pane->editor()->setPlainText("DELETE FROM " + people + " WHERE uid=newbieX onelevelscope");

        // Yes, then Close, as the user answers the confirmation.
        bool confirmed = false;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<sql::ui::SqlUpdateReturnDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const char *caption : {"Yes", "Close"}) {
                QPushButton *b = dialog->button(QLatin1String(caption));
                if (b && b->isVisible() && b->isEnabled()) {
                    confirmed = confirmed || QLatin1String(caption) == QLatin1String("Yes");
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
        });
        answer.start();
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(confirmed && !QApplication::activeModalWidget(), 20000);
        answer.stop();
        QVERIFY(!exists(gone));

        QVERIFY(!view->runningLevelLoad());
        QVERIFY(!item(gone).isValid());
        QVERIFY(item("uid=newbieY," + people).isValid());
        QCOMPARE(model()->rowCount(item(people)), 2);
        QCOMPARE(itemsStatus(), QStringLiteral("2 Items"));
    }
};

QTEST_MAIN(tst_TreeFollowsWrites)
#include "tst_TreeFollowsWrites.moc"
