/*
 * Turns static word tables into hash sets and hands them out by key. The keyword set joins three
 * tables; types and directives have one each, and the short message sets are written out in place.
 * The sets are built together on the first getKeywords call, whatever key it asks for, and later
 * calls return references to the same objects. MessagesCodeScanner builds its word map from the
 * success, error, warning and console command sets.
 */
#include "sql/colouring/KeywordSets.h"

#include <cstddef>

namespace ombrel::sql::colouring {

namespace {

// The SQL editor's keywords, in the three groups they are added in: C statement and
// declaration words, the SQL reserved words (which repeat a few of the first group) and the
// dialect's own words. A word added twice is held once: 327 words in all.
const char *const statementWords[] = {
    "asm", "auto", "break", "case", "const", "continue", "default", "do", "else", "enum", "extern", "for",
    "goto", "if", "inline", "register", "restrict", "return", "sizeof", "static", "struct", "switch", "typedef",
    "union", "volatile", "while"};

// Words such as "case", "else", "union" and "default" are held only in the statement table above,
// so SQL text relies on that table too. "exception" is listed here and also in the error set; the
// sets do not exclude each other.
const char *const sqlReservedWords[] = {
    "absolute", "action", "add", "admin", "after", "aggregate", "alias", "all", "allocate", "alter", "any",
    "are", "array", "as", "asc", "assertion", "at", "authorization", "before", "begin", "binary", "bit", "blob",
    "boolean", "both", "breadth", "by", "call", "cascade", "cascaded", "cast", "catalog", "char", "character",
    "check", "class", "clob", "close", "collate", "collation", "column", "commit", "completion", "connect",
    "connection", "constraint", "constraints", "constructor", "corresponding", "create", "cross", "cube",
    "current", "current_date", "current_path", "current_role", "current_time", "current_timestamp",
    "current_user", "cursor", "cycle", "data", "date", "day", "deallocate", "dec", "decimal", "declare",
    "deferrable", "deferred", "delete", "depth", "deref", "desc", "describe", "descriptor", "destroy",
    "destructor", "deterministic", "diagnostics", "dictionary", "disconnect", "distinct", "domain", "drop",
    "dynamic", "each", "end", "end_exec", "equals", "escape", "every", "except", "exception", "exec", "execute",
    "external", "false", "fetch", "first", "float", "foreign", "found", "free", "from", "full", "function",
    "general", "get", "global", "go", "grant", "group", "grouping", "having", "host", "hour", "identity",
    "ignore", "immediate", "in", "indicator", "initialize", "initially", "inner", "inout", "input", "insert",
    "int", "integer", "intersect", "interval", "into", "isolation", "iterate", "join", "key", "language",
    "large", "last", "lateral", "leading", "left", "less", "level", "like", "limit", "local", "localtime",
    "localtimestamp", "locator", "map", "match", "minute", "modifies", "modify", "module", "month", "names",
    "national", "natural", "nchar", "nclob", "new", "next", "no", "none", "not", "null", "numeric", "object",
    "of", "off", "old", "on", "only", "open", "operation", "option", "order", "ordinality", "out", "outer",
    "output", "pad", "parameter", "parameters", "partial", "path", "postfix", "precision", "prefix", "preorder",
    "prepare", "preserve", "primary", "prior", "privileges", "procedure", "public", "read", "reads", "real",
    "recursive", "ref", "references", "referencing", "relative", "result", "returns", "revoke", "right", "role",
    "rollback", "rollup", "routine", "row", "rows", "savepoint", "schema", "scope", "scroll", "search",
    "second", "section", "select", "sequence", "session", "session_user", "set", "sets", "size", "smallint",
    "some", "space", "specific", "specifictype", "sql", "sqlexception", "sqlstate", "sqlwarning", "start",
    "state", "statement", "structure", "system_user", "table", "temporary", "terminate", "than", "then", "time",
    "timestamp", "timezone_hour", "timezone_minute", "to", "trailing", "transaction", "translation", "treat",
    "trigger", "true", "under", "unique", "unknown", "unnest", "update", "usage", "user", "using", "value",
    "values", "varchar", "variable", "varying", "view", "when", "whenever", "where", "with", "without", "work",
    "write", "year", "zone"};

// Lookups are by whole word, so each spelling needs its own entry: "currenttimestamp" here does
// not cover "current_timestamp" above, nor "days" the reserved word "day".
const char *const dialectWords[] = {
    "randomnumbers9", "randomalphabets9", "updatereplace", "updateadd", "onelevelscope", "subtreescope",
    "basescope", "currenttimestamp", "days", "years", "months", "hours", "minutes", "seconds",
    "currentstartofday", "currentendofday"};

// "char", "float" and "int" are also reserved words above and so are in both the keyword and the
// type set. Which style such a word gets is decided by the code that combines the sets, not here.
const char *const typeWords[] = {"char", "double", "float", "int", "long", "short", "signed", "unsigned", "void",
                                 "_bool", "_complex", "_imaginary"};

// Entries include their leading "#", and the bare "#" is an entry of its own. "_Pragma" is the one
// without it, and its capital must stay because these names are compared with their case.
const char *const directiveWords[] = {"#", "#define", "#undef", "#if", "#ifdef", "#ifndef", "#else",
                                      "#endif", "#include", "#line", "#error", "#pragma", "#elif", "_Pragma"};

// N is deduced from the array, so a table needs neither a count nor an end marker, and adding a
// word means editing the table alone. A plain pointer would not compile here. Inserting a word the
// set already has changes nothing, so tables may overlap.
template<std::size_t N>
void addAll(QSet<QString> &set, const char *const (&words)[N])
{
    for (const char *w : words)
        set.insert(QString::fromLatin1(w));
}

} // namespace

bool isCPP(ParserLanguage language)
{
    return language == ParserLanguage::CPP;
}

// Goes through isCPP, so a language added to the enum would be named "C" until this is extended.
QString toString(ParserLanguage language)
{
    return isCPP(language) ? QStringLiteral("C++") : QStringLiteral("C");
}

// The language parameter is unnamed because the result does not depend on it. The reference stays
// valid after the call, since it refers to a static set.
const QSet<QString> &KeywordSets::getKeywords(Key key, ParserLanguage)
{
    // Static because it is returned by reference; a local set would be gone when the call ends.
    static const QSet<QString> empty;
    // C++ runs the initialiser of a local static once, even when several threads make the first
    // call together. The order of the three addAll calls does not matter, as a set keeps no order
    // and no duplicates.
    static const QSet<QString> keywords = [] {
        QSet<QString> s;
        addAll(s, statementWords);
        addAll(s, sqlReservedWords);
        addAll(s, dialectWords);
        return s;
    }();
    static const QSet<QString> types = [] {
        QSet<QString> s;
        addAll(s, typeWords);
        return s;
    }();
    static const QSet<QString> directives = [] {
        QSet<QString> s;
        addAll(s, directiveWords);
        return s;
    }();
    // Related forms are listed one by one because only whole words match: "successful" and
    // "successfully" are both here, while "success" is in neither this set nor the other message
    // sets and stays default text.
    static const QSet<QString> successful{QStringLiteral("successful"), QStringLiteral("successfully"),
                                          QStringLiteral("processed"), QStringLiteral("processing")};
    static const QSet<QString> error{QStringLiteral("error"), QStringLiteral("exception")};
    static const QSet<QString> warning{QStringLiteral("warning"), QStringLiteral("skipping")};
    // MessagesCodeScanner shows these as operation words; CCodeScanner has no such kind among its
    // tokens.
    static const QSet<QString> consoleCommands{
        QStringLiteral("copied"),    QStringLiteral("deleted"), QStringLiteral("moved"),   QStringLiteral("modified"),
        QStringLiteral("cut"),       QStringLiteral("connected"), QStringLiteral("created"), QStringLiteral("renamed"),
        QStringLiteral("added"),     QStringLiteral("removed")};
    // A new key needs its own case here as well as its set; without one it would fall through to
    // the empty set and its words would go uncoloured with no error raised.
    switch (key) {
    case Key::Keywords:
        return keywords;
    case Key::Types:
        return types;
    case Key::PpDirective:
        return directives;
    case Key::Successful:
        return successful;
    case Key::Error:
        return error;
    case Key::Warning:
        return warning;
    case Key::ConsoleCommands:
        return consoleCommands;
    // Keys without words share the empty set, so callers can loop over or search the result
    // without checking the key.
    case Key::Member:
    case Key::Empty:
        break;
    }
    return empty;
}

} // namespace ombrel::sql::colouring
