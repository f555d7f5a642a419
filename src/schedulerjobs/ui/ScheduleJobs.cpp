#include "ScheduleJobs.h"
#include "util/ui/ReturnKeptFromButtons.h"

#include "ConnectionPage.h"
#include "ScheduleJobsPage0.h"
#include "ScheduleJobsPage1.h"
#include "ScheduleJobsPage2.h"
#include "ScheduleJobsPage3.h"
#include "ScheduleWizardPage.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "progressmonitor/CreateTestConnection.h"
#include "schedulerjobs/scheduler/RunScheduler.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/OmbrelException.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace ombrel::schedulerjobs::ui {

using messagebox::Messages;
using scheduler::ScheduledTaskStore;

namespace {

ScheduleJobs::ExportPageFactory &scheduleJobsExportPages()
{
    static ScheduleJobs::ExportPageFactory factory;
    return factory;
}

// The Welcome tab's test connection is never kept, and its address follows the test
// server's (the demo directory's ports change from run to run): a task on it would name a
// connection no list shows and fail once the address moved. It needs a saved connection.
QString testConnectionRefusal(const std::shared_ptr<connection::ConnectionDO> &definition)
{
    if (!definition || !progressmonitor::CreateTestConnection::isTestConnectionName(definition->getConnectionName()))
        return QString();
    return QStringLiteral("The connection \"%1\" is the Welcome tab's test connection, which is not kept. "
                          "Create a connection to the server (File > New Connection), open it and schedule "
                          "the task from its tab.")
        .arg(definition->getConnectionName());
}

void scheduleJobsShowAndWait(ScheduleJobs *wizard)
{
    QEventLoop loop;
    QObject::connect(wizard, &QWizard::finished, &loop, &QEventLoop::quit);
    wizard->show();
    loop.exec();
    wizard->deleteLater();
}

} // namespace

void ScheduleJobs::setExportPageFactory(ExportPageFactory factory)
{
    scheduleJobsExportPages() = std::move(factory);
}

ScheduleJobs::ExportPageFactory ScheduleJobs::exportPageFactory()
{
    return scheduleJobsExportPages();
}

ScheduleJobs::ScheduleJobs(const QString &fileName, std::shared_ptr<scheduler::UnAttendedExportDO> task,
                           bool fromSavedJobs, std::shared_ptr<connection::ConnectionDO> exportSettings,
                           const QString &taskCode, QWidget *parent)
    : QWizard(parent), unAttendedExportDO(std::move(task)), fromSavedJobs(fromSavedJobs), exportType(taskCode)
{
    setOption(QWizard::HaveHelpButton, true);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    const bool showExportPage = fromSavedJobs && unAttendedExportDO;
    if (showExportPage) {
        const auto own = unAttendedExportDO->getConnectionDO();
        cloneDO = own ? own->clone() : std::make_shared<connection::ConnectionDO>();
        exportDO = exportSettings ? exportSettings->clone() : std::make_shared<connection::ConnectionDO>();
    } else {
        exportDO = exportSettings ? exportSettings : std::make_shared<connection::ConnectionDO>();
        const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
        const auto current = browser ? browser->getConnectionDO() : nullptr;
        cloneDO = current ? current->clone() : std::make_shared<connection::ConnectionDO>();
    }
    const QString file = fileName;
    if (showExportPage) {
        if (scheduler::RunScheduler::isTaskCode(exportType) && scheduleJobsExportPages()) {
            if (QWizardPage *own = scheduleJobsExportPages()(exportType, exportDO, this))
                addPage(own);
        }
        connectionPage = new ConnectionPage(cloneDO);
        addPage(connectionPage);
    }
    page0 = new ScheduleJobsPage0(cloneDO);
    page1 = new ScheduleJobsPage1(unAttendedExportDO, file, fromSavedJobs);
    page2 = new ScheduleJobsPage2(page1, unAttendedExportDO, file, fromSavedJobs);
    page3 = new ScheduleJobsPage3(page1, page2, unAttendedExportDO, fromSavedJobs);
    addPage(page0);
    addPage(page1);
    addPage(page2);
    addPage(page3);
    // Finish saves the task: Return in a field of the last page, where Finish is the default,
    // presses nothing; Return on the earlier pages still goes on with Next.
    util::ui::ReturnKeptFromButtons::install(this, {qobject_cast<QPushButton *>(button(QWizard::FinishButton))});
    connect(this, &QWizard::helpRequested, this, [this] { ScheduleWizardPage::openHelp(this); });
}

ScheduleJobs::~ScheduleJobs() = default;

ScheduleJobs *ScheduleJobs::create(QWidget *parent, const QString &fileName,
                                   std::shared_ptr<scheduler::UnAttendedExportDO> task, bool fromSavedJobs,
                                   std::shared_ptr<connection::ConnectionDO> exportDO, const QString &taskCode)
{
    auto *wizard = new ScheduleJobs(fileName, std::move(task), fromSavedJobs, std::move(exportDO), taskCode, parent);
    wizard->setWindowTitle(QStringLiteral("Export Scheduler"));
    wizard->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    wizard->setWindowModality(Qt::NonModal);
    wizard->resize(760, 860);
    return wizard;
}

void ScheduleJobs::openScheduleWizard(QWidget *parent, const QString &fileName,
                                      std::shared_ptr<connection::ConnectionDO> exportDO, const QString &taskCode)
{
    // A task that could not be saved is refused before any of its pages is filled in.
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    if (const QString refusal = testConnectionRefusal(browser ? browser->getConnectionDO() : nullptr);
        !refusal.isEmpty()) {
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Cannot Schedule"), refusal);
        return;
    }
    scheduleJobsShowAndWait(
        create(parent, fileName, ScheduledTaskStore::lastTask(), false, std::move(exportDO), taskCode));
}

void ScheduleJobs::editSavedTask(QWidget *parent, const std::shared_ptr<scheduler::UnAttendedExportDO> &task)
{
    if (!task)
        return;
    scheduleJobsShowAndWait(create(parent, QString(), task, true, task->getExportDO(), task->exportType));
}

bool ScheduleJobs::writePages()
{
    // A page copies its controls into the task's records in its completeness test (the export
    // page into exportDO, the connection and credentials pages into cloneDO; the file and mail
    // pages are read at Finish). Asked here again, every page the user went through writes
    // what it shows now, whichever of its controls was changed last and whether or not that
    // change asked for the buttons. A page that no longer holds a usable state is shown with
    // its message and nothing is saved.
    const QList<int> visited = visitedIds();
    for (int id : visited) {
        QWizardPage *shown = page(id);
        if (!shown || shown->isComplete())
            continue;
        while (currentId() != id && currentId() != visited.value(0))
            back();
        return false;
    }
    return true;
}

bool ScheduleJobs::performFinish()
{
    if (!writePages())
        return false;
    const QString name = page3->jobName->text();
    // The openers refuse a task on the Welcome tab's test connection at once; a wizard made
    // for one otherwise saves nothing either.
    if (const QString refusal = fromSavedJobs ? QString() : testConnectionRefusal(cloneDO); !refusal.isEmpty()) {
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Task not saved"), refusal);
        return false;
    }
    // An edited task keeps its own name without a question; any other saved task of the name
    // (letter case and composition aside) is replaced only when the user says so.
    if (ScheduledTaskStore::nameTaken(name, fromSavedJobs ? unAttendedExportDO.get() : nullptr)) {
        const auto answer = QMessageBox::question(this, QStringLiteral("Replace Task"),
                                                  QStringLiteral("A saved task is named \"%1\" already.\n"
                                                                 "Do you want to replace it with this task?")
                                                      .arg(name),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    try {
        page3->createUnAttendedExportDO(cloneDO, exportDO, exportType);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "The task could not be saved: %s\n", e.what());
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("Error Occured"), util::messageOf(e));
        return false;
    }
    // The export page's "Format DateTime" is a setting of the program, read by every run: it is
    // written now, so that the next run of the task formats as the page showed.
    singletons::ReadWriteFileSingleton::serializePreferences();
    // The confirmation follows once the wizard has closed.
    QTimer::singleShot(50, [] {
        Messages::current()->notify(Messages::Severity::Information, QStringLiteral("Task is Saved"),
                                    QStringLiteral("Task is Saved, you can now close the Export window"));
    });
    return true;
}

void ScheduleJobs::accept()
{
    if (performFinish())
        QWizard::accept();
}

} // namespace ombrel::schedulerjobs::ui
