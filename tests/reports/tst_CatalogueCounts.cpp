// test-labels: gui ldap
// The "Count of ..." queries of the main window's Reports menu against a real slapd, on a
// connection whose entry limit (3) is below what they count: each shows only the box "SQL
// count(*)" with the server's whole count, records it in the statement history and opens
// no report tab.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTab.h"
#include "search/StatementSearch.h"
#include "search/ui/SearchCommands.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QtTest>

using namespace ombrel;
using shell::ui::OmbrelMainAppWindow;

namespace {

// Matches the displayed text exactly and looks only at this menu's own actions, not inside
// submenus, so callers descend one level at a time. The first match wins; without one the result
// is null, which callers must check.
QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class tst_CatalogueCounts : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;

    // Counts the tabs whose page widget is itself a ReportTab; qobject_cast gives null for any
    // other page, which adds 0.
    int reportTabs() const
    {
        int n = 0;
        for (int i = 0; i < view->tabFolder()->count(); ++i)
            n += qobject_cast<browser::ui::ReportTab *>(view->tabFolder()->widget(i)) ? 1 : 0;
        return n;
    }

    // What ldapsearch finds for the search the statement asks for.
    int serverCount(const QString &statement)
    {
        const auto prepared = search::StatementSearch::prepare(bed.browser()->getConn(), statement, 2, 0);
        // A statement that cannot be prepared gives -1, which fails the caller's "more than 3"
        // check and so gets reported with its text.
        if (!prepared.error.isEmpty())
            return -1;
        const QString scope = prepared.request.scope == 0 ? "base" : prepared.request.scope == 1 ? "one" : "sub";
        // Asking for "1.1" returns no attributes and -LLL drops comments and the version line, so
        // an entry prints little more than its dn line. A base64 name, written "dn::", still
        // matches "dn:" once.
        const auto r = bed.slapd().ldapsearch(
            {"-LLL", "-s", scope, "-b", prepared.request.base, prepared.request.filter, "1.1"});
        return int(QString::fromUtf8(r.out).count(QStringLiteral("dn:")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        search::ui::registerSearchCommands();
        window = &bed.mainWindow();
        auto fields = bed.fields(QStringLiteral("Limited"), test::DirectoryTestBed::Bind::Administrator);
        fields.entryCountLimit = QStringLiteral("3");
        view = bed.openTab(bed.definition(fields));
        QVERIFY(view);
    }

    void cleanupTestCase() { bed.finish(); }

    void countsShowOnlyTheirBox_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::newRow("users") << "All Users" << "Count of All Users";
        QTest::newRow("groups") << "All Groups" << "Count of All Groups";
    }
    void countsShowOnlyTheirBox()
    {
        QFETCH(QString, category);
        QFETCH(QString, query);
        QMenu *reports = window->menu(QStringLiteral("Reports"));
        QVERIFY(reports);
        // The menu is never popped up here, so the signal is sent by hand to run whatever is
        // connected to it before the actions are looked up. The submenu below gets the same
        // treatment.
        Q_EMIT reports->aboutToShow();
        QAction *categoryAction = actionNamed(reports, category);
        QVERIFY(categoryAction && categoryAction->menu());
        Q_EMIT categoryAction->menu()->aboutToShow();
        QAction *queryAction = actionNamed(categoryAction->menu(), query);
        QVERIFY(queryAction);

        QString title;
        QString text;
        int boxes = 0;
        // Set up before the trigger, because a modal box would hold trigger() until something
        // accepts it.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            ++boxes;
            box->accept();
        });
        const int tabsBefore = view->tabFolder()->count();
        queryAction->trigger();
        // Keeps processing events for up to 20 seconds, so the box may also appear after trigger()
        // has returned.
        QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, 20000);

        const auto handed = window->lastPredefinedQuery();
        QVERIFY(handed && handed->forReports);
        const int expected = serverCount(handed->statement);
        // The count must exceed the connection's limit to prove anything: with 5 entries a limited
        // count would say 3, but with 2 both counts would agree.
        QVERIFY2(expected > 3, qPrintable(handed->statement + " finds " + QString::number(expected)));
        QCOMPARE(title, QStringLiteral("SQL count(*)"));
        QCOMPARE(text, QStringLiteral("Total item(s) found: %1       ").arg(expected));
        QCOMPARE(view->tabFolder()->count(), tabsBefore);
        // An unchanged tab total alone would miss a report tab left open by an earlier data row.
        QCOMPARE(reportTabs(), 0);
        const auto history = singletons::ReadWriteFileSingleton::getSqlHistoryList();
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().getResults(), QStringLiteral("%1 item(s) displayed").arg(expected));
        QCOMPARE(history.first().getConnectionName(), QStringLiteral("Limited"));
    }
};

// Widgets need a QApplication, which this macro creates and QTEST_GUILESS_MAIN does not.
QTEST_MAIN(tst_CatalogueCounts)
#include "tst_CatalogueCounts.moc"
