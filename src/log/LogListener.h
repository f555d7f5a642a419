#pragma once

#include "LogPane.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <optional>


namespace ombrel::log {

// The operation log of one connection tab. Operations hand it finished lines (built with
// getPrefixString); it shows each line in the registered panes and, while the "Log to file"
// setting is on, appends it to the connection's file of the day:
//   <home>/ombrelreportslogs/<cleaned connection name>-log-MMddyy.txt
// Every entry is written as "\n" followed by the text, in one piece, straight to the file.
// A day's file that does not exist yet is created by the first line written to it, so that a
// tab that logs nothing leaves no empty file.
//
// Values of password attributes (userPassword, unicodePwd and the attributes mapped to the
// password editors) are masked before a line reaches the file or a pane. A file that cannot
// be opened or written is reported to the user once (through the registered interaction),
// and again only after writing worked in between; the operation that logs goes on.
//
// The log takes the connection's name and bind DN from whoever creates it and does not
// depend on the browser tab: each line carries the DN of the connection that logs.
//
// Threads: publishers may be any thread. The file part runs on the publisher's thread under
// the log's lock (a message published while the file is still being opened waits for the
// open); the pane part is posted to the thread the log lives on (the UI thread), in the order
// of the posts. Panes are registered, removed and called on that thread only.
class LogListener : public QObject
{
    Q_OBJECT
public:
    // Starts opening the day's file on a short-lived thread when "Log to file" is on.
    LogListener(const QString &connectionName, const QString &bindDN, QObject *parent = nullptr);
    // Waits for its open and read-back threads, then closes the file.
    ~LogListener() override;

    // "|" time "|  " DN " |  ", with this log's bind DN ("Anonymous" when it has none).
    QString getPrefixString() const;
    // The prefix for a bind DN: "Anonymous" for an empty one; no DN part at all (only "|"
    // time "|  ") when there is no connection.
    static QString getPrefixString(const std::optional<QString> &bindDN);
    // The file-name cleaning of connection names.
    static QString replaceRestrictedCharacter(const QString &name);

    QString getConnectionName() const { return m_connectionName; }
    QString getReplacedConnectionName() const { return m_replacedConnectionName; }
    // The bind DN the lines carry; changed after a rebind under another DN.
    QString getBindDN() const;
    void setBindDN(const QString &bindDN);
    // Full path of the day's file; "" until an open has been attempted.
    QString getFileName() const;
    // The day's file for a program that opens it ("Open Log File"): made now, empty, when no
    // line has made it yet. Its path as getFileName gives it.
    QString fileForOpening();
    bool isFileOpen() const;
    bool isFileNotFound() const;

    // Opens the day's file on a short-lived thread; returns at once.
    void createLogFile();
    // Opens the day's file on the calling thread.
    void createLogFileSameThread();
    // Ends file logging for good: later messages reach the panes only.
    void closeLogFile();

    // File part (retrying a failed open first), then pane part.
    void publishMessage(const QString &text);
    // File part only, without retrying a failed open.
    void publishMessageToLogOnly(const QString &text);
    // Pane part only.
    void publicMessageToStyledText(const QString &text);

    // Registers a pane and fills it, from a short-lived thread, with what today's file holds.
    void addToTheListenerList(LogPane *pane);
    void removeFromTheListnerList(LogPane *pane);

    // Waits until the open and read-back threads started so far have ended (for tests and
    // for closing).
    void waitForBackgroundWork();

private:
    // Opens the day's file for appending (lock held). Without create, a file that does not
    // exist yet is left to the first line written (m_creationDeferred).
    void openLocked(bool create);
    void writeToFile(const QString &text, bool retryOpen);
    // Tells the user about a failing file once, until a write works again (lock held).
    void reportFailureOnce(const QString &failure);
    void startThread(std::function<void()> work);
    QString mask(const QString &text) const;
    // Appends an already masked text to the registered panes, posted to the log's thread.
    void postToPanes(const QString &masked);

    const QString m_connectionName;
    const QString m_replacedConnectionName;
    const QStringList m_passwordAttributes;

    mutable QMutex m_mutex;             // guards everything below
    QWaitCondition m_openFinished;
    QString m_bindDN;
    QString m_fileName;
    std::unique_ptr<QFile> m_out;
    bool m_fileNotFound = false;
    bool m_creationDeferred = false;
    bool m_openPending = false;
    bool m_closedForGood = false;
    bool m_failureReported = false;

    QMutex m_threadsMutex;
    QWaitCondition m_backgroundDone;
    int m_backgroundRunning = 0;  // background tasks started and not yet ended

    QList<QPointer<LogPane>> m_styledTextListener;  // UI thread only
};

} // namespace ombrel::log
