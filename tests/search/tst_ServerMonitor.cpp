// test-labels: gui ldap
// The "Server Monitor" window against a slapd with its monitor back end, readable
// anonymously.
#include "WidgetTexts.h"
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "search/MonitorRead.h"
#include "search/ui/PreferenceMonitor.h"
#include "search/ui/SearchCommands.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using search::MonitorRead;
using search::ui::PreferenceMonitor;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

// The tests share one slapd and one open connection, both set up once, and four of them build
// their own PreferenceMonitor, wait until isReading() turns false and then look at the table, the
// labels and the buttons. Settings are shared too, so a test that stores a monitor DN has to clear
// it before the next one runs.
class tst_ServerMonitor : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // Borrowed: it points at the window that bed.mainWindow() returns by reference, and nothing
    // here deletes it. Null until initTestCase has run.
    OmbrelMainAppWindow *window = nullptr;
    // A share of the browser, passed to the dialogs. Declared after bed, so it is released before
    // bed is destroyed.
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        test::SlapdFixture::Options options;
        // In slapd's configuration an access line belongs to the database declared above it, so
        // the order of these two lines matters. The rule gives read access to everyone, which an
        // anonymous read of the monitor tree depends on.
        options.extraGlobalConfig = "database monitor\naccess to * by * read\n";
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        // The same name is the key under which missingDnAndClose looks up the stored DN; change
        // both together.
        QVERIFY(bed.openSearchTab(QStringLiteral("Monitored")));
        window = &bed.mainWindow();
        browser = bed.browser();
    }

    void cleanupTestCase() { bed.finish(); }

    // The attributes of cn=Monitor, then the nineteen OpenLDAP rows in order, times with
    // their date; the count message.
    void readsTheMonitorTree()
    {
        // Construction alone starts the read. The title and DN checks come before the wait because
        // they do not depend on its result.
        PreferenceMonitor dialog(browser);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Server Monitor"));
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("127.0.0.1 Monitor"));
        QCOMPARE(dialog.monitorText()->text(), QStringLiteral("cn=monitor"));
        QTRY_VERIFY(!dialog.isReading());
        QTableView *t = dialog.table();
        const QStringList names = test::columnTexts(t, 0);
        QVERIFY(names.contains("monitoredInfo"));
        QStringList labels;
        for (const auto &fixed : MonitorRead::openLdapEntries())
            labels << QString::fromLatin1(fixed.label);
        // The labels come from the program's own list, so the row comparison below would follow a
        // changed list. The fixed count and the two end labels hold part of it in place.
        QCOMPARE(labels.size(), 19);
        QCOMPARE(labels.first(), QStringLiteral("startTime"));
        QCOMPARE(labels.last(), QStringLiteral("abandon"));
        // The OpenLDAP rows are the tail of the table: with 40 rows, mid(21) takes rows 21 to 39.
        // The same offset in column 1 then gives the value of startTime.
        QCOMPARE(names.mid(names.size() - 19), labels);
        const QString start = test::columnTexts(t, 1).at(names.size() - 19);
        // Fourteen digits and a Z, a blank, then a non-empty text in brackets. The lookahead turns
        // down a bracket whose text begins with "null".
        QVERIFY2(QRegularExpression("^\\d{14}Z \\((?!null).+\\)$").match(start).hasMatch(), qPrintable(start));
        QCOMPARE(dialog.messageLabel()->text(),
                 QStringLiteral("The monitor search returns %1 attribute(s) of the server, To refresh click the "
                                "refresh button")
                     .arg(names.size()));
        // This dialog is never shown, so isVisible() would be false for its children in any case;
        // isHidden() tells that the bar itself was hidden.
        QVERIFY(dialog.progressBar()->isHidden());
    }

    // A header click sorts by that column's text, letter case ignored: ascending, descending,
    // then back to the order read.
    void headerClicksSort()
    {
        PreferenceMonitor dialog(browser);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(!dialog.isReading());
        QVERIFY(!dialog.titleImage()->pixmap().isNull());
        QTableView *t = dialog.table();
        const QStringList read = test::columnTexts(t, 0);
        QVERIFY(read.size() > 19);
        QStringList ascending = read;
        // Stable, so names that differ only in case keep the order read; the table has to do the
        // same to match.
        std::stable_sort(ascending.begin(), ascending.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        // If the rows arrived already sorted, the first click would prove nothing.
        QVERIFY(ascending != read);
        QHeaderView *header = t->horizontalHeader();
        const auto clickHeader = [&] {
            // Item views take mouse events on their viewport, so the click goes there and not to
            // the header itself.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        };
        clickHeader();
        QStringList shown = test::columnTexts(t, 0);
        QCOMPARE(shown, ascending);
        QVERIFY(shown.indexOf("abandon") < shown.indexOf("bytessent"));
        QVERIFY(shown.indexOf("bytessent") < shown.indexOf("monitoredInfo"));
        clickHeader();
        shown = test::columnTexts(t, 0);
        // Only the two ends and one pair are checked, which leaves open how equal names are
        // ordered when descending.
        QCOMPARE(shown.first().compare(shown.last(), Qt::CaseInsensitive) >= 0, true);
        QVERIFY(shown.indexOf("monitoredInfo") < shown.indexOf("abandon"));
        clickHeader();
        QCOMPARE(test::columnTexts(t, 0), read);
    }

    // "Attribute Name" takes four tenths of the table's width, at first and after a resize.
    void attributeNameTakesFourTenths()
    {
        PreferenceMonitor dialog(browser);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(!dialog.isReading());
        QHeaderView *header = dialog.table()->horizontalHeader();
        const auto checkSplit = [&] {
            const int name = header->sectionSize(0);
            const int both = name + header->sectionSize(1);
            // Integer arithmetic: for a total of 503 the name column must be 2012 / 10 = 201
            // pixels.
            QVERIFY2(name == both * 4 / 10, qPrintable(QStringLiteral("%1 of %2").arg(name).arg(both)));
            QVERIFY(both <= dialog.table()->viewport()->width());
            // The columns must nearly fill the table: in a viewport of 600 pixels their total has
            // to lie between 541 and 600.
            QVERIFY(both > dialog.table()->viewport()->width() - 60);
        };
        checkSplit();
        const int before = header->sectionSize(0);
        dialog.resize(dialog.width() + 300, dialog.height());
        QTRY_VERIFY(header->sectionSize(0) > before);
        checkSplit();
    }

    // A DN that does not exist: the error message, the old rows kept; Restore Monitor DN;
    // Close remembers the DN typed.
    void missingDnAndClose()
    {
        PreferenceMonitor dialog(browser);
        QTRY_VERIFY(!dialog.isReading());
        const int rows = dialog.table()->model()->rowCount();
        dialog.monitorText()->setText(QStringLiteral("cn=Nothing,cn=Monitor"));
        QTest::mouseClick(dialog.refreshButton(), Qt::LeftButton);
        // No event loop runs between the click and this check, so the button must be disabled
        // within the click handling itself.
        QVERIFY(!dialog.refreshButton()->isEnabled());  // one read at a time
        QTRY_VERIFY(!dialog.isReading());
        const QString message = dialog.messageLabel()->text();
        QVERIFY2(message.startsWith("Error Occured: "), qPrintable(message));
        QVERIFY(message.contains(" --- Please provide the correct value of Monitor DN and try again. \n Not all servers "
                                 "provide monitoring information, Please check your server documentation for more "
                                 "details."));
        QCOMPARE(dialog.table()->model()->rowCount(), rows);
        QTest::mouseClick(dialog.restoreButton(), Qt::LeftButton);
        QCOMPARE(dialog.monitorText()->text(), QStringLiteral("cn=monitor"));
        dialog.monitorText()->setText(QStringLiteral("cn=Time,cn=Monitor"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        QCOMPARE(ReadWriteFileSingleton::getMonitorFilter("Monitored"), QStringLiteral("cn=Time,cn=Monitor"));
        // The stored DN outlives the dialog, and later tests open the window for the same
        // connection.
        ReadWriteFileSingleton::saveMonitorFilter("Monitored", QString(""));
    }

    // A read that ends after the window closed is dropped.
    void lateResultIsDropped()
    {
        auto *dialog = new PreferenceMonitor(browser);
        delete dialog;
        // Runs the event loop so that a late result has time to arrive. There is no comparison:
        // the test passes if nothing touches the deleted dialog.
        QTest::qWait(200);
    }

    // The main window's "Server Monitor" opens the window modally.
    void commandOpensTheWindow()
    {
        QString title;
        // Set up before the trigger, because the modal window holds trigger() until it is closed;
        // reject() lets it return. If no window appeared, title would stay empty and the
        // comparison fail.
        test::whenShown<PreferenceMonitor>([&](PreferenceMonitor *d) {
            title = d->titleLabel()->text();
            d->reject();
        });
        window->action("serverMonitorAction")->trigger();
        QCOMPARE(title, QStringLiteral("127.0.0.1 Monitor"));
    }
};

QTEST_MAIN(tst_ServerMonitor)
#include "tst_ServerMonitor.moc"
