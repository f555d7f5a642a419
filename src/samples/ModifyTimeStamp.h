#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTextStream;

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::samples {

// Moves a user entry's passwordExpirationTime forward (or back) by a number of days and shows
// the value before and after. Arguments: host (or host:port), port, login DN, password ("-":
// read from standard input), user DN, day extension.
class ModifyTimeStamp
{
public:
    // The value of the entry's passwordExpirationTime, or nothing (also after a failed read,
    // which prints "Failed to read: " and "Error: ").
    static std::optional<QString> GetTime(QTextStream &out, ldap::LDAPConnection &connection, const QString &dn);
    // The value moved by `days` days (in UTC, the time of day kept); nothing for a value that
    // is not fourteen digits and a "Z".
    static std::optional<QString> extendTime(const QString &value, int days);
    // Prints the value as a readable date line.
    static void printTime(QTextStream &out, const QString &value);

    static int main(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace ombrel::samples
