/*
 * Masks log lines, appends them to a file and posts them to panes. The file side is a small state
 * machine under m_mutex: an open is pending, deferred, failed or done, and openLocked makes the
 * moves between the last three. Code that needs the file first waits on m_openFinished until no
 * open is pending. Background work is counted under a second mutex, so that the destructor can
 * wait for tasks that still use this object. Pane work needs no lock because it is queued to the
 * object's own thread.
 */
#include "LogListener.h"

#include "LogFiles.h"
#include "messagebox/Messages.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/WorkerPool.h"
#include "util/Clock.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace ombrel::log {

namespace {

bool logToFile()
{
    return singletons::ReadWriteFileSingleton::preferences().logToFile;
}

// The text of a file with every line (ended by "\n", "\r" or "\r\n") followed by "\n".
QString linesWithLineFeeds(const QString &content)
{
    QString out;
    // One extra place is enough: only an unterminated last line grows, while "\r\n" shrinks to one
    // character.
    out.reserve(content.size() + 1);
    qsizetype i = 0;
    const qsizetype n = content.size();
    while (i < n) {
        qsizetype end = i;
        while (end < n && content.at(end) != QLatin1Char('\n') && content.at(end) != QLatin1Char('\r'))
            ++end;
        out += QStringView(content).mid(i, end - i);
        out += QLatin1Char('\n');
        // Steps over the second half of "\r\n", which would otherwise count as an empty line.
        // "a\r\nb\rc" becomes "a\nb\nc\n": the first line ends at 1, moves to 2, and the next
        // starts at 3.
        if (end < n && content.at(end) == QLatin1Char('\r') && end + 1 < n && content.at(end + 1) == QLatin1Char('\n'))
            ++end;
        i = end + 1;
    }
    return out;
}

} // namespace

// The password attributes are read once here and stay fixed for the life of the log, so mask() can
// use them on any thread without the lock.
LogListener::LogListener(const QString &connectionName, const QString &bindDN, QObject *parent)
    : QObject(parent)
    , m_connectionName(connectionName)
    , m_replacedConnectionName(replaceRestrictedCharacter(connectionName))
    , m_passwordAttributes(singletons::ReadWriteFileSingleton::passwordAttributes())
    , m_bindDN(bindDN)
{
    if (logToFile())
        createLogFile();
}

LogListener::~LogListener()
{
    // The tasks capture this object, so they must end before its members go away.
    waitForBackgroundWork();
    closeLogFile();
}

QString LogListener::getPrefixString() const
{
    // getBindDN copies the DN under the lock; the prefix is then built from the copy without
    // holding it.
    return getPrefixString(std::optional<QString>(getBindDN()));
}

QString LogListener::getPrefixString(const std::optional<QString> &bindDN)
{
    QString prefix = QLatin1Char('|') + LogFiles::messageTime() + QStringLiteral("|  ");
    if (bindDN)
        prefix += (bindDN->isEmpty() ? QStringLiteral("Anonymous") : *bindDN) + QStringLiteral(" |  ");
    return prefix;
}

QString LogListener::replaceRestrictedCharacter(const QString &name)
{
    return LogFiles::replaceRestrictedCharacter(name);
}

QString LogListener::getBindDN() const
{
    QMutexLocker lock(&m_mutex);
    return m_bindDN;
}

void LogListener::setBindDN(const QString &bindDN)
{
    QMutexLocker lock(&m_mutex);
    m_bindDN = bindDN;
}

QString LogListener::getFileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileName;
}

QString LogListener::fileForOpening()
{
    QMutexLocker lock(&m_mutex);
    // Waiting releases the mutex, which the opening task needs to finish; the loop tests the flag
    // again after each wake-up.
    while (m_openPending)
        m_openFinished.wait(&m_mutex);
    if (m_creationDeferred && !m_closedForGood && logToFile())
        openLocked(true);
    return m_fileName;
}

bool LogListener::isFileOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_out != nullptr;
}

bool LogListener::isFileNotFound() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileNotFound;
}

QString LogListener::mask(const QString &text) const
{
    return LogFiles::maskPasswordValues(text, m_passwordAttributes);
}

// ---- the file ----

void LogListener::openLocked(bool create)
{
    const QString folder = LogFiles::logDirectoryPath();
    QString failure;
    if (!LogFiles::createPrivateFolder(folder)) {
        failure = QStringLiteral("the folder \"%1\" could not be created").arg(folder);
    } else {
        // A deferred file keeps the name chosen when it was deferred, even if its first line comes
        // after midnight. In other cases the name is built again, so a retry on a later day goes
        // to that day's file.
        if (m_fileName.isEmpty() || !m_creationDeferred)
            m_fileName = folder + QLatin1Char('/') + m_replacedConnectionName + QStringLiteral("-log-")
                         + util::Clock::currentDate().toString(QStringLiteral("MMddyy")) + QStringLiteral(".txt");
        // A day's file that is not there yet is made by the first line written to it: a tab
        // that logs nothing (a test connection's) leaves no empty file behind.
        if (!create && !QFileInfo::exists(m_fileName)) {
            // Deferred is not failed: m_fileNotFound is cleared so that the next line, even a
            // log-only one, creates the file.
            m_creationDeferred = true;
            m_fileNotFound = false;
            return;
        }
        m_creationDeferred = false;
        auto file = std::make_unique<QFile>(m_fileName);
        QString error;
        if (LogFiles::openForAppend(*file, &error)) {
            m_out = std::move(file);
            m_fileNotFound = false;
            return;
        }
        failure = QStringLiteral("\"%1\" could not be opened: %2").arg(m_fileName, error);
    }
    m_fileNotFound = true;
    // The error output gets every failed open, the user just the first of a series.
    LogFiles::writeToErrorOutput(QStringLiteral("Log of connection \"%1\": %2").arg(m_connectionName, failure));
    reportFailureOnce(failure);
}

void LogListener::reportFailureOnce(const QString &failure)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    // Told without waiting for the user, so the operation that logs goes on.
    messagebox::Messages::current()->notifyLater(
        messagebox::Messages::Severity::Warning, QStringLiteral("Log File Error"),
        QStringLiteral("The log of connection \"%1\" cannot be written to its file: %2.\n"
                       "Its messages are shown in the Messages pane only until writing works again.")
            .arg(m_connectionName, failure));
}

void LogListener::createLogFile()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_openPending || m_closedForGood)
            return;
        // Set before the task starts, so a line published before the task runs waits for the open.
        // Without it, that line would find no file and be dropped. It also makes a second call
        // return while an open is pending.
        m_openPending = true;
    }
    startThread([this] {
        QMutexLocker lock(&m_mutex);
        openLocked(false);
        m_openPending = false;
        m_openFinished.wakeAll();
    });
}

void LogListener::createLogFileSameThread()
{
    QMutexLocker lock(&m_mutex);
    while (m_openPending)
        m_openFinished.wait(&m_mutex);
    if (!m_closedForGood)
        openLocked(false);
}

void LogListener::closeLogFile()
{
    QMutexLocker lock(&m_mutex);
    while (m_openPending)
        m_openFinished.wait(&m_mutex);
    // Set after the pending open has ended and under the same lock, so no later call can open the
    // file again.
    m_closedForGood = true;
    if (m_out) {
        m_out->unsetError();  // an earlier write failure was reported already
        m_out->close();
        if (m_out->error() != QFileDevice::NoError)
            LogFiles::writeToErrorOutput(QStringLiteral("Log of connection \"%1\": closing \"%2\" failed: %3")
                                             .arg(m_connectionName, m_fileName, m_out->errorString()));
        m_out.reset();
    }
}

void LogListener::writeToFile(const QString &text, bool retryOpen)
{
    // The setting is read for every line, so switching it off stops file writing at once, although
    // the file stays open.
    if (!logToFile())
        return;
    QMutexLocker lock(&m_mutex);
    while (m_openPending)
        m_openFinished.wait(&m_mutex);
    if (m_closedForGood)
        return;
    // A deferred file is created whatever retryOpen says, since nothing has failed yet. After a
    // failed open, retryOpen decides, which spares log-only lines a new attempt each.
    if (m_creationDeferred) {
        openLocked(true);
    } else if (m_fileNotFound) {
        if (!retryOpen)
            return;
        openLocked(true);
    }
    // Also reached when no open was ever tried, for example because the setting was off at
    // construction; lines then reach the file only after one of the createLogFile methods has run.
    if (!m_out)
        return;
    QString error;
    if (LogFiles::appendEntry(*m_out, (QLatin1Char('\n') + text).toUtf8(), &error)) {
        // A successful write, not a successful open, arms the user's warning again.
        m_failureReported = false;
        return;
    }
    // The file stays open after a failed write, so the next line tries again without reopening it.
    LogFiles::writeToErrorOutput(
        QStringLiteral("Log of connection \"%1\": writing \"%2\" failed: %3").arg(m_connectionName, m_fileName, error));
    reportFailureOnce(QStringLiteral("writing \"%1\" failed: %2").arg(m_fileName, error));
}

// ---- publishing ----

void LogListener::publishMessage(const QString &text)
{
    // Masked once, before either output, so the file and the panes get the same text.
    const QString masked = mask(text);
    writeToFile(masked, true);
    postToPanes(masked);
}

void LogListener::publishMessageToLogOnly(const QString &text)
{
    writeToFile(mask(text), false);
}

void LogListener::publicMessageToStyledText(const QString &text)
{
    postToPanes(mask(text));
}

void LogListener::postToPanes(const QString &masked)
{
    // Queued even when the caller is already on the log's thread, which keeps the panes in the
    // order of the posts. With this object as context, posts still waiting when it is destroyed
    // are dropped.
    QMetaObject::invokeMethod(
        this,
        [this, masked] {
            for (const QPointer<LogPane> &pane : std::as_const(m_styledTextListener)) {
                // The pointer becomes null when a pane is destroyed without being removed first.
                if (pane)
                    pane->appendText(masked);
            }
        },
        Qt::QueuedConnection);
}

// ---- panes ----

void LogListener::addToTheListenerList(LogPane *pane)
{
    // Registered before the file is read, so that lines published during the reading reach the
    // pane too.
    m_styledTextListener.append(QPointer<LogPane>(pane));
    startThread([this] {
        const QString name = getFileName();
        if (name.isEmpty()) {
            LogFiles::writeToErrorOutput(
                QStringLiteral("Log of connection \"%1\": no log file to read back").arg(m_connectionName));
            return;
        }
        QFile file(name);
        // A file whose creation is still deferred does not exist, so the open fails here and
        // nothing is read back.
        if (!file.open(QIODevice::ReadOnly)) {
            LogFiles::writeToErrorOutput(QStringLiteral("Log of connection \"%1\": reading \"%2\" failed: %3")
                                             .arg(m_connectionName, name, file.errorString()));
            return;
        }
        // The file holds masked lines already.
        postToPanes(linesWithLineFeeds(QString::fromUtf8(file.readAll())));
    });
}

void LogListener::removeFromTheListnerList(LogPane *pane)
{
    // Removes each entry for the pane, so one registered twice is gone after a single call.
    m_styledTextListener.removeAll(QPointer<LogPane>(pane));
}

// ---- short-lived threads ----

void LogListener::startThread(std::function<void()> work)
{
    {
        QMutexLocker lock(&m_threadsMutex);
        // Counted before the task is handed over; counted inside the task, it could be missed by a
        // wait that begins before the task does.
        ++m_backgroundRunning;
    }
    util::startOnWorker([this, work = std::move(work)] {
        work();
        // Taken after work() has returned, so tasks do not block each other's count. Waking under
        // the lock holds the waiter back until wakeAll is done, which matters when that waiter is
        // the destructor.
        QMutexLocker lock(&m_threadsMutex);
        --m_backgroundRunning;
        m_backgroundDone.wakeAll();
    });
}

void LogListener::waitForBackgroundWork()
{
    // Must not be called from a background task, which would wait for its own end, nor with
    // m_mutex held, which the tasks need.
    QMutexLocker lock(&m_threadsMutex);
    while (m_backgroundRunning > 0)
        m_backgroundDone.wait(&m_threadsMutex);
}

} // namespace ombrel::log
