#include "PreferenceMonitor.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

namespace {
const QString defaultMonitorDn = QStringLiteral("cn=monitor");
}

PreferenceMonitor::PreferenceMonitor(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent)
    : QDialog(parent)
    , m_browser(std::move(browser))
    , m_connectionName(m_browser ? m_browser->connectionName() : QString())
{
    setWindowTitle(QStringLiteral("Server Monitor"));
    setSizeGripEnabled(true);
    resize(755, 640);
    auto *layout = new QVBoxLayout(this);

    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    const QString host = definition && !definition->getHostName().isNull() ? definition->getHostName()
                                                                           : QStringLiteral("null");
    m_title = new QLabel(host + QStringLiteral(" Monitor"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_message = new QLabel;
    m_message->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_message);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Monitor DN:")), 0, 0);
    m_monitorText = new QLineEdit;
    grid->addWidget(m_monitorText, 0, 1);
    m_refresh = new QPushButton(QIcon(QStringLiteral(":/images/Referesh_16x16.gif")), QStringLiteral("Refresh"));
    grid->addWidget(m_refresh, 0, 2);
    m_table = new QTableWidget(0, 2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Attribute Name"), QStringLiteral("Value")});
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->addWidget(m_table, 1, 0, 1, 3);
    m_progressBar = new QProgressBar;
    m_progressBar->setRange(0, 2);
    m_progressBar->setValue(1);
    m_progressBar->setTextVisible(false);
    grid->addWidget(m_progressBar, 2, 0, 1, 3);
    layout->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_restore = new QPushButton(QStringLiteral("Restore Monitor DN"));
    m_close = new QPushButton(QStringLiteral("Close"));
    m_restore->setAutoDefault(false);
    m_refresh->setAutoDefault(false);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_refresh, &QPushButton::clicked, this, [this] { searchAndShowMonitorValue(m_monitorText->text()); });
    connect(m_restore, &QPushButton::clicked, this, [this] { m_monitorText->setText(defaultMonitorDn); });
    connect(m_close, &QPushButton::clicked, this, [this] {
        ReadWriteFileSingleton::saveMonitorFilter(m_connectionName, m_monitorText->text());
        accept();
    });

    QString remembered = ReadWriteFileSingleton::getMonitorFilter(m_connectionName);
    if (remembered.isEmpty())
        remembered = defaultMonitorDn;
    m_monitorText->setText(remembered);
    searchAndShowMonitorValue(m_monitorText->text());
}

void PreferenceMonitor::searchAndShowMonitorValue(const QString &dn)
{
    // One read at a time: a second one would only race the first for the table.
    if (m_reading)
        return;
    m_reading = true;
    m_refresh->setEnabled(false);
    m_progressBar->show();
    const QString monitorDn = dn.isEmpty() ? defaultMonitorDn : dn;
    auto session = m_browser ? m_browser->getConn() : nullptr;
    // No ReadWithProgress: this window shows the read with its own progress bar and Close.
    util::runThenCallback(
        this, [session, monitorDn] { return MonitorRead::read(session, monitorDn); },
        [this](MonitorRead::Outcome outcome) { setTableInput(outcome); });
}

void PreferenceMonitor::setTableInput(const MonitorRead::Outcome &outcome)
{
    m_reading = false;
    m_refresh->setEnabled(true);
    m_progressBar->setValue(2);
    // A failed read of the monitor DN keeps the rows shown before.
    const bool readError = outcome.failed && outcome.message.startsWith(QLatin1String("Error Occured: "));
    if (!readError) {
        m_table->setSortingEnabled(false);
        m_table->setRowCount(0);
        for (const MonitorRead::Row &row : outcome.rows) {
            const int r = m_table->rowCount();
            m_table->insertRow(r);
            m_table->setItem(r, 0, new QTableWidgetItem(row.attributeName));
            m_table->setItem(r, 1, new QTableWidgetItem(row.value));
        }
    }
    m_message->setText(outcome.message);
    m_message->setStyleSheet(outcome.failed ? QStringLiteral("color: red") : QString());
    m_progressBar->hide();
    Q_EMIT readFinished();
}

} // namespace ombrel::search::ui
