#include "FindReplaceDocumentAdapter.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace ombrel::parser {

namespace {

// The document's text with one character per position.
QString plainText(const QTextDocument &document)
{
    QString raw = document.toRawText();
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return raw;
}

} // namespace

FindReplaceDocumentAdapter::FindReplaceDocumentAdapter(QTextDocument *document)
    : m_document(document)
{
}

std::optional<FindReplaceDocumentAdapter::Region>
FindReplaceDocumentAdapter::find(int startOffset, const QString &findString, bool forwardSearch,
                                 bool caseSensitive, bool wholeWord, bool regExSearch, QString *error)
{
    m_lastMatch.reset();
    if (findString.isEmpty())
        return std::nullopt;
    QString pattern = regExSearch ? findString : QRegularExpression::escape(findString);
    if (wholeWord)
        pattern = QStringLiteral("(?<![\\w])(?:%1)(?![\\w])").arg(pattern);
    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression expression(pattern, options);
    if (!expression.isValid()) {
        if (error)
            *error = expression.errorString();
        return std::nullopt;
    }

    const QString text = plainText(*m_document);
    if (startOffset < 0 || startOffset > text.size())
        return std::nullopt;
    if (forwardSearch) {
        const QRegularExpressionMatch m = expression.match(text, startOffset);
        if (m.hasMatch())
            m_lastMatch = Region{int(m.capturedStart()), int(m.capturedLength())};
        return m_lastMatch;
    }
    // Backward: walk the matches from the beginning and keep the last one that ends at or
    // before startOffset + 1; every start is tried, so overlapping matches are found too.
    qsizetype from = 0;
    while (from <= text.size()) {
        const QRegularExpressionMatch m = expression.match(text, from);
        if (!m.hasMatch() || m.capturedEnd() > startOffset + 1)
            break;
        m_lastMatch = Region{int(m.capturedStart()), int(m.capturedLength())};
        from = m.capturedStart() + 1;
    }
    return m_lastMatch;
}

std::optional<FindReplaceDocumentAdapter::Region> FindReplaceDocumentAdapter::replace(const QString &text)
{
    if (!m_lastMatch)
        return std::nullopt;
    const Region match = *m_lastMatch;
    if (match.offset < 0 || match.offset + match.length > m_document->characterCount() - 1)
        return std::nullopt;
    QTextCursor cursor(m_document);
    cursor.setPosition(match.offset);
    cursor.setPosition(match.offset + match.length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    m_lastMatch = Region{match.offset, int(text.size())};
    return m_lastMatch;
}

} // namespace ombrel::parser
