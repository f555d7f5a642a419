// test-labels: gui ldap
// One statement text on every road that takes it, against slapd: typed into the SQL pane and
// run with its Run button (the question's count read, Yes clicked), taken back from the "Show
// History" window after a run that was answered No and run again with the pane's scope buttons
// at another level, and imported from a statement file through the "SQL Import" window. After
// each the directory is read back with ldapsearch: exactly the entries and values the
// statement names changed, byte for byte, on every road. The statements hold scope words in
// each place and letter case, controls clauses, quoted values holding a scope word, a controls
// text, a time word, a Base64-shaped text and apostrophes. History keeps each as typed. A
// change with text after its controls clause is refused on the pane and in the import, the
// directory unchanged. SELECTs take the pane's Run, its Export through the wizard and a saved
// task run by "ombrel EXPORT": the same entries on each.
#include "SavedSqlTask.h"
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "StatementRuns.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "export/ui/ExportProgressWindow.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/SQLToLdapDialog.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "search/ui/SearchResultTab.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/SqlUpdateReturnDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ombrel;
using export_::ui::ImportDialogBase;
using export_::ui::SQLToLdapDialog;
using messagebox::ui::ErrorDialog;
using sql::ui::SqlUpdateReturnDialog;
using test::SlapdFixture;
using test::difference;
using test::directoryLines;

namespace {

constexpr int backstopMs = 20000;
constexpr int rowCount = 18;

// For each road and row a subtree of its own: ou=T<n>,ou=<Road> with two devices below it,
// every entry with the description "before".
// The values of the statement files' round trip: every word of the dialect in several letter
// cases and texts holding one, each the description of a device cn=f<i>,ou=Src,ou=Files.
const QStringList &dialectValues()
{
    static const QStringList values{
        "RandomNumbers5", "randomNumbers5", "RANDOMNUMBERS5", "RandomAlphabets4", "randomalphabets4", "RandomNumbers",
        "currentTimeStamp", "currenttimestamp", "CURRENTSTARTOFDAY", "currentEndOfDay",
        "see the currenttimestamp column", "Base64Encoded(QUJD)", "base64encoded('QUJD')", "null", "NULL", "?",
        "count(*)", "x basescope", "onelevelscope", "a; update b", "x != y", "it's RandomNumbers9",
        "add ldapcontrols(1.2.3)", "Account (*)"};
    return values;
}

QByteArray data()
{
    QByteArray ldif = SlapdFixture::smallTree()
                      + SlapdFixture::organizationalUnits({"Pane", "History", "Import", "Refused", "Select", "Files"});
    ldif += "dn: ou=Src,ou=Files,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Src\n\n";
    for (int i = 0; i < dialectValues().size(); ++i)
        ldif += "dn: cn=f" + QByteArray::number(i) + ",ou=Src,ou=Files,dc=example,dc=com\nobjectClass: device\ncn: f"
                + QByteArray::number(i) + "\ndescription: " + dialectValues().at(i).toUtf8() + "\n\n";
    // A DN with parentheses, which an INSERT would read as its column list.
    // It also holds a value under an attribute option, which the statement files name as
    // description;lang-en.
    ldif += "dn: cn=p(1),ou=Src,ou=Files,dc=example,dc=com\nobjectClass: device\ncn: p(1)\ndescription: (x)\n"
            "description;lang-en: opt\n\n";
    for (const char *road : {"Pane", "History", "Import", "Refused", "Select"}) {
        for (int n = 1; n <= rowCount; ++n) {
            const QByteArray ou = "ou=T" + QByteArray::number(n) + ",ou=" + road + ",dc=example,dc=com";
            ldif += "dn: " + ou + "\nobjectClass: organizationalUnit\nou: T" + QByteArray::number(n)
                    + "\ndescription: before\n\n";
            for (const char *cn : {"a", "b"})
                ldif += "dn: cn=" + QByteArray(cn) + "," + ou + "\nobjectClass: device\ncn: " + cn
                        + "\ndescription: before\n"
                        // The entries that SELECTs find by a quoted value holding a scope word,
                        // a controls text or a time word.
                        + (qstrcmp(road, "Select") == 0 && qstrcmp(cn, "a") == 0
                               ? "description: x onelevelscope\ndescription: add ldapcontrols(1.2.3)\n"
                                 "description: currentTimeStamp\ndescription: Account (*)\ndescription: x != y\n"
                               : "")
                        // The entry that a WHERE with an operator in quotes names.
                        + (n == 11 && qstrcmp(cn, "a") == 0 ? "description: x != y\n" : "")
                        // The entries that a WHERE with "?" in quotes names, that an
                        // UPDATEREPLACE of one value changes, and that a SELECT finds by an
                        // attribute option.
                        + (n == 16 && qstrcmp(cn, "a") == 0 ? "description: orig4?\n" : "")
                        + (n == 17 && qstrcmp(cn, "a") == 0 ? "description: b1\ndescription: c1\n" : "")
                        + (qstrcmp(road, "Select") == 0 && n == 9 && qstrcmp(cn, "a") == 0 ? "description;lang-en: opt\n"
                                                                                            : "")
                        + "\n";
        }
    }
    return ldif;
}

using test::RunWatch;


} // namespace

class tst_StatementRoads : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    QTemporaryDir files;
    shell::ui::OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;
    std::shared_ptr<connection::ConnectionDO> roads;

    sql::ui::SqlPane *pane() { return view->showSQLTab(); }

    void clickScope(const char *button)
    {
        auto *radio = pane()->findChild<QRadioButton *>(QLatin1String(button));
        QVERIFY(radio);
        QTest::mouseClick(radio, Qt::LeftButton);
        QVERIFY(radio->isChecked());
    }

    // Types the text into the pane over what it held.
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
        QVERIFY2(!watch.refused, qPrintable(watch.outcome));
    }

    QString writeFile(const QString &name, const QString &text)
    {
        QFile f(files.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(text.toUtf8());
        return f.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        SlapdFixture::Options options;
        options.data = data();
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        messagebox::ui::DialogInteraction::install();
        export_::ui::registerImportCommands();
        window = &bed.mainWindow();
        roads = bed.definition(bed.fields(QStringLiteral("Roads"), test::DirectoryTestBed::Bind::Administrator));
        view = bed.openTab(roads);
        QVERIFY(view);
        QVERIFY(pane());
    }
    void cleanupTestCase() { bed.finish(); }

    void oneReadingOnEveryRoad_data()
    {
        QTest::addColumn<int>("n");            // the row's subtree ou=T<n>
        QTest::addColumn<QString>("text");     // %1: the row's subtree, e.g. ou=T1,ou=Pane
        QTest::addColumn<QStringList>("changed");  // %1 as above
        QTest::addColumn<int>("found");        // the question's count; 0: the statement asks none
        QTest::addColumn<bool>("import");      // also imported from a statement file

        const auto base = [](const QString &value) {
            return QStringList{"+%1|description: " + value, "-%1|description: before"};
        };
        QTest::newRow("scope word before the controls clause")
            << 1
            << "update %1,dc=example,dc=com set description='base-only' basescope add "
               "ldapcontrols(2.16.840.1.113730.3.4.2)"
            << base("base-only") << 1 << false;
        QTest::newRow("capitals, scope word after the controls clause")
            << 2
            << "UPDATE %1,dc=example,dc=com SET description='level' WHERE objectClass=device ADD "
               "LDAPCONTROLS('2.16.840.1.113730.3.4.2') OneLevelScope"
            << QStringList{"+cn=a,%1|description: level", "+cn=b,%1|description: level",
                           "-cn=a,%1|description: before", "-cn=b,%1|description: before"}
            << 2 << false;
        QTest::newRow("quoted scope word and controls text")
            << 3 << "update %1,dc=example,dc=com set description='subtreescope add ldapcontrols(1.2.3)' BASESCOPE;"
            << base("subtreescope add ldapcontrols(1.2.3)") << 1 << true;
        QTest::newRow("Base64-shaped text")
            << 4 << "update %1,dc=example,dc=com set description='Base64Encoded(xaGk=x)' basescope;"
            << base("Base64Encoded(xaGk=x)") << 1 << true;
        QTest::newRow("apostrophes")
            << 5 << "update %1,dc=example,dc=com set description='it''s O''Brien' basescope;"
            << base("it's O'Brien") << 1 << true;
        QTest::newRow("delete, scope word at the end")
            << 6 << "delete from %1,dc=example,dc=com where cn=a onelevelscope"
            << QStringList{"-cn=a,%1|cn: a", "-cn=a,%1|description: before", "-cn=a,%1|objectClass: device"} << 1
            << false;
        QTest::newRow("quoted time word")
            << 7
            << "insert into cn=n,%1,dc=example,dc=com (objectClass, cn, description) values ('device', 'n', "
               "'currentTimeStamp');"
            << QStringList{"+cn=n,%1|cn: n", "+cn=n,%1|description: currentTimeStamp", "+cn=n,%1|objectClass: device"}
            << 0 << true;
        QTest::newRow("update with a subtree scope word, leading blanks")
            << 8 << "   update %1,dc=example,dc=com set description='all' where objectClass=* subTreeScope"
            << QStringList{"+%1|description: all", "+cn=a,%1|description: all", "+cn=b,%1|description: all",
                           "-%1|description: before", "-cn=a,%1|description: before", "-cn=b,%1|description: before"}
            << 3 << false;
        // A scope word outside quotes is one wherever it stands: in the SET list, after a
        // second value; the value ends at its closing quote.
        QTest::newRow("scope word inside the set list")
            << 9 << "UPDATE %1,dc=example,dc=com SET description='z2' basescope WHERE description=before"
            << base("z2") << 1 << false;
        QTest::newRow("scope word after a second value")
            << 10 << "update %1,dc=example,dc=com set description='y4', l='L5' onelevelscope where description=before"
            << QStringList{"+cn=a,%1|description: y4", "+cn=b,%1|description: y4", "+cn=a,%1|l: L5",
                           "+cn=b,%1|l: L5", "-cn=a,%1|description: before", "-cn=b,%1|description: before"}
            << 2 << false;
        QTest::newRow("operator inside a quoted where value")
            << 11 << "update %1,dc=example,dc=com set description='changed' where description='x != y' subtreescope"
            << QStringList{"+cn=a,%1|description: changed", "-cn=a,%1|description: before",
                           "-cn=a,%1|description: x != y"}
            << 1 << false;
        // Random and time words are words only outside quotes: quoted, they are text.
        QTest::newRow("quoted random and time words")
            << 12
            << "update %1,dc=example,dc=com set description='RandomNumbers9', description='see the currenttimestamp "
               "column' basescope;"
            << QStringList{"+%1|description: RandomNumbers9", "+%1|description: see the currenttimestamp column",
                           "-%1|description: before"}
            << 1 << true;
        // An attribute description is one name with its options: its ";" ends no statement.
        QTest::newRow("attribute option in the set list")
            << 13 << "update %1,dc=example,dc=com set description;lang-en='opt' basescope;"
            << QStringList{"+%1|description;lang-en: opt"} << 1 << true;
        QTest::newRow("attribute option in an insert's columns")
            << 14
            << "insert into cn=n,%1,dc=example,dc=com (objectClass, cn, description;lang-en) values ('device', 'n', "
               "'opt');"
            << QStringList{"+cn=n,%1|cn: n", "+cn=n,%1|description;lang-en: opt", "+cn=n,%1|objectClass: device"}
            << 0 << true;
        // Clause words, "?" and IS NULL inside quoted values are text.
        QTest::newRow("clause words in quoted values")
            << 15
            << "update %1,dc=example,dc=com set description='We are having lunch', description='Group by department' "
               "basescope;"
            << QStringList{"+%1|description: We are having lunch", "+%1|description: Group by department",
                           "-%1|description: before"}
            << 1 << true;
        QTest::newRow("question mark in a quoted where value")
            << 16 << "update cn=a,%1,dc=example,dc=com set description='q' where description='orig4?' basescope;"
            << QStringList{"+cn=a,%1|description: q", "-cn=a,%1|description: before", "-cn=a,%1|description: orig4?"}
            << 1 << true;
        // UPDATEREPLACE exchanges the one value its WHERE names, on the pane and in SQL Import.
        QTest::newRow("updatereplace with IS NULL in its quoted value")
            << 17
            << "updatereplace cn=a,%1,dc=example,dc=com set description='data IS NULL here' where description='b1' "
               "basescope;"
            << QStringList{"+cn=a,%1|description: data IS NULL here", "-cn=a,%1|description: b1"} << 1 << true;
        // A scope word before the WHERE ends the statement's line in no file: SQL Import reads
        // it as the pane does.
        QTest::newRow("scope word before the where, in a file too")
            << 18 << "update %1,dc=example,dc=com set description='mid' basescope where description='before';"
            << base("mid") << 1 << true;
    }

    // The pane's Run with the scope buttons at "Sub Tree (All)": the question counts what the
    // statement names, and Yes writes exactly that.
    void oneReadingOnEveryRoad()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(QStringList, changed);
        QFETCH(int, found);
        QFETCH(bool, import);

        const auto expected = [&](const QString &road) {
            QStringList lines;
            for (const QString &line : changed)
                lines << line.arg(QStringLiteral("ou=T%1,ou=%2").arg(n).arg(road));
            lines.sort();
            return lines;
        };
        const auto question = [found](const RunWatch &watch) {
            if (found == 0)
                return watch.questions.isEmpty() && watch.said == QStringList{QStringLiteral("1 Record is Added!!")};
            return watch.questions.size() == 1 && watch.questions.first().startsWith(QString::number(found) + QStringLiteral(" item(s) found"));
        };

        // The pane.
        {
            clickScope("subTreeButton");
            const QString statement = text.arg(QStringLiteral("ou=T%1,ou=Pane").arg(n));
            const QSet<QString> before = directoryLines(bed.slapd());
            QVERIFY(typeIntoPane(statement));
            RunWatch watch;
            pressRun(watch);
            QVERIFY2(question(watch), qPrintable(watch.questions.join(QLatin1Char('/')) + watch.said.join(QLatin1Char('/'))));
            QCOMPARE(difference(before, directoryLines(bed.slapd())), expected(QStringLiteral("Pane")));
            // History keeps the statement as typed, final semicolon and scope word included.
            const auto history = singletons::ReadWriteFileSingleton::getSqlHistoryList();
            QVERIFY(!history.isEmpty());
            QCOMPARE(history.first().getSqlText(), statement.trimmed());
        }

        // History: a run answered No leaves the statement as typed; taken back into the pane
        // with the scope buttons at another level, it runs as written.
        if (found > 0) {
            clickScope("subTreeButton");
            const QString statement = text.arg(QStringLiteral("ou=T%1,ou=History").arg(n));
            const QSet<QString> before = directoryLines(bed.slapd());
            QVERIFY(typeIntoPane(statement));
            {
                RunWatch no;
                no.answerCancel = true;
                pressRun(no);
                QCOMPARE(no.questions.size(), 1);
            }
            QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
            const auto history = singletons::ReadWriteFileSingleton::getSqlHistoryList();
            QVERIFY(!history.isEmpty());
            QCOMPARE(history.first().getSqlText(), statement.trimmed());

            clickScope("baseLevelButton");
            QVERIFY(typeIntoPane(QString()));
            QTest::mouseClick(pane()->findChild<QPushButton *>(QStringLiteral("Show History")), Qt::LeftButton);
            QPointer<sql::ui::SqlHistoryDialog> dialog;
            QTRY_VERIFY_WITH_TIMEOUT((dialog = test::shownWindow<sql::ui::SqlHistoryDialog>()), backstopMs);
            auto *table = dialog->findChild<QTableView *>(QStringLiteral("historyTable"));
            QVERIFY(table);
            int row = -1;
            for (int r = 0; r < table->model()->rowCount() && row < 0; ++r) {
                for (int c = 0; c < table->model()->columnCount(); ++c) {
                    if (table->model()->index(r, c).data().toString() == statement.trimmed()) {
                        row = r;
                        table->scrollTo(table->model()->index(r, c));
                        const QRect cell = table->visualRect(table->model()->index(r, c));
                        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
                        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
                        break;
                    }
                }
            }
            QVERIFY2(row >= 0, "the statement is not in the history window");
            QTest::mouseClick(test::pushButtonWithText(dialog, QStringLiteral("Close")), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), backstopMs);
            QCOMPARE(pane()->editor()->toPlainText().trimmed(), statement.trimmed());
            RunWatch yes;
            pressRun(yes);
            QVERIFY2(question(yes), qPrintable(yes.questions.join(QLatin1Char('/'))));
            QCOMPARE(difference(before, directoryLines(bed.slapd())), expected(QStringLiteral("History")));
            clickScope("subTreeButton");
        }

        // SQL Import: the statement in a file, imported through the window.
        if (import) {
            const QString statement = text.arg(QStringLiteral("ou=T%1,ou=Import").arg(n));
            const QSet<QString> before = directoryLines(bed.slapd());
            const QString file = writeFile(QStringLiteral("row%1.sql").arg(n), statement + QLatin1Char('\n'));
            QAction *action = window->action(QStringLiteral("sqlImportAction"));
            QVERIFY(action && action->isEnabled());
            action->trigger();
            QPointer<SQLToLdapDialog> dialog = test::shownWindow<SQLToLdapDialog>();
            QVERIFY(dialog);
            QComboBox *combo = dialog->fileCombo();
            combo->setFocus();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo, file);
            QSignalSpy ended(dialog.data(), &ImportDialogBase::runEnded);
            QTest::keyClick(dialog->fileCombo(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->startButton()->isVisible() && dialog->table()->rowCount() == 1, backstopMs);
            QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
            QVERIFY(ended.wait(backstopMs));
            QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 0 error(s)"));
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, backstopMs);
            QCOMPARE(difference(before, directoryLines(bed.slapd())), expected(QStringLiteral("Import")));
        }
    }
    // A statement that changes entries with text after its controls clause: that text (a
    // WHERE among it) is no part of the body, so the statement is refused with what was left
    // named, before anything is counted or written, on the pane's Run and in SQL Import.
    void textAfterControlsRefused_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<int>("n");         // the row's subtree ou=T<n>,ou=Refused
        QTest::addColumn<QString>("text");  // %1: the row's subtree
        QTest::addColumn<QString>("left");  // what the refusal names as no part of the body

        QTest::newRow("pane, delete with its where after the clause")
            << false << 1
            << "delete from %1,dc=example,dc=com add ldapcontrols(2.16.840.1.113730.3.4.2) where cn=a onelevelscope"
            << "Written after the clause: where cn=a";
        QTest::newRow("pane, update with its where after the clause")
            << false << 2
            << "UPDATE %1,dc=example,dc=com SET description='x' ADD LDAPCONTROLS('2.16.840.1.113730.3.4.2') "
               "WHERE cn=b subTreeScope;"
            << "Written after the clause: WHERE cn=b";
        QTest::newRow("import, update with its where after the clause")
            << true << 3
            << "update %1,dc=example,dc=com set description='x' add ldapcontrols(2.16.840.1.113730.3.4.2) "
               "where description=none basescope;"
            << "Written after the clause: where description=none";
        QTest::newRow("import, delete with its where after the clause")
            << true << 4
            << "delete from cn=a,%1,dc=example,dc=com add ldapcontrols(2.16.840.1.113730.3.4.2) where description=none "
               "basescope;"
            << "Written after the clause: where description=none";
        QTest::newRow("pane, delete with its where inside an unclosed clause")
            << false << 5
            << "delete from %1,dc=example,dc=com add ldapcontrols(2.16.840.1.113730.3.4.2 where cn=a onelevelscope"
            << "no closing parenthesis; the statement was not run: add ldapcontrols(2.16.840.1.113730.3.4.2 where cn=a";
        // One grammar on both roads: two statements, two scopes, text after a quoted value.
        QTest::newRow("pane, two statements in one text")
            << false << 6
            << "update cn=a,%1,dc=example,dc=com set description='imp'; update cn=b,%1,dc=example,dc=com set "
               "description='imp2' basescope"
            << "the text after \";\" is another statement, and nothing was run. The other statement: update cn=b,";
        QTest::newRow("import, two statements read as one row")
            << true << 7
            << "update cn=a,%1,dc=example,dc=com set description='imp';\nupdate cn=b,%1,dc=example,dc=com set "
               "description='imp2' basescope;"
            << "Lines 1 to 2 of the file were read as one statement";
        QTest::newRow("pane, two scope words")
            << false << 8 << "update %1,dc=example,dc=com set description='y4' onelevelscope basescope"
            << "two different scopes, onelevelscope and basescope";
        QTest::newRow("import, two scope words")
            << true << 9 << "update %1,dc=example,dc=com set description='y4' onelevelscope basescope;"
            << "two different scopes, onelevelscope and basescope";
        QTest::newRow("pane, text after a quoted value")
            << false << 10 << "update %1,dc=example,dc=com set description='z2' junk where objectClass=*"
            << "Text after the quoted value 'z2' is no part of the statement; the statement was not run. Written after "
               "it: junk";
        QTest::newRow("pane, scope word as the base's prefix")
            << false << 5 << "update basescope;%1,dc=example,dc=com set description='x'"
            << "Unrecognized Search Scope: \"basescope\". Before the base the scope is written objectScope;";
        QTest::newRow("import, text after a quoted value")
            << true << 11 << "update %1,dc=example,dc=com set description='z2' junk basescope;"
            << "Written after it: junk";
        // A ";" after a scope word ends the statement unless a base follows it at once.
        QTest::newRow("pane, two statements joined at a scope word")
            << false << 12
            << "update cn=a,%1,dc=example,dc=com set description=new1 basescope;update cn=b,%1,dc=example,dc=com set "
               "description=new2 basescope;"
            << "Two statements in one text: the text after \";\" is another statement, and nothing was run. The other "
               "statement: update cn=b,";
        QTest::newRow("import, two statements joined at a scope word")
            << true << 13
            << "update cn=a,%1,dc=example,dc=com set description=new1 basescope;update cn=b,%1,dc=example,dc=com set "
               "description=new2 basescope;"
            << "Two statements in one text: the text after \";\" is another statement, and nothing was run. The other "
               "statement: update cn=b,";
        // A WHERE the directory would refuse is refused by the reader, naming it.
        QTest::newRow("pane, a where condition that compares nothing")
            << false << 14 << "update %1,dc=example,dc=com set description='x' where cn='a' or 'b' subtreescope"
            << "The WHERE condition b compares with none of =, !=, >=, <=, ~=, LIKE or IS NULL; the directory would "
               "refuse it, so the statement was not run. WHERE: cn='a' or 'b'";
        QTest::newRow("import, a backslash that escapes nothing in a where value")
            << true << 15 << "update cn=a,%1,dc=example,dc=com set description='x' where description='x\\' y' basescope;"
            << "a backslash in a value stands before two hexadecimal digits (\\27 for an apostrophe)";
        QTest::newRow("import, a statement the file ends in")
            << true << 16 << "update cn=a,%1,dc=example,dc=com set description='x' where description='before'"
            << "Lines 1 to 1 of the file were not run: the file ends inside this statement.";
    }

    void textAfterControlsRefused()
    {
        QFETCH(bool, import);
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(QString, left);
        const QString statement = text.arg(QStringLiteral("ou=T%1,ou=Refused").arg(n));
        const QSet<QString> before = directoryLines(bed.slapd());
        const QString &named = left;

        if (!import) {
            clickScope("subTreeButton");
            QVERIFY(typeIntoPane(statement));
            RunWatch watch;
            auto *run = pane()->findChild<QPushButton *>(QStringLiteral("Run"));
            QVERIFY(run);
            QTest::mouseClick(run, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), backstopMs);
            QVERIFY2(!watch.stuck, "a window of the run did not close");
            QVERIFY2(watch.questions.isEmpty(), qPrintable(watch.questions.join(QLatin1Char('/'))));
            const QString shown = watch.outcome + watch.said.join(QLatin1Char('/'));
            QVERIFY2(shown.contains(named), qPrintable(shown));
        } else {
            const QString file = writeFile(QStringLiteral("refused%1.sql").arg(n), statement + QLatin1Char('\n'));
            QAction *action = window->action(QStringLiteral("sqlImportAction"));
            QVERIFY(action && action->isEnabled());
            action->trigger();
            QPointer<SQLToLdapDialog> dialog = test::shownWindow<SQLToLdapDialog>();
            QVERIFY(dialog);
            QComboBox *combo = dialog->fileCombo();
            combo->setFocus();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo, file);
            QSignalSpy ended(dialog.data(), &ImportDialogBase::runEnded);
            QTest::keyClick(dialog->fileCombo(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->startButton()->isVisible() && dialog->table()->rowCount() == 1, backstopMs);
            QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
            QVERIFY(ended.wait(backstopMs));
            QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("0 successfull - 1 error(s)"));
            QString cells;
            for (int c = 0; c < dialog->table()->columnCount(); ++c) {
                if (QTableWidgetItem *item = dialog->table()->item(0, c))
                    cells += item->text() + QLatin1Char('|');
            }
            QVERIFY2(cells.contains(named), qPrintable(cells));
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, backstopMs);
        }
        QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
    }
    // A SELECT on the roads that read it: the pane's Run (its results tab), the pane's Export
    // (the wizard finished with the mouse, its CSV file read) and the wizard's statement saved
    // as a task run by "ombrel EXPORT" in a process of its own (its file read). Each finds the
    // entries the statement names and no other.
    void selectOnEveryRoad_data()
    {
        QTest::addColumn<int>("n");              // the row's subtree ou=T<n>,ou=Select
        QTest::addColumn<QString>("text");       // %1: the row's subtree
        QTest::addColumn<QStringList>("found");  // "." the subtree's own entry, else cn=x below it

        QTest::newRow("scope word at the end")
            << 1 << "select cn from %1,dc=example,dc=com where objectClass=* onelevelscope" << QStringList{"a", "b"};
        QTest::newRow("capitals, scope word before the controls clause")
            << 2
            << "SELECT cn FROM %1,dc=example,dc=com WHERE objectClass=* BaseScope ADD "
               "LDAPCONTROLS('2.16.840.1.113730.3.4.2')"
            << QStringList{"."};
        QTest::newRow("scope word after the controls clause")
            << 3
            << "select cn from %1,dc=example,dc=com where objectClass=* add ldapcontrols(2.16.840.1.113730.3.4.2) "
               "oneLevelScope;"
            << QStringList{"a", "b"};
        QTest::newRow("quoted scope word")
            << 4 << "select cn from %1,dc=example,dc=com where description='x onelevelscope' subtreescope"
            << QStringList{"a"};
        QTest::newRow("quoted controls text, the pane's scope")
            << 5 << "select cn from %1,dc=example,dc=com where description='add ldapcontrols(1.2.3)'"
            << QStringList{"a"};
        QTest::newRow("quoted time word")
            << 6 << "select cn from %1,dc=example,dc=com where description='currentTimeStamp' SUBTREESCOPE;"
            << QStringList{"a"};
        // The count column and operators are read outside quotes only.
        QTest::newRow("quoted count text")
            << 7 << "select cn from %1,dc=example,dc=com where description='Account (*)'" << QStringList{"a"};
        QTest::newRow("quoted operator")
            << 8 << "select cn from %1,dc=example,dc=com where description='x != y' subtreescope" << QStringList{"a"};
        QTest::newRow("attribute option")
            << 9 << "select cn, description;lang-en from %1,dc=example,dc=com where description;lang-en='opt' subtreescope"
            << QStringList{"a"};
    }

    void selectOnEveryRoad()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const QString subtree = QStringLiteral("ou=T%1,ou=Select,dc=example,dc=com").arg(n);
        const QString statement = text.arg(QStringLiteral("ou=T%1,ou=Select").arg(n));
        QStringList expected;
        for (const QString &entry : found)
            expected << (entry == QLatin1String(".") ? subtree : QStringLiteral("cn=%1,").arg(entry) + subtree);
        expected.sort();
        // The entries of the subtree that a written file names, in the order of the file.
        const auto namedIn = [&subtree](const QString &path) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QStringList{QStringLiteral("cannot read ") + path};
            static const QRegularExpression dn(QStringLiteral("(?:cn=[a-z]+,)?ou=T\\d+,ou=Select,dc=example,dc=com"));
            QStringList names;
            for (auto it = dn.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
                const QString name = it.next().captured(0);
                if (name.endsWith(subtree) && !names.contains(name))
                    names << name;
            }
            names.sort();
            return names;
        };

        // The pane's Run.
        clickScope("subTreeButton");
        QVERIFY(typeIntoPane(statement));
        {
            RunWatch watch;
            pressRun(watch);
        }
        search::ui::SearchResultTab *tab = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tab = test::DirectoryTestBed::currentResultTab(QStringLiteral("Roads"))) && tab->isFinished(),
                                 backstopMs);
        QCOMPARE(tab->outcome().error, QString());
        QStringList shown;
        for (const auto &item : tab->outcome().entries)
            shown << item.getDn();
        shown.sort();
        QCOMPARE(shown, expected);
        search::ui::SearchResults::closeAll();

        // The pane's Export: the wizard with the statement, CSV chosen and a file name typed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<export_::ui::ExportProgressWindow *>(w))
                w->setProperty("earlierExport", true);
        QTest::mouseClick(pane()->findChild<QPushButton *>(QStringLiteral("Export")), Qt::LeftButton);
        QPointer<sql::ui::SQLExportWizard> wizard;
        QTRY_VERIFY_WITH_TIMEOUT((wizard = test::shownWindow<sql::ui::SQLExportWizard>()), backstopMs);
        const QString exported = wizard->page1()->statementField()->toPlainText();
        QVERIFY2(exported.startsWith(statement.trimmed().chopped(statement.trimmed().endsWith(QLatin1Char(';')) ? 1 : 0)),
                 qPrintable(exported));
        const QString path = files.filePath(QStringLiteral("select%1.csv").arg(n));
        QTest::mouseClick(wizard->page1()->formatRadio(1), Qt::LeftButton);
        QComboBox *fileName = wizard->page1()->fileNameCombo();
        fileName->setFocus();
        fileName->lineEdit()->selectAll();
        QTest::keyClicks(fileName->lineEdit(), path);
        QCOMPARE(fileName->currentText(), path);
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard, backstopMs);
        QPointer<export_::ui::ExportProgressWindow> progress;
        QTRY_VERIFY_WITH_TIMEOUT((progress = [] {
                                     for (QWidget *w : QApplication::topLevelWidgets())
                                         if (auto *p = qobject_cast<export_::ui::ExportProgressWindow *>(w);
                                             p && p->isVisible() && !w->property("earlierExport").toBool())
                                             return p;
                                     return static_cast<export_::ui::ExportProgressWindow *>(nullptr);
                                 }()),
                                 backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(progress->progressText()->text().startsWith(QLatin1String("Done")), backstopMs);
        QCOMPARE(progress->progressText()->text(),
                 QStringLiteral("Done... No of records exported : %1").arg(expected.size()));
        progress->close();
        QCOMPARE(namedIn(path), expected);

        // The wizard's statement saved as a task and run as cron runs it.
        const QString name = QStringLiteral("select row %1").arg(n);
        const QString taskFile = files.filePath(QStringLiteral("task%1.csv").arg(n));
        saveTask(name, exported, taskFile);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), bed.home()->path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("OMBREL_UI_THREAD_GUARD"));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(files.path());
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"), {QStringLiteral("EXPORT"), name});
        QVERIFY(run.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Number of Records Exported : %1\n").arg(expected.size())), qPrintable(said));
        QCOMPARE(namedIn(taskFile), expected);
    }

    // A saved task whose statement the grammar refuses fails under "ombrel EXPORT" naming
    // what was written, before anything is searched or any file is written.
    void refusedInASavedTask_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("two scope words")
            << "select cn from ou=T1,ou=Select,dc=example,dc=com where objectClass=* onelevelscope basescope"
            << "The statement names two different scopes, onelevelscope and basescope";
        QTest::newRow("text after a quoted value")
            << "select cn from ou=T1,ou=Select,dc=example,dc=com where description='x' y subtreescope"
            << "Text after the quoted value 'x' is no part of the statement; the statement was not run. Written after "
               "it: y";
        QTest::newRow("two statements")
            << "select cn from ou=T1,ou=Select,dc=example,dc=com; delete from ou=T1,ou=Select,dc=example,dc=com"
            << "Two statements in one text: the text after \";\" is another statement";
    }
    void refusedInASavedTask()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        const QString path = files.filePath(QStringLiteral("refused-%1.csv").arg(QTest::currentDataTag()));
        QFile::remove(path);
        const QString name = QStringLiteral("refused ") + QString::fromLatin1(QTest::currentDataTag());
        const QSet<QString> before = directoryLines(bed.slapd());
        saveTask(name, text, path);
        const QString said = runTask(name);
        QVERIFY2(said.startsWith(QLatin1String("exit ")) && !said.startsWith(QLatin1String("exit 0:")), qPrintable(said));
        QVERIFY2(said.contains(named), qPrintable(said));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
    }

    // Every Insert and Update statement file the program writes reads back through its own SQL
    // Import as exactly the values it holds: each word of the dialect in several letter cases
    // and texts holding one, written by the pane's Export and by a saved task under "ombrel
    // EXPORT", imported through the "SQL Import" window after the entries were changed
    // (Update) or deleted (Insert), and read back with ldapsearch: byte for byte the same.
    void statementFilesReadBack_data()
    {
        QTest::addColumn<int>("format");  // the export page's format radio
        QTest::addColumn<bool>("task");   // written by a saved task, else by the pane's Export
        QTest::newRow("update statements, export page") << 4 << false;
        QTest::newRow("insert statements, export page") << 5 << false;
        QTest::newRow("update statements, saved task") << 4 << true;
        QTest::newRow("insert statements, saved task") << 5 << true;
    }
    void statementFilesReadBack()
    {
        QFETCH(int, format);
        QFETCH(bool, task);
        const bool update = format == 4;
        const QString statement =
            QStringLiteral("select * from ou=Src,ou=Files,dc=example,dc=com where objectClass=device subtreescope");
        const QString path = files.filePath(QStringLiteral("roundtrip-%1-%2.sql").arg(format).arg(task));
        QFile::remove(path);
        const int entries = int(dialectValues().size()) + 1;  // and cn=p(1)
        if (bed.slapd().ldapmodify("dn: cn=p(1),ou=Src,ou=Files,dc=example,dc=com\nchangetype: modify\nreplace: "
                                   "description\ndescription: (x)\n-\nreplace: description;lang-en\n"
                                   "description;lang-en: opt\n-\n\n")
                .exitCode
            != 0)
            QCOMPARE(bed.slapd()
                         .ldapmodify("dn: cn=p(1),ou=Src,ou=Files,dc=example,dc=com\nchangetype: add\nobjectClass: "
                                     "device\ncn: p(1)\ndescription: (x)\ndescription;lang-en: opt\n\n")
                         .exitCode,
                     0);
        // Each row starts from the entries as made, whatever a row before left.
        for (int i = 0; i < entries - 1; ++i) {
            const QByteArray dn = "dn: cn=f" + QByteArray::number(i) + ",ou=Src,ou=Files,dc=example,dc=com\n";
            const QByteArray value = "description: " + dialectValues().at(i).toUtf8() + "\n";
            if (bed.slapd().ldapmodify(dn + "changetype: modify\nreplace: description\n" + value + "-\n\n").exitCode != 0)
                QCOMPARE(bed.slapd()
                             .ldapmodify(dn + "changetype: add\nobjectClass: device\ncn: f" + QByteArray::number(i)
                                         + "\n" + value + "\n")
                             .exitCode,
                         0);
        }
        const QSet<QString> before = directoryLines(bed.slapd());

        if (task) {
            const QString name = QStringLiteral("statements %1").arg(format);
            saveTask(name, statement, path, sql::ui::SQLExportPage::formatTitles().at(format));
            const QString said = runTask(name);
            QVERIFY2(said.contains(QStringLiteral("Number of Records Exported : %1\n").arg(entries)), qPrintable(said));
        } else {
            clickScope("subTreeButton");
            QVERIFY(typeIntoPane(statement));
            exportFromPane(format, path, entries);
        }
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        // The entries changed (Update) or gone (Insert) before the file runs.
        QByteArray change;
        for (int i = 0; i < entries; ++i) {
            const QByteArray dn = (i + 1 < entries ? "cn=f" + QByteArray::number(i) : QByteArray("cn=p(1)"))
                                  + ",ou=Src,ou=Files,dc=example,dc=com";
            change += update ? "dn: " + dn + "\nchangetype: modify\nreplace: description\ndescription: gone\n-\n\n"
                             : "dn: " + dn + "\nchangetype: delete\n\n";
        }
        QCOMPARE(bed.slapd().ldapmodify(change).exitCode, 0);
        QVERIFY(directoryLines(bed.slapd()) != before);

        QCOMPARE(importFile(path, entries), QStringLiteral("%1 successfull - 0 error(s)").arg(entries));
        QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
    }

private:
    // Imports the file through the "SQL Import" window (its name typed, Return, Start) and
    // gives the window's closing message; the file must give `rows` statements.
    QString importFile(const QString &file, int rows)
    {
        QAction *action = window->action(QStringLiteral("sqlImportAction"));
        if (!action || !action->isEnabled())
            return QStringLiteral("no SQL Import command");
        action->trigger();
        QPointer<SQLToLdapDialog> dialog = test::shownWindow<SQLToLdapDialog>();
        if (!dialog)
            return QStringLiteral("no SQL Import window");
        QComboBox *combo = dialog->fileCombo();
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, file);
        QSignalSpy ended(dialog.data(), &ImportDialogBase::runEnded);
        QTest::keyClick(dialog->fileCombo(), Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return dialog->startButton()->isVisible() && dialog->table()->rowCount() == rows; },
                             backstopMs))
            return QStringLiteral("the file gave %1 rows").arg(dialog->table()->rowCount());
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        if (!ended.wait(backstopMs))
            return QStringLiteral("the import did not end");
        QString message = dialog->messageLabel()->text();
        if (!message.endsWith(QLatin1String(" 0 error(s)")))
            message += QLatin1Char('\n') + dialog->pane()->toPlainText();
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !dialog; }, backstopMs))
            message += QStringLiteral("\nthe window did not close");
        return message;
    }

    // Exports the pane's statement through its Export wizard in the format, to the file.
    void exportFromPane(int format, const QString &path, int entries)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<export_::ui::ExportProgressWindow *>(w))
                w->setProperty("earlierExport", true);
        QTest::mouseClick(pane()->findChild<QPushButton *>(QStringLiteral("Export")), Qt::LeftButton);
        QPointer<sql::ui::SQLExportWizard> wizard;
        QTRY_VERIFY_WITH_TIMEOUT((wizard = test::shownWindow<sql::ui::SQLExportWizard>()), backstopMs);
        QTest::mouseClick(wizard->page1()->formatRadio(format), Qt::LeftButton);
        QComboBox *fileName = wizard->page1()->fileNameCombo();
        fileName->setFocus();
        fileName->lineEdit()->selectAll();
        QTest::keyClicks(fileName->lineEdit(), path);
        QCOMPARE(fileName->currentText(), path);
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard, backstopMs);
        QPointer<export_::ui::ExportProgressWindow> progress;
        QTRY_VERIFY_WITH_TIMEOUT((progress = [] {
                                     for (QWidget *w : QApplication::topLevelWidgets())
                                         if (auto *p = qobject_cast<export_::ui::ExportProgressWindow *>(w);
                                             p && p->isVisible() && !w->property("earlierExport").toBool())
                                             return p;
                                     return static_cast<export_::ui::ExportProgressWindow *>(nullptr);
                                 }()),
                                 backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(progress->progressText()->text().startsWith(QLatin1String("Done")), backstopMs);
        QCOMPARE(progress->progressText()->text(), QStringLiteral("Done... No of records exported : %1").arg(entries));
        progress->close();
    }

    // Runs the saved task as cron runs it, in a process of its own; what it printed.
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
        const QString said = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return QStringLiteral("exit %1: ").arg(run.exitCode()) + said;
        return said;
    }

    // Saves an export task of the tab's connection, bound as the administrator with the
    // password saved, into the settings of the test's home.
    void saveTask(const QString &name, const QString &statement, const QString &path,
                  const QString &exportType = QStringLiteral("SQL Export in CSV Format"))
    {
        const QString error = test::saveSqlTask(*roads, name, statement, path, exportType);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(tst_StatementRoads)
#include "tst_StatementRoads.moc"
