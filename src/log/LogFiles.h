#pragma once

#include "util/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QFile;

namespace ombrel::log {

// What the operation logs and the scheduler log share: the time stamp, the file-name
// cleaning, the hiding of password values, and writing one entry to a log file in one piece.
class LogFiles
{
public:
    // "MM-dd-yy-HH:mm:ss" in local time.
    static QString messageTime(const QDateTime &time = util::Clock::currentDateTime());
    // The log folder of the operation logs: the home folder and the edition's log file stem.
    static QString logDirectoryPath();
    // Every * < > + / , . : ; and double quote becomes "_"; everything else stays.
    static QString replaceRestrictedCharacter(const QString &name);
    // Hides the values of the given password attributes: "attr=value" pairs, INSERT values and
    // "attr: value" / "attr:: value" (the rest of the line) as an LDIF line writes them.
    static QString maskPasswordValues(const QString &text, const QStringList &passwordAttributes);
    // Creates the folder when missing; either way it becomes private (0700), as the settings
    // folder is. False when the folder does not exist afterwards.
    static bool createPrivateFolder(const QString &folder);
    // Opens (creates) a file for appending, private to the user (0600); writes go straight
    // to the file.
    static bool openForAppend(QFile &file, QString *error);
    // Appends the bytes with one write, so entries of several writers never mix inside a
    // line. False with *error set when the write failed or was short.
    static bool appendEntry(QFile &file, const QByteArray &bytes, QString *error);
    // Writes one line to the error output in one piece.
    static void writeToErrorOutput(const QString &text);
};

} // namespace ombrel::log
