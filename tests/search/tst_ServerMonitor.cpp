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
#include <QTableWidget>
#include <QtTest>

using namespace ombrel;
using search::MonitorRead;
using search::ui::PreferenceMonitor;
using shell::OmbrelMainApp;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;

class tst_ServerMonitor : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    OmbrelMainAppWindow *window = nullptr;
    std::shared_ptr<browser::OmbrelBrowser> browser;

private Q_SLOTS:
    void initTestCase()
    {
        test::SlapdFixture::Options options;
        options.extraGlobalConfig = "database monitor\naccess to * by * read\n";
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        QVERIFY(bed.openSearchTab(QStringLiteral("Monitored")));
        window = &bed.mainWindow();
        browser = bed.browser();
    }

    void cleanupTestCase() { bed.finish(); }

    // The attributes of cn=Monitor, then the nineteen OpenLDAP rows in order, times with
    // their date; the count message.
    void readsTheMonitorTree()
    {
        PreferenceMonitor dialog(browser);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Server Monitor"));
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("127.0.0.1 Monitor"));
        QCOMPARE(dialog.monitorText()->text(), QStringLiteral("cn=monitor"));
        QTRY_VERIFY(!dialog.isReading());
        QTableWidget *t = dialog.table();
        const QStringList names = test::columnTexts(t, 0);
        QVERIFY(names.contains("monitoredInfo"));
        QStringList labels;
        for (const auto &fixed : MonitorRead::openLdapEntries())
            labels << QString::fromLatin1(fixed.label);
        QCOMPARE(labels.size(), 19);
        QCOMPARE(labels.first(), QStringLiteral("startTime"));
        QCOMPARE(labels.last(), QStringLiteral("abandon"));
        QCOMPARE(names.mid(names.size() - 19), labels);
        const QString start = t->item(names.size() - 19, 1)->text();
        QVERIFY2(QRegularExpression("^\\d{14}Z \\((?!null).+\\)$").match(start).hasMatch(), qPrintable(start));
        QCOMPARE(dialog.messageLabel()->text(),
                 QStringLiteral("The monitor search returns %1 attribute(s) of the server, To refresh click the "
                                "refresh button")
                     .arg(t->rowCount()));
        QVERIFY(dialog.progressBar()->isHidden());
    }

    // A DN that does not exist: the error message, the old rows kept; Restore Monitor DN;
    // Close remembers the DN typed.
    void missingDnAndClose()
    {
        PreferenceMonitor dialog(browser);
        QTRY_VERIFY(!dialog.isReading());
        const int rows = dialog.table()->rowCount();
        dialog.monitorText()->setText(QStringLiteral("cn=Nothing,cn=Monitor"));
        QTest::mouseClick(dialog.refreshButton(), Qt::LeftButton);
        QVERIFY(!dialog.refreshButton()->isEnabled());  // one read at a time
        QTRY_VERIFY(!dialog.isReading());
        const QString message = dialog.messageLabel()->text();
        QVERIFY2(message.startsWith("Error Occured: "), qPrintable(message));
        QVERIFY(message.contains(" --- Please provide the correct value of Monitor DN and try again. \n Not all servers "
                                 "provide monitoring information, Please check your server documentation for more "
                                 "details."));
        QCOMPARE(dialog.table()->rowCount(), rows);
        QTest::mouseClick(dialog.restoreButton(), Qt::LeftButton);
        QCOMPARE(dialog.monitorText()->text(), QStringLiteral("cn=monitor"));
        dialog.monitorText()->setText(QStringLiteral("cn=Time,cn=Monitor"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        QCOMPARE(ReadWriteFileSingleton::getMonitorFilter("Monitored"), QStringLiteral("cn=Time,cn=Monitor"));
        ReadWriteFileSingleton::saveMonitorFilter("Monitored", QString(""));
    }

    // A read that ends after the window closed is dropped.
    void lateResultIsDropped()
    {
        auto *dialog = new PreferenceMonitor(browser);
        delete dialog;
        QTest::qWait(200);
    }

    // The main window's "Server Monitor" opens the window modally.
    void commandOpensTheWindow()
    {
        QString title;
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
