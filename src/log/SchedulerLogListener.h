#pragma once

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::log {

// The one log of unattended runs: "scheduler.txt" (UTF-8) in the log folder under the
// user's home folder (the operation logs' folder), wherever the program was started from. It
// is written only while the "Log to file" setting is on. A run writes a block, every entry
// tagged with the process id P, so that the blocks of two runs at once can be told apart:
//   "\n" + 20 dashes + time + 20 dashes + " process P"   publishNewParagraph
//   "\n|" + time + "|P|  " + message                      publishMessage, once per step
//   "\n" + 57 dashes + " process P\n"                    publicEndNewParagraph, which closes the file
// A file of 10,000,000 bytes or more is moved aside to "<yyyyMMddhhmmss>scheduler.txt" (the
// time of the first use, 12-hour clock) when the log is opened.
//
// Values of password attributes are masked; a failing write is reported once through the
// registered interaction (the unattended run's default writes it to the error output). Each
// entry is written and flushed as one unit under the log's lock.
class SchedulerLogListener
{
public:
    static constexpr qint64 rollOverSize = 10000000;

    // The shared instance, created (and, with "Log to file" on, its file opened) on first use;
    // created once even when several threads ask at the same time.
    static SchedulerLogListener &instance();

    // The paths, fixed when the scheduler log is first used.
    static QString logDirectoryPath();
    static QString schedulerFile();
    QString remaneToFileIfSizeExceeded() const { return m_renameTo; }
    // The name a large file is moved to for a time: "yyyyMMddhhmmss" (12-hour clock, no
    // AM/PM marker) followed by "scheduler.txt".
    static QString datedFileName(const QDateTime &time);

    // "|" time "|" process id "|  ".
    static QString getPrefixString();
    // The process id that tags this process's entries.
    static QString runTag();

    void createLogFileSameThread();
    void publishNewParagraph();
    void publishMessage(const QString &text);
    void publicEndNewParagraph();
    void closeLogFile();
    bool isFileOpen() const;

    // Drops the shared instance so that the next use creates it again (tests only).
    static void resetForTesting();

private:
    SchedulerLogListener();
    void writeEntry(const QString &entry);

    const QDateTime m_firstUse;
    const QString m_renameTo;
    const QStringList m_passwordAttributes;
    mutable QMutex m_mutex;
    std::unique_ptr<QFile> m_out;
    bool m_failureReported = false;
};

} // namespace ombrel::log
