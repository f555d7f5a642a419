// test-labels: gui ldap
// What the panes below a connection tab hold when the folder is rebuilt: the Modifications
// Log an empty table, the Quick Ldap Search no control at all, each tab with its picture; the
// operation log itself is shown in the Messages pane.
#include "DirectoryTestBed.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace ombrel;
using shell::ui::BrowserTabFrame;

// Opens one connection tab on a directory test bed, has its frame build the bottom folder in
// different ways and checks which tabs result and what they hold. The slots share that one frame
// and run in declaration order, so the single-pane checks start from the four tabs left by the
// slot before.
class tst_PaneFolderContents : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    // Set once in initTestCase and not deleted here; the test slots use it without a null check.
    BrowserTabFrame *frame = nullptr;

    // A failed check returns from this helper only, so the calling slot still runs its remaining
    // lines.
    void checkModificationsLog(QWidget *pane)
    {
        auto *table = qobject_cast<QTableWidget *>(pane);
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->columnCount(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.start(&error), qPrintable(error));
        QVERIFY(bed.openTab(bed.definition(QStringLiteral("Panes"))));
        frame = bed.mainWindow().frameOf(bed.browser());
        QVERIFY(frame);
    }

    void cleanupTestCase() { bed.finish(); }

    void allFourPanes()
    {
        frame->createAllTabItems();
        QTabWidget *folder = frame->bottomFolder();
        QCOMPARE(folder->count(), 4);
        for (int i = 0; i < folder->count(); ++i)
            QVERIFY2(!folder->tabIcon(i).isNull(), qPrintable(folder->tabText(i)));
        QVERIFY(frame->consoleText());
        QCOMPARE(folder->tabText(frame->modificationLogsTab), BrowserTabFrame::modificationsLogTabText);
        checkModificationsLog(folder->widget(frame->modificationLogsTab));
        // Checking the title first proves the stored index points at this tab before its widget is
        // dereferenced below.
        QCOMPARE(folder->tabText(frame->quickLdapSearchTab), BrowserTabFrame::quickLdapSearchTabText);
        // Counts every direct QObject child, so even a bare layout would fail this.
        QCOMPARE(folder->widget(frame->quickLdapSearchTab)->children().size(), 0);
    }

    void onePaneAlone()
    {
        frame->createModificationLogsTab();
        QCOMPARE(frame->bottomFolder()->count(), 1);
        checkModificationsLog(frame->bottomFolder()->currentWidget());

        frame->createQuickLdapSearchTab();
        // Fetched again after the rebuild; a count of 1, not 2, shows the Modifications Log tab
        // was replaced.
        QTabWidget *folder = frame->bottomFolder();
        QCOMPARE(folder->count(), 1);
        QCOMPARE(folder->tabText(0), BrowserTabFrame::quickLdapSearchTabText);
        QVERIFY(!folder->tabIcon(0).isNull());
        QCOMPARE(folder->currentWidget()->children().size(), 0);
    }
};

QTEST_MAIN(tst_PaneFolderContents)
#include "tst_PaneFolderContents.moc"
