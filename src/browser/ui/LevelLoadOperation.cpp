/*
 * Runs one tree read on a worker thread and brings its outcome back to the model. start() prepares
 * the item and hands the LevelReader to the worker; entry lines come back in batches through
 * progress(), and the outcome comes back through done(), which fills or resets the item, reports
 * failures and emits finished(). Cancel only asks the reader to stop, so a cancelled read still
 * ends in done(). The worker touches neither model nor widgets: it works on its own copies of the
 * request and flags and on a shared reader.
 */
#include "LevelLoadOperation.h"

#include "EntryTreeModel.h"
#include "browser/OmbrelBrowser.h"
#include "progressmonitor/ui/ProgressButtonRow.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"
#include "util/ui/ShowWhenFree.h"
#include "util/ui/ThrottledLabelText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace ombrel::browser::ui {

using singletons::ReadWriteFileSingleton;

// The reader is built from m_browser because the parameter has been moved from by then; this
// relies on m_browser being declared before m_reader.
LevelLoadOperation::LevelLoadOperation(QWidget *parent, std::shared_ptr<OmbrelBrowser> browser, EntryTreeModel *model,
                                       const QModelIndex &item, LevelReader::Request request, int delayMs,
                                       Status status)
    : QDialog(parent), m_browser(std::move(browser)), m_model(model), m_item(item), m_request(std::move(request)),
      m_delayMs(delayMs), m_status(std::move(status)), m_reader(std::make_shared<LevelReader>(m_browser))
{
    setObjectName(QStringLiteral("levelLoadOperation"));
    setWindowTitle(QStringLiteral("Reading Entries.."));
    setModal(true);
    resize(480, 173);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_message = new QLabel(QStringLiteral("Operation in progress, please wait....."));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    m_bar = new QProgressBar;
    m_bar->setMaximum(5);
    m_bar->setMinimumWidth(456);
    layout->addWidget(m_bar);
    m_entryLine = new QLabel;
    m_entryLine->setObjectName(QStringLiteral("entryLine"));
    layout->addWidget(m_entryLine);
    m_lineShown = new util::ui::ThrottledLabelText(m_entryLine, lineInterval, this);
    m_cancel = progressmonitor::ui::ProgressButtonRow::add(layout, this);
    connect(m_cancel, &QPushButton::clicked, this, &LevelLoadOperation::reject);
}

// A dialog destroyed while its read still runs stops the reader, which the worker keeps alive
// through its own shared pointer, and takes back the wait cursor set by start(). After done() the
// cursor is restored already, and a second restore would take off one that another operation had
// set.
LevelLoadOperation::~LevelLoadOperation()
{
    if (!m_ended) {
        m_reader->cancel();
        QApplication::restoreOverrideCursor();
    }
}

void LevelLoadOperation::start()
{
    if (m_model && m_item.isValid()) {
        // The placeholder goes before the read; the item stays collapsed until its level is in.
        if (m_model->itemData(m_item, QStringLiteral("HasEmptyChilds")).toBool())
            m_model->removeChildren(m_item);
        m_model->setItemData(m_item, QStringLiteral("HasEmptyChilds"), false);
    }
    m_sessionAtStart = m_browser->getConn();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bar->setValue(1);
    // The window is asked for only after m_delayMs; the m_ended test keeps a read that finished
    // earlier, say after 90 ms of a 100 ms delay, from opening it late.
    QTimer::singleShot(m_delayMs, this, [this] { util::ui::showWhenFree(this, [this] { return !m_ended; }); });

    QPointer<LevelLoadOperation> self(this);
    auto reader = m_reader;
    const LevelReader::Request request = m_request;
    const bool rootDSE = m_rootDSE;
    const bool useCache = m_useCache;
    // No ReadWithProgress: this operation is its own delayed progress window with Cancel.
    util::runThenCallback(
        this,
        [self, reader, request, rootDSE, useCache] {
            // The entry lines go to the window in batches, at most one every lineInterval ms
            // (the last batch before the read's end): waking the UI thread for each of them
            // cost the worker more than reading the entries between them.
            QList<std::pair<int, QString>> lines;
            QElapsedTimer sincePosted;
            const auto post = [self, &lines, &sincePosted] {
                if (lines.isEmpty())
                    return;
                // std::exchange hands the batch over and leaves lines empty for the next one, so
                // no entry is posted twice.
                util::postToUi(self, [self, batch = std::exchange(lines, {})] {
                    for (const auto &[index, dn] : batch)
                        self->progress(index, dn);
                });
                sincePosted.start();
            };
            const auto progress = [&lines, &sincePosted, &post](int index, const QString &dn) {
                lines.append({index, dn});
                // The timer is invalid until the first post, so the first entry goes out at once.
                // After that a batch waits for 50 ms to pass: entries at 10, 30 and 55 ms after a
                // post leave together at 55.
                if (!sincePosted.isValid() || sincePosted.elapsed() >= lineInterval)
                    post();
            };
            std::pair<LevelReader::Result, QString> outcome;
            // The exception is carried back as text, so that done() still runs and the item gets
            // its placeholder back.
            try {
                outcome.first = rootDSE ? reader->readNamingContexts(useCache, progress)
                                        : reader->readLevel(request, progress);
            } catch (const std::exception &e) {
                outcome.second = QString::fromUtf8(e.what());
            }
            post();
            return outcome;
        },
        [this](std::pair<LevelReader::Result, QString> outcome) { done(outcome.first, outcome.second); });
}

void LevelLoadOperation::addWaiting(const QModelIndex &item)
{
    if (item.isValid() && m_item != item && !m_waiting.contains(item))
        m_waiting.append(item);
}

void LevelLoadOperation::progress(int index, const QString &dn)
{
    // Batches already queued on the UI thread may arrive after Cancel or after the end; they are
    // dropped so that the line does not move on.
    if (m_ended || m_reader->isCancelled())
        return;
    const QString text = QStringLiteral("Reading Entry #: %1 DN:%2").arg(index).arg(dn);
    m_lines.append(text);
    m_lineShown->show(text);
}

void LevelLoadOperation::reject()
{
    // Cancel: the search is broken off and the worker returns what it has read.
    if (m_ended)
        return;
    m_cancel->setText(QStringLiteral("Wait.."));
    m_cancel->setEnabled(false);
    m_reader->cancel();
}

// Goes by the opening words of the caption, so a second limit on the same item replaces the count
// instead of adding another: "RootDSE (500+)" becomes "RootDSE (1000+)". Other items take their
// name afresh from childDn.
void LevelLoadOperation::markSizeLimit(int count)
{
    const QString current = m_model->text(m_item);
    QString text;
    if (current.startsWith(QLatin1String("RootDSE")))
        text = QStringLiteral("RootDSE (%1+)").arg(count);
    else if (current.startsWith(QLatin1String("Search Results")))
        text = QStringLiteral("Search Results (%1+)").arg(count);
    else
        text = LevelReader::displayName(m_model->itemData(m_item, QStringLiteral("childDn")).toString())
               + QStringLiteral(" (%1+)").arg(count);
    m_model->setText(m_item, text);
    m_model->setForeground(m_item, ReadWriteFileSingleton::getSizeLimitColor());
    const int height = QApplication::font().pointSize() > 0 ? QApplication::font().pointSize() : 9;
    m_model->setFont(m_item, ReadWriteFileSingleton::GetFontForSizeLimit(height));
    m_model->setItemData(m_item, QStringLiteral("Size Limit Exceeded"), count);
    if (m_status.left)
        m_status.left(QStringLiteral("Displaying first %1 Items - Size Limit Exceeded").arg(count), true);
}

void LevelLoadOperation::done(const LevelReader::Result &result, const QString &otherFailure)
{
    // Set before anything else: the message box below runs a nested event loop, in which the
    // delayed show, a late batch or a click on Cancel can still arrive.
    m_ended = true;
    m_completed = !result.cancelled && !result.failure && otherFailure.isEmpty();
    m_lineShown->stop();
    QApplication::restoreOverrideCursor();
    int children = 0;
    if (m_model && m_item.isValid()) {
        const bool connectionLost =
            result.failure && (result.failure->getResultCode() == ldap::LDAPException::CONNECT_ERROR
                               || result.failure->getResultCode() == ldap::LDAPException::SERVER_DOWN);
        if (!otherFailure.isEmpty()) {
            m_model->resetToPlaceholder(m_item);
            QMessageBox::warning(parentWidget(), QStringLiteral("Error Occured"), otherFailure);
        } else if (connectionLost || (result.items.isEmpty() && (result.cancelled || result.failure))) {
            // Nothing to show: the item can be expanded again later.
            m_model->resetToPlaceholder(m_item);
        } else {
            // A failure other than a lost connection also keeps the entries read before it. A
            // complete read without entries comes here too and marks the item as read.
            m_model->addChildren(m_item, result.items, m_rootDSE, std::nullopt);
            m_model->setItemData(m_item, QStringLiteral("AlreadyExpanded"), true);
            if (result.sizeLimitAt)
                markSizeLimit(*result.sizeLimitAt);
        }
        children = m_model->isPlaceholder(m_model->index(0, 0, m_item)) ? 0 : m_model->rowCount(m_item);
        if (children > 0 && m_status.right)
            m_status.right(QStringLiteral("%1 Items").arg(children));
    }
    const bool staleSession = m_browser->getConn() != m_sessionAtStart;
    if (staleSession) {
        // The read ran on a session the tab has since replaced: its failure is no news.
    } else if (result.failure)
        m_browser->displayError(*result.failure, QStringLiteral("Error"));
    else if (!result.readErrors.isEmpty())
        m_browser->displayError(result.readErrors.first(), QStringLiteral("Error"));
    // Emitted before the dialog is scheduled for deletion, so that receivers can still ask it for
    // completed() and waiting().
    Q_EMIT finished(m_item, children);
    hide();
    deleteLater();
}

} // namespace ombrel::browser::ui
