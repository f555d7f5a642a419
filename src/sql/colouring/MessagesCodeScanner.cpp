/*
 * Walks message text from left to right and cuts it into comment, word and default tokens. Each
 * word is lowered and looked up in one map built from the KeywordSets message sets. The tokens
 * cover the text without gaps, and CTextTools turns them into formats.
 */
#include "sql/colouring/MessagesCodeScanner.h"

#include "sql/colouring/KeywordSets.h"

#include <QHash>

namespace ombrel::sql::colouring {

namespace {

// Later sets replace earlier ones for a word they share (none do today).
const QHash<QString, MessagesCodeScanner::Kind> &wordMap()
{
    // Built on the first lookup and then shared by later scans, so the word sets are not merged
    // again for each line.
    static const QHash<QString, MessagesCodeScanner::Kind> map = [] {
        QHash<QString, MessagesCodeScanner::Kind> m;
        const auto add = [&m](KeywordSets::Key key, MessagesCodeScanner::Kind kind) {
            for (const QString &word : KeywordSets::getKeywords(key))
                m.insert(word, kind);
        };
        add(KeywordSets::Key::Successful, MessagesCodeScanner::Kind::SuccessWord);
        add(KeywordSets::Key::Error, MessagesCodeScanner::Kind::ErrorWord);
        add(KeywordSets::Key::Warning, MessagesCodeScanner::Kind::WarningWord);
        add(KeywordSets::Key::ConsoleCommands, MessagesCodeScanner::Kind::OperationWord);
        return m;
    }();
    return map;
}

} // namespace

bool MessagesCodeScanner::isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.category() == QChar::Symbol_Currency
           || c.category() == QChar::Punctuation_Connector;
}

// Digits may continue a word but not start one: "error2" is a single word, is not in the map and
// stays default text.
bool MessagesCodeScanner::isWordPart(QChar c)
{
    return isWordStart(c) || c.isDigit() || c.isMark() || c.category() == QChar::Number_Letter;
}

QList<MessagesCodeScanner::Token> MessagesCodeScanner::scan(QStringView text)
{
    QList<Token> tokens;
    const auto append = [&tokens](int offset, int length, Kind kind) {
        // Joins default text only when it touches the previous token. "2 rows copied" gives one
        // default token at 0 (length 7), since "rows" is not in the map, and an operation word at
        // 7 (length 6).
        if (kind == Kind::Default && !tokens.isEmpty() && tokens.last().kind == Kind::Default
            && tokens.last().offset + tokens.last().length == offset) {
            tokens.last().length += length;
            return;
        }
        tokens.append({offset, length, kind});
    };
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        // Tested at each position outside a word. A single "-" fails the test, is no word start
        // either, and becomes default text below.
        if (text.mid(i).startsWith(QLatin1String("--"))) {
            append(i, n - i, Kind::DashComment);
            break;
        }
        if (isWordStart(text.at(i))) {
            int end = i + 1;
            while (end < n && isWordPart(text.at(end)))
                ++end;
            // Only the lookup key is lowered; offset and length are those of the original text.
            append(i, end - i, wordMap().value(text.mid(i, end - i).toString().toLower(), Kind::Default));
            i = end;
            continue;
        }
        // Advancing by one character here is what keeps the loop moving past spaces, digits and
        // punctuation.
        append(i, 1, Kind::Default);
        ++i;
    }
    return tokens;
}

} // namespace ombrel::sql::colouring
