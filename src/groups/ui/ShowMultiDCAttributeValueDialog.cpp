/*
 * Reads one attribute of an entry from several domain controllers and lists each controller with
 * its value. The constructor builds the window and starts the read on a worker straight away;
 * without a connection or controllers it only reports completion. Both paths end by hiding the
 * progress controls and emitting readFinished. Stop and the destructor share one cancel flag with
 * the worker, and the copy actions work on the selected table row.
 */
#include "ShowMultiDCAttributeValueDialog.h"

#include "GroupUi.h"
#include "browser/OmbrelBrowser.h"
#include "export/reports/LastLogonMerge.h"
#include "groups/MultiDCValues.h"
#include "util/UiThread.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::groups::ui {

using Row = util::MemberOfDONested;

ShowMultiDCAttributeValueDialog::ShowMultiDCAttributeValueDialog(QWidget *parent,
                                                                 std::shared_ptr<browser::OmbrelBrowser> browser,
                                                                 const QString &entryDn, const QString &attributeName,
                                                                 const std::optional<QStringList> &dcListForAD)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_browser(std::move(browser)), m_attributeName(attributeName)
{
    setObjectName(QStringLiteral("showMultiDCAttributeValueDialog"));
    setWindowTitle(QStringLiteral("All Domain Controller Values"));
    setWindowIcon(GroupUi::image(QStringLiteral("images/AllDCList_16x16.gif")));
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    resize(600, 450);
    auto *layout = new QVBoxLayout(this);
    auto *folder = new QTabWidget;
    auto *page = new QWidget;
    folder->addTab(page, QStringLiteral("Values from all DC's"));
    layout->addWidget(folder, 1);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Entry DN: ")), 0, 0);
    auto *dn = new QLineEdit(entryDn);
    grid->addWidget(dn, 0, 1, 1, 3);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Attribute:")), 2, 0);
    grid->addWidget(new QLabel(attributeName), 2, 1);
    // A missing list is treated like an empty one, which leads to the early completion below.
    const QStringList list = dcListForAD.value_or(QStringList());
    m_progress = new QProgressBar;
    // The list includes its caption. With a caption and three controllers the size is 4, so the
    // range is 0 to 5 while three controllers are read.
    m_progress->setRange(0, int(list.size()) + 1);
    m_progress->setTextVisible(false);
    m_stop = new QPushButton(QStringLiteral("Stop"));
    m_stop->setObjectName(QStringLiteral("stopButton"));
    connect(m_stop, &QPushButton::clicked, this, &ShowMultiDCAttributeValueDialog::stop);
    grid->addWidget(m_progress, 2, 2);
    grid->addWidget(m_stop, 2, 3);
    // Controller, Value (shown text; sorted by the values as read).
    MembershipTableModel::Column controller{QStringLiteral("Domain Controller"), [](const Row &r) { return r.groupName; },
                                            [](const Row &r) { return r.groupName; }, {}};
    // The row type is borrowed from the membership tables: groupName holds the controller, dn the
    // shown text and inheritedFrom the value as read. Code that fills or copies rows must keep to
    // this mapping.
    MembershipTableModel::Column value{QStringLiteral("Value"), [](const Row &r) { return r.dn; },
                                       [](const Row &r) { return r.inheritedFrom.value_or(QString()); }, {}};
    m_table = new MembershipTable({controller, value});
    m_table->setObjectName(QStringLiteral("valuesTable"));
    m_table->setColumnShares({33, -1});
    // Dragging a header changes only the visual order; column numbers and the copied text keep
    // controller first.
    m_table->horizontalHeader()->setSectionsMovable(true);
    connect(m_table, &MembershipTable::copyRowRequested, this, &ShowMultiDCAttributeValueDialog::copyAllText);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Copy Value"), this, &ShowMultiDCAttributeValueDialog::copyValue);
        menu.addSeparator();
        // The text after the tab is only displayed as a key hint and registers no shortcut; the
        // key itself reaches copyAllText through the table's copyRowRequested signal.
        menu.addAction(QStringLiteral("Copy Row Text\tCtrl+C"), this, &ShowMultiDCAttributeValueDialog::copyAllText);
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
    grid->addWidget(m_table, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    MultiDCValues::Request request;
    request.entryDn = entryDn;
    request.attributeName = attributeName;
    // For an empty list, or one with only the caption, mid(1) yields an empty list and nothing is
    // read.
    request.controllers = list.mid(1);  // element 0 is the caption
    if (const auto definition = m_browser->getConnectionDO())
        request.openSession = export_::reports::LastLogonMerge::sessionsFrom(definition);
    const auto browserRef = m_browser;
    // Captures the browser's shared pointer instead of this, so the request stays usable on the
    // worker after the dialog is gone.
    request.editorOf = [browserRef](const QString &attribute) { return browserRef->getValueEditors(attribute); };
    request.connectionName = m_browser->connectionName();
    // The request holds a raw pointer to the flag; the worker's closure captures this copy as
    // well, so the flag outlives the dialog for as long as the read runs.
    const auto cancel = m_cancel;
    request.cancel = cancel.get();
    QPointer<ShowMultiDCAttributeValueDialog> self(this);
    request.progress = [self](int index) {
        ombrel::util::postToUi(self, [self, index] { self->m_progress->setValue(index); });
    };
    m_reading = true;
    if (!request.openSession || request.controllers.isEmpty()) {
        // Queued so that it runs after the constructor has returned: a readFinished emitted
        // directly here would come before the caller could connect to it.
        QMetaObject::invokeMethod(this, [this] {
            m_reading = false;
            m_progress->hide();
            m_stop->hide();
            Q_EMIT readFinished();
        }, Qt::QueuedConnection);
        return;
    }
    // No ReadWithProgress: this window shows the reads with its own progress bar and Stop.
    ombrel::util::runThenCallback(
        this, [request, cancel] { return MultiDCValues::read(request); },
        [this](QList<browser::OmbrelAttribute> rows) {
            // Also reached after Stop, in which case the rows that read returned are still shown.
            m_reading = false;
            m_results = rows;
            QList<RowPtr> shown;
            for (const browser::OmbrelAttribute &r : std::as_const(rows)) {
                // The editor is looked up by each row's own attribute name, and the text it yields
                // is what the user sees and copies; the value as read goes into the row only as
                // its sort key.
                const QString text = MultiDCValues::valueText(r, m_browser->getValueEditors(r.attribute));
                shown.append(std::make_shared<Row>(r.reportingAttribute, text, r.value.value_or(QString())));
            }
            m_table->setRows(shown);
            m_progress->hide();
            m_stop->hide();
            Q_EMIT readFinished();
        });
}

// Tells a running read to stop without waiting for it, so closing the window does not block.
ShowMultiDCAttributeValueDialog::~ShowMultiDCAttributeValueDialog()
{
    m_cancel->store(true);
}

// Sets the flag and hides the controls at once; m_reading stays true until the read's callback
// runs.
void ShowMultiDCAttributeValueDialog::stop()
{
    m_cancel->store(true);
    m_progress->hide();
    m_stop->hide();
}

// Copies the text as shown, not the value as read. Without a selected row the clipboard keeps its
// content.
void ShowMultiDCAttributeValueDialog::copyValue()
{
    if (const RowPtr row = m_table->selectedRow())
        GroupUi::toClipboard(row->dn);
}

// Copies the selected row only, as controller, tab, shown value, which pastes into two spreadsheet
// cells.
void ShowMultiDCAttributeValueDialog::copyAllText()
{
    if (const RowPtr row = m_table->selectedRow())
        GroupUi::toClipboard(row->groupName + QLatin1Char('\t') + row->dn);
}

} // namespace ombrel::groups::ui
