#pragma once

class QTableView;

namespace ombrel::shell::ui {

// Gives a table cell-by-cell navigation: the current cell is drawn highlighted (also inside a
// selected row; the table's selection behaviour stays as it is), the arrow keys and Tab move
// it (and scroll its column into view), Tab from a row's last cell to the next row; in an
// editable table Enter, a click, a double click or a key opens the cell's editor, and Tab
// moves the editor to the next editable cell. Call it after the table has its model and
// delegate.
void makeTableColumnBrowsable(QTableView *table);

} // namespace ombrel::shell::ui
