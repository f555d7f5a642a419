#pragma once

#include "browser/OmbrelAttribute.h"
#include "valueeditor/AttributeModifications.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QString>

class QWidget;

namespace ombrel::browser::ui {

class AttributeTableView;
class OmbrelBrowserView;

// What the tab does with edits of its attribute table: a Value cell committed with a new
// value becomes a modification list of the shown entry (ADD for an empty row, REPLACE for a
// single-valued attribute, DELETE old plus ADD new for one value of several, one REPLACE with
// the whole new list where the schema gives the attribute no equality rule), applied by the
// entry operations' modification run on the tab's session and logged in the tab's log; the
// table then reads the entry again and selects the edited row. The table's delete removes
// the selected values the same way.
class AttributeTableEdits
{
public:
    AttributeTableEdits() = delete;

    // Connects the table's write-back to modifyAttribute.
    static void install(OmbrelBrowserView &view, AttributeTableView *table);
    // One edited row: oldRow as read, newRow as edited. Nothing is sent when the value is
    // the same. A value emptied in the hex, SID or GUID dialog ("Clear" then OK) is removed
    // as "Delete This Value" removes it, after its question.
    static void modifyAttribute(OmbrelBrowserView &view, AttributeTableView *table, const OmbrelAttribute &oldRow,
                                const OmbrelAttribute &newRow);
    // The rows a delete acts on, taken when the user chooses the command, before any
    // question: what a re-read or a late answer does to the table meanwhile changes them not.
    struct ChosenRows
    {
        QString dn;
        QList<OmbrelAttribute> rows;
        // Where each row is in the table (an unsaved row leaves the table from there); a place
        // is gone once the table was read again.
        QList<QPersistentModelIndex> places;
    };
    // The table's selected rows and entry now.
    static ChosenRows chosenRows(const AttributeTableView *table);
    // The chosen rows: unsaved rows leave the table only; selected object classes are removed
    // without a window (with the attributes that only they allowed), after the other chosen
    // values were deleted; every other value is deleted (a value of several by its value, a
    // single-valued attribute whole).
    static void deleteAttribute(OmbrelBrowserView &view, AttributeTableView *table, const ChosenRows &chosen);
    // The question before values are deleted ("Are you sure you want to delete the selected
    // attribute?", naming the values and their entry), unless the preferences say not to ask;
    // true to go on.
    static bool confirmDelete(QWidget *parent, const ChosenRows &chosen);
    // How the question names the values: "name: value" a line each (a password masked, a long
    // value cut, at most ten lines and a count of the others), then "Entry: dn".
    static QString subjectOf(const ChosenRows &chosen);

    // The editor a row of the table opens in (its attribute's editor, or the hex dialog for
    // bytes that are not text).
    static QString editorFor(const AttributeTableView *table, const OmbrelAttribute &row);
    // How the table's rows travel: bytes or text per row, and the stored values of an
    // attribute the schema gives no equality rule.
    static valueeditor::ValueFacts valueFacts(const OmbrelBrowserView &view, const AttributeTableView *table);

};

} // namespace ombrel::browser::ui
