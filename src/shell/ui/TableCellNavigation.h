#pragma once

class QTableView;

namespace ombrel::shell::ui {

// Gives an editable table cell-by-cell navigation: the arrow keys move the current cell (and
// scroll its column into view), Enter, a click, a double click or a key opens the cell's
// editor, and Tab moves the editor to the next editable cell, from a row's last cell to the
// first editable cell of the next row. Call it after the table has its model and delegate.
void makeTableColumnBrowsable(QTableView *table);

} // namespace ombrel::shell::ui
