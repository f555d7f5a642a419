#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace ombrel::sql {

// Where the engine takes "now" and the facts about attributes that relative time values
// ("CurrentTimestamp - 5 days", the words in any letter case) need: the attribute's time
// editor, its syntax in the server's schema and whether the server is Active Directory. The
// program's default asks the tab of the statement's own connection (never the tab in front:
// a statement may run for one tab while another is in front), or without a tab the unattended
// run's schema; a test installs its own (tests fix the clock and the zone).
//
// Every road that runs a statement (the pane, reports, searches, export wizards, saved tasks,
// audits, imports) turns time words into times through timeValueFor, so that no filter or
// value ever reaches the server holding a time word.
struct SqlTimeContext
{
    // The current local time, with its zone or offset.
    std::function<QDateTime()> now;
    // The time editor of an attribute on a connection ("AD Time Editor", "Generalized Time
    // Editor", "Unix Time Editor", "Operational attributes:"), nothing when it has none. The
    // connection is always the statement's own: an empty name is a run without a tab (its
    // schema decides), never the tab in front.
    std::function<std::optional<QString>(const QString &attribute, const QString &connectionName)> timeEditor;
    // The syntax OID of an attribute in the connection's schema ("{length}" dropped), nothing
    // when no schema knows it. May be left empty: then only the editor decides.
    std::function<std::optional<QString>(const QString &attribute, const QString &connectionName)> syntax;
    // The editor the value-editor tables give an attribute by that schema (its own row, else
    // its syntax's row): how an unattended run, with no tab, knows an Active Directory time
    // (large-integer syntax). May be left empty.
    std::function<std::optional<QString>(const QString &attribute, const QString &connectionName)> schemaEditor;
    // Whether the statement's server counts as Active Directory or AD LDS.
    std::function<bool(const QString &connectionName)> activeDirectory;

    // The context in force (a copy: safe from any thread).
    static SqlTimeContext current();
    static void install(const SqlTimeContext &context);
    // Back to the program's default.
    static void reset();
    static SqlTimeContext programDefault();
    // The context of an unattended run (a saved task), which has no tab: every answer comes
    // from the run's own schema (LoadSchemaForUnattended, loaded through the run's session
    // before a statement is parsed) and the connection settings of the task, the same answers
    // a tab of that server gives from its schema. `taskConnectionName` names the task's
    // connection where a statement names none.
    static SqlTimeContext unattendedRun(std::function<QString()> taskConnectionName);

    // Recognises a relative time value and computes its instant: the base is now, the start
    // of today ("currentstartofday") or its end at 23:59:59 ("currentendofday"), moved by a
    // signed number of days, months, years, hours, minutes or seconds. Returns nothing when
    // the text holds no time word. What follows the time word is either nothing or one
    // offset: a sign, a whole number and a unit ("-7 days", "+ 30 days"), in any letter
    // case; anything else ("-7 days +3 hours", "- 1.5 days", "5 days") throws SQLException
    // "Not a correct syntax: " + text, and so does an offset no calendar can reach.
    static std::optional<QDateTime> resolve(const QString &text, const QDateTime &now);
    // The value text of an instant for an attribute's time editor: a Windows file time for
    // "AD Time Editor", generalized time in UTC for "Generalized Time Editor" and "Operational
    // attributes:" ("yyyyMMddHHmmssZ", "yyyyMMddHHmmss.0Z" on Active Directory: the form every
    // server reads), UTC time ("yyMMddHHmmssZ") for utcTimeKind, seconds since 1970 for "Unix
    // Time Editor"; nothing for any other editor.
    static std::optional<QString> format(const QDateTime &instant, const std::optional<QString> &editor,
                                         bool activeDirectory);
    // Whether the instant fits the time form of the editor: generalized time the years 1 to
    // 9999, UTC time 1950 to 2049, a Windows file time from 1601 on, Unix time from 1970 on;
    // none beyond the year 9999.
    static bool inRange(const QDateTime &instant, const QString &editor);
    // Whether the text holds a time word, in any letter case.
    static bool holdsTimeWord(const QString &text);

    // How time values of an attribute are written: its time editor when that is one of the
    // three time editors; else by its schema syntax ("Generalized Time Editor" for
    // generalized time, utcTimeKind for UTC time), whatever editor the attribute has
    // (operational attributes included); else, where no schema knows the attribute, an
    // operational attribute is taken as generalized time. Nothing: not a time attribute.
    std::optional<QString> timeKindOf(const QString &attribute, const QString &connectionName) const;
    // The one translation of a time word: the value text for `attribute` of the time that
    // `valueText` names, nothing when `valueText` holds no time word. Throws SQLException
    // "Not a correct syntax: " + wholeText for a value that is not a time word with at most
    // one offset, notATimeAttribute + wholeText for
    // an attribute that holds no time, and rangeMessage(attribute) + wholeText for a time the
    // attribute's form cannot hold. `wholeText` is the condition or assignment the value
    // belongs to; `connectionName` the statement's own connection.
    static std::optional<QString> timeValueFor(const QString &attribute, const QString &valueText,
                                               const QString &connectionName, const QString &wholeText);
    static inline const QString utcTimeKind = QStringLiteral("UTC Time");
    // The starts of the refusals of a time word, each followed by a blank and the text it
    // belongs to.
    static inline const QString notATimeAttribute =
        QStringLiteral("Not a correct syntax attribute must be a time attribute ");
    static inline const QString noOperator =
        QStringLiteral("Not a correct syntax must contain one of these operators (=,!=,>=,<=,~=) ");
    static inline const QString noAttribute = QStringLiteral("Not a correct syntax must contain an attribute ");
    static QString rangeMessage(const QString &attribute)
    {
        return QStringLiteral("The time is outside the range of ") + attribute + QStringLiteral(": ");
    }
};

} // namespace ombrel::sql
