// test-labels: gui ldap
// A password the program shows masked ("********") is never written to the directory. Against
// slapd, driven from the window: a password set with an UPDATE typed into the SQL pane and taken
// back from "SQL History" (its Copy SQL button and a paste, the table menu's Copy SQL, a double
// click, the menu's "Add to the SQL") runs again as typed: the user binds with the typed
// password. So it does after the history was read again from "history.dat" as the next start
// reads it, and that file holds no clear password. A statement holding the mask as a password
// value (pasted into the pane, in a file for SQL Import, left in an edited SQL Import row, in a
// history file of an earlier version, in a saved task run by "ombrel EXPORT") is refused naming
// the attribute before anything is counted or written, the directory unchanged.
#include "SavedSqlTask.h"
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "StatementRuns.h"
#include "TestProcess.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/SQLToLdapDialog.h"
#include "messagebox/ui/DialogInteraction.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "sql/ui/SqlPane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ombrel;
using export_::ui::ImportDialogBase;
using export_::ui::SQLToLdapDialog;
using singletons::ReadWriteFileSingleton;
using sql::ui::SqlHistoryDialog;
using test::RunWatch;
using test::SlapdFixture;
using test::difference;
using test::directoryLines;

namespace {

constexpr int backstopMs = 20000;

const QString user02 = QStringLiteral("uid=user02,ou=People,dc=example,dc=com");
const QString typed = QStringLiteral("UPDATE %1 SET userPassword='Typed-02' basescope").arg(user02);
const QString shown = QStringLiteral("UPDATE %1 SET userPassword='********' basescope").arg(user02);

QString refusalOf(const QString &attribute)
{
    return QStringLiteral("The value of %1 is shown masked (********) and is not the password: type the password "
                          "again; the statement was not run.")
        .arg(attribute);
}

// How a statement is taken back from "SQL History".
enum class TakeBack { CopyButton, MenuCopy, DoubleClick, MenuAdd };

} // namespace

Q_DECLARE_METATYPE(TakeBack)

class tst_MaskedPasswords : public QObject, public test::StatementDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    shell::ui::OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;
    std::shared_ptr<connection::ConnectionDO> definition;

    shell::ui::OmbrelMainAppWindow *drivenWindow() const override { return window; }
    browser::ui::OmbrelBrowserView *drivenView() const override { return view; }

    sql::ui::SqlPane *pane() const { return view->showSQLTab(); }

    bool bindsWith(const QString &dn, const QString &password)
    {
        const test::ProcessResult bind = test::runProcess(
            QStringLiteral("ldapwhoami"), {"-x", "-H", bed.slapd().ldapUrl(), "-D", dn, "-w", password});
        return bind.finished && bind.exitCode == 0;
    }
    bool setPassword(const QString &dn, const QString &password)
    {
        return bed.slapd()
                   .ldapmodify("dn: " + dn.toUtf8() + "\nchangetype: modify\nreplace: userPassword\nuserPassword: "
                               + password.toUtf8() + "\n-\n\n")
                   .exitCode
               == 0;
    }

    bool typeIntoPane(const QString &statement)
    {
        QPlainTextEdit *editor = pane()->editor();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, statement);
        return editor->toPlainText() == statement;
    }

    // Clicks Run; the watch answers the run's windows until they have closed.
    void pressRun(RunWatch &watch)
    {
        auto *run = pane()->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), backstopMs);
        QVERIFY2(!watch.stuck, "a window of the run did not close");
    }

    // Runs the pane's text; the change window's Yes is pressed.
    void runPaneWithYes()
    {
        RunWatch watch;
        pressRun(watch);
        QVERIFY2(!watch.refused, qPrintable(watch.outcome));
        QCOMPARE(watch.asked.size(), 1);
        QVERIFY2(watch.questions.first().startsWith(QStringLiteral("1 item(s) found")), qPrintable(watch.questions.first()));
    }

    QPointer<SqlHistoryDialog> openHistory()
    {
        QTest::mouseClick(pane()->findChild<QPushButton *>(QStringLiteral("Show History")), Qt::LeftButton);
        QPointer<SqlHistoryDialog> dialog;
        static_cast<void>(QTest::qWaitFor([&] { return (dialog = test::shownWindow<SqlHistoryDialog>()); }, backstopMs));
        return dialog;
    }

    // The history table's first row whose "SQL Text" is the text, clicked; invalid when none.
    static QModelIndex clickRowShowing(SqlHistoryDialog *dialog, const QString &text)
    {
        QTableView *table = dialog->findChild<QTableView *>(QStringLiteral("historyTable"));
        for (int r = 0; table && r < table->model()->rowCount(); ++r) {
            const QModelIndex cell = table->model()->index(r, 2);
            if (cell.data().toString() != text)
                continue;
            table->scrollTo(cell);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
            return cell;
        }
        return {};
    }

    // Opens the table's menu on the cell as a right click does and chooses the item; false when
    // the menu did not offer it. The menu runs its own loop: a timer chooses while it is open.
    static bool chooseInTableMenu(QTableView *table, const QModelIndex &cell, const QString &item)
    {
        bool chosen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (!chosen && action->text() == item && action->isEnabled()) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
            menu->close();
        });
        poll.start();
        QWidget *viewport = table->viewport();
        const QPoint at = table->visualRect(cell).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        static_cast<void>(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, backstopMs));
        return chosen;
    }

    // Hands the statement shown in the row back to the pane the way named, the pane emptied
    // first; the history window is closed after.
    void takeBack(TakeBack way, const QString &rowText)
    {
        QVERIFY(typeIntoPane(QString()));
        QPointer<SqlHistoryDialog> dialog = openHistory();
        QVERIFY(dialog);
        const QModelIndex cell = clickRowShowing(dialog, rowText);
        QVERIFY2(cell.isValid(), qPrintable(QStringLiteral("no history row shows ") + rowText));
        QCOMPARE(dialog->viewer()->toPlainText(), rowText);
        auto *table = dialog->findChild<QTableView *>(QStringLiteral("historyTable"));
        switch (way) {
        case TakeBack::CopyButton:
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Copy SQL")), Qt::LeftButton);
            break;
        case TakeBack::MenuCopy:
            QVERIFY(chooseInTableMenu(table, cell, QStringLiteral("Copy SQL")));
            break;
        case TakeBack::DoubleClick:
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
            break;
        case TakeBack::MenuAdd:
            QVERIFY(chooseInTableMenu(table, cell, QStringLiteral("Add to the SQL")));
            break;
        }
        QTest::mouseClick(test::pushButtonWithText(dialog, QStringLiteral("Close")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), backstopMs);
        if (way == TakeBack::CopyButton || way == TakeBack::MenuCopy) {
            QPlainTextEdit *editor = pane()->editor();
            QTest::mouseClick(editor->viewport(), Qt::LeftButton);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        }
    }

    // Saves an export task of the tab's connection, bound as the administrator with the
    // password saved, into the settings of the test's home.
    void saveTask(const QString &name, const QString &statement, const QString &path)
    {
        const QString error = test::saveSqlTask(*definition, name, statement, path);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Runs the saved task as cron runs it, in a process of its own: its exit code and output.
    QString runTask(const QString &name)
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), bed.home()->path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("OMBREL_UI_THREAD_GUARD"));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(files.path());
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"), {QStringLiteral("EXPORT"), name});
        if (!run.waitForFinished(60000))
            return QStringLiteral("the task did not end");
        return QStringLiteral("exit %1: ").arg(run.exitCode())
               + QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QString error;
        QVERIFY2(bed.startInOwnHome(&error), qPrintable(error));
        messagebox::ui::DialogInteraction::install();
        export_::ui::registerImportCommands();
        window = &bed.mainWindow();
        definition = bed.definition(bed.fields(QStringLiteral("Masks"), test::DirectoryTestBed::Bind::Administrator));
        view = bed.openTab(definition);
        QVERIFY(view);
        QVERIFY(pane());
        auto *subTree = pane()->findChild<QRadioButton *>(QStringLiteral("subTreeButton"));
        QVERIFY(subTree);
        QTest::mouseClick(subTree, Qt::LeftButton);
    }
    void cleanupTestCase() { bed.finish(); }

    // The issue's steps: the password typed into an UPDATE and run; History shows it masked;
    // taken back and run again (after the password was changed elsewhere), the typed password
    // is written, never the mask.
    void historyGivesBackTheTypedPassword_data()
    {
        QTest::addColumn<TakeBack>("way");
        QTest::newRow("Copy SQL button, pasted") << TakeBack::CopyButton;
        QTest::newRow("table menu Copy SQL, pasted") << TakeBack::MenuCopy;
        QTest::newRow("double click") << TakeBack::DoubleClick;
        QTest::newRow("table menu Add to the SQL") << TakeBack::MenuAdd;
    }
    void historyGivesBackTheTypedPassword()
    {
        QFETCH(TakeBack, way);
        QVERIFY(typeIntoPane(typed));
        runPaneWithYes();
        QVERIFY(bindsWith(user02, QStringLiteral("Typed-02")));
        QCOMPARE(ReadWriteFileSingleton::getSqlHistoryList().first().getSqlText(), shown);

        QVERIFY(setPassword(user02, QStringLiteral("Changed-elsewhere")));
        takeBack(way, shown);
        QCOMPARE(pane()->editor()->toPlainText().trimmed(), typed);
        runPaneWithYes();
        QVERIFY2(bindsWith(user02, QStringLiteral("Typed-02")), "the typed password was not written");
        QVERIFY(!bindsWith(user02, QStringLiteral("********")));
        const test::ProcessResult read = bed.slapd().ldapsearch({"-b", user02, "-s", "base", "userPassword"});
        // ldapsearch shows the octet string in Base64: "********" would read KioqKioqKio=.
        QVERIFY2(read.out.contains("\nuserPassword:: " + QByteArray("Typed-02").toBase64() + "\n"), read.out.constData());
    }

    // "history.dat" holds the statement masked and the typed one protected, never the password
    // in clear; read again as the next start reads it, History still hands back what was typed.
    void typedPasswordAfterARestart()
    {
        ReadWriteFileSingleton::serializePreferences();
        ReadWriteFileSingleton::waitForPendingWrites();
        QFile file(ReadWriteFileSingleton::historyFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("Typed-02"));
        QVERIFY(bytes.contains("SET userPassword='********' basescope"));
        QVERIFY(bytes.contains("\"protectedSqlText\": \"{OMB-AESGCM}"));
        file.close();

        ReadWriteFileSingleton::resetForTesting();
        QVERIFY(setPassword(user02, QStringLiteral("Changed-again")));
        takeBack(TakeBack::DoubleClick, shown);
        QCOMPARE(pane()->editor()->toPlainText().trimmed(), typed);
        runPaneWithYes();
        QVERIFY2(bindsWith(user02, QStringLiteral("Typed-02")), "the typed password was not written");
    }

    // A statement holding the mask as a password value, on every road that takes a statement
    // back: refused naming the attribute, nothing counted or written.
    void maskedValueRefused_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("pane, copied from History")
            << "pane" << "update uid=user03,ou=People,dc=example,dc=com set userPassword='********' basescope"
            << "userPassword";
        QTest::newRow("pane, copied from the log among other values")
            << "pane"
            << "update uid=user03,ou=People,dc=example,dc=com set description='from the log', USERPASSWORD=******** "
               "basescope"
            << "USERPASSWORD";
        QTest::newRow("pane, insert")
            << "pane"
            << "insert into uid=new03,ou=People,dc=example,dc=com (objectClass, uid, cn, sn, userPassword) values "
               "('inetOrgPerson', 'new03', 'N', 'N', '********')"
            << "userPassword";
        QTest::newRow("import, update")
            << "import" << "update uid=user04,ou=People,dc=example,dc=com set userPassword=\"********\" basescope;"
            << "userPassword";
        QTest::newRow("import, insert")
            << "import"
            << "insert into uid=new04,ou=People,dc=example,dc=com (objectClass, uid, cn, sn, userPassword) values "
               "('inetOrgPerson', 'new04', 'N', 'N', '********');"
            << "userPassword";
        // The row shows the file's password masked; edited elsewhere, the mask stays in it.
        QTest::newRow("import, row edited with the mask left")
            << "edited" << "update uid=user05,ou=People,dc=example,dc=com set userPassword='Typed-05', description='a' basescope;"
            << "userPassword";
        QTest::newRow("saved task")
            << "task" << "select cn from ou=People,dc=example,dc=com where userPassword='********' subtreescope"
            << "userPassword";
        // A history file of an earlier version kept the masked text alone.
        QTest::newRow("history file of an earlier version")
            << "history" << "update uid=user06,ou=People,dc=example,dc=com set userPassword='********' basescope"
            << "userPassword";
    }
    void maskedValueRefused()
    {
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, attribute);
        const QSet<QString> before = directoryLines(bed.slapd());
        const QString refusal = refusalOf(attribute);

        if (road == QLatin1String("pane") || road == QLatin1String("history")) {
            if (road == QLatin1String("pane")) {
                QVERIFY(typeIntoPane(text));
            } else {
                QFile file(ReadWriteFileSingleton::historyFileName());
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(R"({"recordType": "HistoryDO", "formatVersion": 1, "sqlHistoryList": [{"dateAndTime": "09:00",
                    "connectionName": "Masks", "sqlText": ")" + text.toUtf8() + R"(", "results": "1 item(s) displayed",
                    "status": "Working"}]})");
                file.close();
                ReadWriteFileSingleton::resetForTesting();
                takeBack(TakeBack::DoubleClick, text);
                QCOMPARE(pane()->editor()->toPlainText().trimmed(), text);
            }
            RunWatch watch(false, 0);
            pressRun(watch);
            QVERIFY2(watch.questions.isEmpty(), qPrintable(watch.questions.join(QLatin1Char('/'))));
            const QString said = watch.outcome + watch.said.join(QLatin1Char('/'));
            QVERIFY2(said.contains(refusal), qPrintable(said));
        } else if (road == QLatin1String("import") || road == QLatin1String("edited")) {
            const QString file = writeFile(QStringLiteral("masked.sql"), text + QLatin1Char('\n'));
            QPointer<SQLToLdapDialog> dialog = openImport<SQLToLdapDialog>(QStringLiteral("sqlImportAction"), file);
            QVERIFY(dialog);
            QTest::keyClick(dialog->fileCombo(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->startButton()->isVisible() && dialog->table()->rowCount() == 1, backstopMs);
            QTableWidgetItem *cell = dialog->table()->item(0, 2);
            QVERIFY(cell);
            QVERIFY2(!cell->text().contains(QLatin1String("Typed-")), qPrintable(cell->text()));
            if (road == QLatin1String("edited")) {
                QString edited = cell->text();
                edited.replace(QStringLiteral("description='a'"), QStringLiteral("description='b'"));
                QVERIFY(edited != cell->text());
                QTableWidget *table = dialog->table();
                const QRect at = table->visualItemRect(cell);
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at.center());
                QTest::keyClick(table, Qt::Key_F2);
                QLineEdit *editor = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())), backstopMs);
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, edited);
                QTest::keyClick(editor, Qt::Key_Return);
                QTRY_COMPARE_WITH_TIMEOUT(cell->text(), edited, backstopMs);
            }
            QSignalSpy ended(dialog.data(), &ImportDialogBase::runEnded);
            QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
            QVERIFY(ended.wait(backstopMs));
            QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("0 successfull - 1 error(s)"));
            const QString messages = dialog->table()->item(0, 5)->text();
            QVERIFY2(messages.contains(refusal), qPrintable(messages));
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, backstopMs);
        } else {
            const QString path = files.filePath(QStringLiteral("masked-task.csv"));
            saveTask(QStringLiteral("masked task"), text, path);
            const QString said = runTask(QStringLiteral("masked task"));
            QVERIFY2(!said.startsWith(QLatin1String("exit 0:")), qPrintable(said));
            QVERIFY2(said.contains(refusal), qPrintable(said));
            QVERIFY(!QFileInfo::exists(path));
        }
        QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
    }
};

QTEST_MAIN(tst_MaskedPasswords)
#include "tst_MaskedPasswords.moc"
