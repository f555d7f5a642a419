#include "ReadWithProgress.h"

#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/Job.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace ombrel::progressmonitor {

namespace {

const char *const titleProperty = "readWithProgressTitle";
const char *const endedProperty = "readWithProgressEnded";

// The work of one read: its message is the window's first text; a failure it throws is
// reported once, titled like the window.
class ReadJob : public Job
{
public:
    ReadJob(QString title, QString message, std::function<void()> work)
        : m_title(std::move(title)), m_message(std::move(message)), m_work(std::move(work))
    {
    }
    QString name() const override { return m_message; }
    void run(JobMonitor &) override { m_work(); }
    void reportFailure(std::exception_ptr failure) override
    {
        try {
            std::rethrow_exception(failure);
        } catch (const ldap::LDAPException &e) {
            messagebox::ErrorStatus::report(m_title, e);
        } catch (const std::exception &e) {
            messagebox::ErrorStatus::report(m_title, e);
        } catch (...) {
            messagebox::ErrorStatus::report(m_title, std::runtime_error("Unknown error"));
        }
    }

private:
    QString m_title;
    QString m_message;
    std::function<void()> m_work;
};

QList<ProgressOperation *> readsOf(QWidget *window)
{
    if (window)
        return window->findChildren<ProgressOperation *>(Qt::FindDirectChildrenOnly);
    QList<ProgressOperation *> reads;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *read = qobject_cast<ProgressOperation *>(w); read && !read->parentWidget())
            reads.append(read);
    }
    return reads;
}

} // namespace

ProgressOperation *ReadWithProgress::running(QWidget *context, const QString &title)
{
    QWidget *window = context ? context->window() : nullptr;
    for (ProgressOperation *read : readsOf(window)) {
        if (read->property(titleProperty).toString() == title && !read->property(endedProperty).toBool())
            return read;
    }
    return nullptr;
}

QPointer<ProgressOperation> ReadWithProgress::start(QWidget *context, ReadWithProgressOptions options,
                                                    std::function<void()> work, std::function<void()> done)
{
    if (options.oneAtATime && running(context, options.title))
        return nullptr;
    QWidget *window = context ? context->window() : nullptr;
    auto job = std::make_shared<ReadJob>(options.title, options.message, std::move(work));
    auto *read = new ProgressOperation(window, options.title, job);
    read->setObjectName(QStringLiteral("readWithProgress"));
    read->setProperty(titleProperty, options.title);
    // A context that goes first takes its read with it (the read's window may belong to a
    // window that outlives the context).
    if (context && context != window)
        QObject::connect(context, &QObject::destroyed, read, [read] { read->deleteLater(); });
    // Without a context the callback runs while the program does.
    const QPointer<QObject> guard(context ? static_cast<QObject *>(context) : QCoreApplication::instance());
    QObject::connect(read, &ProgressOperation::jobEnded, read,
                     [read, guard, done = std::move(done), withoutResult = std::move(options.withoutResult)] {
                         read->setProperty(endedProperty, true);
                         const bool succeeded = read->run()->outcome() == JobRun::Outcome::Succeeded;
                         read->deleteLater();
                         // After the window has closed, so that what the callback opens comes
                         // to the front by itself.
                         if (succeeded && done)
                             util::postToUi(guard, done);
                         else if (!succeeded && withoutResult)
                             util::postToUi(guard, withoutResult);
                     });
    read->start(kShowAfterMs);
    return read;
}

} // namespace ombrel::progressmonitor
