/*
 * Writes the log of unattended runs through one shared object that keeps the file open from first
 * use until a run's end line is written. Public calls build an entry's text; a single private
 * writer masks passwords and appends under the object's lock. One mutex guards the creation of the
 * shared object, another its open file and its failure flag. After a run has ended, further
 * entries are dropped until the file is opened again by an explicit call, because fetching the
 * shared object opens it only on creation.
 */
#include "SchedulerLogListener.h"

#include "LogFiles.h"
#include "messagebox/Messages.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ombrel::log {

namespace {

// Taken before an object's m_mutex, since instance() opens the file while holding it. Code that
// holds m_mutex must therefore not call instance(), or the two locks could wait for each other.
QMutex instanceMutex;
std::unique_ptr<SchedulerLogListener> sharedInstance;

bool schedulerLogsToFile()
{
    return singletons::ReadWriteFileSingleton::preferences().logToFile;
}

} // namespace

// Members are initialised in the order the class declares them, so m_firstUse has to stay declared
// before m_renameTo, whose name is built from it.
SchedulerLogListener::SchedulerLogListener()
    : m_firstUse(util::Clock::currentDateTime())
    , m_renameTo(logDirectoryPath() + QLatin1Char('/') + datedFileName(m_firstUse))
    , m_passwordAttributes(singletons::ReadWriteFileSingleton::passwordAttributes())
{
}

SchedulerLogListener &SchedulerLogListener::instance()
{
    // Held until the file has been opened, so a second thread asking meanwhile gets an object that
    // is ready to write.
    QMutexLocker lock(&instanceMutex);
    if (!sharedInstance) {
        sharedInstance.reset(new SchedulerLogListener());
        if (schedulerLogsToFile())
            sharedInstance->createLogFileSameThread();
    }
    return *sharedInstance;
}

void SchedulerLogListener::resetForTesting()
{
    // References obtained from instance() earlier dangle after this.
    QMutexLocker lock(&instanceMutex);
    sharedInstance.reset();
}

QString SchedulerLogListener::datedFileName(const QDateTime &time)
{
    // Hours 0 and 12 both become 12, and 13 becomes 01: 5 March 2024 at 13:07:09 gives
    // "20240305010709scheduler.txt", the same name as 01:07:09 that day.
    const int hour = time.time().hour() % 12 == 0 ? 12 : time.time().hour() % 12;
    return time.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
           + time.toString(QStringLiteral("mmss")) + QStringLiteral("scheduler.txt");
}

QString SchedulerLogListener::logDirectoryPath()
{
    return QFileInfo(schedulerFile()).absolutePath();
}

QString SchedulerLogListener::schedulerFile()
{
    // Under the user's home folder, wherever the program was started from.
    return singletons::ReadWriteFileSingleton::scheulerlogs();
}

QString SchedulerLogListener::runTag()
{
    return QString::number(QCoreApplication::applicationPid());
}

QString SchedulerLogListener::getPrefixString()
{
    return QLatin1Char('|') + LogFiles::messageTime() + QLatin1Char('|') + runTag() + QStringLiteral("|  ");
}

// Sets m_out only after a successful open, so a non-null m_out is what the other methods take as
// "the log can be written".
void SchedulerLogListener::createLogFileSameThread()
{
    QMutexLocker lock(&m_mutex);
    const QString folder = logDirectoryPath();
    const QString file = schedulerFile();
    QString failure;
    if (!LogFiles::createPrivateFolder(folder))
        failure = QStringLiteral("the folder \"%1\" could not be created").arg(folder);

    if (failure.isEmpty()) {
        // A large file is moved aside once; when that fails (a file of the dated name exists
        // already) the large file stays and is appended to.
        const QFileInfo info(file);
        // QFile::rename does not replace an existing target but returns false. Failing here is not
        // fatal: the message is written and the open below goes on with the large file.
        if (info.exists() && info.size() >= rollOverSize && !QFile::rename(file, m_renameTo))
            LogFiles::writeToErrorOutput(
                QStringLiteral("Scheduler log: \"%1\" could not be renamed to \"%2\"").arg(file, m_renameTo));

        auto out = std::make_unique<QFile>(file);
        QString error;
        if (LogFiles::openForAppend(*out, &error))
            m_out = std::move(out);
        else
            failure = QStringLiteral("\"%1\" could not be opened: %2").arg(file, error);
    }
    if (failure.isEmpty())
        return;
    LogFiles::writeToErrorOutput(QStringLiteral("Scheduler log: ") + failure);
    if (!m_failureReported) {
        m_failureReported = true;
        // Runs with m_mutex held, and on first use with instanceMutex too. Neither is recursive,
        // so a handler must not call back into this log before it returns.
        messagebox::Messages::current()->notifyLater(messagebox::Messages::Severity::Warning,
                                                       QStringLiteral("Log File Error"),
                                                       QStringLiteral("The scheduler log cannot be written: %1.")
                                                           .arg(failure));
    }
}

void SchedulerLogListener::writeEntry(const QString &entry)
{
    QMutexLocker lock(&m_mutex);
    if (!m_out) {
        LogFiles::writeToErrorOutput(QStringLiteral("Scheduler log: no open file, entry dropped"));
        return;
    }
    QString error;
    if (LogFiles::appendEntry(*m_out, LogFiles::maskPasswordValues(entry, m_passwordAttributes).toUtf8(), &error)) {
        // A success re-arms the notice: two failures in a row notify once, but failure, success,
        // failure notifies twice.
        m_failureReported = false;
        return;
    }
    LogFiles::writeToErrorOutput(QStringLiteral("Scheduler log: writing \"%1\" failed: %2").arg(m_out->fileName(), error));
    if (!m_failureReported) {
        m_failureReported = true;
        messagebox::Messages::current()->notifyLater(
            messagebox::Messages::Severity::Warning, QStringLiteral("Log File Error"),
            QStringLiteral("The scheduler log \"%1\" cannot be written: %2.").arg(m_out->fileName(), error));
    }
}

void SchedulerLogListener::publishNewParagraph()
{
    if (!schedulerLogsToFile())
        return;
    const QString rule(20, QLatin1Char('-'));
    writeEntry(QLatin1Char('\n') + rule + LogFiles::messageTime() + rule + QStringLiteral(" process ") + runTag());
}

void SchedulerLogListener::publishMessage(const QString &text)
{
    if (!schedulerLogsToFile())
        return;
    writeEntry(QLatin1Char('\n') + getPrefixString() + text);
}

void SchedulerLogListener::publicEndNewParagraph()
{
    {
        // The inner block releases the lock before writeEntry takes the same non-recursive mutex.
        // The test looks at the open file and not at the setting, so a block begun in the file
        // still gets its end line after the setting is switched off.
        QMutexLocker lock(&m_mutex);
        if (!m_out)
            return;  // logging to file was off, or the run has ended already
    }
    writeEntry(QLatin1Char('\n') + QString(57, QLatin1Char('-')) + QStringLiteral(" process ") + runTag()
               + QLatin1Char('\n'));
    closeLogFile();
}

void SchedulerLogListener::closeLogFile()
{
    QMutexLocker lock(&m_mutex);
    if (!m_out)
        return;
    // Clearing the old error lets the check after close() see only what closing itself ran into.
    m_out->unsetError();  // an earlier write failure was reported already
    m_out->close();
    if (m_out->error() != QFileDevice::NoError)
        LogFiles::writeToErrorOutput(QStringLiteral("Scheduler log: closing failed: ") + m_out->errorString());
    m_out.reset();
}

bool SchedulerLogListener::isFileOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_out != nullptr;
}

} // namespace ombrel::log
