#include "SavedJobsDialog.h"

#include "ScheduleJobs.h"

#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "connection/ConnectionDO.h"
#include "log/SchedulerLogListener.h"
#include "messagebox/Messages.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/OmbrelException.h"
#include "util/ui/DesktopOpenerUi.h"
#include "util/ui/LinkLabel.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace ombrel::schedulerjobs::ui {

namespace {

using Task = std::shared_ptr<scheduler::UnAttendedExportDO>;

// Rows of the table by the text of one column, ignoring case (ports too: "10389" before "389").
class SavedJobsTextSorter : public browser::maintable::ui::ColumnViewerSorter
{
public:
    using ColumnViewerSorter::ColumnViewerSorter;

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        return e1.sibling(e1.row(), getColumn())
            .data()
            .toString()
            .compare(e2.sibling(e2.row(), getColumn()).data().toString(), Qt::CaseInsensitive);
    }
};

QLabel *savedJobsLink(const QString &text, std::function<void()> action)
{
    QLabel *link = util::ui::makeLinkLabel(text, std::move(action));
    link->setObjectName(text);
    link->setAutoFillBackground(true);
    return link;
}

} // namespace

SavedJobsDialog::SavedJobsDialog(QWidget *parent)
    : QDialog(parent), m_table(new QTableView), m_model(new QStandardItemModel(this)), m_message(new QLabel)
{
    setWindowTitle(QStringLiteral("Saved Tasks"));
    setSizeGripEnabled(true);
    resize(427, 473);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Saved Tasks for Scheduling"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_message->setObjectName(QStringLiteral("dialogMessage"));
    layout->addWidget(m_message);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto *proxy = new browser::maintable::ui::ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(m_model);
    m_table->setModel(proxy);
    m_table->setObjectName(QStringLiteral("savedTasks"));
    m_table->setShowGrid(true);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    for (int column = 0; column < 3; ++column)
        new SavedJobsTextSorter(m_table, column);
    layout->addWidget(m_table, 1);

    auto *links = new QHBoxLayout;
    auto *openLog = util::ui::makeLinkLabel(QStringLiteral("Open Current Scheduler Log File"), [this] {
        util::ui::DesktopOpenerUi::openPath(this, log::SchedulerLogListener::schedulerFile(),
                                            util::DesktopOpener::Target::File);
    });
    auto *openFolder = util::ui::makeLinkLabel(QStringLiteral("Open Scheduler Log Folder"), [this] {
        util::ui::DesktopOpenerUi::openPath(this, QFileInfo(log::SchedulerLogListener::schedulerFile()).path(),
                                            util::DesktopOpener::Target::Folder);
    });
    links->addWidget(openLog);
    links->addWidget(openFolder);
    layout->addLayout(links);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // What is typed into a cell only shows the text to copy: the task never changes.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this] {
        if (!m_rebuilding)
            QTimer::singleShot(0, this, [this] { CreateAndSetInput(); });
    });

    CreateAndSetInput();
}

void SavedJobsDialog::openSavedTasks(QWidget *parent)
{
    SavedJobsDialog dialog(parent);
    dialog.exec();
}

QString SavedJobsDialog::message() const
{
    return m_message->text();
}

void SavedJobsDialog::CreateAndSetInput()
{
    m_rebuilding = true;
    m_model->clear();
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Task Name"), QStringLiteral("Hostname"), QStringLiteral("Port"), QString(), QString()});
    QList<Task> tasks;
    if (const auto jobs = singletons::UnattendedExportSingleton::instance().scheduleJobsDO())
        tasks = jobs->unattendedExportDOList;
    for (const Task &task : tasks) {
        if (!task)
            continue;
        const auto connection = task->getConnectionDO();
        QList<QStandardItem *> row{new QStandardItem(task->getStage3_jobName()),
                                   new QStandardItem(connection ? connection->getHostName() : QString()),
                                   new QStandardItem(connection ? connection->getPort() : QString()),
                                   new QStandardItem, new QStandardItem};
        row[3]->setEditable(false);
        row[4]->setEditable(false);
        m_model->appendRow(row);
    }
    auto *proxy = static_cast<QSortFilterProxyModel *>(m_table->model());
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const Task task = tasks.at(r);
        QLabel *edit = savedJobsLink(QStringLiteral("Edit"), [this, task] { editTask(task); });
        QLabel *remove = savedJobsLink(QStringLiteral("Delete"), [this, task] { deleteTask(task); });
        m_table->setIndexWidget(proxy->mapFromSource(m_model->index(r, 3)), edit);
        m_table->setIndexWidget(proxy->mapFromSource(m_model->index(r, 4)), remove);
    }
    m_message->setText(tasks.isEmpty() ? QStringLiteral("No Saved Tasks Found")
                                       : QStringLiteral("Click 'Edit' to view and edit parameters"));
    setTableColumnWidth();
    m_rebuilding = false;
}

void SavedJobsDialog::setTableColumnWidth()
{
    // The columns share the table's width; the Port column is never narrower than its widest
    // value or its heading (a port cut to "45..." reads as another port), and the others share
    // what it leaves.
    const int width = m_table->viewport()->width();
    const int shares[] = {40, 26, 10, 12, 12};
    const int portWidth = std::max({width * shares[2] / 100, static_cast<const QAbstractItemView *>(m_table)->sizeHintForColumn(2),
                                    m_table->horizontalHeader()->sectionSizeHint(2)});
    const int rest = std::max(0, width - portWidth);
    for (int c : {0, 1, 3, 4})
        m_table->setColumnWidth(c, rest * shares[c] / (100 - shares[2]));
    m_table->setColumnWidth(2, portWidth);
}

void SavedJobsDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    setTableColumnWidth();
}

void SavedJobsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setTableColumnWidth();
}

bool SavedJobsDialog::deleteJobConfirm(bool ask, const QString &name)
{
    if (!ask)
        return true;
    return QMessageBox::question(this, QStringLiteral("Delete ") + name + QStringLiteral("?"),
                                 QStringLiteral("Are you sure you want to delete this task?"),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void SavedJobsDialog::editTask(const Task &task)
{
    ScheduleJobs::editSavedTask(this, task);
    CreateAndSetInput();
}

void SavedJobsDialog::deleteTask(const Task &task)
{
    if (!deleteJobConfirm(true, task->getStage3_jobName()))
        return;
    try {
        scheduler::ScheduledTaskStore::remove(task);
    } catch (const std::exception &e) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                QStringLiteral("Error Occured"), util::messageOf(e));
    }
    CreateAndSetInput();
}

} // namespace ombrel::schedulerjobs::ui
