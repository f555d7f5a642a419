#include "StatementDN.h"

#include <QStringList>

#include <algorithm>

namespace ombrel::sql {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A character the statement reader would read as part of the statement rather than of the DN.
bool readAsStatement(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char(';') || c == QLatin1Char('(')
           || c == QLatin1Char(')') || c.unicode() < 0x20 || c.unicode() == 0x7f
           || (c.isSpace() && c != QLatin1Char(' '));
}

// The RFC 4514 hexadecimal escape of a character: one "\XX" per byte of its UTF-8 form.
QString hexEscape(const QString &character)
{
    QString out;
    for (const char byte : character.toUtf8())
        out += QLatin1Char('\\') + QStringLiteral("%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

// One character of the text at i (a surrogate pair taken whole).
QString characterAt(const QString &text, qsizetype i)
{
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return text.mid(i, 2);
    return text.mid(i, 1);
}

// Words the reader takes as words of the statement wherever they stand on their own outside
// quotes, or where a DN may end.
bool isDialectWord(const QString &word)
{
    static const QStringList words{QStringLiteral("basescope"),
                                   QStringLiteral("onelevelscope"),
                                   QStringLiteral("subtreescope"),
                                   QStringLiteral("objectscope"),
                                   QStringLiteral("where"),
                                   QStringLiteral("set"),
                                   QStringLiteral("from"),
                                   QStringLiteral("into"),
                                   QStringLiteral("values"),
                                   QStringLiteral("order"),
                                   QStringLiteral("group"),
                                   QStringLiteral("having"),
                                   QStringLiteral("ldapcontrols"),
                                   QStringLiteral("currenttimestamp"),
                                   QStringLiteral("currentstartofday"),
                                   QStringLiteral("currentendofday")};
    return words.contains(word, Qt::CaseInsensitive);
}

// The time words are read wherever they stand outside quotes, also inside a longer word
// ("wherecurrentTimeStamp"), and spelt in lower case: the first letter of each is escaped.
QString withTimeWordsEscaped(const QString &word)
{
    static const QStringList timeWords{QStringLiteral("currenttimestamp"), QStringLiteral("currentstartofday"),
                                       QStringLiteral("currentendofday")};
    QString out;
    qsizetype i = 0;
    while (i < word.size()) {
        const auto found = std::find_if(timeWords.cbegin(), timeWords.cend(), [&](const QString &timeWord) {
            return QStringView(word).mid(i, timeWord.size()).compare(timeWord, Qt::CaseInsensitive) == 0;
        });
        if (found != timeWords.cend()) {
            out += hexEscape(word.mid(i, 1)) + word.mid(i + 1, found->size() - 1);
            i += found->size();
        } else {
            out += word.at(i++);
        }
    }
    return out;
}

} // namespace

QString StatementDN::written(const QString &dn)
{
    QString out;
    out.reserve(dn.size() + 8);
    const qsizetype n = dn.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = dn.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 2 < n && isHexDigit(dn.at(i + 1)) && isHexDigit(dn.at(i + 2))) {
                out += dn.mid(i, 3);
                i += 3;
            } else if (i + 1 < n) {
                const QString escaped = characterAt(dn, i + 1);
                if (readAsStatement(escaped.front()) || escaped == QLatin1String(" "))
                    out += hexEscape(escaped);
                else
                    out += QLatin1Char('\\') + escaped;
                i += 1 + escaped.size();
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        // A letter here starts a word: the letters before it, if any, were consumed with it,
        // and an escape's hexadecimal digits are no letters of a word.
        if (isAsciiLetter(c)) {
            qsizetype end = i;
            while (end < n && isAsciiLetter(dn.at(end)))
                ++end;
            const QString word = dn.mid(i, end - i);
            out += isDialectWord(word) ? hexEscape(word.left(1)) + word.mid(1) : withTimeWordsEscaped(word);
            i = end;
            continue;
        }
        const QString character = characterAt(dn, i);
        out += readAsStatement(c) ? hexEscape(character) : character;
        i += character.size();
    }
    return out;
}

} // namespace ombrel::sql
