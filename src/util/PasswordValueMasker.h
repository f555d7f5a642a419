#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::util {

// Hides the values of password attributes in a statement before it is kept in the history:
// "attr=value" pairs (SET lists, WHERE conditions, update-entry commands) and the values of
// password columns of an INSERT. Attribute names compare ignoring letter case.
class PasswordValueMasker
{
public:
    static inline const QString mask = QStringLiteral("********");
    // Attributes whose values are always hidden.
    static QStringList builtInPasswordAttributes();

    static QString maskStatement(const QString &statement, const QStringList &passwordAttributes);
};

} // namespace ombrel::util
