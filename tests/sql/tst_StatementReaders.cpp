// test-labels: unit
// Generated statement texts through the reader of every road that takes a statement, without a
// server: the SQL pane's runner (scripted ports record what it hands to the engine), SQL
// Import's file reader and executor (no connection: a statement it would run stops at "The
// connection is closed"), a saved task's reading and History's (the typed text read again).
// Each text gives the same record on every road or a refusal; the values written in quotes
// come back exactly in the body; no clause word, IS NULL or "?" is read inside them; and a
// text that joins two statements never gives a record that holds the second one's text.
// The generator is seeded: OMBREL_STATEMENT_SEED and OMBREL_STATEMENT_CASES change the seed
// and the number of texts (a few hundred by default); a failure prints the seed and the
// smallest text that shows it.
#include "SettingsHome.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/SqlFileReader.h"
#include "export/SqlImportExecutor.h"
#include "schedulerjobs/scheduler/RunScheduler.h"
#include "shell/OmbrelMainApp.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/SqlStatementRunner.h"
#include "sql/SqlText.h"
#include "sql/SqlTokens.h"
#include "util/OmbrelException.h"

#include <QRandomGenerator>
#include <functional>
#include <QTemporaryDir>
#include <QtTest>

using ombrel::sql::SqlStatementRunner;
using ombrel::sql::SqlText;
using ombrel::sql::SqlToken;
using ombrel::sql::SqlTokens;

namespace {

// The hard parts a value is made of: the dialect's words, clause words, operators, markers,
// separators, quotes, backslashes, line breaks and text beyond ASCII.
const QStringList &valueParts()
{
    static const QStringList parts{
        "having", "We are having lunch", "Group by department", "behaving well", "group  by", "IS NULL",
        "IS NOT NULL", "data IS NULL here", "?", "orig4?", "a ? b", ";", "a;b", "x; update uid=q set cn=z basescope;",
        "basescope", "OneLevelScope", "subtreescope;", "add ldapcontrols(1.2.3)", "order by cn", "where cn=x", " or ",
        "=", "!=", "<=", ">=", "~=", "(", ")", "*", ",", "it's", "O''Brien", "\"", "\\\\", "line\nbreak",
        "currentTimeStamp", "RandomNumbers5", "Base64Encoded(QUJD)", "count(*)", "null", "déjà vu", "Ærø", "set",
        "from", "values", "into", "delete", "select *"};
    return parts;
}

const QStringList &attributeNames()
{
    static const QStringList names{"description", "description;lang-en", "l", "userCertificate;binary",
                                   "cn;x-opt;lang-de", "telephoneNumber"};
    return names;
}

const QStringList &scopeWords()
{
    static const QStringList words{"basescope", "BaseScope", "onelevelscope", "OneLevelScope", "subtreescope",
                                   "SUBTREESCOPE"};
    return words;
}

// One generated statement: its kind, the entry it names, its SET or column items and WHERE
// items (attribute, value as meant), its scope word and where that stands.
struct Case
{
    QString kind;  // update, updateadd, updatereplace, delete, insert
    QString dn;
    QList<std::pair<QString, QString>> items;
    QList<std::pair<QString, QString>> where;
    QString scopeWord;       // empty: none
    int scopePlace = 0;      // 0 at the end, 1 before the WHERE
    bool finalSemicolon = true;
    QString marker;          // a value of its own that no other statement holds
};

QString quoted(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A value in quotes holds no backslash: a backslash escapes the next character in the
// dialect, so a generated value with one would mean another value.
QString valueOf(QRandomGenerator &random)
{
    QString value;
    const int parts = 1 + random.bounded(3);
    for (int i = 0; i < parts; ++i) {
        if (i > 0)
            value += QLatin1Char(' ');
        value += valueParts().at(random.bounded(valueParts().size()));
    }
    value.remove(QLatin1Char('\\'));
    return value.trimmed().isEmpty() ? QStringLiteral("v") : value;
}

QString render(const Case &c)
{
    QString text;
    const QString scope = c.scopeWord.isEmpty() ? QString() : QLatin1Char(' ') + c.scopeWord;
    QStringList items;
    QStringList where;
    for (const auto &[name, value] : c.where)
        where << name + QLatin1Char('=') + quoted(value);
    const QString whereText = where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    if (c.kind == QLatin1String("insert")) {
        QStringList names, values;
        for (const auto &[name, value] : c.items) {
            names << name;
            values << quoted(value);
        }
        text = QStringLiteral("insert into %1 (%2) values (%3)").arg(c.dn, names.join(QStringLiteral(", ")),
                                                                     values.join(QStringLiteral(", ")));
    } else if (c.kind == QLatin1String("delete")) {
        text = QStringLiteral("delete from ") + c.dn + (c.scopePlace == 1 ? scope : QString()) + whereText;
        if (c.scopePlace != 1)
            text += scope;
    } else {
        for (const auto &[name, value] : c.items)
            items << name + QLatin1Char('=') + quoted(value);
        text = c.kind + QLatin1Char(' ') + c.dn + QStringLiteral(" set ") + items.join(QStringLiteral(", "))
               + (c.scopePlace == 1 ? scope : QString()) + whereText;
        if (c.scopePlace != 1)
            text += scope;
    }
    if (c.finalSemicolon)
        text += QLatin1Char(';');
    return text;
}

Case generate(QRandomGenerator &random, int index)
{
    static const QStringList kinds{"update", "updateadd", "updatereplace", "delete", "insert"};
    Case c;
    c.kind = kinds.at(random.bounded(kinds.size()));
    c.marker = QStringLiteral("M%1x").arg(index);
    c.dn = QStringLiteral("uid=p%1,ou=People,dc=example,dc=com").arg(index);
    const int items = c.kind == QLatin1String("updatereplace") || c.kind == QLatin1String("delete") ? 1 : 1 + random.bounded(3);
    for (int i = 0; i < items; ++i)
        c.items << std::make_pair(attributeNames().at(random.bounded(attributeNames().size())), valueOf(random));
    c.items.first().second += QLatin1Char(' ') + c.marker;
    if (c.kind == QLatin1String("delete"))
        c.items.clear();
    if (c.kind != QLatin1String("insert")) {
        const int where = c.kind == QLatin1String("updatereplace") ? 1 : random.bounded(3);
        for (int i = 0; i < where; ++i)
            c.where << std::make_pair(c.kind == QLatin1String("updatereplace") ? c.items.first().first
                                                                                : attributeNames().at(random.bounded(attributeNames().size())),
                                      valueOf(random));
        if (c.kind == QLatin1String("delete")) {
            if (c.where.isEmpty())
                c.where << std::make_pair(QStringLiteral("cn"), QString());
            c.where.first().second += QLatin1Char(' ') + c.marker;
        }
        c.scopeWord = scopeWords().at(random.bounded(scopeWords().size()));
        c.scopePlace = random.bounded(2);
    }
    c.finalSemicolon = c.kind == QLatin1String("insert") || random.bounded(4) != 0;
    return c;
}

// The quoted values of a statement's body, as the reader reads them.
QStringList quotedValues(const QString &text)
{
    QStringList values;
    const SqlTokens tokens(text);
    for (const SqlToken &token : tokens.tokens()) {
        if (token.kind == SqlToken::Kind::Quoted)
            values << token.value;
    }
    return values;
}

QStringList meantValues(const Case &c)
{
    QStringList values;
    for (const auto &item : c.items)
        values << item.second;
    for (const auto &item : c.where)
        values << item.second;
    if (c.kind == QLatin1String("insert")) {
        QStringList inOrder;
        for (const auto &item : c.items)
            inOrder << item.second;
        return inOrder;
    }
    return values;
}

// What each road made of a text, in one line, or the first difference between roads.
struct Roads
{
    QStringList pane;    // one line per call the runner made to its ports
    QString task;        // the saved task's record
    QString history;     // History's record: the typed text read again
    QString import;      // the import's answer per row
    int importRows = 0;
};

QString recordLine(const SqlText::Statement &read)
{
    const QString refusal = SqlText::refusalOf(read);
    if (!refusal.isEmpty())
        return QStringLiteral("refused: ") + refusal;
    return QStringLiteral("%1|%2|%3|%4").arg(read.kind, read.text).arg(read.scope).arg(read.controls);
}

struct Recorder
{
    QStringList calls;

    SqlStatementRunner::Ports ports()
    {
        SqlStatementRunner::Ports p;
        p.paneScope = [] { return 2; };
        p.openReport = [this](const SqlStatementRunner::SelectRequest &r) { calls << QStringLiteral("select|") + r.statement; };
        p.openSearchResults = [this](const SqlStatementRunner::SelectRequest &r) {
            calls << QStringLiteral("select|") + r.statement;
        };
        const auto change = [this](const char *what) {
            return [this, what](const SqlStatementRunner::ChangeRequest &r) {
                calls << QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(QLatin1String(what), r.statement, r.typed)
                             .arg(r.scopeWritten ? r.scope : -1)
                             .arg(r.kind);
            };
        };
        p.runDelete = change("delete");
        p.runUpdate = change("update");
        p.message = [this](SqlStatementRunner::Severity, const QString &, const QString &text) {
            calls << QStringLiteral("message|") + text;
        };
        p.unavailable = [this](const QString &command) { calls << QStringLiteral("unavailable|") + command; };
        p.error = [this](const std::exception &e, const QString &) {
            calls << QStringLiteral("refused|") + QString::fromUtf8(e.what());
        };
        return p;
    }
};

} // namespace

class tst_StatementReaders : public QObject
{
    Q_OBJECT

    std::unique_ptr<ombrel::test::SettingsHome> home;
    std::shared_ptr<ombrel::browser::OmbrelBrowser> browser;
    QTemporaryDir files;
    quint32 seed = 9713;
    int cases = 300;

    Roads run(const QString &text)
    {
        Roads roads;
        Recorder recorder;
        SqlStatementRunner runner(browser, recorder.ports());
        runner.runSql(text, QString(), false, false);
        roads.pane = recorder.calls;
        const SqlText::Statement read = ombrel::schedulerjobs::scheduler::RunScheduler::readStatement(text);
        roads.task = recordLine(read);
        roads.history = recordLine(SqlText::readStatement(read.typed));

        const QString path = files.filePath(QStringLiteral("generated.sql"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8() + '\n');
        file.close();
        QString error;
        const auto rows = ombrel::export_::SqlFileReader::readLines(path, &error);
        roads.importRows = int(rows.size());
        QStringList answers;
        for (const auto &row : rows) {
            try {
                ombrel::export_::SqlImportExecutor::runSqlFromFile(
                    nullptr, row.getAttributeName(), row.getLineNumber(),
                    {row.getFirstLine(), row.getLastLine(), row.isEnded()});
                answers << QStringLiteral("ran");
            } catch (const std::exception &e) {
                const auto *o = dynamic_cast<const ombrel::util::OmbrelException *>(&e);
                const QString message = o ? o->fullText() : QString::fromUtf8(e.what());
                answers << (message.contains(QLatin1String("The connection is closed")) ? QStringLiteral("would run|")
                                                                                            + row.getAttributeName()
                                                                                      : QStringLiteral("refused|") + message);
            }
        }
        roads.import = answers.join(QLatin1Char('\n'));
        return roads;
    }

    // Why the roads disagree about one statement's text, or read it wrong; empty when they
    // agree and read it as meant.
    QString faultOf(const Case &c)
    {
        const QString text = render(c);
        const Roads roads = run(text);
        const SqlText::Statement read = SqlText::readStatement(text);
        if (roads.task != roads.history)
            return QStringLiteral("History reads it otherwise: ") + roads.history + QStringLiteral(" / ") + roads.task;
        if (!SqlText::refusalOf(read).isEmpty())
            return QStringLiteral("refused: ") + SqlText::refusalOf(read);
        if (read.kind != c.kind)
            return QStringLiteral("kind ") + read.kind;
        const int scope = SqlText::scopeOfName(c.scopeWord);
        if (read.scope != scope)
            return QStringLiteral("scope %1").arg(read.scope);
        if (quotedValues(read.text) != meantValues(c))
            return QStringLiteral("values ") + quotedValues(read.text).join(QLatin1Char('|'));
        // Nothing in a value is a clause word, IS NULL or a parameter.
        if (SqlText::hasClauseWord(read.text, QStringLiteral("having"))
            || SqlText::hasClauseWord(read.text, QStringLiteral("group by")))
            return QStringLiteral("a clause word read inside a value");
        if (SqlText::hasWordsOutsideQuotes(read.text, {QStringLiteral("IS"), QStringLiteral("NULL")}))
            return QStringLiteral("IS NULL read inside a value");
        ombrel::sql::JdbcLdapSelect parameters;
        parameters.sqlArgsToLdap(read.text);
        if (!parameters.getArgs().isEmpty())
            return QStringLiteral("a parameter marker read inside a value");
        // The pane hands the engine this body, with this scope.
        if (c.kind != QLatin1String("insert")) {
            if (roads.pane.size() != 1)
                return QStringLiteral("the pane: ") + roads.pane.join(QStringLiteral(" / "));
            const QStringList call = roads.pane.first().split(QLatin1Char('|'));
            if (call.size() < 4 || call.at(0) != (c.kind == QLatin1String("delete") ? "delete" : "update")
                || quotedValues(call.at(1)) != meantValues(c) || call.at(2) != text.trimmed()
                || call.at(3) != QString::number(scope))
                return QStringLiteral("the pane: ") + roads.pane.first();
        }
        // SQL Import takes the statement as one row and runs it when its scope is the base,
        // else refuses it for its scope, never for its values.
        if (c.kind == QLatin1String("insert") || c.finalSemicolon) {
            const QString expected = c.kind == QLatin1String("insert") || scope == 0
                                         ? QStringLiteral("would run|") + text
                                         : QStringLiteral("refused|Only basescope is allowed");
            if (roads.importRows != 1 || !roads.import.startsWith(expected))
                return QStringLiteral("the import (%1 rows): ").arg(roads.importRows) + roads.import;
        } else if (roads.importRows != 1 || !roads.import.startsWith(QLatin1String("refused|Lines 1 to "))
                   || !roads.import.contains(QLatin1String(" of the file were not run: the file ends inside this statement"))) {
            return QStringLiteral("the import of a statement without its end: ") + roads.import;
        }
        return {};
    }

    // Two statements in one text: a road either refuses the text or runs each statement as
    // written on its own; no record holds what the other statement wrote.
    QString jointFaultOf(const Case &first, const Case &second, const QString &joint)
    {
        const QString text = render(first) + joint + render(second);
        const Roads roads = run(text);
        const auto holdsBoth = [&](const QString &record) {
            return record.contains(first.marker) && record.contains(second.marker);
        };
        if (!roads.task.startsWith(QLatin1String("refused: ")))
            return QStringLiteral("the saved task reads one statement: ") + roads.task;
        if (roads.history != roads.task)
            return QStringLiteral("History reads it otherwise: ") + roads.history;
        for (const QString &call : roads.pane) {
            if (!call.startsWith(QLatin1String("refused|")) && holdsBoth(call.section(QLatin1Char('|'), 1, 1)))
                return QStringLiteral("the pane runs both as one: ") + call;
        }
        for (const QString &answer : roads.import.split(QLatin1Char('\n'))) {
            if (answer.startsWith(QLatin1String("would run|")) && holdsBoth(answer))
                return QStringLiteral("the import runs both as one: ") + answer;
        }
        return {};
    }

    // The smallest case that still shows a fault: items and WHERE items taken away one by one.
    Case shrink(Case c, const std::function<bool(const Case &)> &fails)
    {
        bool smaller = true;
        while (smaller) {
            smaller = false;
            for (auto *list : {&c.items, &c.where}) {
                for (qsizetype i = list->size() - 1; i >= 0 && list->size() > 1; --i) {
                    Case tried = c;
                    auto *same = list == &c.items ? &tried.items : &tried.where;
                    same->removeAt(i);
                    if (fails(tried)) {
                        c = tried;
                        smaller = true;
                    }
                }
            }
        }
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        home = std::make_unique<ombrel::test::SettingsHome>();
        auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Readers"));
        definition->setEntryCountLimit(QStringLiteral("500"));
        browser = std::make_shared<ombrel::browser::OmbrelBrowser>(definition, nullptr, false, true);
        ombrel::shell::OmbrelMainApp::updateMaximumText(QStringLiteral("1000"));
        if (const QByteArray s = qgetenv("OMBREL_STATEMENT_SEED"); !s.isEmpty())
            seed = s.toUInt();
        if (const QByteArray n = qgetenv("OMBREL_STATEMENT_CASES"); !n.isEmpty())
            cases = n.toInt();
    }

    void oneRecordOnEveryRoad()
    {
        QRandomGenerator random(seed);
        for (int i = 0; i < cases; ++i) {
            const Case c = generate(random, i);
            if (faultOf(c).isEmpty())
                continue;
            const Case smallest = shrink(c, [this](const Case &tried) { return !faultOf(tried).isEmpty(); });
            QFAIL(qPrintable(QStringLiteral("seed %1, case %2: %3\n  text: %4")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(faultOf(smallest), render(smallest))));
        }
    }

    void joinedStatementsNeverRunAsOne()
    {
        static const QStringList joints{";", "; ", ";\n", "\n", " ", ";;", ";\n\n"};
        QRandomGenerator random(seed + 1);
        for (int i = 0; i < cases; ++i) {
            Case first = generate(random, 2 * i);
            Case second = generate(random, 2 * i + 1);
            // The first ends without its ";" so that the joint decides where it ends.
            first.finalSemicolon = false;
            const QString joint = joints.at(random.bounded(joints.size()));
            if (jointFaultOf(first, second, joint).isEmpty())
                continue;
            QFAIL(qPrintable(QStringLiteral("seed %1, case %2: %3\n  text: %4")
                                 .arg(seed + 1)
                                 .arg(i)
                                 .arg(jointFaultOf(first, second, joint), render(first) + joint + render(second))));
        }
    }
};

QTEST_MAIN(tst_StatementReaders)
#include "tst_StatementReaders.moc"
