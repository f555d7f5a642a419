#pragma once

#include <QList>
#include <QString>

namespace ombrel::export_::audit {

// The canned exports of the audit dialog: 197 rows on nine tabs. A row's position in rows()
// is its index, which the settings store for the ticked exports of a connection: the order is
// a file format and never changes.
class AuditExportCatalogue
{
public:
    struct Row
    {
        int tab = 0;                    // 1 to 9
        const char16_t *caption = u"";
        const char16_t *fileStem = u"";
        const char16_t *statement = u"";
        // The statement used instead when the connection has at least two domain controllers;
        // empty for rows with one statement.
        const char16_t *multiControllerStatement = u"";
    };

    // One cell of a tab's three-column grid, row by row: a check box (index >= 0), a heading
    // picture (picture not empty) or an empty cell.
    struct Cell
    {
        int tab = 0;
        int index = -1;
        const char16_t *picture = u"";
    };

    struct Tab
    {
        const char16_t *caption;
        const char16_t *icon;
        bool equalColumns;
        bool border;
    };

    static const QList<Row> &rows();
    static const QList<Cell> &grid();
    // The nine tabs in order (tab n is tabs()[n - 1]).
    static const QList<Tab> &tabs();

    // The statement a row's box carries: the multi-controller one when the row has one and
    // the domain-controller list (first element its caption) has more than 2 elements.
    static QString statementFor(const Row &row, int controllerListSize);

    // The ticked indices as stored: every index in decimal followed by a comma.
    static QString checkedText(const QList<int> &indices);
    // The indices of a stored text; pieces that are no number or out of range are skipped.
    static QList<int> parseCheckedText(const QString &text);
};

} // namespace ombrel::export_::audit
