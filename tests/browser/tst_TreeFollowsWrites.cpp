// test-labels: gui ldap
// The Table View follows writes that its tree's own operations did not make: a DELETE run
// from the SQL pane and confirmed with Yes takes the deleted entries out of the tree and out
// of the level's count at once, with no read of the level. Every other open view follows every
// road that writes too: search-result and report tabs with their counts and captions, and the
// attribute tables and report rows that show a changed entry.
#include "AttributeTableDriver.h"
#include "DirectoryTestBed.h"
#include "DialogDriver.h"
#include "EntryTreeDriver.h"
#include "MembershipRows.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "editors/add/ui/AddNewAttributeDialog.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "editors/add/ui/AttributeValueTable.h"
#include "groups/ui/GroupMemberShipDialog.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTab.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/ImportDialogBase.h"
#include "export/ui/LdifToLdapDialog.h"
#include "search/ui/SearchResultTab.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SqlStatementRunner.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/SqlUpdateReturnDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTableView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

// These constants are shared by the LDIF below and by the tests, so a level renamed here moves
// both together; the ou=M and ou=N DNs are spelled out separately, in the LDIF and in the class.
const QString base = SlapdFixture::baseDn();
const QString people = QStringLiteral("ou=P,dc=example,dc=com");
const QString accounts = QStringLiteral("ou=Q,dc=example,dc=com");

// Builds the starting directory as one LDIF text, in which the blank line closing each record is
// what separates it from the next. The tests count on these exact numbers: three accounts below
// ou=P, six below ou=Q with the descriptions "person 1" to "person 6", and six below ou=M.
QByteArray data()
{
    QByteArray ldif = SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"P", "Q", "M", "N"});
    for (const char *uid : {"m1", "m2", "m3", "m4", "m5", "m6"})
        ldif += "dn: uid=" + QByteArray(uid) + ",ou=M,dc=example,dc=com\nobjectClass: account\nuid: " + uid
                + "\ndescription: moved " + uid + "\n\n";
    // The group has no uid, so the uid=m* searches over ou=M pass it by and count accounts only.
    // Its second member stays in place when the last test deletes the first one: a groupOfNames
    // has to keep at least one member.
    ldif += "dn: cn=gm,ou=M,dc=example,dc=com\nobjectClass: groupOfNames\ncn: gm\ndescription: group"
            "\nmember: uid=m1,ou=M,dc=example,dc=com\nmember: uid=stays,ou=P,dc=example,dc=com\n\n";
    // Exactly two members to begin with: the column test adds a third and expects the report to
    // grow from two member columns to three.
    ldif += "dn: cn=crew,ou=N,dc=example,dc=com\nobjectClass: groupOfNames\ncn: crew"
            "\nmember: uid=newbieY,ou=P,dc=example,dc=com\nmember: uid=stays,ou=P,dc=example,dc=com\n\n";
    for (const char *uid : {"newbieX", "newbieY", "stays"})
        ldif += "dn: uid=" + QByteArray(uid) + "," + people.toUtf8() + "\nobjectClass: account\nuid: " + uid + "\n\n";
    for (int i = 1; i <= 6; ++i) {
        const QByteArray uid = "u" + QByteArray::number(i);
        ldif += "dn: uid=" + uid + "," + accounts.toUtf8() + "\nobjectClass: account\nuid: " + uid
                + "\ndescription: person " + QByteArray::number(i) + "\n\n";
    }
    return ldif;
}

} // namespace

// The slots share one server, one browser view and the tabs that earlier slots opened, and Qt Test
// runs them in the order they are declared. That order matters: the last test uses the result tabs
// that the rename test opened and expects uid=m2 where that test moved it, so it cannot be run
// alone.
class tst_TreeFollowsWrites : public QObject, public test::AttributeTableDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // Null until initTestCase has opened the view; every helper below that uses it relies on that
    // having succeeded.
    OmbrelBrowserView *view = nullptr;

    OmbrelBrowserView *drivenView() const override { return view; }
    // The table steps drive a result tab's attribute table while one is set.
    QPointer<browser::ui::AttributeTableView> drivenTable;
    // The pointer clears itself when its tab is destroyed, so the table steps then fall back to
    // the Table View's table instead of reaching into a deleted widget.
    browser::ui::AttributeTableView *table() const override
    {
        return drivenTable ? drivenTable.data() : view->attributeTable();
    }

    EntryTreeModel *model() const { return view->entryModel(); }
    // Looks the entry up again on each call. Writes insert and remove rows, so the tests ask for
    // the index when they need it rather than keep one across a write.
    QModelIndex item(const QString &dn) const { return model()->findDn(dn); }
    // Asks for the entry alone and for no attributes ("1.1"), so a found entry prints little more
    // than its DN. Any search that prints nothing counts as "not there".
    bool exists(const QString &dn) { return !bed.slapd().ldapsearch({"-b", dn, "-s", "base", "1.1"}).out.isEmpty(); }
    QString itemsStatus() const { return view->entryTree()->parentWidget()->property("itemsStatus").toString(); }


    // ---- every open view follows every road that writes --------------------------------

    // The search-result and report tabs open beside the Table View for the next test.
    QPointer<search::ui::SearchResultTab> found;
    QPointer<browser::ui::ReportTab> report;

    // The server's own answer, used as the reference for the views. Scope "one" leaves ou=Q itself
    // out. The DNs here are short plain ASCII, so each one stands whole on a single "dn: " line of
    // the output.
    QStringList directoryDns()
    {
        QStringList dns;
        const QString out = QString::fromUtf8(bed.slapd().ldapsearch({"-b", accounts, "-s", "one", "1.1"}).out);
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("dn: ")))
                dns << line.mid(4).toLower();
        dns.sort();
        return dns;
    }
    // Brings a list into a comparable form: the server, the tree and the report may differ in
    // letter case and in order, and neither counts as a difference here. The list is taken by
    // value, so the caller's own stays as it was.
    static QStringList sorted(QStringList dns)
    {
        for (QString &dn : dns)
            dn = dn.toLower();
        dns.sort();
        return dns;
    }
    // Reads only the rows the model already holds for ou=Q, without asking for a load, so the
    // level must have been expanded first.
    QStringList tableViewDns() const
    {
        QStringList dns;
        const QModelIndex level = item(accounts);
        for (int r = 0; r < model()->rowCount(level); ++r)
            dns << model()->itemData(model()->index(r, 0, level), QStringLiteral("childDn")).toString();
        return sorted(dns);
    }
    // The tab's entries are children of its root item, the row whose text reads "Found (n)"; the
    // root itself is not listed.
    QStringList foundDns() const
    {
        QStringList dns;
        for (int r = 0; r < found->model()->rowCount(found->rootItem()); ++r)
            dns << found->model()->itemData(found->model()->index(r, 0, found->rootItem()), QStringLiteral("childDn")).toString();
        return sorted(dns);
    }
    // Reads the rows from the report's own model and not from the table widget, so the order in
    // which the widget shows them plays no part.
    QStringList reportDns() const
    {
        QStringList dns;
        for (int r = 0; r < report->reportTable()->rowsModel()->rowCount(); ++r)
            dns << report->reportTable()->rowsModel()->row(r).getDn();
        return sorted(dns);
    }
    // A widget that is not in the tab folder has index -1, for which the text is empty; a lost tab
    // therefore shows up as a wrong caption in the comparison.
    QString caption(QWidget *tab) const { return view->tabFolder()->tabText(view->tabFolder()->indexOf(tab)); }

    // Every open view lists what the directory holds below ou=P, with its counts and caption.
    // `added`: entries added after the result and report tabs ran, which only the Table View
    // lists (a search result and a report show what their run found).
    bool viewsShowTheDirectory(QString *why, const QStringList &added = {})
    {
        // Two lists are kept, since an added entry is on the server but not in what the earlier
        // runs found. After the INSERT, for example, the server holds u2 to u6 and new1, six
        // entries, while dns holds five, and the result caption wanted is "  Found (5)  ".
        const QStringList all = directoryDns();
        QStringList dns = all;
        for (const QString &dn : added)
            dns.removeAll(dn.toLower());
        // Only the count 1 takes the singular: 0 gives "0 Items", 1 gives "1 Item", 2 gives "2
        // Items".
        const int n = int(dns.size());
        const QString items = QString::number(n) + (n == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"));
        // Each pair is the name of a view and the text it shows now. The name only serves the
        // failure message.
        const QList<std::pair<QString, QString>> checks{
            {QStringLiteral("Table View"), tableViewDns() == all ? dns.join('|') : tableViewDns().join('|')},
            {QStringLiteral("result tree"), foundDns().join('|')},
            {QStringLiteral("report"), reportDns().join('|')},
            {QStringLiteral("result line"), found->statusLabel()->text()},
            {QStringLiteral("result root"), found->model()->text(found->rootItem())},
            {QStringLiteral("result caption"), caption(found)},
            {QStringLiteral("report counts"), report->numberOfRecordsText()->text()},
            {QStringLiteral("report caption"), caption(report)},
        };
        // Matched to the list above by position, so a check added there needs its wanted text at
        // the same place here. The number of columns is taken from the report's own input; this
        // line therefore tests the row count and the wording, not how many columns there are.
        const QStringList wanted{dns.join('|'), dns.join('|'), dns.join('|'), items,
                                 QStringLiteral("Found (%1)").arg(n), QStringLiteral("  Found (%1)  ").arg(n),
                                 QStringLiteral("  Rows Returned:%1   Columns Returned:%2").arg(n).arg(report->reportTable()->input().columnCount),
                                 QStringLiteral("  Accounts (%1)  ").arg(n)};
        for (int i = 0; i < checks.size(); ++i) {
            // Stops at the first difference and puts the view's name and both texts into why. On
            // success why is left alone, so it may still hold the text of an earlier poll; it is
            // meaningful only after a false.
            if (checks.at(i).second != wanted.at(i)) {
                *why = checks.at(i).first + QStringLiteral(": ") + checks.at(i).second + QStringLiteral(" != ") + wanted.at(i);
                return false;
            }
        }
        return true;
    }


    QWidget *tableView() const
    {
        // The page is recognised by its caption, as the result and report tabs stand in the same
        // folder. Null when no tab bears it.
        for (int i = 0; i < view->tabFolder()->count(); ++i)
            if (view->tabFolder()->tabText(i) == OmbrelBrowserView::tableViewCaption)
                return view->tabFolder()->widget(i);
        return nullptr;
    }
    // Makes an entry current the way a user does, with a mouse click in the middle of its row. The
    // row is scrolled into view first, because a rectangle outside the viewport would not receive
    // the click. A failed check leaves only this helper; the calling test goes on to its next
    // line.
    static void click(QTreeView *tree, const QModelIndex &at)
    {
        QVERIFY(at.isValid());
        tree->scrollTo(at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
        QTRY_COMPARE_WITH_TIMEOUT(tree->currentIndex(), at, 20000);
    }
    // Clicks the tab itself and waits until its page is current. Tests call this before they click
    // inside a page, since runInPane leaves the SQL pane in front.
    void front(QWidget *tab)
    {
        QTabBar *bar = view->tabFolder()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(view->tabFolder()->indexOf(tab)).center());
        QTRY_COMPARE_WITH_TIMEOUT(view->tabFolder()->currentWidget(), tab, 20000);
    }

    // Runs a statement from the SQL pane, answering Yes, Close and the message box that follows.
    void runInPane(const QString &statement, const std::function<bool()> &written)
    {
        sql::ui::SqlPane *pane = view->showSQLTab();
        QVERIFY(pane);
        pane->editor()->setPlainText(statement);
        int answered = 0;
        // The dialogs are answered from a timer because a modal window can run its own event loop,
        // in which case the click on Run does not return until the window is closed. The timer
        // goes on ticking inside that loop. It is local, so it stops when this method returns,
        // before the variable its handler refers to goes away.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // A message box is closed with its first button, whatever that says. The return keeps
            // one tick to one click; the next tick looks afresh at which window is modal by then.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (QAbstractButton *ok = box->buttons().value(0)) {
                    ++answered;
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
                return;
            }
            auto *dialog = qobject_cast<sql::ui::SqlUpdateReturnDialog *>(modal);
            if (!dialog)
                return;
            // Yes is tried before Close, and a button counts only while it is visible and enabled.
            // So the same loop confirms the statement at first and closes the dialog on a later
            // tick, once Yes can no longer be pressed.
            for (const char *text : {"Yes", "Close"}) {
                QPushButton *b = dialog->button(QLatin1String(text));
                if (b && b->isVisible() && b->isEnabled()) {
                    ++answered;
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
        });
        answer.start();
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);
        // Both halves are needed: the server may have the change while the dialog is still open,
        // and a dialog left open would block the mouse clicks of the steps that follow.
        QTRY_VERIFY_WITH_TIMEOUT(written() && !QApplication::activeModalWidget(), 20000);
        Q_UNUSED(answered);
    }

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
        // The level has to be loaded before the first test, which checks that the tree follows a
        // write without reading the level. The wait looks ou=P up anew each time and also requires
        // that no load is running, so that a late load cannot be mistaken for one the DELETE
        // caused.
        view->treeExpandItem(level);
        QTRY_VERIFY_WITH_TIMEOUT(model()->itemData(item(people), QStringLiteral("AlreadyExpanded")).toBool()
                                     && !view->runningLevelLoad(),
                                 20000);
        // The starting count, newbieX, newbieY and stays, from which the first test goes down to
        // two.
        QCOMPARE(model()->rowCount(item(people)), 3);
    }
    void cleanupTestCase() { bed.finish(); }

    // DELETE ... onelevelscope, Yes: the entry leaves the server, the tree and the count.
    void sqlDeleteLeavesTheTree()
    {
        const QString gone = "uid=newbieX," + people;
        // The status line counts the entries of the current level, so ou=P is made current and its
        // "3 Items" awaited before anything is deleted. Without that starting point the later "2
        // Items" would not prove a change.
        view->entryTree()->setCurrentIndex(item(people));
        QTRY_VERIFY_WITH_TIMEOUT(itemsStatus() == QLatin1String("3 Items"), 20000);
        sql::ui::SqlPane *pane = view->showSQLTab();
        QVERIFY(pane);
        // The base is the level itself and the WHERE clause picks one of its three entries; with
        // onelevelscope the statement is about the children of ou=P.
        pane->editor()->setPlainText("DELETE FROM " + people + " WHERE uid=newbieX onelevelscope");

        // Yes, then Close, as the user answers the confirmation.
        bool confirmed = false;
        // The same way of answering as runInPane, but this test also records that Yes was really
        // pressed, so that a dialog which merely opened and closed does not pass.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<sql::ui::SqlUpdateReturnDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const char *caption : {"Yes", "Close"}) {
                QPushButton *b = dialog->button(QLatin1String(caption));
                if (b && b->isVisible() && b->isEnabled()) {
                    // The "or" keeps the flag set: the Close click that follows comes through this
                    // same line and would otherwise turn it back to false.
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

        // From here the checks are immediate and do not wait: once the dialog is gone, the tree
        // and the count must already be right. A level load running at this point would mean that
        // the entry went away through a new read of the level.
        QVERIFY(!view->runningLevelLoad());
        QVERIFY(!item(gone).isValid());
        // The neighbour must still be there, which tells the removal of one entry from a level
        // that was emptied or collapsed.
        QVERIFY(item("uid=newbieY," + people).isValid());
        QCOMPARE(model()->rowCount(item(people)), 2);
        QCOMPARE(itemsStatus(), QStringLiteral("2 Items"));
    }
    // With the Table View at ou=Q, a search-result tab and a report tab of its accounts open,
    // each road that writes (the pane's DELETE, UPDATE and INSERT, the result tree's Delete,
    // the report row's Delete, an LDIF import, a value edited in an attribute table, a rename
    // with F2) reaches every view: the lists, their counts
    // and captions match the directory read back, and a changed entry's values are read again
    // where they are shown.
    void everyViewFollowsEveryRoad()
    {
        // The Delete commands of the result tree and of the report row are triggered below with
        // nobody there to answer a question, so the confirmation is switched off. The preference
        // belongs to a singleton and stays off for the tests that follow.
        ReadWriteFileSingleton::preferences().confirmDelete = false;
        const QModelIndex level = item(accounts);
        QVERIFY(level.isValid());
        view->treeExpandItem(level);
        QTRY_VERIFY_WITH_TIMEOUT(model()->itemData(item(accounts), QStringLiteral("AlreadyExpanded")).toBool()
                                     && !view->runningLevelLoad(),
                                 20000);
        view->entryTree()->expand(item(accounts));
        // Short form for an entry of ou=Q: dn("u1") gives "uid=u1,ou=Q,dc=example,dc=com".
        const auto dn = [](const char *uid) { return QStringLiteral("uid=%1,").arg(QLatin1String(uid)) + accounts; };
        // One level below ou=Q, any uid. All accounts there have a uid, so this search finds the
        // same entries that directoryDns reads, and the two lists can be compared directly.
        search::SearchRun::Request request;
        request.base = accounts;
        request.scope = 1;
        request.filter = QStringLiteral("(uid=*)");
        request.attributes = {QStringLiteral("*")};
        found = search::ui::SearchResults::open(view->browser(), QStringLiteral("Found"), request);
        QVERIFY(found);
        QTRY_VERIFY_WITH_TIMEOUT(found->isFinished(), 20000);
        // The report covers the same entries as the result tab, but with two named columns. The
        // description column is the one in which the later steps look for changed values.
        sql::SqlStatementRunner::SelectRequest select;
        select.title = QStringLiteral("Accounts");
        select.statement = QStringLiteral("select uid,description from ") + accounts;
        select.scope = 1;
        select.base = accounts;
        select.filter = QStringLiteral("(uid=*)");
        select.attributes = {QStringLiteral("uid"), QStringLiteral("description")};
        report = browser::ui::ReportTab::createTabItemForReports(*view, select);
        QVERIFY(report);
        // The spy is attached only after the tab was created, so it relies on the run ending
        // later, from the event loop. A signal emitted while the tab was being created would be
        // missed and the wait would time out.
        QSignalSpy ran(report.data(), &browser::ui::ReportTab::runEnded);
        QVERIFY(ran.wait(20000));
        QString why;
        // All views must agree on the six entries before the first write, so that a later
        // difference can be put down to the write.
        QVERIFY2(viewsShowTheDirectory(&why), qPrintable(why));

        // The pane's DELETE.
        runInPane("DELETE FROM " + dn("u1") + " basescope", [&] { return !exists(dn("u1")); });
        QTRY_VERIFY2_WITH_TIMEOUT(viewsShowTheDirectory(&why), qPrintable(why), 20000);

        // The pane's UPDATE of the entry the Table View's table and a report row show.
        front(tableView());
        // Puts u2 into the Table View's attribute table, so that the UPDATE below changes an entry
        // that is on show.
        click(view->entryTree(), item(dn("u2")));
        QTRY_COMPARE_WITH_TIMEOUT(view->attributeTable()->entryDn(), dn("u2"), 20000);
        // Gives the first value listed for description, or an empty text when the table has no
        // such row; a table that is empty or still loading thus simply fails the comparison and is
        // polled again.
        const auto shownDescription = [](const browser::ui::AttributeTableView *table) {
            const QAbstractItemModel *rows = table->rowsModel();
            for (int r = 0; r < rows->rowCount(QModelIndex()); ++r)
                if (rows->data(rows->index(r, browser::ui::AttributeTableModel::NameColumn)).toString()
                    == QLatin1String("description"))
                    return rows->data(rows->index(r, browser::ui::AttributeTableModel::ValueColumn)).toString();
            return QString();
        };
        // The old value must be on show before the UPDATE is run. Otherwise a slow first read
        // could bring the new value by itself, and the next check would pass without the table
        // having followed anything.
        QTRY_COMPARE_WITH_TIMEOUT(shownDescription(view->attributeTable()), QStringLiteral("person 2"), 20000);
        runInPane("UPDATE " + dn("u2") + " SET description='updated two' basescope", [&] {
            return bed.slapd().ldapsearch({"-b", dn("u2"), "-s", "base", "description"}).out.contains("description: updated two");
        });
        // Nothing has been clicked in the tree since the statement ran, so the new value can only
        // be there if the table read its entry again.
        QTRY_COMPARE_WITH_TIMEOUT(shownDescription(view->attributeTable()), QStringLiteral("updated two"), 20000);
        // Looks for the text in any column of the entry's row. rowOfDn gives a negative number for
        // a DN that is not listed; the loop condition then ends the search at once and the answer
        // is false.
        const auto reportShows = [this](const QString &entry, const QString &text) {
            const QAbstractItemModel *rows = report->reportTable()->rowsModel();
            const int line = report->reportTable()->rowsModel()->rowOfDn(entry);
            for (int c = 0; line >= 0 && c < rows->columnCount(QModelIndex()); ++c)
                if (rows->data(rows->index(line, c)).toString() == text)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(reportShows(dn("u2"), QStringLiteral("updated two")), 20000);

        // The pane's INSERT: the new entry shows under the open ou=Q.
        runInPane("INSERT INTO uid=new1," + accounts + " (objectClass,uid) VALUES ('account','new1')",
                  [&] { return exists(dn("new1")); });
        QTRY_VERIFY_WITH_TIMEOUT(item(dn("new1")).isValid(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(viewsShowTheDirectory(&why, {dn("new1")}), qPrintable(why), 20000);

        // The result tree's Delete.
        front(found);
        click(found->tree(), found->findDn(dn("u3")));
        // The context menu is asked for by emitting the signal with the position of the current
        // entry, so no real right click is needed. The menu is then hidden, so that it does not
        // catch later clicks, and aboutToShow is emitted by hand for whatever listens to it before
        // Delete is looked up.
        Q_EMIT found->tree()->customContextMenuRequested(found->tree()->visualRect(found->tree()->currentIndex()).center());
        QMenu *menu = found->tree()->findChild<QMenu *>(QStringLiteral("entryTreeMenu"));
        QVERIFY(menu);
        menu->hide();
        Q_EMIT menu->aboutToShow();
        QAction *remove = browser::ui::EntryTreeMenu::item(menu, QStringLiteral("Delete"));
        // The item must be enabled as well as present: triggering a disabled action does nothing,
        // and the test would then only time out on the server check.
        QVERIFY(remove && remove->isEnabled());
        remove->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!exists(dn("u3")), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(viewsShowTheDirectory(&why, {dn("new1")}), qPrintable(why), 20000);

        // The report row's Delete.
        front(report);
        QTableView *lines = report->reportTable()->tableView();
        // viewRowOfDn gives the row as the widget shows it, which belongs with the index from the
        // widget's own model. rowOfDn, used elsewhere, counts in rowsModel; the two must not be
        // mixed, as the widget may order its rows differently.
        const QModelIndex cell = lines->model()->index(report->reportTable()->viewRowOfDn(dn("u4")), 0);
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(cell).center());
        // The menu is filled but not shown. That is enough to check which commands are offered for
        // the clicked row and to trigger one of them.
        QMenu rowMenu;
        report->reportTable()->fillEditMenu(&rowMenu);
        QAction *deleteRow = nullptr;
        for (QAction *a : rowMenu.actions())
            if (a->text() == QLatin1String("Delete This Entry"))
                deleteRow = a;
        QVERIFY(deleteRow && deleteRow->isEnabled());
        deleteRow->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!exists(dn("u4")), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(viewsShowTheDirectory(&why, {dn("new1")}), qPrintable(why), 20000);

        // An LDIF import that deletes one entry and modifies another.
        ReadWriteFileSingleton::setShowLdifTip(false);
        const QString file = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("follow.ldif"));
        {
            // The inner block closes the file at its end, which writes the buffered text to disk
            // before the import window opens it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Two change records: u5 is deleted, and u6 has its description replaced, the single
            // "-" closing that modification. They are the two successes the window's message has
            // to report.
            f.write(("dn: " + dn("u5") + "\nchangetype: delete\n\ndn: " + dn("u6")
                     + "\nchangetype: modify\nreplace: description\ndescription: imported six\n-\n")
                        .toUtf8());
        }
        front(found);
        // The result tab's attribute table shows u6 before the import, so that the modified entry
        // is on display in a second table besides the report row.
        click(found->tree(), found->findDn(dn("u6")));
        QTRY_COMPARE_WITH_TIMEOUT(found->table()->entryDn(), dn("u6"), 20000);
        QPointer<export_::ui::LdifToLdapDialog> import = qobject_cast<export_::ui::LdifToLdapDialog *>(
            export_::ui::openLdifImport(bed.mainWindow(), view->browser()));
        QVERIFY(import);
        import->fileCombo()->setFocus();
        import->fileCombo()->lineEdit()->selectAll();
        // The text in the box was selected just before, so the typed path replaces a path
        // remembered from an earlier import instead of being added to it.
        QTest::keyClicks(import->fileCombo(), file);
        // Attached before Start is pressed, so a run that ends quickly is not missed.
        QSignalSpy ended(import.data(), &export_::ui::ImportDialogBase::runEnded);
        QTest::mouseClick(import->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        // The text is compared letter for letter with the label, so the spelling here has to stay
        // the same as the window's.
        QCOMPARE(import->messageLabel()->text(), QStringLiteral("2 successfull - 0 error(s)"));
        QTest::mouseClick(import->closeButton(), Qt::LeftButton);
        QVERIFY(!exists(dn("u5")));
        // With u1, u3, u4 and u5 gone, the result tab and the report are down to u2 and u6 and say
        // "2 Items"; on the server new1 is there too.
        QTRY_VERIFY2_WITH_TIMEOUT(viewsShowTheDirectory(&why, {dn("new1")}), qPrintable(why), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(shownDescription(found->table()), QStringLiteral("imported six"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(reportShows(dn("u6"), QStringLiteral("imported six")), 20000);

        // A value edited in the Table View's attribute table: the result tab's table and the
        // report row that show the entry read it again.
        front(tableView());
        click(view->entryTree(), item(dn("u6")));
        QTRY_COMPARE_WITH_TIMEOUT(shownDescription(view->attributeTable()), QStringLiteral("imported six"), 20000);
        // No result table is set as the driven one at this point, so these steps work on the Table
        // View's table.
        QVERIFY(pressInTableMenu(QStringLiteral("description"), QStringLiteral("imported six"), QStringLiteral("Edit")));
        QVERIFY(typeIntoEditor(QStringLiteral("edited six")));
        QTRY_VERIFY_WITH_TIMEOUT(bed.slapd()
                                     .ldapsearch({"-b", dn("u6"), "-s", "base", "description"})
                                     .out.contains("description: edited six"),
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(shownDescription(found->table()), QStringLiteral("edited six"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(reportShows(dn("u6"), QStringLiteral("edited six")), 20000);
        // A plain comparison after the waits: the table in which the value was typed must show the
        // new one as well, not fall back to the old.
        QCOMPARE(shownDescription(view->attributeTable()), QStringLiteral("edited six"));

        // F2 in the Table View's tree: the result and report tabs lose the old DN (a click
        // there would read an entry that is gone), the Table View lists the new name.
        click(view->entryTree(), item(dn("u2")));
        QTest::keyClick(view->entryTree(), Qt::Key_F2);
        QLineEdit *renaming = nullptr;
        // The tree's inline editor is a line edit inside the viewport. Only a visible one is
        // taken, so a hidden editor left over from an earlier edit is not typed into.
        for (QLineEdit *e : view->entryTree()->viewport()->findChildren<QLineEdit *>())
            if (e->isVisibleTo(view->entryTree()))
                renaming = e;
        QVERIFY(renaming);
        // Ctrl+A selects the name offered by the editor, so the typed text replaces it. The whole
        // RDN is typed, attribute name included.
        QTest::keyClick(renaming, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(renaming, QStringLiteral("uid=renamed2"));
        QTest::keyClick(renaming, Qt::Key_Return);
        // The new name has to be there and the old one gone, so a copy of the entry would not pass
        // for a rename.
        QTRY_VERIFY_WITH_TIMEOUT(exists(dn("renamed2")) && !exists(dn("u2")), 20000);
        // Their searches (one level of ou=Q, uid=*) still find the entry: they list it under
        // its new DN.
        QTRY_VERIFY2_WITH_TIMEOUT(viewsShowTheDirectory(&why, {dn("new1")}), qPrintable(why), 20000);
        // The counts stay at two here, so the entry is also looked up by its new DN in both tabs,
        // which is how a later click would reach it.
        QVERIFY(found->findDn(dn("renamed2")).isValid());
        QVERIFY(report->reportTable()->rowsModel()->rowOfDn(dn("renamed2")) >= 0);
    }

private:
    // ---- renames and moves, each view by its own search ----------------------------------

    // Two result tabs and two report tabs over the entries below ou=M: the wide ones search
    // the whole directory for uid=m*, the narrow ones one level of ou=M for uid=m* without an
    // "x" in it. After each rename or move every view lists exactly what its own search finds
    // on the server, the moved entry under its new DN where it is still found, with counts and
    // captions to match.
    struct ViewSearch
    {
        QString title;
        QString base;
        // 1 stands for one level; serverFinds passes any other value to the server as the whole
        // subtree, and the wide search uses 2.
        int scope;
        QString filter;
    };
    // The order matters: moveResults and moveReports are filled in this order, and the tests take
    // their first elements as the wide views.
    QList<ViewSearch> moveSearches() const
    {
        // Finds a uid that begins with m and has no x in it. m1 passes; after its rename mx1 still
        // matches uid=m* but is shut out by the second part, so the entry leaves the narrow views
        // without having left ou=M.
        const QString narrow = QStringLiteral("(&(uid=m*)(!(uid=*x*)))");
        return {{QStringLiteral("Wide"), base, 2, QStringLiteral("(uid=m*)")},
                {QStringLiteral("Narrow"), mOu, 1, narrow}};
    }
    const QString mOu = QStringLiteral("ou=M,dc=example,dc=com");
    const QString nOu = QStringLiteral("ou=N,dc=example,dc=com");
    // Both lists run parallel to moveSearches: index 0 is the wide search and index 1 the narrow
    // one. They stay filled from one data row to the next and are used again by the last test.
    QList<QPointer<search::ui::SearchResultTab>> moveResults;
    QList<QPointer<browser::ui::ReportTab>> moveReports;

    // Puts a view's own base, scope and filter to the server. The expected list is thus found anew
    // after each write, and no test has to spell out which entries should remain.
    QStringList serverFinds(const ViewSearch &search)
    {
        QStringList dns;
        const QString out = QString::fromUtf8(
            bed.slapd()
                .ldapsearch({"-b", search.base, "-s", search.scope == 1 ? "one" : "sub", search.filter, "1.1"})
                .out);
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("dn: ")))
                dns << line.mid(4);
        return sorted(dns);
    }
    // The same reading as foundDns, for any result tab.
    static QStringList resultDns(const search::ui::SearchResultTab *tab)
    {
        QStringList dns;
        for (int r = 0; r < tab->model()->rowCount(tab->rootItem()); ++r)
            dns << tab->model()->itemData(tab->model()->index(r, 0, tab->rootItem()), QStringLiteral("childDn")).toString();
        return sorted(dns);
    }
    static QStringList rowDns(const browser::ui::ReportTab *tab)
    {
        QStringList dns;
        for (int r = 0; r < tab->reportTable()->rowsModel()->rowCount(); ++r)
            dns << tab->reportTable()->rowsModel()->row(r).getDn();
        return sorted(dns);
    }
    // Every view of the moves shows what its search finds on the server; why says where not.
    bool moveViewsShowTheirSearches(QString *why)
    {
        const QList<ViewSearch> searches = moveSearches();
        for (int i = 0; i < searches.size(); ++i) {
            const QStringList dns = serverFinds(searches.at(i));
            const int n = int(dns.size());
            const search::ui::SearchResultTab *result = moveResults.at(i);
            const browser::ui::ReportTab *rows = moveReports.at(i);
            // Must be put together as openMoveViews does it, since it is compared with the caption
            // of the report's tab.
            const QString reportTitle = searches.at(i).title + QStringLiteral(" Report");
            // Each pair holds the text shown and the text wanted. The expected counts all come
            // from the server's answer, so a view whose list is right but whose count or caption
            // is stale still fails. The casts are there because caption takes a plain widget
            // pointer; nothing is changed through it.
            const QList<std::pair<QString, QString>> checks{
                {resultDns(result).join('|'), dns.join('|')},
                {rowDns(rows).join('|'), dns.join('|')},
                {result->statusLabel()->text(), QString::number(n) + (n == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"))},
                {result->model()->text(result->rootItem()), QStringLiteral("%1 (%2)").arg(searches.at(i).title).arg(n)},
                {caption(const_cast<search::ui::SearchResultTab *>(result)), QStringLiteral("  %1 (%2)  ").arg(searches.at(i).title).arg(n)},
                {rows->numberOfRecordsText()->text(),
                 QStringLiteral("  Rows Returned:%1   Columns Returned:%2").arg(n).arg(rows->reportTable()->input().columnCount)},
                {caption(const_cast<browser::ui::ReportTab *>(rows)), QStringLiteral("  %1 (%2)  ").arg(reportTitle).arg(n)},
            };
            for (const auto &[shown, wanted] : checks) {
                if (shown != wanted) {
                    *why = searches.at(i).title + QStringLiteral(": ") + shown + QStringLiteral(" != ") + wanted;
                    return false;
                }
            }
        }
        return true;
    }
    // Called for every data row but opens the tabs only once. The same four tabs have to live
    // through all the renames and moves: tabs opened anew for each row would search afresh and so
    // be right without following anything.
    void openMoveViews()
    {
        if (!moveResults.isEmpty())
            return;
        for (const ViewSearch &search : moveSearches()) {
            search::SearchRun::Request request;
            request.base = search.base;
            request.scope = search.scope;
            request.filter = search.filter;
            request.attributes = {QStringLiteral("*")};
            moveResults.append(search::ui::SearchResults::open(view->browser(), search.title, request));
            QVERIFY(moveResults.last());
            QTRY_VERIFY_WITH_TIMEOUT(moveResults.last()->isFinished(), 20000);
            sql::SqlStatementRunner::SelectRequest select;
            select.title = search.title + QStringLiteral(" Report");
            select.statement = QStringLiteral("select uid,description from ") + search.base;
            select.scope = search.scope;
            select.base = search.base;
            select.filter = search.filter;
            select.attributes = {QStringLiteral("uid"), QStringLiteral("description")};
            moveReports.append(browser::ui::ReportTab::createTabItemForReports(*view, select));
            QVERIFY(moveReports.last());
            QSignalSpy ran(moveReports.last().data(), &browser::ui::ReportTab::runEnded);
            QVERIFY(ran.wait(20000));
        }
    }
    // Imports the LDIF text with the LDIF import window (its file typed, Start pressed) and
    // closes it once the run has ended with every record done.
    void importLdif(const QByteArray &records, int count)
    {
        ReadWriteFileSingleton::setShowLdifTip(false);
        // The same file is used for each import; opening it with Truncate drops the records of the
        // import before.
        const QString file = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("records.ldif"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(records);
        }
        QPointer<export_::ui::LdifToLdapDialog> import = qobject_cast<export_::ui::LdifToLdapDialog *>(
            export_::ui::openLdifImport(bed.mainWindow(), view->browser()));
        QVERIFY(import);
        import->fileCombo()->setFocus();
        import->fileCombo()->lineEdit()->selectAll();
        QTest::keyClicks(import->fileCombo(), file);
        QSignalSpy ended(import.data(), &export_::ui::ImportDialogBase::runEnded);
        QTest::mouseClick(import->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(20000));
        QCOMPARE(import->messageLabel()->text(), QStringLiteral("%1 successfull - 0 error(s)").arg(count));
        QTest::mouseClick(import->closeButton(), Qt::LeftButton);
    }
    // Types a new name over the item being renamed in the tree and presses Return.
    static void renameWithF2(QTreeView *tree, const QString &text)
    {
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *renaming = nullptr;
        // The editor may open only after the key press has been handled, so it is waited for. If
        // it does not come, the check returns from here before any text is typed into the tree
        // itself.
        QVERIFY(QTest::qWaitFor([&] {
            for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>())
                if (e->isVisibleTo(tree))
                    renaming = e;
            return renaming != nullptr;
        }, 20000));
        QTest::keyClick(renaming, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(renaming, text);
        QTest::keyClick(renaming, Qt::Key_Return);
    }

private Q_SLOTS:
    void renamesAndMovesFollowEachViewsSearch_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("argument");  // the new RDN, or the OU pasted or dropped on
        QTest::addColumn<QString>("newDn");
        // Each row changes an entry of its own, m1 to m6, and the changes add up, as the server is
        // not reset between rows. Run in order, the narrow views go from 6 entries to 5, 4, 3, 2,
        // 1 and 0, while the wide ones keep all six. The counts of one and none, "1 Item" and "0
        // Items", are therefore tried as well.
        const QString m = QStringLiteral(",ou=M,dc=example,dc=com");
        const QString n = QStringLiteral(",ou=N,dc=example,dc=com");
        // The narrow views' filter no longer finds mx1; m2 and m3 leave ou=M, the narrow
        // views' base; the wide ones find all three where they are now.
        QTest::newRow("F2 rename in the Table View") << QStringLiteral("F2") << "uid=m1" + m << QStringLiteral("uid=mx1")
                                                    << "uid=mx1" + m;
        QTest::newRow("cut and paste") << QStringLiteral("cut") << "uid=m2" + m << nOu << "uid=m2" + n;
        QTest::newRow("drag move") << QStringLiteral("drag") << "uid=m3" + m << nOu << "uid=m3" + n;
        // The wide result tab's own tree: its own search keeps mx4, the narrow views drop it.
        QTest::newRow("F2 rename in a result tab") << QStringLiteral("F2 result") << "uid=m4" + m
                                                  << "uid=mx4" + m << "uid=mx4" + m;
        // An LDIF import's modrdn and moddn records: a rename and a move, as F2 and a paste.
        QTest::newRow("LDIF modrdn") << QStringLiteral("ldif") << "uid=m5" + m << QStringLiteral("uid=mx5")
                                     << "uid=mx5" + m;
        QTest::newRow("LDIF moddn") << QStringLiteral("ldif") << "uid=m6" + m << nOu << "uid=m6" + n;
    }
    void renamesAndMovesFollowEachViewsSearch()
    {
        QFETCH(QString, road);
        QFETCH(QString, subject);
        QFETCH(QString, argument);
        QFETCH(QString, newDn);
        // The paste, the drop and the renames run with nobody to answer a question, so the
        // confirmation of moves is switched off. Drag and drop is a preference too and has to be
        // on for the drag row.
        ReadWriteFileSingleton::preferences().confirmMove = false;
        ReadWriteFileSingleton::preferences().enableDragNDrop = true;
        front(tableView());
        // Both levels are opened, so that the entry to be moved and the OU it goes to can be found
        // and clicked in the tree.
        QVERIFY(expand(mOu));
        QVERIFY(expand(nOu));
        openMoveViews();
        QString why;
        // Before the write every view must agree with the server, so a failure after it belongs to
        // this row and not to the one before.
        QVERIFY2(moveViewsShowTheirSearches(&why), qPrintable(why));
        browser::ui::ReportTable *wideRows = moveReports.first()->reportTable();
        QVERIFY(wideRows->rowsModel()->rowOfDn(subject) >= 0);
        // Kept from before the write: the row for the new DN is compared with it at the end.
        const QString kind = wideRows->rowsModel()->row(wideRows->rowsModel()->rowOfDn(subject)).getEntryType();

        if (road == QLatin1String("F2")) {
            front(tableView());
            click(view->entryTree(), item(subject));
            renameWithF2(view->entryTree(), argument);
        } else if (road == QLatin1String("cut")) {
            front(tableView());
            // The steps are chained, so the first one that fails stops the rest. Paste is chosen
            // with the target OU clicked, which makes that OU the new parent.
            QVERIFY(clickEntry(subject) && pressInTreeMenu({QStringLiteral("Cut")}) && clickEntry(argument)
                    && pressInTreeMenu({QStringLiteral("Paste")}));
        } else if (road == QLatin1String("drag")) {
            front(tableView());
            QVERIFY(clickEntry(subject));
            // mimeData hands out a new object that the caller owns, and the smart pointer frees it
            // after the drop. Both actions are offered and no modifier key is held, so the choice
            // between move and copy is left to the tree; the check on the old DN below shows that
            // it moved.
            std::unique_ptr<QMimeData> dragged(model()->mimeData({item(subject)}));
            const test::DropAnswer answer = test::dropOnItem(view->entryTree(), item(argument), dragged.get(),
                                                             Qt::CopyAction | Qt::MoveAction, Qt::NoModifier);
            QVERIFY(answer.taken);
        } else if (road == QLatin1String("ldif")) {
            // An argument that begins with "ou=" is a new parent, anything else a new RDN. For a
            // move the entry keeps its first RDN: m6 gives "newrdn: uid=m6" with "newsuperior:
            // ou=N,dc=example,dc=com", while m5 gives "newrdn: uid=mx5" and no newsuperior.
            const bool move = argument.startsWith(QLatin1String("ou="));
            const QString newRdn = move ? subject.section(QLatin1Char(','), 0, 0) : argument;
            QByteArray record = "dn: " + subject.toUtf8() + "\nchangetype: " + (move ? "moddn" : "modrdn")
                                + "\nnewrdn: " + newRdn.toUtf8() + "\ndeleteoldrdn: 1\n";
            if (move)
                record += "newsuperior: " + argument.toUtf8() + "\n";
            importLdif(record, 1);
        } else {
            // Reached by the road "F2 result": the rename is typed in the wide result tab's own
            // tree, not in the Table View's.
            search::ui::SearchResultTab *wide = moveResults.first();
            front(wide);
            click(wide->tree(), wide->findDn(subject));
            renameWithF2(wide->tree(), argument);
        }
        // The old DN must be gone too, so an entry that was copied does not count as moved.
        QTRY_VERIFY_WITH_TIMEOUT(exists(newDn) && !exists(subject), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(moveViewsShowTheirSearches(&why), qPrintable(why), 20000);
        // The wide report's line is the entry read at its new DN, of the kind it was.
        wideRows = moveReports.first()->reportTable();
        const int line = wideRows->rowsModel()->rowOfDn(newDn);
        QVERIFY(line >= 0);
        // The kind is compared as well as the DN: a line that was given the new name but lost its
        // type would otherwise pass.
        QCOMPARE(wideRows->rowsModel()->row(line).getEntryType(), kind);
        QVERIFY(moveResults.first()->findDn(newDn).isValid());
    }

    // A report row read again after a write keeps its kind: a group stays a group, with its
    // image and its group commands, whatever columns the report shows.
    void reReadGroupRowKeepsItsKind()
    {
        sql::SqlStatementRunner::SelectRequest select;
        select.title = QStringLiteral("Groups");
        select.statement = QStringLiteral("select cn,description from ") + mOu;
        select.scope = 1;
        select.base = mOu;
        select.filter = QStringLiteral("(objectClass=groupOfNames)");
        // objectClass is not among the columns, so the kind of the row cannot be told from the
        // values the report shows.
        select.attributes = {QStringLiteral("cn"), QStringLiteral("description")};
        QPointer<browser::ui::ReportTab> groups = browser::ui::ReportTab::createTabItemForReports(*view, select);
        QVERIFY(groups);
        QSignalSpy ran(groups.data(), &browser::ui::ReportTab::runEnded);
        QVERIFY(ran.wait(20000));
        const QString group = QStringLiteral("cn=gm,") + mOu;
        // Looks the row up on each call, so the kind is read from the row as it is now, not from a
        // copy made before the write. The group must be listed, which is why the row count is
        // checked before the first use.
        const auto rowOf = [&] { return groups->reportTable()->rowsModel()->row(groups->reportTable()->rowsModel()->rowOfDn(group)); };
        QCOMPARE(groups->reportTable()->rowsModel()->rowCount(), 1);
        const QString kind = rowOf().getEntryType();
        QCOMPARE(kind, QStringLiteral("group"));

        runInPane("UPDATE " + group + " SET description='edited group' basescope", [&] {
            return bed.slapd().ldapsearch({"-b", group, "-s", "base", "description"}).out.contains("description: edited group");
        });
        // Row 0 is enough, as the group is the report's only row.
        const auto shows = [&](const QString &text) {
            const QAbstractItemModel *rows = groups->reportTable()->rowsModel();
            for (int c = 0; c < rows->columnCount(QModelIndex()); ++c)
                if (rows->data(rows->index(0, c)).toString() == text)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("edited group")), 20000);
        QCOMPARE(rowOf().getEntryType(), kind);
        // Its image is the group's, not the folder's.
        const auto *rows = groups->reportTable()->rowsModel();
        // The position of a key in columnKeys is also its column number in the model. The row's
        // image sits in the entry column.
        const int entryColumn = int(rows->columnKeys().indexOf(browser::ui::ReportTableModel::entryKey));
        QVERIFY(entryColumn >= 0);
        const QIcon shown = qvariant_cast<QIcon>(rows->data(rows->index(0, entryColumn), Qt::DecorationRole));
        QVERIFY(!shown.isNull());
        QCOMPARE(browser::ui::ReportTab::getImageForReports(rowOf().getEntryType()),
                 browser::ui::ReportTab::getImageForReports(QStringLiteral("group")));
        // Group and container must have different images, or the comparison before this would say
        // nothing about the kind.
        QVERIFY(browser::ui::ReportTab::getImageForReports(QStringLiteral("group"))
                != browser::ui::ReportTab::getImageForReports(QStringLiteral("container")));
        // The row menu offers the group's commands.
        front(groups);
        QTableView *lines = groups->reportTable()->tableView();
        // The row is clicked first, so that the menu is filled for it.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(lines->model()->index(0, 0)).center());
        QMenu rowMenu;
        groups->reportTable()->fillEditMenu(&rowMenu);
        QStringList enabled;
        for (QAction *a : rowMenu.actions())
            if (a->isEnabled())
                enabled << a->text();
        QVERIFY2(enabled.contains(QStringLiteral("View/Edit Members")), qPrintable(enabled.join('|')));
        QVERIFY2(enabled.contains(QStringLiteral("View Nested Members")), qPrintable(enabled.join('|')));
        // Removing a tab does not delete its page, so the report is deleted separately. It is
        // taken out of the folder first, while its index can still be looked up.
        view->tabFolder()->removeTab(view->tabFolder()->indexOf(groups));
        delete groups.data();
    }

    // A report row read again with more values than the report has columns for (a third
    // member of a group the first run read with two) gets their column, beside the others of
    // the attribute, as a first run with the three would have laid it out.
    void reReadRowGrowsTheColumns()
    {
        const QString crew = QStringLiteral("cn=crew,") + nOu;
        sql::SqlStatementRunner::SelectRequest select;
        select.title = QStringLiteral("Crew");
        select.statement = QStringLiteral("select cn,member from ") + nOu;
        select.scope = 1;
        select.base = nOu;
        select.filter = QStringLiteral("(cn=crew)");
        select.attributes = {QStringLiteral("cn"), QStringLiteral("member")};
        QPointer<browser::ui::ReportTab> rows = browser::ui::ReportTab::createTabItemForReports(*view, select);
        QVERIFY(rows);
        QSignalSpy ran(rows.data(), &browser::ui::ReportTab::runEnded);
        QVERIFY(ran.wait(20000));
        const browser::ui::ReportTableModel *model = rows->reportTable()->rowsModel();
        // The columns of the member values, in their order.
        const auto memberColumns = [model] {
            QList<int> columns;
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("member"))
                    columns << c;
            return columns;
        };
        const QStringList before = model->columnKeys();
        QCOMPARE(memberColumns().size(), 2);
        // The key of the last member column is remembered, not its number: numbers may shift when
        // a column comes in, and the key still finds the old column afterwards.
        const QString lastMemberKey = before.at(memberColumns().last());
        const int columnsReturned = rows->reportTable()->input().columnCount;

        // Only the value counts here. The entry it names was deleted by the first test, and the
        // report shows the member's DN as text.
        const QString third = QStringLiteral("uid=newbieX,") + people;
        // UPDATEADD adds a value and leaves the others, where SET in a plain UPDATE replaced the
        // description. The write is complete when the server lists three member lines.
        runInPane("UPDATEADD " + crew + " SET member='" + third + "' basescope", [&] {
            return bed.slapd().ldapsearch({"-b", crew, "-s", "base", "member"}).out.count("member: ") == 3;
        });
        QTRY_COMPARE_WITH_TIMEOUT(memberColumns().size(), 3, 20000);
        const QStringList after = model->columnKeys();
        // Exactly one column more: the growth must not repeat columns that were already there.
        QCOMPARE(after.size(), before.size() + 1);
        // The new column stands right after the member columns there were, which stay.
        QCOMPARE(memberColumns().last(), int(after.indexOf(lastMemberKey)) + 1);
        // columnKeysFor works out the layout from the rows and the attributes asked for. Comparing
        // with it shows that a report that grew has the same columns in the same order as one laid
        // out from these rows at once.
        QCOMPARE(model->columnKeys(), browser::ui::ReportTableModel::columnKeysFor(model->rows(), select.attributes));
        QStringList members;
        for (int c : memberColumns())
            members << model->data(model->index(0, c)).toString().toLower();
        members.sort();
        // All three values must be there once each; the order in which the server returned them
        // does not matter.
        QCOMPARE(members, sorted({third, QStringLiteral("uid=newbieY,") + people, QStringLiteral("uid=stays,") + people}));
        // The counts line counts the new column as a run would.
        QCOMPARE(rows->numberOfRecordsText()->text(),
                 QStringLiteral("  Rows Returned:1   Columns Returned:%1").arg(columnsReturned + 1));
        view->tabFolder()->removeTab(view->tabFolder()->indexOf(rows));
        delete rows.data();
    }

    // Windows that write tell the connection's other views: Add Attribute opened from a result
    // tab's attribute table, and a member deleted in View/Edit Members while the Table View
    // shows the group.
    void writingWindowsReachTheOtherViews()
    {
        browser::ui::registerBrowserCommands();
        editors::add::ui::registerAttributeDialogs();
        // The result tabs come from the rename test, which also moved uid=m2 from ou=M to ou=N. If
        // it did not run, the test stops here.
        QVERIFY(!moveResults.isEmpty());
        search::ui::SearchResultTab *wide = moveResults.first();
        const QString subject = QStringLiteral("uid=m2,") + nOu;
        front(wide);
        click(wide->tree(), wide->findDn(subject));
        QTRY_COMPARE_WITH_TIMEOUT(wide->table()->entryDn(), subject, 20000);
        // From here pressInTableMenu and tableRow work on the result tab's table and no longer on
        // the Table View's.
        drivenTable = wide->table();
        // A failed check returns from the test at once, so the guard sets the table back on that
        // way out too. The plain reset further down is still needed, because the second half of
        // this test reads the Table View's table.
        const auto resetTable = qScopeGuard([this] { drivenTable = nullptr; });
        QVERIFY(pressInTableMenu(QStringLiteral("uid"), QStringLiteral("m2"), QStringLiteral("Add Attribute")));
        editors::add::ui::AddNewAttributeDialog *dialog = nullptr;
        QListWidgetItem *l = nullptr;
        // Both the window and its list may take a moment to appear. Each poll looks up both again,
        // so neither pointer is kept from an earlier try, and the wait ends only when "host" can
        // be chosen.
        QVERIFY(QTest::qWaitFor([&] {
            dialog = test::shownWindow<editors::add::ui::AddNewAttributeDialog>();
            const auto items = dialog ? dialog->availableList()->findItems(QStringLiteral("host"), Qt::MatchExactly)
                                      : QList<QListWidgetItem *>();
            l = items.isEmpty() ? nullptr : items.first();
            return l != nullptr;
        }, 20000));
        dialog->availableList()->scrollToItem(l);
        QTest::mouseClick(dialog->availableList()->viewport(), Qt::LeftButton, {},
                          dialog->availableList()->visualItemRect(l).center());
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
        QTableView *values = dialog->valueTable();
        QVERIFY(values);
        // The entry's class allows the attribute: the value page lists it alone.
        auto *rows = editors::add::ui::AttributeValueTable::modelOf(values);
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->row(0).attribute, QStringLiteral("host"));
        const QModelIndex valueCell = values->model()->index(0, 1);
        // The value page must be visible and laid out: an empty cell rectangle has no useful
        // centre, and the click would miss the cell.
        QTRY_VERIFY_WITH_TIMEOUT(values->isVisible() && !values->visualRect(valueCell).isEmpty(), 20000);
        QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, values->visualRect(valueCell).center());
        QTest::keyClick(values, Qt::Key_F2);
        QVERIFY(typeIntoEditor(values->viewport(), QStringLiteral("lyon.example"), false));
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            bed.slapd().ldapsearch({"-b", subject, "-s", "base", "host"}).out.contains("host: lyon.example"), 20000);
        // The result tab's table that the window was opened from shows the new value.
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(QStringLiteral("host"), QStringLiteral("lyon.example")) >= 0, 20000);
        drivenTable = nullptr;

        // View/Edit Members: Delete, then Close; the Table View's table of the group no longer
        // lists the member.
        const QString group = QStringLiteral("cn=gm,") + mOu;
        // The group still holds this value although the rename test turned the entry into uid=mx1:
        // the rename did not touch the group's member list.
        const QString member = QStringLiteral("uid=m1,") + mOu;
        front(tableView());
        QVERIFY(clickEntry(group));
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(QStringLiteral("member"), member) >= 0, 20000);
        QVERIFY(pressInTreeMenu({QStringLiteral("View/Edit Members")}));
        // The table is passed as a function, so that it can be asked for again while the window is
        // still opening; the function gives null until there is one.
        QVERIFY(test::clickActionOfRow(
            [] {
                auto *members = test::shownWindow<groups::ui::GroupMemberShipDialog>();
                return members ? members->tabItem()->table() : nullptr;
            },
            member));
        QTRY_VERIFY_WITH_TIMEOUT(
            !bed.slapd().ldapsearch({"-b", group, "-s", "base", "member"}).out.contains("member: " + member.toUtf8()),
            20000);
        auto *members = test::shownWindow<groups::ui::GroupMemberShipDialog>();
        QVERIFY(members);
        QPushButton *close = nullptr;
        // The button is found by its text among all push buttons of the window.
        for (QPushButton *b : members->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Close"))
                close = b;
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<groups::ui::GroupMemberShipDialog>(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(QStringLiteral("member"), member) < 0, 20000);
        // The table still shows the same group, so the member row went because the table was read
        // again and not because another entry was selected. The remaining member, checked next,
        // rules out a table that was merely emptied.
        QCOMPARE(view->attributeTable()->entryDn(), group);
        QVERIFY(tableRow(QStringLiteral("member"), QStringLiteral("uid=stays,") + people) >= 0);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_TreeFollowsWrites)
#include "tst_TreeFollowsWrites.moc"
