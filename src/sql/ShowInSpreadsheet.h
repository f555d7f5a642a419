#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ombrel::sql {

class SqlStatementRunner;

// The "Show in Spreadsheet Layout  " submenu of a browser's entry tree: its items show the
// selected entries as a report, one SELECT per entry over the connection's report attribute
// list, run through the tab's statement runner in the spreadsheet layout.
class ShowInSpreadsheet
{
public:
    struct Item
    {
        QString text;
        QString scopeWord;
    };
    // The submenu's text (two blanks at its end) and its three items in menu order.
    static const QString menuText;
    static const QList<Item> &items();

    // One statement per DN, in the order given: "SELECT " + the names joined by "," + " FROM "
    // + the DN as StatementDN writes it + "\n" + the scope word + "\n\n".
    static QString statementText(const QStringList &dns, const QStringList &reportAttributes,
                                 const QString &scopeWord);

    // The item's work: with no DN, or before any entry was shown in the attribute table
    // (`entryShown` false), nothing happens and false comes back. Otherwise each entry's statement runs
    // through the runner in the report layout, in the order given, titled with its own DN.
    static bool run(SqlStatementRunner &runner, const QStringList &selectedDns, bool entryShown,
                    const QStringList &reportAttributes, const QString &scopeWord);
};

} // namespace ombrel::sql
