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
    // the identifiers between its parentheses, quotes removed, each trimmed (nothing when the
    // statement has no such clause outside quotes, or has it more than once: it then stays
    // whole). A clause inside a quoted value is part of that value.
    struct Controls
    {
        QString statement;
        std::optional<QStringList> identifiers;
        QString clause;      // the clause as written
        bool closed = true;  // false: the clause has no closing parenthesis
    };
    static Controls splitControls(const QString &statement);

    // Where a statement's scope word stands.
    enum class ScopePlace { None, AtEnd, BeforeControls };

    // The one record of a statement that every road works from (the pane's Run and the count
    // in its question, its export, the export wizard, a saved task's run, History and the SQL
    // import). The scope word is read at the statement's end, or just before its controls
    // clause ("... where cn=a onelevelscope add ldapcontrols(...)"); the word at the very end
    // wins when both are written, and both are taken out. The controls clause is taken out
    // outside quotes with what follows it (the clause ends a statement), and final semicolons. Text in quotes is a value
    // wherever it stands: no scope word, controls clause or semicolon is read inside it.
    struct Statement
    {
        QString text;      // the body the parsers read: without scope word, controls, final ";"
        int scope = -1;    // -1: no scope word
        std::optional<QStringList> identifiers;
        QString typed;     // the statement as given, outer blanks trimmed: what History keeps
        // The first word in lower case: "select", "insert", "update", "updateadd",
        // "updatereplace" or "delete"; empty for any other first word.
        QString kind;
        ScopePlace scopePlace = ScopePlace::None;
        // The word just before the controls clause, also when another word ends the statement.
        int scopeBeforeControls = -1;
        QString controls;  // the controls clause as written, empty for none
        bool controlsClosed = true;
        // What was written after the controls clause (trimmed, a final scope word and
        // semicolons taken out): no part of the body, so a WHERE there reads nowhere.
        QString afterControls;
    };
    static Statement readStatement(const QString &statement);
    // The refusal of a statement that changes entries (DELETE, UPDATE, UPDATEADD,
    // UPDATEREPLACE, INSERT) with text after its controls clause, or with a clause that never
    // closes (it runs to the end): that text is no part of the body, so a WHERE written there
    // would be lost and the statement would reach further than written. Empty for any other
    // statement (a SELECT keeps reading its body alone).
    static QString controlsClauseRefusal(const Statement &read);
    // The statement's kind as readStatement gives it.
    static QString kindOf(const QString &statement);
    // The time words (currentTimeStamp, currentStartOfDay, currentEndOfDay) outside quotes
    // spelled in lower case; quoted values stay exactly as written.
    static QString timeWordsInLowerCase(const QString &statement);
    // The scope a scope name stands for, in any letter case: "objectScope" and "basescope" 0,
    // "oneLevelScope" 1, "subTreeScope" 2; -1 for any other text.
    static int scopeOfName(const QString &name);
};

} // namespace ombrel::sql
