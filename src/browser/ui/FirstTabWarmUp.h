#pragma once

namespace ombrel::browser::ui {

// What the first connection tab of a process meets cold, done once ahead on the UI thread while
// the program starts (after its main window opened, before the user acts): the fonts the tab's
// tables and the members windows show loaded (the attribute table's row fonts and the members
// lists' markers carry family names of their own that no font here has, each costing a
// fallback search of the font configuration the first time), and the
// common characters shaped and drawn once in each of them, so that the font engines, the
// shaping plans and the glyph cache hold them when the tab paints its first rows. Nothing it
// does is seen; a second call does little (every cache hit).
void warmUpFirstTab();

} // namespace ombrel::browser::ui
