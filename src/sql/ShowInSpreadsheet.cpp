#include "ShowInSpreadsheet.h"

#include "sql/SqlStatementRunner.h"
#include "sql/StatementDN.h"

namespace ombrel::sql {

const QString ShowInSpreadsheet::menuText = QStringLiteral("Show in Spreadsheet Layout  ");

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
        text += QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + StatementDN::written(dn)
                + QLatin1Char('\n') + scopeWord + QStringLiteral("\n\n");
    return text;
}

bool ShowInSpreadsheet::run(SqlStatementRunner &runner, const QStringList &selectedDns, bool entryShown,
                            const QStringList &reportAttributes, const QString &scopeWord)
{
    if (selectedDns.isEmpty() || !entryShown)
        return false;
    // One statement per entry, each run on its own so that its tab is titled after its own
    // entry (one title for the whole text would name every tab after the last entry).
    for (const QString &dn : selectedDns)
        runner.runSql(statementText({dn}, reportAttributes, scopeWord), dn, false, true);
    return true;
}

} // namespace ombrel::sql
