#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::sql {

// The lexical rules the statement parsers share. A single or double quote opens a quoted
// value only where a value starts (at the start, after "=", ",", "(" or a comparison sign,
// blanks allowed in between), so an apostrophe inside a name (O'Brien) is an ordinary
// letter; a backslash escapes the next character, and inside a quoted value a doubled quote
// ('it''s') is one quote character. Keywords count only as whole words
// outside quotes.
class SqlText
{
public:
    // Position of the keyword (compared ignoring case) at or after `from`, outside quotes and
    // not part of a longer word; -1 when there is none. A blank inside the keyword ("order
    // by") matches any run of blanks.
    static qsizetype findKeyword(const QString &text, const QString &keyword, qsizetype from = 0);
    // Length of the keyword match found at `at` (blank runs included).
    static qsizetype keywordLength(const QString &text, const QString &keyword, qsizetype at);
    // Throws SQLException "Unclosed quote in statement" when a quoted value never ends: the
    // keywords after it could not be found, and a modifying statement would reach too far.
    static void checkQuotes(const QString &text);
    // Splits at every comma outside quotes and not escaped; items trimmed (an escaped
    // trailing blank kept); nothing after a final comma; empty items between two commas kept.
    static QStringList explodeDN(const QString &text);
    // The first character of a value outside quotes at which a quote may open.
    static bool quoteMayOpenAfter(const QString &text, qsizetype position);
    // Removes one matching pair of quotes (single or double) around the value, reading a
    // doubled quote inside as one; tells whether it did.
    static bool stripQuotes(QString &value);
    // The refusal of a modifying statement whose value for the attribute is empty once its
    // quotes are gone: the directory takes no empty value, so the statement never reaches it.
    static QString emptyValueMessage(const QString &attribute, const QString &statement);
    // Whether a value can be written between single quotes and be read back as it is: it holds
    // no quote and no backslash (a backslash escapes the next character, so a value ending in
    // one would swallow its closing quote). Writers put other values in Base64Encoded('...').
    static bool standsInQuotes(const QString &value);
    // Position of the first occurrence of c outside quotes at or after `from`; -1 for none.
    static qsizetype indexOutsideQuotes(const QString &text, QChar c, qsizetype from = 0);

    // The scope word of a statement, one rule for every road (the pane, reports, export
    // wizards, saved tasks, audits, imports): only the statement's last word counts, standing
    // after a blank, a closing quote or parenthesis (the statement files write "...'512'basescope")
    // or alone, in any letter case, followed only by blanks and semicolons:
    // "onelevelscope" 1, "subtreescope" 2, "basescope" 0. The same word elsewhere (inside a
    // quoted value, a search base, a value like "uid=onelevelscope*") is text. The word is
    // the text from `at` to `end`.
    struct ScopeWord
    {
        int scope = -1;    // -1: the statement ends with no scope word
        qsizetype at = -1;
        qsizetype end = -1;
    };
    static ScopeWord lastScopeWord(const QString &text);

    // A statement's "add ldapcontrols('oid', "oid")" clause split off: the text before it and
    // the identifiers between its parentheses, quotes removed (nothing when the statement has
    // no such clause, or has it more than once: it then stays whole).
    struct Controls
    {
        QString statement;
        std::optional<QStringList> identifiers;
    };
    static Controls splitControls(const QString &statement);
    // A statement read the one way every road reads it (the pane, its export, the export
    // wizard, a saved task's run and the SQL import): the scope word at its end taken out with
    // a final semicolon, the controls clause split off, and a scope word written just before
    // that clause ("... where cn=a onelevelscope add ldapcontrols(...)") read and taken out too.
    // The word at the very end wins when both are written; scope -1: no scope word.
    struct Statement
    {
        QString text;
        int scope = -1;
        std::optional<QStringList> identifiers;
    };
    static Statement readStatement(const QString &statement);
    // The scope a scope name stands for, in any letter case: "objectScope" and "basescope" 0,
    // "oneLevelScope" 1, "subTreeScope" 2; -1 for any other text.
    static int scopeOfName(const QString &name);
};

} // namespace ombrel::sql
