#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::util {

// Hides the values of password attributes in a statement before it is kept in the history
// or reaches a log: "attr=value" pairs (SET lists, WHERE conditions, update-entry commands;
// attribute options such as ";binary" included) and the values of password columns of an
// INSERT. A value is masked to its end as the statement parser delimits it: quotes toggle
// (a doubled quote stays inside), a backslash escapes the next character, and an unquoted
// value runs to the next comma, the end of its list or condition, or the next clause
// keyword. Attribute names compare ignoring letter case.
class PasswordValueMasker
{
public:
    static inline const QString mask = QStringLiteral("********");
    // Attributes whose values are always hidden.
    static QStringList builtInPasswordAttributes();

    static QString maskStatement(const QString &statement, const QStringList &passwordAttributes);
};

} // namespace ombrel::util
