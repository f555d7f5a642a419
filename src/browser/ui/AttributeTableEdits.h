#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>

namespace ombrel::browser::ui {

class AttributeTableView;
class OmbrelBrowserView;

// What the tab does with edits of its attribute table: a Value cell committed with a new
// value becomes a modification list of the shown entry (ADD for an empty row, REPLACE for a
// single-valued attribute, DELETE old plus ADD new for one value of several), applied by the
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
    // the same.
    static void modifyAttribute(OmbrelBrowserView &view, AttributeTableView *table, const OmbrelAttribute &oldRow,
                                const OmbrelAttribute &newRow);
    // The selected rows of the table: unsaved rows leave the table only; selected object
    // classes are removed without a window (with the attributes that only they allowed),
    // after the other selected values were deleted; every other value is deleted (a value of
    // several by its value, a single-valued attribute whole).
    static void deleteAttribute(OmbrelBrowserView &view, AttributeTableView *table);
};

} // namespace ombrel::browser::ui
