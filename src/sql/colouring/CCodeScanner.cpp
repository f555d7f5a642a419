#include "sql/colouring/CCodeScanner.h"

#include "sql/colouring/KeywordSets.h"
#include "sql/colouring/MessagesCodeScanner.h"

#include <QHash>

namespace ombrel::sql::colouring {

namespace {

using Kind = CCodeScanner::Kind;

// Filled in order; a later set replaces an earlier one for a word they share: "char", "int"
// and "float" end up types, "exception" an error word, "null", "true" and "false" warnings.
const QHash<QString, Kind> &sqlWordMap()
{
    static const QHash<QString, Kind> map = [] {
        QHash<QString, Kind> m;
        const auto add = [&m](KeywordSets::Key key, Kind kind) {
            for (const QString &word : KeywordSets::getKeywords(key))
                m.insert(word.toLower(), kind);
        };
        add(KeywordSets::Key::Keywords, Kind::Keyword);
        add(KeywordSets::Key::Types, Kind::Type);
        add(KeywordSets::Key::Successful, Kind::SuccessWord);
        add(KeywordSets::Key::Error, Kind::ErrorWord);
        add(KeywordSets::Key::Warning, Kind::WarningWord);
        for (const char *constant :
             {"NULL", "__DATE__", "__LINE__", "__TIME__", "__FILE__", "__STDC__", "bool", "TRUE", "FALSE", "EXT_TEXT"})
            m.insert(QString::fromLatin1(constant).toLower(), Kind::WarningWord);
        return m;
    }();
    return map;
}

bool isOperatorChar(QChar c)
{
    return QStringView(u";.:=-+\\*!%^&~><|").contains(c);
}

bool isBraceChar(QChar c)
{
    return QStringView(u"()[]{}").contains(c);
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(int c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A reader over the text in which reading past its end gives -1 and still counts, so that
// giving back that read keeps positions right.
struct Reader
{
    QStringView text;
    int pos;
    int read() { return pos < text.size() ? text.at(pos++).unicode() : (++pos, -1); }
    void unread() { --pos; }
};

// The directive rule: only at column 0; blanks first, then "#", "%:" or "??=", blanks, one
// character whatever it is and the identifier characters after it. Every directive line
// start is coloured alike, known name or not.
int directiveLength(QStringView text, int from, int column)
{
    if (column != 0)
        return 0;
    int i = from;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i >= n)
        return 0;
    if (text.at(i) == QLatin1Char('#'))
        i += 1;
    else if (text.mid(i).startsWith(QLatin1String("%:")))
        i += 2;
    else if (text.mid(i).startsWith(QLatin1String("?\?=")))
        i += 3;
    else
        return 0;
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i < n)
        ++i;
    while (i < n && MessagesCodeScanner::isWordPart(text.at(i)))
        ++i;
    return i - from;
}

} // namespace

int CCodeScanner::numberLength(QStringView text, int from)
{
    Reader r{text, from};
    const int first = r.read();
    int c = first;
    if (c == '+' || c == '-')
        c = r.read();
    else if (c != '.' && !isDigit(c)) {
        return 0;
    }
    if (c == '0') {
        const int next = r.read();
        if (next == 'x' || next == 'X') {
            while (isHexDigit(r.read())) {
            }
            r.unread();
            return r.pos - from;
        }
        r.unread();
    } else if (!isDigit(c)) {
        c = r.read();
    }
    if (!isDigit(c))
        return 0;
    c = r.read();
    while (isDigit(c))
        c = r.read();
    if (c == '.' && first != '.') {
        c = r.read();
        while (isDigit(c))
            c = r.read();
    }
    if (c == 'e' || c == 'E') {
        c = r.read();
        if (c == '+' || c == '-' || isDigit(c)) {
            c = r.read();
            while (isDigit(c))
                c = r.read();
        }
    }
    r.unread();
    return std::min(r.pos, int(text.size())) - from;
}

QList<CCodeScanner::Token> CCodeScanner::scan(QStringView text, int column)
{
    QList<Token> tokens;
    const auto append = [&tokens](int offset, int length, Kind kind) {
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
        if (text.mid(i).startsWith(QLatin1String("--"))) {
            append(i, n - i, Kind::DashComment);
            break;
        }
        const QChar c = text.at(i);
        if (MessagesCodeScanner::isWordStart(c)) {
            int end = i + 1;
            while (end < n && MessagesCodeScanner::isWordPart(text.at(end)))
                ++end;
            append(i, end - i, sqlWordMap().value(text.mid(i, end - i).toString().toLower(), Kind::Default));
            i = end;
            continue;
        }
        if (const int length = numberLength(text, i); length > 0) {
            append(i, length, Kind::Number);
            i += length;
            continue;
        }
        if (isOperatorChar(c)) {
            append(i, 1, Kind::Operator);
            ++i;
            continue;
        }
        if (isBraceChar(c)) {
            append(i, 1, Kind::Brace);
            ++i;
            continue;
        }
        if (const int length = directiveLength(text, i, column + i); length > 0) {
            append(i, length, Kind::Directive);
            i += length;
            continue;
        }
        append(i, 1, Kind::Default);
        ++i;
    }
    return tokens;
}

} // namespace ombrel::sql::colouring
