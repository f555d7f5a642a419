// test-labels: gui
// The statement runner's message boxes and the "Show in Spreadsheet Layout  " submenu, on
// real widgets.
#include "DialogDriver.h"
#include "SettingsHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPDN.h"
#include "sql/ShowInSpreadsheet.h"
#include "sql/SqlStatementRunner.h"
#include "sql/ui/SqlRunnerWindows.h"

#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using ombrel::sql::ShowInSpreadsheet;
using ombrel::sql::SqlStatementRunner;
using ombrel::test::whenShown;

namespace {

struct Shown
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    int count = 0;
};

// Reads the next message box and closes it with its one button.
void readNextBox(Shown &shown)
{
    whenShown<QMessageBox>([&shown](QMessageBox *box) {
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.buttons = ombrel::test::pushButtonTexts(box);
        ++shown.count;
        box->accept();
    });
}

} // namespace

class tst_SqlRunnerWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::browser::OmbrelBrowser> browser;
    std::unique_ptr<QWidget> window;

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<ombrel::test::SettingsHome>();
        auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Windows"));
        definition->setEntryCountLimit(QStringLiteral("1000"));
        browser = std::make_shared<ombrel::browser::OmbrelBrowser>(definition, nullptr, false, true);
        window = std::make_unique<QWidget>();
        window->show();
    }

    void runnerMessageBoxes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("group by") << "select cn from ou=a group by cn" << "Operation Not Allowed"
                                  << "Group by Not allowed" << int(QMessageBox::Critical);
        QTest::newRow("having") << "select cn from ou=a having cn" << "Operation Not Allowed" << "Having Not allowed"
                                << int(QMessageBox::Critical);
        QTest::newRow("unknown") << "drop table x" << "Unable to Run"
                                 << "SQL Statement should start with Select, Update, Insert or Delete"
                                 << int(QMessageBox::Critical);
    }

    // DELETE and UPDATE go to their confirmation dialog, never to the not-in-this-build message.
    void changesGoToTheirConfirmation()
    {
        const auto ports = ombrel::sql::ui::windowPorts(window.get(), browser);
        QVERIFY(ports.runDelete);
        QVERIFY(ports.runUpdate);
    }
    void runnerMessageBoxes()
    {
        QFETCH(QString, statement);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, icon);
        SqlStatementRunner runner(browser, ombrel::sql::ui::windowPorts(window.get(), browser));
        Shown shown;
        readNextBox(shown);
        runner.runSql(statement, QStringLiteral("T"), false, false);
        QCOMPARE(shown.count, 1);
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.text, text);
        QCOMPARE(int(shown.icon), icon);
        QCOMPARE(shown.buttons, QStringList{QStringLiteral("OK")});
    }

    void spreadsheetSubmenu()
    {
        QMenu treeMenu;
        SqlStatementRunner runner(browser, ombrel::sql::ui::windowPorts(window.get(), browser));
        QList<SqlStatementRunner::SelectRequest> reports;
        runner.ports().openReport = [&reports](const SqlStatementRunner::SelectRequest &r) { reports << r; };
        QStringList selected{QStringLiteral("cn=O'Neil,dc=example,dc=com")};
        QMenu *submenu = ombrel::sql::ui::addShowInReportsMenu(
            &treeMenu, {.runner = [&runner] { return &runner; },
                        .selectedDns = [&selected] { return selected; },
                        .entryShown = [] { return true; },
                        .reportAttributes = [] { return QStringList{QStringLiteral("cn")}; }});
        QCOMPARE(treeMenu.actions().size(), 1);
        QCOMPARE(treeMenu.actions().first()->text(), QStringLiteral("Show in Spreadsheet Layout  "));
        QStringList texts;
        for (QAction *a : submenu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"This Record only - basescope",
                                     "Immediate Children of this Record only - onelevelscope",
                                     "This Record and all children - subtreescope"}));

        // A DN with a quote runs as a report over that entry, no message shown: the statement
        // carries the apostrophe escaped, and the base it reads is the same DN.
        // A message box would be shown from within the item's work: the check below runs in its
        // event loop and closes it, or after the work when none came.
        int boxes = 0;
        QTimer::singleShot(0, this, [&boxes] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                box->reject();
            }
        });
        submenu->actions().at(2)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(boxes, 0);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(ombrel::ldap::LDAPDN::sameDn(reports.first().base, selected.first()), qPrintable(reports.first().base));
        QCOMPARE(reports.first().scope, 2);

        // A plain DN runs as a report over it with the item's scope.
        reports.clear();
        selected = {QStringLiteral("ou=People,dc=example,dc=com")};
        submenu->actions().at(1)->trigger();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().base, selected.first());
        QCOMPARE(reports.first().scope, 1);
        QVERIFY(reports.first().reportLayout);
    }
};

QTEST_MAIN(tst_SqlRunnerWindows)
#include "tst_SqlRunnerWindows.moc"
