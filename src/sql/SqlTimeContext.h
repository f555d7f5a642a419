#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace ombrel::sql {

// Where the engine takes "now" and the facts about attributes that relative time values
// ("currenttimestamp - 5 days") need: the attribute's time editor and whether the server is
// Active Directory. The program's default asks the browser in front; an unattended run or a
// test installs its own (tests fix the clock and the zone).
struct SqlTimeContext
{
    // The current local time, with its zone or offset.
    std::function<QDateTime()> now;
    // The time editor of an attribute on a connection ("AD Time Editor", "Generalized Time
    // Editor", "Unix Time Editor", "Operational attributes:"), nothing when it has none. An
    // empty connection name means the browser in front.
    std::function<std::optional<QString>(const QString &attribute, const QString &connectionName)> timeEditor;
    // Whether the server counts as Active Directory or AD LDS.
    std::function<bool()> activeDirectory;

    // The context in force (a copy: safe from any thread).
    static SqlTimeContext current();
    static void install(const SqlTimeContext &context);
    // Back to the program's default.
    static void reset();
    static SqlTimeContext programDefault();

    // Recognises a relative time value and computes its instant: the base is now, the start
    // of today ("currentstartofday") or its end at 23:59:59 ("currentendofday"), moved by a
    // signed number of days, months, years, hours, minutes or seconds. Returns nothing when
    // the text holds no time word. Throws SQLException "Not a correct syntax: " + text when
    // the offset is incomplete and the time word is not at the end.
    static std::optional<QDateTime> resolve(const QString &text, const QDateTime &now);
    // The value text of an instant for an attribute's time editor: a Windows file time for
    // "AD Time Editor", generalized time for "Generalized Time Editor" and "Operational
    // attributes:" (with ".0" on Active Directory), seconds since 1970 for "Unix Time
    // Editor"; nothing for any other editor.
    static std::optional<QString> format(const QDateTime &instant, const std::optional<QString> &editor,
                                         bool activeDirectory);
    static bool holdsTimeWord(const QString &text);
};

} // namespace ombrel::sql
