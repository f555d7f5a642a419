#include "PerEntryExportWindow.h"

#include "ControllerListRead.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExportSource.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"
#include "util/UiThread.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace ombrel::export_::ui {

PerEntryExportWindow::PerEntryExportWindow(QWidget *parent, std::shared_ptr<PerEntryExport> job, int barMaximum)
    : ExportProgressWindow(parent, job, QSize(508, 189)), m_perEntryJob(std::move(job)), m_barMaximum(barMaximum)
{
    QPointer<PerEntryExportWindow> self(this);
    PerEntryExport::Steps steps;
    steps.step = [self](const QString &text) {
        util::postToUi(self, [self, text] { self->progressText()->setText(text); });
    };
    steps.position = [self](int position) {
        util::postToUi(self, [self, position] { self->progressBar()->setValue(position); });
    };
    steps.maximum = [self](int maximum) {
        util::postToUi(self, [self, maximum] { self->progressBar()->setMaximum(maximum + 2); });
    };
    steps.begun = [self, barMaximum] {
        util::postToUi(self, [self, barMaximum] { self->progressBar()->setMaximum(barMaximum); });
    };
    // Finalizing: the bar four short of the run's maximum (a walk may have lowered the
    // maximum below it: the bar then shows full).
    steps.writing = [self, barMaximum] {
        util::postToUi(self, [self, barMaximum] {
            self->progressBar()->setValue(std::min(self->progressBar()->maximum(), barMaximum - 4));
        });
    };
    steps.status = [self](const QString &text) {
        util::postToUi(self, [text] {
            if (auto *window = shell::ui::OmbrelMainAppWindow::instance())
                window->setLeftStatus(text, true);
        });
    };
    m_perEntryJob->setSteps(steps);

    Outcome outcome;
    // Said once the controllers are read and the walk is done, when the rows are written;
    // the bar is placed by the writing step.
    outcome.finalizingText = QString::fromLatin1(PerEntryExport::FINALIZING_TEXT);
    outcome.finalizingMovesBar = false;
    const std::weak_ptr<PerEntryExport> weak = m_perEntryJob;
    outcome.count = [weak] {
        const auto job = weak.lock();
        return job ? job->exported() : 0;
    };
    outcome.leftOut = [weak] {
        const auto job = weak.lock();
        return job ? job->leftOutNote() : QString();
    };
    setOutcome(outcome);
    progressBar()->setMaximum(m_barMaximum);
    connect(this, &ExportProgressWindow::exportEnded, this, &PerEntryExportWindow::showOutcome);
}

int PerEntryExportWindow::barMaximumOf(const QString &entryCountLimit, int namingContexts)
{
    bool ok = false;
    const int limit = entryCountLimit.trimmed().toInt(&ok);
    return (ok ? limit : 0) + 10 + namingContexts;
}

void PerEntryExportWindow::showOutcome()
{
    const QString unreachable = m_perEntryJob->unreachableText();
    if (unreachable.isEmpty() || !m_perEntryJob->fileCreated())
        return;
    // The controllers that gave no rows come after what the finish said already (the
    // directory error, rows or columns left out), in red; "File Created" gives way to them.
    QString text = messageLabel()->text();
    if (text == QLatin1String("File Created"))
        text.clear();
    QPalette palette = messageLabel()->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    messageLabel()->setPalette(palette);
    messageLabel()->setWordWrap(true);
    messageLabel()->setText(PerEntryExport::withUnreachable(text, unreachable));
}

PerEntryExportWindow *startPerEntryExport(const sql::PageObject &page, const connection::ConnectionDO &exportSettings,
                                          PerEntryExport::Format format, const reports::ReportFlags &flags,
                                          const QStringList &controlOids,
                                          const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                          const QString &delimiter, bool quoteValues, QWidget *parent,
                                          bool exportOperationalAttributes)
{
    const ExportSource source = ExportSource::forBrowser(browser);
    PerEntryExport::Policy policy;
    policy.exportOperationalAttributes = exportOperationalAttributes;
    policy.connectionName = source.connectionName;
    if (const auto definition = browser ? browser->getConnectionDO() : nullptr)
        policy.definitionBaseDn = definition->getBaseDn();
    policy.format = format;
    policy.form = PerEntryExport::Form::Interactive;
    policy.flags = flags;
    policy.exportDN = exportSettings.isExportDN();
    policy.requestedAttributes = page.getSearchAttribs();
    policy.delimiter = delimiter;
    policy.quoteValues = quoteValues;
    if (format == PerEntryExport::Format::Csv)
        policy.valueSeparator = QStringLiteral("|");
    else if (format == PerEntryExport::Format::Excel
             && !singletons::ReadWriteFileSingleton::getExcelSeprateByNewLine(source.connectionName))
        policy.valueSeparator = QStringLiteral("|");

    PerEntryExport::Controllers controllers;
    if (flags.mergesControllers() && browser) {
        // A tab whose controllers were never read reads them now as a job, never here.
        controllers.list = ControllerListRead::read(parent, browser);
        if (!controllers.list)
            return nullptr;
        controllers.definition = browser->getConnectionDO();
    }
    const ExportSearch search =
        ExportSearch::fromPageObject(page, exportSettings.getEntryCountLimit(), controlOids, false);
    auto job = std::make_shared<PerEntryExport>(exportSettings.getExportFileName(), search, source, policy, controllers);
    const int contexts = search.searchesNamingContexts() && browser
                             ? int(browser->rootDSEList().value_or(QList<util::misc::LdapItem>()).size())
                             : 0;
    auto *window = new PerEntryExportWindow(parent, job, PerEntryExportWindow::barMaximumOf(
                                                             exportSettings.getEntryCountLimit(), contexts));
    window->start();
    return window;
}

} // namespace ombrel::export_::ui
