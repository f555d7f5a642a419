/*
 * Shows the rows of a server's monitor entry in a sortable table and remembers the DN they are
 * read from for the connection. The constructor builds the window, fills in the remembered DN and
 * starts the first read; Refresh starts later ones. searchAndShowMonitorValue() raises m_reading
 * and hands the work to a background call, and setTableInput() takes the outcome, lowers the flag
 * and announces the end. Rows go into a source model, while the table looks at it through a
 * sorting proxy. Column widths are computed by hand, after new rows and whenever the table is
 * resized.
 */
#include "PreferenceMonitor.h"

#include "browser/OmbrelBrowser.h"
#include "browser/maintable/ui/TextColumnSorter.h"
#include "connection/ConnectionDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"
#include "util/ui/SWTResourceManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

using browser::maintable::ui::ColumnViewerSorter;

namespace {
const QString defaultMonitorDn = QStringLiteral("cn=monitor");

} // namespace

// The parameter has been moved from by the time the name is read, so the member m_browser is asked
// instead. This relies on m_browser being declared before m_connectionName in the class.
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
    // Only a missing definition or a null host name gives the word "null". A host name that is
    // empty but not null leaves just " Monitor" in the title.
    const QString host = definition && !definition->getHostName().isNull() ? definition->getHostName()
                                                                           : QStringLiteral("null");
    m_title = new QLabel(host + QStringLiteral(" Monitor"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_message = new QLabel;
    m_message->setWordWrap(true);
    m_titleImage = new QLabel;
    m_titleImage->setObjectName(QStringLiteral("titleImage"));
    m_titleImage->setPixmap(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/methrefact_wiz.png")));
    auto *head = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    head->addLayout(texts, 1);
    head->addWidget(m_titleImage, 0, Qt::AlignTop);
    layout->addLayout(head);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Monitor DN:")), 0, 0);
    m_monitorText = new QLineEdit;
    grid->addWidget(m_monitorText, 0, 1);
    m_refresh = new QPushButton(QIcon(QStringLiteral(":/images/Referesh_16x16.gif")), QStringLiteral("Refresh"));
    grid->addWidget(m_refresh, 0, 2);
    // New rows are added here, in the order read. The proxy sorts on top of it without moving
    // them, which is what allows a return to that order.
    m_rows = new QStandardItemModel(0, 2, this);
    m_rows->setHorizontalHeaderLabels({QStringLiteral("Attribute Name"), QStringLiteral("Value")});
    auto *proxy = new ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(m_rows);
    m_table = new QTableView;
    m_table->setModel(proxy);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->verticalHeader()->hide();
    // Rows are a third taller than the font: a font height of 15 gives 15 * 8 / 6 = 20 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() * 8 / 6);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(true);
    // Header clicks sort ascending, descending, then back to the order read.
    new browser::maintable::ui::TextColumnSorter(m_table, 0);
    new browser::maintable::ui::TextColumnSorter(m_table, 1);
    // The table's own resize events are needed, since its width decides the column widths; see
    // eventFilter().
    m_table->installEventFilter(this);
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
    // Push buttons in a QDialog are auto-default, so Enter in the DN field could press one of
    // them. With Restore and Refresh opted out, Close is the button left for Enter.
    m_restore->setAutoDefault(false);
    m_refresh->setAutoDefault(false);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_refresh, &QPushButton::clicked, this, [this] { searchAndShowMonitorValue(m_monitorText->text()); });
    // Only fills the field. Nothing is read until Refresh and nothing is stored until Close.
    connect(m_restore, &QPushButton::clicked, this, [this] { m_monitorText->setText(defaultMonitorDn); });
    // The DN is stored by this button alone. Leaving with Escape or the title bar goes through
    // reject() and keeps the DN stored before.
    connect(m_close, &QPushButton::clicked, this, [this] {
        ReadWriteFileSingleton::saveMonitorFilter(m_connectionName, m_monitorText->text());
        accept();
    });

    // An empty stored DN counts as none, so closing with an empty field brings the default back
    // the next time.
    QString remembered = ReadWriteFileSingleton::getMonitorFilter(m_connectionName);
    if (remembered.isEmpty())
        remembered = defaultMonitorDn;
    m_monitorText->setText(remembered);
    searchAndShowMonitorValue(m_monitorText->text());
}

// Returns at once; the table changes later, in setTableInput(). A call during a running read is
// ignored, not queued.
void PreferenceMonitor::searchAndShowMonitorValue(const QString &dn)
{
    // One read at a time: a second one would only race the first for the table.
    if (m_reading)
        return;
    // Lowered again only in setTableInput(), so each started read has to end there or the window
    // would accept no further one.
    m_reading = true;
    m_refresh->setEnabled(false);
    m_progressBar->show();
    const QString monitorDn = dn.isEmpty() ? defaultMonitorDn : dn;
    // Session and DN are fetched here and captured by value, so the worker touches neither the
    // widgets nor this object. The session is null when there is no browser.
    auto session = m_browser ? m_browser->getConn() : nullptr;
    // No ReadWithProgress: this window shows the read with its own progress bar and Close.
    util::runThenCallback(
        this, [session, monitorDn] { return MonitorRead::read(session, monitorDn); },
        [this](MonitorRead::Outcome outcome) { setTableInput(outcome); });
}

// Ends a read, successful or not. The flag and Refresh are reset first, whatever the outcome
// holds.
void PreferenceMonitor::setTableInput(const MonitorRead::Outcome &outcome)
{
    m_reading = false;
    m_refresh->setEnabled(true);
    m_progressBar->setValue(2);
    // A failed read of the monitor DN keeps the rows shown before.
    const bool readError = outcome.failed && outcome.message.startsWith(QLatin1String("Error Occured: "));
    // Whether the old rows stay depends on the start of the message, so this prefix has to match
    // the one MonitorRead writes. A failure with another message still replaces the rows and is
    // shown in red.
    if (!readError) {
        // The proxy keeps the sort the header last asked for over the new rows.
        m_rows->removeRows(0, m_rows->rowCount());
        for (const MonitorRead::Row &row : outcome.rows) {
            auto *name = new QStandardItem(row.attributeName);
            auto *value = new QStandardItem(row.value);
            name->setEditable(false);
            value->setEditable(false);
            m_rows->appendRow({name, value});
        }
        // The new number of rows may change how much room is kept for the scroll bar.
        setTableColumnWidth();
    }
    m_message->setText(outcome.message);
    m_message->setStyleSheet(outcome.failed ? QStringLiteral("color: red") : QString());
    m_progressBar->hide();
    // Sent last, so that a listener finds the new rows and message in place and isReading()
    // already false.
    Q_EMIT readFinished();
}

bool PreferenceMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed. It is passed on afterwards, so the table still handles its own
    // resize.
    if (watched == m_table && event->type() == QEvent::Resize)
        setTableColumnWidth();
    return QDialog::eventFilter(watched, event);
}

// "Attribute Name" takes four tenths of the width the rows can use, "Value" the rest. The
// vertical scroll bar's room is always kept (twice while the rows are taller than the table),
// so that the columns never push a horizontal scroll bar out.
void PreferenceMonitor::setTableColumnWidth()
{
    // For a table 700 wide with a frame of 1 and a scroll bar of 16, the width is 700 - 2 - 16 =
    // 682, split into 272 and 410. Once the rows are taller than the table, 32 is kept for the
    // bar, which leaves 666, split into 266 and 400.
    const int frame = m_table->frameWidth() * 2;
    int scrollBar = m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    const int rowsHeight = m_table->verticalHeader()->length();
    if (rowsHeight > m_table->height() - frame - m_table->horizontalHeader()->height())
        scrollBar *= 2;
    // A table still narrower than its frame and scroll bar would give a negative width, so it is
    // held at 0.
    const int width = std::max(0, m_table->width() - frame - scrollBar);
    m_table->horizontalHeader()->resizeSection(0, width * 4 / 10);
    // Taken as the remainder rather than as six tenths, so that rounding loses no pixel.
    m_table->horizontalHeader()->resizeSection(1, width - width * 4 / 10);
}

} // namespace ombrel::search::ui
