#include "SqlUpdateReturnDialog.h"

#include "browser/OmbrelBrowser.h"
#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/Job.h"
#include "progressmonitor/JobMonitor.h"
#include "progressmonitor/JobRunner.h"
#include "shell/OmbrelMainApp.h"
#include "sql/colouring/CTextTools.h"
#include "util/UiThread.h"
#include "util/ui/PlainTextEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrel::sql::ui {

namespace {

// The "Status"/"DN" table keeps each row's status text under this role ("" before the entry's
// change, "Working" or "Error" after it); the Status column shows only its image.
constexpr int sqlChangeStatusRole = Qt::UserRole;

// A header click sorts by the column without regard to letter case: the Status column by the
// status text the row keeps, the DN column by the DN.
class SqlChangeColumnSorter : public browser::maintable::ui::ColumnViewerSorter
{
public:
    using ColumnViewerSorter::ColumnViewerSorter;

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        const int role = getColumn() == 0 ? sqlChangeStatusRole : Qt::DisplayRole;
        return e1.siblingAtColumn(getColumn()).data(role).toString().compare(
            e2.siblingAtColumn(getColumn()).data(role).toString(), Qt::CaseInsensitive);
    }
};

// The rows the filter choice shows: all, the refused entries, or the changed ones.
class SqlChangeRowsProxy : public browser::maintable::ui::ColumnViewerSorter::Proxy
{
public:
    using Proxy::Proxy;

    void setChoice(int choice)
    {
        m_choice = choice;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        const QString status = sourceModel()->index(sourceRow, 0, sourceParent).data(sqlChangeStatusRole).toString();
        return m_choice == 0 || (m_choice == 1 && status == QLatin1String("Error"))
               || (m_choice == 2 && status == QLatin1String("Working"));
    }

private:
    int m_choice = 0;
};

// The outcome line of one entry, as the message pane and the operation log show it.
QString outcomeLine(bool del, bool ok, const QString &error, const QString &dn)
{
    return ok ? (del ? QStringLiteral("Successfully deleted ") : QStringLiteral("Successfully updated ")) + dn
              : QStringLiteral("Error: ") + error
                    + (del ? QStringLiteral(" - Unable to delete ") : QStringLiteral(" - Unable to update ")) + dn;
}

// One run over the entries from `start`: each entry is changed, then its outcome is handed to
// the dialog, which shows it while the worker waits. A confirmed run ends at the first
// refused entry; a skip-all run goes on. A closed dialog ends the run after the entry in hand;
// when the dialog is gone before that entry's outcome reached it, the run writes the line to
// the operation log itself: every change made is logged.
class SqlChangeRunJob : public progressmonitor::Job
{
public:
    using Outcome = std::function<bool(int row, bool ok, const QString &error)>;

    SqlChangeRunJob(PendingChanges changes, int start, bool skipAll, std::shared_ptr<std::atomic_bool> stop,
                    Outcome outcome, std::function<void(int next)> ended, std::function<void(const QString &)> publish)
        : m_changes(std::move(changes)), m_start(start), m_skipAll(skipAll), m_stop(std::move(stop)),
          m_outcome(std::move(outcome)), m_ended(std::move(ended)), m_publish(std::move(publish))
    {
    }

    QString name() const override { return QStringLiteral("SQL changes"); }

    void run(progressmonitor::JobMonitor &) override
    {
        int row = m_start;
        for (; row < m_changes.entries.size() && !*m_stop; ++row) {
            const QString dn = m_changes.entries.at(row).getAttributeName();
            QString error;
            bool ok = true;
            try {
                applyPendingChange(m_changes, dn);
            } catch (const ldap::LDAPException &e) {
                ok = false;
                // The server's own words follow the result's; the line names the entry itself.
                error = messagebox::ErrorStatus::failureLine(e.getMessage(), e);
            } catch (const std::exception &e) {
                // Not a refusal of the server: shown like one, so the run's state stays clear.
                ok = false;
                error = QString::fromUtf8(e.what());
            }
            if (!m_outcome(row, ok, error)) {
                // The dialog is gone: the change is done all the same, and the log says so.
                if (m_publish)
                    m_publish(outcomeLine(m_changes.kind == PendingChanges::Kind::Delete, ok, error, dn)
                              + QLatin1Char('\n'));
                return;
            }
            if (!ok && !m_skipAll) {
                m_ended(-(row + 1));
                return;
            }
        }
        m_ended(row);
    }

private:
    PendingChanges m_changes;
    int m_start;
    bool m_skipAll;
    std::shared_ptr<std::atomic_bool> m_stop;
    Outcome m_outcome;
    std::function<void(int)> m_ended;
    std::function<void(const QString &)> m_publish;
};

} // namespace

SqlUpdateReturnDialog::SqlUpdateReturnDialog(PendingChanges changes, std::function<void(const QString &)> publish,
                                             QWidget *parent)
    : QDialog(parent), m_changes(std::move(changes)), m_publish(std::move(publish)),
      m_stop(std::make_shared<std::atomic_bool>(false))
{
    const bool del = isDelete();
    setWindowTitle(del ? QStringLiteral("SQL Delete") : QStringLiteral("SQL Update"));
    setSizeGripEnabled(true);
    resize(612, 509);
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(del ? QStringLiteral("Are you sure, you want to delete? ")
                               : QStringLiteral("Are you sure, you want to update?"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_message = new QLabel(QString::number(m_changes.entries.size()) + QLatin1Char(' ')
                           + (del ? QStringLiteral("item(s) found matching your query, Are you sure you want to delete "
                                                   "these records?")
                                  : QStringLiteral("item(s) found matching your query, Are you sure you want to update "
                                                   "these records?")));
    m_message->setWordWrap(true);
    layout->addWidget(m_heading);
    layout->addWidget(m_message);
    m_filter = new QComboBox;
    m_filter->addItems({QStringLiteral("Show All"), QStringLiteral("Show Errors Only"),
                        QStringLiteral("Show Updated Records Only")});
    layout->addWidget(m_filter);
    auto *split = new QSplitter(Qt::Vertical);
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("DN")});
    for (const auto &row : std::as_const(m_changes.entries)) {
        auto *status = new QStandardItem;
        status->setData(row.getStatus(), sqlChangeStatusRole);
        auto *dn = new QStandardItem(row.getAttributeName());
        for (QStandardItem *cell : {status, dn})
            cell->setEditable(false);
        m_model->appendRow({status, dn});
    }
    auto *rows = new SqlChangeRowsProxy(this);
    rows->setSourceModel(m_model);
    m_table = new QTableView;
    m_table->setModel(rows);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 50);
    for (int column = 0; column < 2; ++column)
        new SqlChangeColumnSorter(m_table, column);
    m_text = new util::ui::PlainTextEdit;
    m_text->setReadOnly(true);
    // Success and error words stand out in colour, as in the other message panes.
    new colouring::CTextTools(m_text->document());
    split->addWidget(m_table);
    split->addWidget(m_text);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto *buttons = new QDialogButtonBox;
    m_skip = buttons->addButton(QStringLiteral("Skip"), QDialogButtonBox::ActionRole);
    m_skipAll = buttons->addButton(QStringLiteral("Skip All Errors"), QDialogButtonBox::ActionRole);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_yes = buttons->addButton(QDialogButtonBox::Yes);
    m_no = buttons->addButton(QDialogButtonBox::No);
    m_yes->setDefault(true);
    m_skip->hide();
    m_skipAll->hide();
    m_cancel->hide();
    layout->addWidget(buttons);
    m_text->setFocus();
    // The pane would take Enter as a key of its own and swallow it: Yes, the default
    // button, would never answer the key.
    m_text->installEventFilter(this);

    connect(m_filter, &QComboBox::currentIndexChanged, this, &SqlUpdateReturnDialog::applyFilter);
    connect(m_no, &QPushButton::clicked, this, [this] { done(3); });
    connect(m_yes, &QPushButton::clicked, this, [this] {
        m_yes->setEnabled(false);
        m_no->setEnabled(false);
        m_cancel->show();
        m_cancel->setEnabled(true);
        setResult(2);
        startRun(false);
    });
    connect(m_skip, &QPushButton::clicked, this, [this] { startRun(false); });
    connect(m_skipAll, &QPushButton::clicked, this, [this] { startRun(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        *m_stop = true;
        writeLog();
        done(1);
    });
}

SqlUpdateReturnDialog::~SqlUpdateReturnDialog()
{
    *m_stop = true;
    writeLog();
}

QPushButton *SqlUpdateReturnDialog::button(const QString &text) const
{
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}

void SqlUpdateReturnDialog::startRun(bool skipAll)
{
    if (m_running)
        return;
    m_running = true;
    // One run at a time: neither choice is offered again until this run stops.
    m_skip->setEnabled(false);
    m_skipAll->setEnabled(false);
    const QPointer<SqlUpdateReturnDialog> self(this);
    auto outcome = [self, skipAll](int row, bool ok, const QString &error) {
        return util::callOnUi(self, [self, row, ok, error, skipAll] { self->showOutcome(row, ok, error, skipAll); });
    };
    auto ended = [self](int next) {
        util::callOnUi(self, [self, next] {
            self->m_running = false;
            if (next < 0) {
                // Stopped at a refused entry: the user chooses.
                self->m_next = -next;
                self->writeLog();
                self->m_skip->show();
                self->m_skipAll->show();
                self->m_skip->setEnabled(true);
                self->m_skipAll->setEnabled(true);
                return;
            }
            self->m_next = next;
            self->runFinished();
            self->writeLog();
        });
    };
    progressmonitor::JobRunner::start(
        std::make_shared<SqlChangeRunJob>(m_changes, m_next, skipAll, m_stop, outcome, ended, m_publish));
}

void SqlUpdateReturnDialog::showOutcome(int row, bool ok, const QString &error, bool skipAll)
{
    Q_UNUSED(skipAll);
    const bool del = isDelete();
    const QString dn = m_changes.entries.at(row).getAttributeName();
    const QString status = ok ? QStringLiteral("Working") : QStringLiteral("Error");
    m_changes.entries[row].setStatus(status);
    const QString line = outcomeLine(del, ok, error, dn);
    m_text->appendPlainText(line);
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
    m_buffer += line + QLatin1Char('\n');
    // The model keeps the run's order: its row is the entry's.
    if (QStandardItem *item = m_model->item(row, 0)) {
        item->setData(status, sqlChangeStatusRole);
        item->setToolTip(status);
        item->setIcon(QIcon(ok ? QStringLiteral(":/images/TickMark_14x14.gif")
                               : QStringLiteral(":/images/Error_14x14.gif")));
        auto *rows = static_cast<QSortFilterProxyModel *>(m_table->model());
        const QModelIndex shown = rows->mapFromSource(m_model->index(row, 1));
        if (shown.isValid()) {
            m_table->setCurrentIndex(shown);
            m_table->scrollTo(shown);
        }
    }
    (ok ? m_count : m_errorsCount) += 1;
    if (ok) {
        // Every open view of the connection follows at once: a deleted entry leaves the trees,
        // tables and their counts, an updated one is read again where its values are shown.
        auto browser = shell::OmbrelMainApp::browserOfSession(m_changes.session);
        if (!browser && !m_changes.connectionName.isEmpty())
            browser = shell::OmbrelMainApp::findBrowser(m_changes.connectionName);
        if (browser)
            browser->announceWrites(del ? browser::OmbrelBrowser::WrittenEntries{.deleted = {dn}}
                                        : browser::OmbrelBrowser::WrittenEntries{.modified = {dn}});
    }
    m_message->setText(summary());
    if (ok)
        m_heading->setText(del ? QStringLiteral("Item(s) Deleted") : QStringLiteral("Item(s) Updated"));
    applyFilter();
    // The log is written in batches: after the 1st row, then every 25th; once the dialog is
    // closed (the entry in hand came after its last batch) at once.
    if ((ok && (row + 1) % 25 == 1) || *m_stop)
        writeLog();
}

QString SqlUpdateReturnDialog::summary() const
{
    QString text = QString::number(m_count)
                   + (isDelete() ? QStringLiteral(" item(s) are deleted") : QStringLiteral(" item(s) are updated"));
    if (m_errorsCount > 0)
        text += QStringLiteral(" - ") + QString::number(m_errorsCount) + QStringLiteral(" error(s)");
    return text;
}

void SqlUpdateReturnDialog::runFinished()
{
    m_skip->setEnabled(false);
    m_skipAll->setEnabled(false);
    m_cancel->show();
    m_cancel->setEnabled(true);
    m_cancel->setText(QStringLiteral("Close"));
    m_message->setText(summary());
    m_heading->setText(isDelete() ? QStringLiteral("Item(s) Deleted") : QStringLiteral("Item(s) Updated"));
}

void SqlUpdateReturnDialog::writeLog()
{
    if (m_buffer.isEmpty())
        return;
    if (m_publish)
        m_publish(m_buffer);
    m_buffer.clear();
}

void SqlUpdateReturnDialog::applyFilter()
{
    static_cast<SqlChangeRowsProxy *>(m_table->model())->setChoice(m_filter->currentIndex());
}

void SqlUpdateReturnDialog::reject()
{
    *m_stop = true;
    writeLog();
    QDialog::reject();
}

bool SqlUpdateReturnDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // Yes, the default button, while it is offered; the key does nothing else here.
            if (m_yes->isVisible() && m_yes->isEnabled())
                m_yes->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SqlUpdateReturnDialog::closeEvent(QCloseEvent *event)
{
    // The close box acts as Cancel: the worker ends after the entry in hand and never
    // touches the closed window; the lines gathered so far still reach the log.
    *m_stop = true;
    writeLog();
    QDialog::closeEvent(event);
}

} // namespace ombrel::sql::ui
