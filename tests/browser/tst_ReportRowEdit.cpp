// test-labels: ldap gui
// The report row edit dialog against a real slapd: its window, and the re-read of the row
// when it closes (Close and the close box alike) on the report's session, keeping the line's
// number; an entry that no longer matches the report's filter keeps its old line. The read
// behind the re-read shows the guard of directory calls on the UI thread at work.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/ReportTableModel.h"
#include "connection/ConnectionDO.h"
#include "export/reports/ui/EditEntryInTableViewDialog.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPModification.h"
#include "ldap/UiThreadGuard.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QTableView>
#include <QtTest>

#include <thread>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::ui::OmbrelBrowserView;
using browser::ui::ReportTable;
using export_::reports::ui::EditEntryInTableViewDialog;
using singletons::ReadWriteFileSingleton;

namespace {

const QString kUser1 = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");
const QString kUser2 = QStringLiteral("uid=user02,ou=People,dc=example,dc=com");

} // namespace

class tst_ReportRowEdit : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    std::shared_ptr<ldap::LDAPConnection> conn;
    std::shared_ptr<OmbrelBrowser> browser;
    OmbrelBrowserView *view = nullptr;

    void setMail(const QString &dn, const QString &mail)
    {
        conn->modify(dn, {ldap::LDAPModification(ldap::LDAPModification::REPLACE,
                                                 ldap::LDAPAttribute(QStringLiteral("mail"), mail))});
    }

    // A report of the two users over the filter (a marker OID among its controls, which the
    // server must never see), rows read as the report would read them.
    std::unique_ptr<ReportTable> report(QWidget *parent = nullptr)
    {
        ReportTable::Input input;
        input.attributes = {QStringLiteral("cn"), QStringLiteral("mail")};
        input.searchFilter = QStringLiteral("(mail=*@example.com)");
        // A report marker among the controls: stripped before any request.
        input.additionalControls = {QStringLiteral("1.2.840.113599")};
        input.session = conn;
        input.connection = browser->getConnectionDO();
        int number = 5;
        // The rows are the test's own set-up, read here as the report's worker reads them.
        const ldap::AllowDirectoryCallsOnThisThread setUp;
        for (const QString &dn : {kUser1, kUser2}) {
            const auto row = ReportTable::readRow(conn, browser, browser->connectionName(), dn, input.searchFilter,
                                                  input.attributes, input.additionalControls, number++);
            if (row)
                input.rows << *row;
        }
        input.columnCount = 4;
        auto table = std::make_unique<ReportTable>(view, input, parent);
        table->show();
        return table;
    }

    static QString mailShown(const ReportTable &table, int line)
    {
        const auto *model = table.rowsModel();
        return model->cellText(model->row(line), QStringLiteral("mail"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        if (!bed.startInOwnHome(&error))
            QSKIP(qPrintable(error));
        conn = bed.administratorSession();
        view = bed.openDetachedTab(bed.administratorDefinition(QStringLiteral("rowedit")), conn, QSize(1000, 700),
                                   test::DirectoryTestBed::Show::No);
        QVERIFY(view);
        browser = bed.browser();
    }
    void cleanupTestCase()
    {
        browser.reset();
        bed.finish();
    }

    void readsRows()
    {
        const auto table = report();
        QCOMPARE(table->rowsModel()->rowCount(), 2);
        QCOMPARE(mailShown(*table, 0), QStringLiteral("user01@example.com"));
        QCOMPARE(table->rowsModel()->row(0).getNumber(), 5);
    }

    // The window for a double-clicked line: its DN as the title, its size, the entry's rows
    // limited to the report's attributes while "Show the Displayed Attributes Only" is on.
    void window()
    {
        const auto table = report();
        ReadWriteFileSingleton::setShowDisplayedAttributes(browser->connectionName(), true);
        QPointer<QWidget> opened = table->editRow(0);
        auto *dialog = qobject_cast<EditEntryInTableViewDialog *>(opened.data());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), kUser1);
        QCOMPARE(dialog->size(), QSize(724, 779));
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Edit/View Entry"));
        QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Close"));
        QVERIFY(dialog->displayedOnlyButton()->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->table()->model()->rowCount() > 0, 10000);
        QStringList names;
        for (int r = 0; r < dialog->table()->model()->rowCount(); ++r)
            names << dialog->table()->rowAt(r).getAttribute();
        for (const QString &name : names)
            QVERIFY2(QStringList({"dn", "cn", "mail"}).contains(name, Qt::CaseInsensitive), qPrintable(name));

        dialog->allAttributesButton()->click();
        QVERIFY(!ReadWriteFileSingleton::getShowDisplayedAttributes(browser->connectionName()));
        QVERIFY(dialog->table()->model()->rowCount() > names.size());
        dialog->close();
        QTRY_VERIFY(opened.isNull());
    }

    // The window of a line double-clicked in a report of a maximized window stays over that
    // window (the window system keeps it in front as a dialog of it), and a second
    // double-click on the line brings the same window forward instead of opening another.
    void rowWindowStaysOverItsWindowAndOpensOnce()
    {
        QWidget main;
        auto *layout = new QVBoxLayout(&main);
        main.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const auto table = report(&main);
        layout->addWidget(table.get());
        QTableView *rows = table->tableView();
        const auto doubleClickLine = [rows](int line) {
            // Clicks of an earlier gesture must not pair with this one's.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QRect cell = rows->visualRect(rows->model()->index(line, 1));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
        };
        const auto shown = [] {
            QList<EditEntryInTableViewDialog *> open;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<EditEntryInTableViewDialog *>(w); d && d->isVisible())
                    open << d;
            return open;
        };
        doubleClickLine(0);
        QTRY_COMPARE(shown().size(), 1);
        QPointer<EditEntryInTableViewDialog> dialog = shown().first();
        QCOMPARE(dialog->windowTitle(), kUser1);
        // What the window system keeps above its main window: a dialog window of it (a plain
        // window with a parent is not kept in front).
        QVERIFY(dialog->windowHandle());
        QCOMPARE(dialog->windowHandle()->type(), Qt::Dialog);
        QCOMPARE(dialog->windowHandle()->transientParent(), main.windowHandle());
        // A click on the main window, then the same line again: one window, the same one.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(1, 1)).center());
        doubleClickLine(0);
        QTest::qWait(300);
        QCOMPARE(shown(), QList<EditEntryInTableViewDialog *>{dialog.data()});
        // Another line opens its own window.
        doubleClickLine(1);
        QTRY_COMPARE(shown().size(), 2);
        for (auto *open : shown())
            open->close();
        QTRY_VERIFY(shown().isEmpty());
    }

    // Close and the close box both read the row again; the line keeps its number.
    void closeReReads_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Close") << false;
        QTest::newRow("close box") << true;
    }
    void closeReReads()
    {
        QFETCH(bool, closeBox);
        setMail(kUser2, QStringLiteral("user02@example.com"));
        const auto table = report();
        auto *dialog = qobject_cast<EditEntryInTableViewDialog *>(table->editRow(1));
        QVERIFY(dialog);
        const QString changed = closeBox ? QStringLiteral("box@example.com") : QStringLiteral("button@example.com");
        setMail(kUser2, changed);
        QSignalSpy replaced(table.get(), &ReportTable::rowReplaced);
        if (closeBox)
            dialog->close();
        else
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(replaced.wait(10000));
        QCOMPARE(replaced.first().first().toString(), kUser2);
        QCOMPARE(mailShown(*table, 1), changed);
        QCOMPARE(table->rowsModel()->row(1).getNumber(), 6);
        QCOMPARE(mailShown(*table, 0), QStringLiteral("user01@example.com"));
    }

    // An entry that no longer matches the report's filter is not found again: its line stays.
    void noLongerMatching()
    {
        setMail(kUser1, QStringLiteral("user01@example.com"));
        const auto table = report();
        setMail(kUser1, QStringLiteral("user01@elsewhere.org"));
        bool finished = false;
        bool wasReplaced = true;
        table->reReadRow(kUser1, [&](bool replaced) {
            finished = true;
            wasReplaced = replaced;
        });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QVERIFY(!wasReplaced);
        QCOMPARE(mailShown(*table, 0), QStringLiteral("user01@example.com"));
        setMail(kUser1, QStringLiteral("user01@example.com"));
    }

    // A re-read that the server refuses leaves the line as it was and says why, in a box and
    // not on the error output.
    void refusedReReadIsTold()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        const qsizetype before = bed.interaction().told().size();
        {
            const ldap::AllowDirectoryCallsOnThisThread setUp;
            QVERIFY(!ReportTable::readRow(conn, browser, browser->connectionName(), QStringLiteral("notadn"),
                                          QStringLiteral("(objectClass=*)"), {QStringLiteral("cn")}, {}, 1));
        }
        QTRY_COMPARE(bed.interaction().told().size(), before + 1);
        QVERIFY2(bed.interaction().told().last().startsWith(
                     QStringLiteral("Edit/View Entry: The line of notadn was not read again: Invalid DN Syntax")),
                 qPrintable(bed.interaction().told().last()));
    }

    // The row read is blocking widget-library code meant for a worker. On the UI thread it is a
    // fault that names its callers, nearest first; on a worker, or inside a test's own set-up
    // scope, it is none.
    void aReadOnTheUiThreadIsAFault()
    {
        if (qgetenv("OMBREL_UI_THREAD_GUARD") != "record")
            QSKIP("the guard is on in the gui tests run by CTest");
        const auto read = [this] {
            return ReportTable::readRow(conn, browser, browser->connectionName(), kUser1,
                                        QStringLiteral("(objectClass=*)"), {QStringLiteral("cn")}, {}, 1);
        };
        const qsizetype before = ldap::UiThreadGuard::faultCount();
        QVERIFY(read());
        const QByteArrayList faults = ldap::UiThreadGuard::takeFaultsFrom(before);
        QCOMPARE(faults.size(), 1);
        const QList<QByteArray> lines = faults.first().split('\n');
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.at(0), QByteArray("Directory call LDAPConnection::search on the UI thread; called from:"));
        QVERIFY2(lines.at(1).startsWith("    ombrel::search::SearchRun::run("), lines.at(1).constData());
        QVERIFY2(lines.at(2).startsWith("    ombrel::browser::ui::ReportTable::readRow("), lines.at(2).constData());
        QVERIFY2(lines.at(2).endsWith("(libombrel_ui.so)"), lines.at(2).constData());

        {
            const ldap::AllowDirectoryCallsOnThisThread setUp;
            QVERIFY(read());
        }
        bool readOnWorker = false;
        std::thread worker([&] { readOnWorker = read().has_value(); });
        worker.join();
        QVERIFY(readOnWorker);
        QCOMPARE(ldap::UiThreadGuard::faultCount(), before);
    }
};

QTEST_MAIN(tst_ReportRowEdit)
#include "tst_ReportRowEdit.moc"
