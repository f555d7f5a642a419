#pragma once

#include <memory>

class QMimeData;

namespace ombrel::util::ui {

// What a text editor of the program inserts of data pasted or dropped into it, whatever
// another program offers: new data of our own holding only the data's plain text (and its
// HTML when `richText`), or nullptr when there is nothing to insert (no data, an empty
// clipboard, an image, a file list without a text form).
//
// Why the copy: the toolkit's insertFromMimeData reads the first format of the data before it
// looks for text, and data from another process may have no format at all (an empty
// clipboard, one whose owner has ended or does not answer in time). That read ends the
// program. The copy always has a text format first, and carries no markdown or rich-text
// offer that a plain-text editor would otherwise render instead of taking the text.
std::unique_ptr<QMimeData> pastedData(const QMimeData *source, bool richText);

} // namespace ombrel::util::ui
