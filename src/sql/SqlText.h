#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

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
    // One value of a SET or VALUES list as written after "=" (or between commas): a value that
    // starts with a quote ends at its closing quote and loses its quotes (`quoted` true);
    // text after the closing quote is refused with SQLException naming it. A value without
    // quotes is taken as written, trimmed.
    struct Value
    {
        QString text;
        bool quoted = false;
    };
    static Value readValue(const QString &written);
    // The refusal of text written after a quoted value.
    static QString textAfterQuoteMessage(const QString &quoted, const QString &after);
    // Where a "count(...*...)" column stands outside quotes, as (position, length); nothing
    // when the statement asks for no count. A value in quotes that holds "count (*)" is text.
    static std::optional<std::pair<qsizetype, qsizetype>> countColumn(const QString &statement);
    // The refusal of a modifying statement whose value for the attribute is empty once its
    // quotes are gone: the directory takes no empty value, so the statement never reaches it.
    static QString emptyValueMessage(const QString &attribute, const QString &statement);
    // Whether a value can be written between single quotes and be read back as it is: it holds
    // no quote and no backslash (a backslash escapes the next character, so a value ending in
    // one would swallow its closing quote). Writers put other values in Base64Encoded('...').
    static bool standsInQuotes(const QString &value);
    // Whether the words stand one after another as words of the statement (tokens outside
    // quotes, compared exactly): "IS NULL" in a quoted value is text.
    static bool hasWordsOutsideQuotes(const QString &text, const QStringList &words);
    // Whether a clause word ("group by", "having"; any letter case, blank runs between its
    // words) stands outside quotes as a word of its own ("Having=1" too): "We are having
    // lunch" in quotes and "behaving" are no clause.
    static bool hasClauseWord(const QString &text, const QString &clause);
    // Position of the first occurrence of c outside quotes at or after `from`; -1 for none.
    static qsizetype indexOutsideQuotes(const QString &text, QChar c, qsizetype from = 0);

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

    // The one record of a statement that every road works from (the pane's Run and the count
    // in its question, its export, the export wizard, a saved task's run, History and the SQL
    // import), read from the statement's tokens (SqlTokens). A scope word ("basescope",
    // "onelevelscope", "subtreescope", any letter case) is a word of its own outside quotes,
    // wherever it stands, and is taken out; the engine's prefix form where a base begins
    // (after FROM, INTO or an UPDATE's first word: "subTreeScope;ou=x") is left to the engine.
    // The controls clause is taken out outside quotes with what follows it (the clause ends a
    // statement), and final semicolons. Text in
    // quotes is a value wherever it stands: no scope word, controls clause or semicolon is read
    // inside it. The text is refused (`refusal`) when it names two different scopes, when a
    // quoted value is followed by anything but a comma, ")", WHERE, AND, OR, ORDER BY, DO, a
    // scope word, the controls clause or the final ";", and when anything but scope words
    // follows a ";" (two statements run together).
    // A password attribute whose value is the mask shown in its place is refused too
    // (MaskedValueCheck).
    struct Statement
    {
        QString text;      // the body the parsers read: without scope words, controls, final ";"
        int scope = -1;    // -1: no scope word
        std::optional<QStringList> identifiers;
        QString typed;     // the statement as given, outer blanks trimmed: what History keeps
        // The first word in lower case: "select", "insert", "update", "updateadd",
        // "updatereplace" or "delete"; empty for any other first word.
        QString kind;
        // The scope of a word written before the controls clause (-1: none there).
        int scopeBeforeControls = -1;
        QString controls;  // the controls clause as written, empty for none
        bool controlsClosed = true;
        // What was written after the controls clause (trimmed, a final scope word and
        // semicolons taken out): no part of the body, so a WHERE there reads nowhere.
        QString afterControls;
        // Why the text cannot run, naming what was written; empty when it can.
        QString refusal;
        // Where (in `typed`) a second statement starts after a ";", -1 for none.
        qsizetype joinedAt = -1;
    };
    static Statement readStatement(const QString &statement);
    // What refuses a statement before anything is counted or sent: its `refusal`, else the
    // controls-clause refusal below. Empty when it may run.
    static QString refusalOf(const Statement &read);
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
