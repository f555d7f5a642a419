#include "LogFiles.h"

#include "shell/StaticVersion.h"
#include "util/LogCategories.h"
#include "util/PasswordValueMasker.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::log {

QString LogFiles::messageTime(const QDateTime &time)
{
    return time.toString(QStringLiteral("MM-dd-yy-HH:mm:ss"));
}

QString LogFiles::logDirectoryPath()
{
    return shell::StaticVersion::userHome() + QLatin1Char('/') + shell::StaticVersion::logFileStem;
}

QString LogFiles::replaceRestrictedCharacter(const QString &name)
{
    static const QString restricted = QStringLiteral("*<>+/,.:;\"");
    QString out = name;
    for (QChar &c : out) {
        if (restricted.contains(c))
            c = QLatin1Char('_');
    }
    return out;
}

QString LogFiles::maskPasswordValues(const QString &text, const QStringList &passwordAttributes)
{
    // A log line holds a statement after its prefix: the text is masked in pieces that each
    // start where an INSERT statement starts, so that its values are found.
    static const QRegularExpression insertStart(QStringLiteral("\\binsert\\s+into\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    QList<qsizetype> starts{0};
    for (auto it = insertStart.globalMatch(text); it.hasNext();) {
        const qsizetype at = it.next().capturedStart();
        if (at > 0)
            starts.append(at);
    }
    starts.append(text.size());
    QString out;
    for (qsizetype i = 0; i + 1 < starts.size(); ++i)
        out += util::PasswordValueMasker::maskStatement(text.mid(starts[i], starts[i + 1] - starts[i]),
                                                        passwordAttributes);
    QStringList names;
    for (const QString &a : passwordAttributes) {
        if (!a.trimmed().isEmpty())
            names.append(QRegularExpression::escape(a.trimmed()));
    }
    if (names.isEmpty())
        return out;
    // "userPassword: secret" and "userPassword:: c2VjcmV0" (an LDIF line, or a line that
    // lists an attribute and its value): the value runs to the end of the line.
    const QRegularExpression colonForm(
        QStringLiteral("(^|[\\s,(;|])(%1)(;[\\w;-]*)?(\\s*::?[ \\t]*)([^\\r\\n]+)").arg(names.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QString masked;
    qsizetype last = 0;
    auto it = colonForm.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        masked += out.mid(last, m.capturedStart(5) - last);
        masked += util::PasswordValueMasker::mask;
        last = m.capturedEnd(5);
    }
    masked += out.mid(last);
    return masked;
}

bool LogFiles::createPrivateFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // A folder made by an earlier version (or by hand) becomes private too; when that is
    // not allowed (not the owner), the files in it are still private.
    ::chmod(native.constData(), 0700);
    return QFileInfo(folder).isDir();
}

bool LogFiles::openForAppend(QFile &file, QString *error)
{
    // Created 0600 from the start (no moment in which another user could open it), and an
    // existing log of an earlier version is made private as well.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600);
    if (file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    if (error)
        *error = file.errorString();
    return false;
}

bool LogFiles::appendEntry(QFile &file, const QByteArray &bytes, QString *error)
{
    // One lock for every log file of the process: two logs of one connection name append
    // to the same file, and their entries must not mix.
    static QMutex writeLock;
    QMutexLocker lock(&writeLock);
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    if (error)
        *error = written < 0 ? file.errorString() : QStringLiteral("only part of the entry was written");
    return false;
}

void LogFiles::writeToErrorOutput(const QString &text)
{
    qCWarning(util::lcLog).noquote() << text;
}

} // namespace ombrel::log
