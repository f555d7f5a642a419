#include "ShowInSpreadsheet.h"

#include "sql/SqlStatementRunner.h"
#include "sql/SqlText.h"

namespace ombrel::sql {

const QString ShowInSpreadsheet::menuText = QStringLiteral("Show in Spreadsheet Layout  ");
const QString ShowInSpreadsheet::refusalTitle = QStringLiteral("Show in Spreadsheet Layout");

const QList<ShowInSpreadsheet::Item> &ShowInSpreadsheet::items()
{
    static const QList<Item> list{
        {QStringLiteral("This Record only - basescope"), QStringLiteral("basescope")},
        {QStringLiteral("Immediate Children of this Record only - onelevelscope"), QStringLiteral("onelevelscope")},
        {QStringLiteral("This Record and all children - subtreescope"), QStringLiteral("subtreescope")},
    };
    return list;
}

QString ShowInSpreadsheet::statementText(const QStringList &dns, const QStringList &reportAttributes,
                                         const QString &scopeWord)
{
    const QString fields = reportAttributes.join(QLatin1Char(','));
    QString text;
    for (const QString &dn : dns)
        text += QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + dn + QLatin1Char('\n') + scopeWord
                + QStringLiteral("\n\n");
    return text;
}

QString ShowInSpreadsheet::dnProblem(const QString &dn)
{
    // The runner takes a scope word from anywhere in the text and refuses these words
    // anywhere; the parser ends the FROM part at a keyword and reads "scope;base" at a
    // semicolon; a quote opens a quoted text.
    if (dn.contains(QLatin1Char('\'')) || dn.contains(QLatin1Char('"')))
        return QStringLiteral("a quote");
    if (dn.contains(QLatin1Char('\n')) || dn.contains(QLatin1Char('\r')))
        return QStringLiteral("a line break");
    if (dn.contains(QLatin1Char(';')))
        return QStringLiteral("a semicolon");
    const QString lower = dn.toLower();
    for (const char *word : {"basescope", "onelevelscope", "subtreescope"}) {
        if (lower.contains(QLatin1String(word)))
            return QStringLiteral("the word \"%1\"").arg(QLatin1String(word));
    }
    for (const char *word : {"group by", "having"}) {
        if (lower.contains(QLatin1String(word)))
            return QStringLiteral("the word \"%1\"").arg(QLatin1String(word));
    }
    for (const char *keyword : {"where", "order by"}) {
        if (SqlText::findKeyword(dn, QLatin1String(keyword)) >= 0)
            return QStringLiteral("the word \"%1\"").arg(QLatin1String(keyword));
    }
    return {};
}

QString ShowInSpreadsheet::refusalText(const QString &dn, const QString &problem)
{
    return QStringLiteral("The entry \"%1\" cannot be shown in the spreadsheet layout: its DN holds %2, which a SQL "
                          "statement cannot carry.")
        .arg(dn, problem);
}

bool ShowInSpreadsheet::run(SqlStatementRunner &runner, const QStringList &selectedDns, bool entryShown,
                            const QStringList &reportAttributes, const QString &scopeWord)
{
    if (selectedDns.isEmpty() || !entryShown)
        return false;
    for (const QString &dn : selectedDns) {
        const QString problem = dnProblem(dn);
        if (!problem.isEmpty()) {
            runner.showMessage(SqlStatementRunner::Severity::Warning, refusalTitle, refusalText(dn, problem));
            return false;
        }
    }
    // One statement per entry, each run on its own so that its tab is titled after its own
    // entry (one title for the whole text would name every tab after the last entry).
    for (const QString &dn : selectedDns)
        runner.runSql(statementText({dn}, reportAttributes, scopeWord), dn, false, true);
    return true;
}

} // namespace ombrel::sql
