// test-labels: unit
// The statement runner's dispatch with scripted ports (no server: a SELECT is only parsed),
// its statement routines, and the statements of "Show in Spreadsheet Layout".
#include "SettingsHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPDN.h"
#include "shell/OmbrelMainApp.h"
#include "sql/ShowInSpreadsheet.h"
#include "sql/SqlStatementRunner.h"
#include "sql/SqlText.h"

#include <QtTest>

using ombrel::sql::ShowInSpreadsheet;
using ombrel::sql::SqlStatementRunner;

namespace {

// Everything the runner asked its ports for, one line per call.
struct Recorder
{
    QStringList calls;
    QList<SqlStatementRunner::SelectRequest> selects;
    QList<SqlStatementRunner::ChangeRequest> changes;
    int paneScope = 2;
    QString editorText;
    bool editorAsked = false;

    SqlStatementRunner::Ports ports(bool withChanges = true)
    {
        SqlStatementRunner::Ports p;
        p.editorStatement = [this] {
            editorAsked = true;
            return editorText;
        };
        p.paneScope = [this] { return paneScope; };
        p.openReport = [this](const SqlStatementRunner::SelectRequest &r) {
            calls << QStringLiteral("report");
            selects << r;
        };
        p.openSearchResults = [this](const SqlStatementRunner::SelectRequest &r) {
            calls << QStringLiteral("search");
            selects << r;
        };
        if (withChanges) {
            p.runDelete = [this](const SqlStatementRunner::ChangeRequest &r) {
                calls << QStringLiteral("delete");
                changes << r;
            };
            p.runUpdate = [this](const SqlStatementRunner::ChangeRequest &r) {
                calls << QStringLiteral("update");
                changes << r;
            };
        }
        p.message = [this](SqlStatementRunner::Severity, const QString &title, const QString &text) {
            calls << QStringLiteral("message: ") + title + QStringLiteral(" | ") + text;
        };
        p.unavailable = [this](const QString &command) { calls << QStringLiteral("unavailable: ") + command; };
        p.error = [this](const std::exception &e, const QString &) { calls << QStringLiteral("error: ") + QString::fromUtf8(e.what()); };
        return p;
    }
};

} // namespace

class tst_SqlStatementRunner : public QObject
{
    Q_OBJECT

    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::browser::OmbrelBrowser> browser;

    std::unique_ptr<SqlStatementRunner> runnerFor(Recorder &recorder, bool withChanges = true)
    {
        return std::make_unique<SqlStatementRunner>(browser, recorder.ports(withChanges));
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<ombrel::test::SettingsHome>();
        auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Runner"));
        definition->setEntryCountLimit(QStringLiteral("500"));
        browser = std::make_shared<ombrel::browser::OmbrelBrowser>(definition, nullptr, false, true);
        ombrel::shell::OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
    }

    // The one reading of a statement: its body, scope word, controls and kind. Text in quotes
    // is a value wherever it stands.
    void aStatementHasOneReading_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("controls");  // identifiers joined by "|"; "-" for no clause
        QTest::addColumn<QString>("kind");
        QTest::newRow("word and semicolon") << "select * from ou=a subtreescope;" << "select * from ou=a" << 2 << "-"
                                            << "select";
        QTest::newRow("no word, semicolon") << "select * from ou=a ;" << "select * from ou=a" << -1 << "-" << "select";
        QTest::newRow("capitals at the end") << "select cn from ou=a BaseScope" << "select cn from ou=a" << 0 << "-"
                                             << "select";
        // A scope word outside quotes is one wherever it stands, with the blanks before it.
        QTest::newRow("before the base") << "select cn from BaseScope ou=a" << "select cn from ou=a" << 0 << "-"
                                         << "select";
        QTest::newRow("in a set list") << "update ou=a set description='z2' basescope where description=orig"
                                       << "update ou=a set description='z2' where description=orig" << 0 << "-"
                                       << "update";
        QTest::newRow("between delete and from") << "delete onelevelscope from ou=a where cn=x"
                                                 << "delete from ou=a where cn=x" << 1 << "-" << "delete";
        QTest::newRow("the same word twice")
            << "select * from ou=a onelevelscope OneLevelScope" << "select * from ou=a" << 1 << "-" << "select";
        QTest::newRow("the engine's prefix stays")
            << "update subTreeScope;ou=a set description='x'" << "update subTreeScope;ou=a set description='x'" << -1
            << "-" << "update";
        QTest::newRow("inside a quoted value") << "select * from ou=a where description='basescope test'"
                                               << "select * from ou=a where description='basescope test'" << -1 << "-"
                                               << "select";
        QTest::newRow("quoted value at the end") << "delete from ou=a where description='x basescope'"
                                                 << "delete from ou=a where description='x basescope'" << -1 << "-"
                                                 << "delete";
        QTest::newRow("part of a value") << "select * from ou=a where uid=onelevelscope*"
                                         << "select * from ou=a where uid=onelevelscope*" << -1 << "-" << "select";
        QTest::newRow("after a closing quote") << "updateadd cn=a set telephoneNumber='512'basescope;"
                                               << "updateadd cn=a set telephoneNumber='512'" << 0 << "-" << "updateadd";
        QTest::newRow("semicolons") << "delete from ou=a basescope;;" << "delete from ou=a" << 0 << "-" << "delete";
        QTest::newRow("escaped semicolon stays") << "delete from cn=a\\;" << "delete from cn=a\\;" << -1 << "-"
                                                 << "delete";
        QTest::newRow("word before the controls")
            << "update ou=I6,dc=example,dc=com set description='base-only' basescope add "
               "ldapcontrols(2.16.840.1.113730.3.4.2)"
            << "update ou=I6,dc=example,dc=com set description='base-only'" << 0 << "2.16.840.1.113730.3.4.2"
            << "update";
        QTest::newRow("word after the controls, mixed case")
            << "  DELETE FROM ou=a WHERE uid=u1 ADD LDAPCONTROLS('1.2.3', \"1.2.4\") OneLevelScope ;"
            << "DELETE FROM ou=a WHERE uid=u1" << 1 << "1.2.3|1.2.4" << "delete";
        QTest::newRow("controls inside a quoted value")
            << "update ou=a set description='x add ldapcontrols(1.2.3) subtreescope' basescope"
            << "update ou=a set description='x add ldapcontrols(1.2.3) subtreescope'" << 0 << "-" << "update";
        QTest::newRow("apostrophes and backslashes")
            << "update cn=O'Brien\\, J,ou=a set description='it''s \\\\ basescope' onelevelscope"
            << "update cn=O'Brien\\, J,ou=a set description='it''s \\\\ basescope'" << 1 << "-" << "update";
        QTest::newRow("no statement word") << "show ou=a" << "show ou=a" << -1 << "-" << "";
        // An attribute description is one name, its options included: its ";" ends nothing.
        QTest::newRow("options in an insert's columns")
            << "insert into cn=x,ou=a (objectClass, userCertificate;binary, description;lang-en) values ('device', "
               "'x', 'y');"
            << "insert into cn=x,ou=a (objectClass, userCertificate;binary, description;lang-en) values ('device', "
               "'x', 'y')"
            << -1 << "-" << "insert";
        QTest::newRow("options in a set and a where")
            << "update ou=a set description;lang-en='x' where description;lang-en=y basescope;"
            << "update ou=a set description;lang-en='x' where description;lang-en=y" << 0 << "-" << "update";
        QTest::newRow("options in a select's columns")
            << "SELECT cn, userCertificate;binary FROM ou=a WHERE description;lang-en;x-b='z' subtreescope"
            << "SELECT cn, userCertificate;binary FROM ou=a WHERE description;lang-en;x-b='z'" << 2 << "-" << "select";
    }
    void aStatementHasOneReading()
    {
        QFETCH(QString, statement);
        QFETCH(QString, text);
        QFETCH(int, scope);
        QFETCH(QString, controls);
        QFETCH(QString, kind);
        const ombrel::sql::SqlText::Statement read = ombrel::sql::SqlText::readStatement(statement);
        QCOMPARE(read.text, text);
        QCOMPARE(read.scope, scope);
        QCOMPARE(read.identifiers ? read.identifiers->join(QLatin1Char('|')) : QStringLiteral("-"), controls);
        QCOMPARE(read.kind, kind);
        QCOMPARE(read.typed, statement.trimmed());
    }

    // One grammar refuses, naming what was written: two different scope words, text after a
    // quoted value, a second statement after ";" and text after the final ";". What the
    // grammar reads (a scope word after a closing quote, the engine's scope prefix, clause
    // words after quoted values, lists of quoted values) is not refused.
    void grammarRefusals_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("refusal");  // empty: not refused
        const QString afterQuote = QStringLiteral(
            "Text after the quoted value %1 is no part of the statement; the statement was not run. Written after it: %2");
        QTest::newRow("two scope words")
            << "update ou=A set description='y4' onelevelscope basescope"
            << "The statement names two different scopes, onelevelscope and basescope; write one scope word. The "
               "statement was not run.";
        QTest::newRow("two scope words, capitals, apart")
            << "SELECT cn FROM SubTreeScope ou=a WHERE cn=x BASESCOPE"
            << "The statement names two different scopes, subtreescope and basescope; write one scope word. The "
               "statement was not run.";
        QTest::newRow("text after a quoted value") << "update ou=A set description='z2' junk where cn=x"
                                                   << afterQuote.arg("'z2'", "junk");
        QTest::newRow("text after a quoted value in a where")
            << "select cn from ou=a where sn='O'Brien'" << afterQuote.arg("'O'", "Brien'");
        QTest::newRow("text after a second value") << "update ou=A set description='x', l='L5' more onelevelscope"
                                                   << afterQuote.arg("'L5'", "more");
        QTest::newRow("two statements")
            << "update uid=a,ou=P set description='imp'; update uid=b,ou=P set description='imp2' basescope"
            << "Two statements in one text: the text after \";\" is another statement, and nothing was "
               "run. The other statement: update uid=b,ou=P set description='imp2' basescope";
        QTest::newRow("two statements on two lines")
            << "select cn from ou=a;\nDELETE from ou=b basescope;"
            << "Two statements in one text: the text after \";\" is another statement, and nothing was "
               "run. The other statement: DELETE from ou=b basescope;";
        QTest::newRow("text after the final semicolon")
            << "delete from ou=a; junk" << "Nothing may follow the \";\" that ends a statement; the statement was not "
                                           "run. Written after it: junk";
        QTest::newRow("scope word after a closing quote") << "updateadd cn=a set telephoneNumber='512'basescope;" << "";
        QTest::newRow("scope word after the semicolon") << "delete from ou=a; basescope" << "";
        QTest::newRow("the engine's prefix") << "update subTreeScope;ou=a set description='x'" << "";
        QTest::newRow("clause words after quoted values")
            << "select cn from ou=a where (cn='a')or sn='b' and l='c' order by cn" << "";
        QTest::newRow("a list of quoted values") << "insert into cn=x (cn, sn) values ('a' , 'b');" << "";
        QTest::newRow("quoted controls") << "select cn from ou=a where cn='x' add ldapcontrols('1.2.3', \"1.2.4\")" << "";
        // A ";" after a scope word is the engine's prefix only where a base begins; elsewhere
        // it ends the statement, and what follows is another one.
        QTest::newRow("two statements joined at a scope word")
            << "update uid=p1,ou=P set description=new1 basescope;update uid=p2 set description=new2 basescope;"
            << "Two statements in one text: the text after \";\" is another statement, and nothing was "
               "run. The other statement: update uid=p2 set description=new2 basescope;";
        QTest::newRow("two statements joined after a name")
            << "select cn from ou=a order by cn;delete from ou=b basescope"
            << "Two statements in one text: the text after \";\" is another statement, and nothing was "
               "run. The other statement: delete from ou=b basescope";
        QTest::newRow("the prefix form after a where")
            << "delete from ou=a where cn=x subTreeScope;ou=b"
            << "Nothing may follow the \";\" that ends a statement; the statement was not run. Written after it: ou=b";
        QTest::newRow("the engine's prefix after from") << "select cn from oneLevelScope;ou=a where cn=x" << "";
        QTest::newRow("a statement after an insert's values list")
            << "insert into cn=x,ou=a (cn) values ('x')\ndelete from ou=b basescope;"
            << "Text after the VALUES list is no part of the statement; the statement was not run. Written after it: "
               "delete from ou=b basescope;";
        QTest::newRow("a scope word after the values list, a value holding a parenthesis")
            << "insert into cn=x,ou=a (cn, description) values ('x', 'a) delete') basescope;" << "";
        QTest::newRow("a statement after a quoted value and a scope word")
            << "update ou=a set description='x' basescope update ou=b set description='y' basescope"
            << "Text after the quoted value 'x' is no part of the statement; the statement was not run. Written after "
               "it: update ou=b set description='y'";
        QTest::newRow("attribute options") << "select cn;binary, description;lang-en from ou=a where "
                                              "description;lang-en='x' and userCertificate;binary=*" << "";
        QTest::newRow("a quoted value holding every word")
            << "update ou=a set description='x''; update y basescope subtreescope junk' onelevelscope;" << "";
    }
    void grammarRefusals()
    {
        QFETCH(QString, statement);
        QFETCH(QString, refusal);
        QCOMPARE(ombrel::sql::SqlText::refusalOf(ombrel::sql::SqlText::readStatement(statement)), refusal);
    }

    // Text after the controls clause is no part of the body: a statement that changes entries
    // with such text, or with a clause that never closes, is refused naming it; a SELECT
    // keeps its reading.
    void textAfterTheControlsClause_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("refusal");  // empty: not refused
        const QString left = QStringLiteral("Nothing may follow the controls clause of a statement that changes entries; "
                                            "the statement was not run. Written after the clause: ");
        QTest::newRow("delete, where after the clause")
            << "delete from ou=a add ldapcontrols(1.2.3) where cn=x onelevelscope;" << "where cn=x"
            << left + "where cn=x";
        QTest::newRow("updatereplace, capitals") << "UPDATEREPLACE ou=a SET cn='y' ADD LDAPCONTROLS('1.2.3') WHERE cn=x"
                                                 << "WHERE cn=x" << left + "WHERE cn=x";
        QTest::newRow("insert, values after the clause")
            << "insert into cn=n,ou=a (cn) add ldapcontrols(1.2.3) values ('n')" << "values ('n')" << left + "values ('n')";
        QTest::newRow("unclosed clause in a delete")
            << "delete from ou=a add ldapcontrols(1.2.3 where cn=x" << ""
            << "The controls clause has no closing parenthesis; the statement was not run: add ldapcontrols(1.2.3 where cn=x";
        QTest::newRow("select keeps its reading") << "select cn from ou=a add ldapcontrols(1.2.3) where cn=x"
                                                  << "where cn=x" << "";
        QTest::newRow("only a scope word and semicolons after it")
            << "update ou=a set description='x' add ldapcontrols(1.2.3) basescope ;" << "" << "";
        QTest::newRow("the clause inside a quoted value")
            << "update ou=a set description='add ldapcontrols(1.2.3) where z' basescope" << "" << "";
    }
    void textAfterTheControlsClause()
    {
        QFETCH(QString, statement);
        QFETCH(QString, after);
        QFETCH(QString, refusal);
        const ombrel::sql::SqlText::Statement read = ombrel::sql::SqlText::readStatement(statement);
        QCOMPARE(read.afterControls, after);
        QCOMPARE(ombrel::sql::SqlText::controlsClauseRefusal(read), refusal);
    }

    // Time words are spelled as the engine reads them outside quotes; quoted values stay.
    void timeWordsOutsideQuotes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "update x set a=1" << "update x set a=1";
        QTest::newRow("every spelling")
            << "select cn from o where a >= CurrentTimestamp and b<=CURRENTTIMESTAMP - 2 days or c=currentEndOfDay"
            << "select cn from o where a >= currenttimestamp and b<=currenttimestamp - 2 days or c=currentendofday";
        QTest::newRow("quoted value stays")
            << "insert into cn=a,o=x (cn, description) values ('a', 'currentTimeStamp')"
            << "insert into cn=a,o=x (cn, description) values ('a', 'currentTimeStamp')";
        QTest::newRow("dollar and backslash stay literal") << "$1 \\ currentTimestamp" << "$1 \\ currenttimestamp";
    }
    void timeWordsOutsideQuotes()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(ombrel::sql::SqlText::timeWordsInLowerCase(statement), expected);
    }

    // Where each statement goes, with which scope, kind and text.
    void statementsAreDispatchedByTheirFirstWord_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("reportLayout");
        QTest::addColumn<int>("paneScope");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("kind");      // changes only
        QTest::addColumn<QString>("text");  // what the port received (trimmed)

        QTest::newRow("select with word and semicolon")
            << "select cn from ou=a,dc=example,dc=com subtreescope;" << false << false << 0 << "search" << 2 << 0
            << "select cn from ou=a,dc=example,dc=com";
        QTest::newRow("select without word takes the pane's scope; a final semicolon is no part of it")
            << "select cn from ou=a,dc=example,dc=com;" << false << false << 1 << "search" << 1 << 0
            << "select cn from ou=a,dc=example,dc=com";
        QTest::newRow("predefined report") << "select cn from ou=a,dc=example,dc=com basescope" << true << false << 2
                                           << "report" << 0 << 0 << "select cn from ou=a,dc=example,dc=com";
        QTest::newRow("report layout asked for") << "select cn from ou=a,dc=example,dc=com" << false << true << 2
                                                 << "report" << 2 << 0 << "select cn from ou=a,dc=example,dc=com";
        QTest::newRow("layout-forcing marker")
            << "select cn from ou=a,dc=example,dc=com add ldapcontrols(1.2.840.113609)" << false << false << 2
            << "report" << 2 << 0 << "select cn from ou=a,dc=example,dc=com add ldapcontrols(1.2.840.113609)";
        QTest::newRow("updateadd in capitals")
            << "UPDATEADD ou=a,dc=example,dc=com set description='updateadd' basescope" << false << false << 2
            << "update" << 0 << 0 << "Update ou=a,dc=example,dc=com set description='updateadd'";
        QTest::newRow("updatereplace") << "updatereplace ou=a set cn='x'" << false << false << 1 << "update" << 1 << 5
                                       << "Update ou=a set cn='x'";
        QTest::newRow("update with date keywords")
            << "update ou=a set a=CurrentTimeStamp, b=CURRENTTIMESTAMP, c=CurrentTimeStamp" << false << false << 0
            << "update" << 0 << 2 << "update ou=a set a=currenttimestamp, b=currenttimestamp, c=currenttimestamp";
        QTest::newRow("delete") << "  Delete from ou=a subtreescope" << false << false << 0 << "delete" << 2 << -1
                                << "Delete from ou=a";
        QTest::newRow("group by") << "select cn from ou=a GROUP BY cn" << false << false << 2
                                  << "message: Operation Not Allowed | Group by Not allowed" << 2 << 0 << "";
        QTest::newRow("having") << "select cn from ou=a where Having=1" << false << false << 2
                                << "message: Operation Not Allowed | Having Not allowed" << 2 << 0 << "";
        QTest::newRow("unknown word")
            << "modify ou=a" << false << false << 2
            << "message: Unable to Run | SQL Statement should start with Select, Update, Insert or Delete" << 2 << 0
            << "";
    }
    void statementsAreDispatchedByTheirFirstWord()
    {
        QFETCH(QString, statement);
        QFETCH(bool, reports);
        QFETCH(bool, reportLayout);
        QFETCH(int, paneScope);
        QFETCH(QString, call);
        QFETCH(int, scope);
        QFETCH(int, kind);
        QFETCH(QString, text);
        Recorder recorder;
        recorder.paneScope = paneScope;
        auto runner = runnerFor(recorder);
        runner->runSql(statement, QStringLiteral("Title"), reports, reportLayout);
        QCOMPARE(recorder.calls, QStringList{call});
        if (call == QLatin1String("search") || call == QLatin1String("report")) {
            const auto &r = recorder.selects.first();
            QCOMPARE(r.statement.trimmed(), text);
            QCOMPARE(r.scope, scope);
            QCOMPARE(r.base, QStringLiteral("ou=a,dc=example,dc=com"));
            QCOMPARE(r.attributes, QStringList{QStringLiteral("cn")});
            QCOMPARE(r.title, QStringLiteral("Title"));
            QCOMPARE(r.sizeLimit, 500);   // the connection's entry limit
            QCOMPARE(r.refreshAll, false);
            QCOMPARE(r.reportLayout, call == QLatin1String("report") && !reports);
            QCOMPARE(runner->reportLayouForSQL(), r.reportLayout);
        } else if (call == QLatin1String("update") || call == QLatin1String("delete")) {
            const auto &c = recorder.changes.first();
            QCOMPARE(c.statement.trimmed(), text);
            QCOMPARE(c.scope, scope);
            QCOMPARE(c.scopeWord, SqlStatementRunner::scopeWordOf(scope));
            QCOMPARE(c.kind, kind);
            QCOMPARE(c.sizeLimit, 1000);   // the main window's maximum results
        }
    }

    void markersAreKeptForTheReportToChooseItsVariant()
    {
        Recorder recorder;
        auto runner = runnerFor(recorder);
        runner->runSql(QStringLiteral("select cn from ou=a add ldapcontrols(1.2.940.113568, 1.2.840.113556.1.4.417)"),
                       QStringLiteral("T"), false, false);
        // 1.2.940.113568 does not force the layout: a search tab, which sends no marker.
        QCOMPARE(recorder.calls, QStringList{QStringLiteral("search")});
        QCOMPARE(recorder.selects.first().controlOids,
                 (QStringList{QStringLiteral("1.2.940.113568"), QStringLiteral("1.2.840.113556.1.4.417")}));
    }

    void withoutAStatementThePaneIsRead()
    {
        Recorder recorder;
        auto runner = runnerFor(recorder);
        runner->runSql(QString(), QStringLiteral("ignored"), false, false);
        QVERIFY(recorder.editorAsked);
        QVERIFY(recorder.calls.isEmpty());   // an empty pane: nothing, not even a message

        recorder.editorText = QStringLiteral("select cn from ou=a,dc=example,dc=com");
        ombrel::shell::OmbrelMainApp::updateMaximumText(QStringLiteral("25"));
        runner->runSql(QString(), QStringLiteral("ignored"), false, false);
        ombrel::shell::OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
        QCOMPARE(recorder.calls, QStringList{QStringLiteral("search")});
        QCOMPARE(recorder.selects.first().title, QStringLiteral("SQL Search Results"));
        QCOMPARE(recorder.selects.first().sizeLimit, 25);
    }

    void failuresAreShownAndNothingOpens_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("entryLimit");
        QTest::newRow("does not parse") << "select from" << "500";
        QTest::newRow("entry limit no number") << "select cn from ou=a" << "many";
    }
    void failuresAreShownAndNothingOpens()
    {
        QFETCH(QString, statement);
        QFETCH(QString, entryLimit);
        browser->getConnectionDO()->setEntryCountLimit(entryLimit);
        Recorder recorder;
        auto runner = runnerFor(recorder);
        runner->runSql(statement, QStringLiteral("T"), false, false);
        browser->getConnectionDO()->setEntryCountLimit(QStringLiteral("500"));
        QCOMPARE(recorder.calls.size(), 1);
        QVERIFY2(recorder.calls.first().startsWith(QLatin1String("error: ")), qPrintable(recorder.calls.first()));
        QVERIFY(recorder.selects.isEmpty());
    }

    // A WHERE whose parentheses do not pair up and a FROM that names no DN are errors that
    // name what is wrong; nothing is searched.
    void faultyClausesAreNamed_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("error");
        QTest::newRow("unclosed parenthesis") << "select cn from ou=a,dc=example,dc=com where (cn=a"
                                              << "error: Unbalanced parentheses in WHERE clause: (cn=a";
        QTest::newRow("unopened parenthesis") << "select cn from ou=a,dc=example,dc=com where cn=a) or (sn=b"
                                              << "error: Unbalanced parentheses in WHERE clause: cn=a) or (sn=b";
        QTest::newRow("search base no DN")
            << "select cn from ou=People,,dc=example,dc=com where cn=a"
            << "error: Invalid DN Syntax: invalid DN \"ou=People,,dc=example,dc=com\" in the FROM clause";
        QTest::newRow("quoted search base")
            << "select cn from 'ou=People,dc=example,dc=com' where cn=a"
            << "error: Invalid DN Syntax: invalid DN \"'ou=People,dc=example,dc=com'\" in the FROM clause: a search "
               "base is written without quotes";
    }
    void faultyClausesAreNamed()
    {
        QFETCH(QString, statement);
        QFETCH(QString, error);
        Recorder recorder;
        auto runner = runnerFor(recorder);
        runner->runSql(statement, QStringLiteral("T"), false, false);
        QCOMPARE(recorder.calls, QStringList{error});
        QVERIFY(recorder.selects.isEmpty());
    }

    void changesWithoutTheirConfirmationStepChangeNothing()
    {
        Recorder recorder;
        auto runner = runnerFor(recorder, false);
        runner->runSql(QStringLiteral("delete from ou=a"), QStringLiteral("T"), false, false);
        runner->runSql(QStringLiteral("updateadd ou=a set cn='x'"), QStringLiteral("T"), false, false);
        QCOMPARE(recorder.calls,
                 (QStringList{QStringLiteral("unavailable: SQL Delete"), QStringLiteral("unavailable: SQL Update")}));
    }

    void sortMarkerRemoval_data()
    {
        QTest::addColumn<QStringList>("oids");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("both sort markers") << QStringList{"1.2.940.113568", "1.2.940.113569"}
                                           << QStringList{"1.2.940.113569"};
        QTest::newRow("base marker first") << QStringList{"1.2.940.113559", "1.2.940.113558", "1.2.3"}
                                           << QStringList{"1.2.940.113559", "1.2.3"};
        QTest::newRow("one level marker") << QStringList{"1.2.940.113559", "1.2.940.113559"}
                                          << QStringList{"1.2.940.113559"};
        QTest::newRow("other sort marker alone") << QStringList{"1.2.3", "1.2.940.113569"} << QStringList{"1.2.3"};
        QTest::newRow("no marker") << QStringList{"1.2.3"} << QStringList{"1.2.3"};
    }
    void sortMarkerRemoval()
    {
        QFETCH(QStringList, oids);
        QFETCH(QStringList, kept);
        QCOMPARE(*SqlStatementRunner::removeSortControls(oids), kept);
        QVERIFY(!SqlStatementRunner::removeSortControls(std::nullopt));
    }

    void countColumnIsRemoved()
    {
        QCOMPARE(SqlStatementRunner::replaceCountAsterickFromSql(QStringLiteral("select COUNT(*),cn from x")),
                 QStringLiteral("select ,cn from x"));
        QCOMPARE(SqlStatementRunner::replaceCountAsterickFromSql(QStringLiteral("select recount(*) from x")),
                 QStringLiteral("select recount(*) from x"));
    }

    // ---- Show in Spreadsheet Layout ----

    void spreadsheetStatements_data()
    {
        QTest::addColumn<QStringList>("dns");
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<QString>("scopeWord");
        QTest::addColumn<QString>("text");
        QTest::newRow("example") << QStringList{"OU=Sales,O=Staff"} << QStringList{"*", "cn", "mail"} << "subtreescope"
                                 << "SELECT *,cn,mail FROM OU=Sales,O=Staff\nsubtreescope\n\n";
        QTest::newRow("three in selection order")
            << QStringList{"cn=c", "cn=a", "cn=b"} << QStringList{"cn"} << "basescope"
            << "SELECT cn FROM cn=c\nbasescope\n\nSELECT cn FROM cn=a\nbasescope\n\nSELECT cn FROM cn=b\nbasescope\n\n";
        QTest::newRow("empty report list") << QStringList{"cn=x"} << QStringList{} << "onelevelscope"
                                           << "SELECT  FROM cn=x\nonelevelscope\n\n";
        QTest::newRow("names as stored") << QStringList{"cn=x"} << QStringList{"CN", "mail", "cn", "mail"}
                                         << "basescope" << "SELECT CN,mail,cn,mail FROM cn=x\nbasescope\n\n";
    }
    void spreadsheetStatements()
    {
        QFETCH(QStringList, dns);
        QFETCH(QStringList, attributes);
        QFETCH(QString, scopeWord);
        QFETCH(QString, text);
        QCOMPARE(ShowInSpreadsheet::statementText(dns, attributes, scopeWord), text);
    }

    void spreadsheetMenuItems()
    {
        QCOMPARE(ShowInSpreadsheet::menuText, QStringLiteral("Show in Spreadsheet Layout  "));
        QStringList texts;
        QStringList words;
        for (const auto &item : ShowInSpreadsheet::items()) {
            texts << item.text;
            words << item.scopeWord;
        }
        QCOMPARE(texts, (QStringList{"This Record only - basescope",
                                     "Immediate Children of this Record only - onelevelscope",
                                     "This Record and all children - subtreescope"}));
        QCOMPARE(words, (QStringList{"basescope", "onelevelscope", "subtreescope"}));
    }

    // Three entries: three reports, in selection order, each over its own DN and scope and
    // titled with its own DN.
    void spreadsheetRunsOneReportPerEntry()
    {
        Recorder recorder;
        auto runner = runnerFor(recorder);
        const QStringList dns{"ou=Sales,dc=example,dc=com", "cn=Ann Lee,ou=People,dc=example,dc=com",
                              "ou=Staff\\, North,dc=example,dc=com"};
        QVERIFY(ShowInSpreadsheet::run(*runner, dns, true, {"*", "cn"}, QStringLiteral("onelevelscope")));
        QCOMPARE(recorder.calls, (QStringList{"report", "report", "report"}));
        QVERIFY(!recorder.editorAsked);
        for (int i = 0; i < 3; ++i) {
            const auto &r = recorder.selects.at(i);
            QCOMPARE(r.base, dns.at(i));
            QCOMPARE(r.scope, 1);
            QVERIFY(r.reportLayout);
            QCOMPARE(r.title, dns.at(i));
            QCOMPARE(r.attributes, QStringList{QStringLiteral("*")});
        }
    }

    void spreadsheetDoesNothingWithoutEntries()
    {
        Recorder recorder;
        recorder.editorText = QStringLiteral("delete from ou=pane");
        auto runner = runnerFor(recorder);
        QVERIFY(!ShowInSpreadsheet::run(*runner, {}, true, {"cn"}, QStringLiteral("basescope")));
        QVERIFY(!ShowInSpreadsheet::run(*runner, {"cn=x"}, false, {"cn"}, QStringLiteral("basescope")));
        QVERIFY(recorder.calls.isEmpty());
        QVERIFY(!recorder.editorAsked);   // never the pane's text
    }

    // Every DN runs as a report over the entry it names: what the statement reader would take
    // for part of the statement is written escaped, and the base it reads is the same DN.
    void spreadsheetRunsOverEveryDn_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("written");
        QTest::newRow("quote") << "cn=O'Neil,dc=example,dc=com" << "cn=O\\27Neil,dc=example,dc=com";
        QTest::newRow("scope word") << "ou=subtreescope,dc=example,dc=com" << "ou=\\73ubtreescope,dc=example,dc=com";
        QTest::newRow("where") << "ou=Sales where ever,dc=example,dc=com" << "ou=Sales \\77here ever,dc=example,dc=com";
        QTest::newRow("having") << "cn=Having Fun,dc=example,dc=com" << "cn=\\48aving Fun,dc=example,dc=com";
        QTest::newRow("semicolon") << "cn=a\\;b,dc=example,dc=com" << "cn=a\\3Bb,dc=example,dc=com";
        QTest::newRow("line break") << "cn=a\nb,dc=example,dc=com" << "cn=a\\0Ab,dc=example,dc=com";
        QTest::newRow("fine") << "cn=Somewhere\\, Else,dc=example,dc=com" << "cn=Somewhere\\, Else,dc=example,dc=com";
    }
    void spreadsheetRunsOverEveryDn()
    {
        QFETCH(QString, dn);
        QFETCH(QString, written);
        QCOMPARE(ShowInSpreadsheet::statementText({dn}, {"cn"}, QStringLiteral("basescope")),
                 QStringLiteral("SELECT cn FROM ") + written + QStringLiteral("\nbasescope\n\n"));
        Recorder recorder;
        auto runner = runnerFor(recorder);
        QVERIFY(ShowInSpreadsheet::run(*runner, {"ou=ok,dc=example,dc=com", dn}, true, {"cn"},
                                       QStringLiteral("basescope")));
        QCOMPARE(recorder.calls, (QStringList{"report", "report"}));
        QVERIFY2(ombrel::ldap::LDAPDN::sameDn(recorder.selects.last().base, dn), qPrintable(recorder.selects.last().base));
        QCOMPARE(recorder.selects.last().scope, 0);
    }

    void severalStatementsSplitOnlyAtABlankLineBeforeAStatementWord()
    {
        QCOMPARE(SqlStatementRunner::splitStatements(QStringLiteral("select *\n\nfrom x\n")),
                 QStringList{QStringLiteral("select *\n\nfrom x\n")});
        QCOMPARE(SqlStatementRunner::splitStatements(QStringLiteral("select a from x\n\n\nSELECT b from y")),
                 (QStringList{QStringLiteral("select a from x\n\n\n"), QStringLiteral("SELECT b from y")}));
    }
};

QTEST_GUILESS_MAIN(tst_SqlStatementRunner)
#include "tst_SqlStatementRunner.moc"
