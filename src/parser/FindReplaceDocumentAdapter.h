#pragma once

#include <QString>

#include <optional>

class QTextDocument;

namespace ombrel::parser {

// Find and replace on a text document, by character positions (a line end counts as one).
// There is no wrap-around: a search ends at the end (forward) or the beginning (backward).
class FindReplaceDocumentAdapter
{
public:
    struct Region
    {
        int offset = 0;
        int length = 0;
        bool operator==(const Region &) const = default;
    };

    explicit FindReplaceDocumentAdapter(QTextDocument *document);

    // Forward: the first match that starts at or after startOffset. Backward: the last match
    // that ends at or before startOffset + 1. The find text is taken literally unless
    // regExSearch is set (then a regular expression, "^" and "$" at line ends); wholeWord
    // wants no letter, digit or "_" right before and after the match. An empty find text finds
    // nothing. An invalid regular expression finds nothing and sets *error to its description.
    std::optional<Region> find(int startOffset, const QString &findString, bool forwardSearch,
                               bool caseSensitive, bool wholeWord, bool regExSearch,
                               QString *error = nullptr);
    // Replaces the match of the last find with the text taken literally; returns the new
    // region, or nothing when there is no match to replace or it no longer fits the document.
    std::optional<Region> replace(const QString &text);

private:
    QTextDocument *m_document;
    std::optional<Region> m_lastMatch;
};

} // namespace ombrel::parser
