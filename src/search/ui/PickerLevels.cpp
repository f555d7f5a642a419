/*
 * Reads one level of the directory in the background and shows how the read ended on a tree item
 * and a status label. read() fills a request, wraps it in a job and gives the job to a progress
 * window. The job writes into a result it shares with read()'s end handler, which passes that
 * result to the caller's callback. showOutcome() is a separate step, left to the caller, and it
 * touches widgets, so it belongs on the UI thread.
 */
#include "PickerLevels.h"

#include "SearchResultTab.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/Job.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTreeWidgetItem>

namespace ombrel::search::ui {

using browser::LevelReader;
using singletons::ReadWriteFileSingleton;

// Decides both which read a DN gets and how its children are labelled. The test ignores case but
// not blanks: "rootdse" matches, " RootDSE" does not.
bool PickerLevels::isRootDse(const QString &dn)
{
    return dn.isEmpty() || dn.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0;
}

QString PickerLevels::itemText(const QString &parentDn, const QString &childDn)
{
    return isRootDse(parentDn) ? childDn : LevelReader::displayName(childDn);
}

namespace {

// One level read as a job of the progress window: Cancel breaks the search off, and the
// reader hands back what it read before.
class LevelJob : public progressmonitor::Job
{
public:
    LevelJob(std::shared_ptr<LevelReader> reader, LevelReader::Request request, bool root,
             std::shared_ptr<LevelReader::Result> result)
        : m_reader(std::move(reader)), m_request(std::move(request)), m_root(root), m_result(std::move(result))
    {
    }
    QString name() const override { return QStringLiteral("Operation in progress, please wait....."); }
    void run(progressmonitor::JobMonitor &monitor) override
    {
        // The registration has to stay in scope for the whole read, hence the named variable. The
        // handler holds its own share of the reader, so it does not depend on the job's members.
        const auto registration = monitor.onCancel([reader = m_reader] { reader->cancel(); });
        try {
            *m_result = m_root ? m_reader->readNamingContexts(false) : m_reader->readLevel(m_request);
        } catch (const std::exception &e) {
            // Shown by the picker with the level, like a directory failure.
            m_result->failure = ldap::LDAPException::withMessage(ldap::LDAPException::LOCAL_ERROR,
                                                                 QString::fromUtf8(e.what()), QString());
        }
        // Asked after the read and outside the try block, so a read that threw after a Cancel
        // carries both the failure and the mark.
        if (monitor.isCanceled())
            m_result->cancelled = true;
    }
    // The picker shows the outcome on its status line.
    void reportFailure(std::exception_ptr) override {}

private:
    std::shared_ptr<LevelReader> m_reader;
    LevelReader::Request m_request;
    bool m_root;
    // Shared with the end handler in read(), which looks at it only after the job has ended, so no
    // lock is used.
    std::shared_ptr<LevelReader::Result> m_result;
};

} // namespace

std::shared_ptr<LevelReader> PickerLevels::read(QWidget *context, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                const QString &dn, int maxResults, int showAfterMs, Done done)
{
    auto reader = std::make_shared<LevelReader>(browser);
    LevelReader::Request request;
    request.base = dn;
    // In LDAP, scope 1 is the single level below the base, without the base itself.
    request.scope = 1;
    request.filter = QStringLiteral("(objectClass=*)");
    request.attributes = browser::OmbrelBrowser::subAttr;
    request.maxResults = maxResults;
    // Paging needs the setting switched on and a server that is not eDirectory. Otherwise the
    // request keeps the page size it was built with.
    if (ReadWriteFileSingleton::getLdapPagedResultControlFlag() && !browser->checkIfEDirectory())
        request.pageSize = ReadWriteFileSingleton::getPageSizeLimit();
    auto result = std::make_shared<LevelReader::Result>();
    // No ReadWithProgress: a cancelled level still shows the entries read before the Cancel.
    auto job = std::make_shared<LevelJob>(reader, request, isRootDse(dn), result);
    auto *window = new progressmonitor::ProgressOperation(context ? context->window() : nullptr, windowTitle, job);
    window->setObjectName(QStringLiteral("pickerLevelRead"));
    // The context may be destroyed while the read runs. The guard then turns null and the callback
    // is dropped, though the window still gets deleted.
    const QPointer<QWidget> guard(context);
    QObject::connect(window, &progressmonitor::ProgressOperation::jobEnded, window,
                     [window, guard, result, done = std::move(done)] {
                         window->deleteLater();
                         if (guard)
                             util::postToUi(guard, [result, done] { done(*result); });
                     });
    // Started after the connection is made, so that the end of even a very quick job is not
    // missed.
    window->start(showAfterMs);
    return reader;
}

void PickerLevels::showOutcome(const LevelReader::Result &result, QTreeWidgetItem *item, const QString &dn,
                               QLabel *status)
{
    // The text is settled in stages: the plain count first, then the size limit in its place, then
    // an error in place of either. A Cancel is only appended, and only when there is no error.
    QString text = SearchResultTab::countText(int(result.items.size()), false);
    bool red = false;
    // With a limit hit at 500, an item "ou=people" gets its display name followed by " (500+)",
    // and the status names the first 500 items.
    if (result.sizeLimitAt) {
        const int count = *result.sizeLimitAt;
        item->setText(0, (isRootDse(dn) ? QStringLiteral("RootDSE") : LevelReader::displayName(dn))
                             + QStringLiteral(" (%1+)").arg(count));
        item->setForeground(0, ReadWriteFileSingleton::getSizeLimitColor());
        // Qt reports a point size of -1 for a font set in pixels, so 9 stands in for it.
        const int height = QApplication::font().pointSize() > 0 ? QApplication::font().pointSize() : 9;
        if (const auto font = ReadWriteFileSingleton::GetFontForSizeLimit(height))
            item->setFont(0, *font);
        item->setData(0, Qt::UserRole + 2, count);
        text = QStringLiteral("Displaying first %1 Items - Size Limit Exceeded").arg(count);
        red = true;
    }
    // A failure of the whole read outranks errors met along the way, and of those only the first
    // is shown. The item keeps its size limit mark even when an error takes over the status text.
    const std::optional<ldap::LDAPException> error =
        result.failure ? result.failure
                       : (result.readErrors.isEmpty() ? std::nullopt : std::optional(result.readErrors.first()));
    if (error) {
        // The server's text is added only if the message does not already contain it, so the same
        // words do not appear twice.
        QString message = error->getMessage();
        if (!error->getLDAPErrorMessage().isEmpty() && !message.contains(error->getLDAPErrorMessage()))
            message += QStringLiteral(": ") + error->getLDAPErrorMessage();
        text = QStringLiteral("Error Occured: ") + message;
        red = true;
    } else if (result.cancelled) {
        text += SearchResultTab::cancelledText;
    }
    status->setText(text);
    // The empty style sheet takes away the red left by an earlier read on the same label.
    status->setStyleSheet(red ? QStringLiteral("color: red") : QString());
}

} // namespace ombrel::search::ui
