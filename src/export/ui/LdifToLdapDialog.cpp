#include "LdifToLdapDialog.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/ui/DialogAnswer.h"
#include "messagebox/ui/LdifImportWarningDialog.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace ombrel::export_::ui {

namespace {

constexpr int BATCH = 50;

} // namespace

LdifToLdapDialog::LdifToLdapDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                   log::LogListener *log)
    : ImportDialogBase(parent, std::move(browser), log)
{
    setWindowTitle(QStringLiteral("Ldif Import"));
    setWindowIcon(QIcon(QStringLiteral(":/images/LdifImport_16x16.gif")));
    setFileLabel(QStringLiteral("Ldif File Name:"));
    const bool ad = m_browser && m_browser->checkIfActiveDirectory();
    setMessage(ad ? QStringLiteral("Active Directory system attributes are not imported \n Please select a ldif file to import records from")
                  : QStringLiteral("Please select a ldif file to import records from"),
               ad ? MessageType::Warning : MessageType::Information);
    if (m_browser) {
        const QString name = m_browser->connectionName();
        QStringList names = singletons::ReadWriteFileSingleton::getLdifImportFileName(name).mid(0, 5);
        for (const QString &exported : singletons::ReadWriteFileSingleton::getLdifFileName(name))
            if (!exported.isEmpty())
                names << exported;
        m_fileCombo->addItems(names);
        if (!names.isEmpty())
            m_fileCombo->setCurrentIndex(0);
        const auto session = m_browser->getConn();
        m_import = std::make_shared<LdifImport>(session, ad, m_browser->getSchemaSingleton());
    }
    setUpTable(m_table);
    connect(m_start, &QPushButton::clicked, this, &LdifToLdapDialog::startImporting);
}

LdifToLdapDialog::~LdifToLdapDialog() = default;

void LdifToLdapDialog::setUpTable(QTableWidget *table)
{
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("DN"), QStringLiteral("Action"),
                                      QStringLiteral("Messages")});
    table->setSortingEnabled(true);
    table->setColumnWidth(0, 60);
    table->setColumnWidth(1, 420);
    table->setColumnWidth(2, 90);
}

void LdifToLdapDialog::startImporting()
{
    if (singletons::ReadWriteFileSingleton::getShowLdifTip()) {
        messagebox::ui::LdifImportWarningDialog warning(this);
        if (!messagebox::ui::execConfirmed(warning)) {
            setMessage(QStringLiteral("Operation Cancelled"), MessageType::Error);
            return;
        }
    }
    // Each import starts from an empty table and pane, zero counters and no message; an
    // earlier run, or one that could not start ("Operation Cancelled"), leaves nothing behind.
    setMessage(QString(), MessageType::Information);
    resetCounters();
    m_batchSizes.clear();
    if (m_table)
        m_table->setRowCount(0);
    if (m_pane)
        m_pane->clear();
    startUpdateButton();
}

QString LdifToLdapDialog::lineOf(const Status &status) const
{
    const QString dn = status.row ? status.row->getAttributeName() : QString();
    if (!status.failed)
        return QStringLiteral(" Successfully Processed: ") + dn;
    if (status.unanswered)
        return QLatin1Char(' ') + status.error;
    if (status.row)
        return QStringLiteral("Error: ") + status.error + QStringLiteral(" - Unable to process ") + dn;
    return QStringLiteral("Error: ") + status.error;
}

void LdifToLdapDialog::noteWritten(const Status &status)
{
    // A confirmed record, or one without an answer (what it may have changed); a refused one
    // changed nothing.
    if (status.failed && !status.unanswered)
        return;
    for (const QString &level : status.changedLevels)
        noteChangedLevel(level);
    for (const QString &dn : status.deleted)
        noteDeleted(dn);
    for (const auto &[from, to] : status.moved)
        noteMoved(from, to);
    for (const QString &dn : status.modified)
        noteModified(dn);
}

void LdifToLdapDialog::showEntries(const QList<Status> &entries)
{
    if (entries.isEmpty())
        return;
    m_batchSizes << int(entries.size());
    QString buffer;
    const QString logPrefix = prefix();
    const bool sorting = m_table && m_table->isSortingEnabled();
    if (m_table)
        m_table->setSortingEnabled(false);
    for (const Status &status : entries) {
        const QString line = lineOf(status);
        appendToPane(line);
        buffer += logPrefix + line + QLatin1Char('\n');
        if (status.failed) {
            ++(status.unanswered ? m_unansweredCount : m_errorCount);
            showSkipButtons();
        } else {
            ++m_successfullCount;
        }
        noteWritten(status);
        if (status.row && m_table) {
            const int r = m_table->rowCount();
            m_table->insertRow(r);
            auto *icon = new QTableWidgetItem;
            icon->setIcon(QIcon(status.failed ? QStringLiteral(":/images/Error_14x14.gif")
                                              : QStringLiteral(":/images/TickMark_14x14.gif")));
            icon->setData(Qt::UserRole, status.row->getStatus());
            icon->setToolTip(status.row->getStatus());
            m_table->setItem(r, 0, icon);
            m_table->setItem(r, 1, new QTableWidgetItem(status.row->getAttributeName()));
            m_table->setItem(r, 2, new QTableWidgetItem(status.row->getModificationType()));
            m_table->setItem(r, 3, new QTableWidgetItem(status.row->getErrorMessage()));
            m_table->selectRow(r);
            m_table->scrollToItem(icon);
        }
    }
    if (m_table)
        m_table->setSortingEnabled(sorting);
    if (entries.last().row)
        setMessage(countsText(),
                   MessageType::Information);
    publishToLog(buffer);
}

void LdifToLdapDialog::countEntries(const QList<Status> &entries)
{
    QString buffer;
    const QString logPrefix = prefix();
    for (const Status &status : entries) {
        buffer += logPrefix + lineOf(status) + QLatin1Char('\n');
        ++(status.unanswered ? m_unansweredCount : status.failed ? m_errorCount : m_successfullCount);
        noteWritten(status);
    }
    setMessage(countsText(),
               MessageType::Information);
    publishToLog(buffer);
}

void LdifToLdapDialog::startWorker()
{
    if (!m_import) {
        setDisable();
        workerEnded();
        return;
    }
    QPointer<LdifToLdapDialog> self(this);
    const auto import = m_import;
    const auto cancelled = m_cancelled;
    const auto browser = m_browser;
    const QString fileName = m_fileName;
    const bool skipAll = m_skipAllFlag;
    const bool logOnly = m_writeOnlyToFile;
    auto work = [self, import, cancelled, browser, fileName, skipAll, logOnly](progressmonitor::JobMonitor &) {
        auto stop = [&] { return cancelled->load() || tabGone(browser); };
        QList<Status> pending;
        auto flush = [&] {
            QList<Status> batch;
            batch.swap(pending);
            util::callOnUi(self, [&] {
                if (logOnly)
                    self->countEntries(batch);
                else
                    self->showEntries(batch);
            });
        };
        const LdifImport::Stop result = import->run(fileName, skipAll, stop, [&](const Status &status) {
            pending << status;
            if ((!logOnly && status.failed && !skipAll) || pending.size() > BATCH)
                flush();
        });
        flush();
        util::callOnUi(self, [&] {
            if (result == LdifImport::Stop::EndOfFile && !self->m_closed)
                self->setClose();
            else if (result == LdifImport::Stop::IoFailure)
                self->setDisable();  // nothing was sent: the dialog is ready for another file
            self->workerEnded();
        });
    };
    progressmonitor::JobRunner::start(progressmonitor::Job::fromFunction(QStringLiteral("Ldif Import"), work), runMonitor());
}

void LdifToLdapDialog::setClose()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_writeOnlyToFile)
        setMessage(QStringLiteral("Import Completed: ") + countsText(),
                   MessageType::Information);
    m_skip->setEnabled(false);
    m_skipAll->setEnabled(false);
    m_close->setEnabled(true);
    m_close->setText(QStringLiteral("Close"));
    m_start->setText(QStringLiteral("LDIF Import Finished"));
    m_start->setEnabled(false);
    if (!m_fileName.isEmpty() && m_browser)
        singletons::ReadWriteFileSingleton::saveLdifImportFileName(m_browser->connectionName(), m_fileName);
}

} // namespace ombrel::export_::ui
