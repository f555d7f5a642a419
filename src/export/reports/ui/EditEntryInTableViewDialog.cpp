/*
 * Opens one report row as a full entry in an attribute table, and registers this editor and the
 * column chooser as features of the connection tab. readEntry() fetches the entry into m_allRows,
 * and showRows() filters that list into the table, so switching the radio buttons needs no new
 * read. The table's own refresh comes back to readEntry() through the reader callback, and
 * entryRead marks the end of a read, with or without new rows. Closing runs through done(), which
 * asks the report to read its line again. The report is held by a guarded pointer and can vanish
 * while the window is open, so it is tested before use.
 */
#include "EditEntryInTableViewDialog.h"
#include "AddRemoveColumnsDialog.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "singletons/SchemaSingleton.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/AttributeTableEdits.h"
#include "browser/ui/AttributeTableMenu.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTable.h"
#include "browser/ui/TabFeatures.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "search/SearchRun.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/UserText.h"

#include <QHeaderView>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrel::export_::reports::ui {

using browser::OmbrelAttribute;
using singletons::ReadWriteFileSingleton;

QWidget *EditEntryInTableViewDialog::buildTitleArea(const QString &titleText, const QString &messageText,
                                                    const QString &imagePath)
{
    // Created without a parent: the caller must add the result to a layout, which then gives it an
    // owner.
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("titleArea"));
    // A plain QWidget leaves its background to its parent unless this is on; without it the Base
    // colour set below would not be painted.
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    area->setPalette(palette);
    auto *row = new QHBoxLayout(area);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(titleText);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *message = new QLabel(messageText);
    message->setObjectName(QStringLiteral("messageLabel"));
    message->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(message);
    // The stretch of 1 gives the texts all spare width, so the image keeps its own size at the
    // right edge.
    row->addLayout(texts, 1);
    auto *image = new QLabel;
    image->setPixmap(util::ui::SWTResourceManager::getImage(QString(), imagePath));
    row->addWidget(image, 0, Qt::AlignTop);
    return area;
}

EditEntryInTableViewDialog::EditEntryInTableViewDialog(QWidget *parent, const QString &searchFilter,
                                                       const QStringList &attributes, const ReportsDO &row,
                                                       const QStringList &additionalControls,
                                                       browser::ui::ReportTable *report)
    // A dialog window of the main window: the window system keeps it above the main window (a
    // click there does not bury it), with the buttons of a window to enlarge it.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      m_searchFilter(searchFilter), m_attributes(attributes), m_row(row), m_additionalControls(additionalControls),
      m_report(report), m_connectionName(report ? report->connectionName() : QString())
{
    setObjectName(QStringLiteral("EditEntryInTableViewDialog"));
    // Closing destroys the object, so the dialog has to be created with new and must not be used
    // after it has been closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(util::ui::dnTitle(row.getDn()));
    resize(initialWidth, initialHeight);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTitleArea(titleText, messageText,
                                     QStringLiteral("/com/velmiron/images/EditEntryInTreeTable_32x32.png")));

    auto *choices = new QHBoxLayout;
    m_displayedOnly = new QRadioButton(QStringLiteral("Show the Displayed Attributes Only"));
    m_all = new QRadioButton(QStringLiteral("Show All Available Attributes"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_displayedOnly);
    group->addButton(m_all);
    choices->addWidget(m_displayedOnly);
    choices->addWidget(m_all);
    choices->addStretch(1);
    layout->addLayout(choices);

    // Without a report or a host tab the window still opens, but the table has no browser and gets
    // neither the context menu nor the edit handling.
    browser::ui::OmbrelBrowserView *host = report ? report->host() : nullptr;
    m_table = new browser::ui::AttributeTableView(host ? host->browser() : nullptr);
    m_table->setObjectName(QStringLiteral("editEntryTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setVisible(true);
    m_table->setGridShown(ReadWriteFileSingleton::preferences().showAttributeTableGridLines);
    m_table->setEntryDn(row.getDn());
    // The table calls this when it wants its entry read again. The DN it passes is ignored, since
    // the window reads the DN of m_row. The callback is connected before readEntry() because that
    // call emits entryRead at once when there is no browser; the single-shot connection then drops
    // itself, so a later read does not run an old callback.
    m_table->setReader([this](const QString &, std::function<void()> done) {
        if (done)
            connect(this, &EditEntryInTableViewDialog::entryRead, this, [done] { done(); }, Qt::SingleShotConnection);
        readEntry();
    });
    if (host) {
        browser::ui::AttributeTableMenu::setTableMenuForReports(*host, m_table);
        browser::ui::AttributeTableEdits::install(*host, m_table);
    }
    layout->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"));
    // Push buttons in a dialog are auto-default, so Return pressed while working in the table
    // could otherwise click Close and end the window.
    m_close->setAutoDefault(false);
    m_close->setDefault(false);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // setChecked() does not emit clicked, so showing the stored choice does not write it back;
    // only a click by the user reaches chooseDisplayedOnly().
    const bool displayedOnly = ReadWriteFileSingleton::getShowDisplayedAttributes(m_connectionName);
    (displayedOnly ? m_displayedOnly : m_all)->setChecked(true);
    connect(m_displayedOnly, &QRadioButton::clicked, this, [this] { chooseDisplayedOnly(true); });
    connect(m_all, &QRadioButton::clicked, this, [this] { chooseDisplayedOnly(false); });
    // The first read starts here. With no browser it ends inside the constructor, before a caller
    // can connect to entryRead.
    readEntry();
}

EditEntryInTableViewDialog::~EditEntryInTableViewDialog() = default;

// Compares attribute names only, never values. If the report row carries cn and mail, and the
// entry has one cn row, two mail rows and one sn row, the cn row and both mail rows are shown and
// sn is left out. A report row without attributes shows nothing in this mode.
bool EditEntryInTableViewDialog::showsRow(const ReportsDO &reportRow, const OmbrelAttribute &row, bool displayedOnly)
{
    if (!displayedOnly)
        return true;
    for (const OmbrelAttribute &cell : reportRow.ombrelAttributeArray) {
        if (cell.getAttribute() == row.getAttribute())
            return true;
    }
    return false;
}

// The choice is stored under the connection name, so the next window on that connection starts
// with it. showRows() goes by the checked button and not by this argument; the two agree because
// clicked is emitted after the button has changed its state.
void EditEntryInTableViewDialog::chooseDisplayedOnly(bool displayedOnly)
{
    ReadWriteFileSingleton::setShowDisplayedAttributes(m_connectionName, displayedOnly);
    showRows();
}

void EditEntryInTableViewDialog::showRows()
{
    // Built anew from m_allRows each time, so rows hidden by one choice come back with the other.
    // Before the first read has ended the list is empty and the table is cleared.
    QList<OmbrelAttribute> shown;
    const bool displayedOnly = m_displayedOnly->isChecked();
    for (const OmbrelAttribute &row : std::as_const(m_allRows)) {
        if (showsRow(m_row, row, displayedOnly))
            shown.append(row);
    }
    m_table->setRows(shown);
}

void EditEntryInTableViewDialog::readEntry()
{
    browser::ui::OmbrelBrowserView *host = m_report ? m_report->host() : nullptr;
    const auto tabBrowser = host ? host->browser() : nullptr;
    // Nothing can be read without a browser, yet entryRead is still emitted: a refresh waiting in
    // the reader callback would otherwise never be told that it is over. The rows shown before
    // stay.
    if (!tabBrowser) {
        Q_EMIT entryRead();
        return;
    }
    // The values the read needs are copied into locals and captured by value, so the reading
    // function does not touch the dialog's members.
    const QString dn = m_row.getDn();
    // Asked for on each read, so a change to the connection's stored attributes takes effect at
    // the next refresh.
    const QStringList attributes = ReadWriteFileSingleton::getAllUserAttr(m_connectionName);
    const QStringList controls = search::SearchRun::sendableControls(m_additionalControls);
    // The progress window and its Cancel show once the read takes a moment; a cancelled read
    // leaves the rows shown before.
    progressmonitor::runReadWithProgress(
        this,
        {.title = QStringLiteral("Reading Entry.."),
         .message = QStringLiteral("Reading ") + dn,
         .oneAtATime = false,
         .withoutResult = [this] { Q_EMIT entryRead(); }},
        [tabBrowser, dn, attributes, controls] { return browser::EntryReader::read(tabBrowser, dn, attributes, controls, 0); },
        [this](browser::EntryReader::Result result) {
            // The complete list is stored first because showRows() filters from it, and the signal
            // comes last so that its receivers find the table already filled.
            m_allRows = result.rows;
            showRows();
            Q_EMIT entryRead();
        });
}

void EditEntryInTableViewDialog::done(int result)
{
    // Every way of closing reads the row again, so edits made here reach the report's line.
    if (!m_reReadStarted && m_report) {
        // Set before the call, so a second pass through done() while the window is closing does
        // not ask for the row again.
        m_reReadStarted = true;
        m_report->reReadRow(m_row.getDn());
    }
    // The base class comes last: it closes the window and, with WA_DeleteOnClose, leads to its
    // deletion, while the DN is still needed above.
    QDialog::done(result);
}

namespace {

// The report package's part of the connection tab (the editor of a report row and the column
// chooser of a catalogue report), installed when the widget library loads.
[[maybe_unused]] const bool reportRowEditorInstalled = [] {
    // The function returns a plain QWidget, so a caller can open the editor without knowing this
    // dialog's type.
    browser::ui::tabFeatures().openReportRowEditor =
        [](QWidget *parent, const QString &searchFilter, const QStringList &attributes, const ReportsDO &row,
           const QStringList &additionalControls, browser::ui::ReportTable *report) -> QWidget * {
        // One window per entry of a report: opening the entry again brings its open window
        // to the front instead of a second one.
        if (parent) {
            // A window that was just closed may still be a child, as its deletion is deferred; the
            // visibility test skips it and a new one is opened. A minimised window counts as
            // visible in Qt, so it is found and restored.
            for (auto *open : parent->findChildren<EditEntryInTableViewDialog *>(Qt::FindDirectChildrenOnly)) {
                // The report must be the same object, while the DN is compared without regard to
                // case: "CN=Ann,DC=x" and "cn=ann,dc=x" share a window, but the same entry opened
                // from another report gets its own.
                if (open->isVisible() && open->report() == report
                    && open->reportsDO().getDn().compare(row.getDn(), Qt::CaseInsensitive) == 0) {
                    if (open->isMinimized())
                        open->showNormal();
                    open->raise();
                    open->activateWindow();
                    return open;
                }
            }
        }
        auto *dialog = new EditEntryInTableViewDialog(parent, searchFilter, attributes, row, additionalControls, report);
        dialog->show();
        return dialog;
    };
    browser::ui::tabFeatures().chooseReportColumns = [](QWidget *parent, const util::dos::SQLQueryDO &report,
                                                        const std::shared_ptr<browser::OmbrelBrowser> &browser) {
        AddRemoveColumnsDialog::Source source;
        source.connectionName = browser->connectionName();
        // With no schema at hand, schemaAttributes keeps its initial value and the chooser still
        // opens.
        if (const auto schema = browser->getSchemaSingleton())
            source.schemaAttributes = schema->getAttributeList();
        AddRemoveColumnsDialog dialog(parent, report, source);
        // Blocks until the chooser is closed, which is why the dialog can live on the stack and be
        // asked for isdirty() afterwards.
        dialog.exec();
        return dialog.isdirty();
    };
    return true;
}();

} // namespace

// Defined here and not in the header because QPointer needs the complete ReportTable type to
// convert its pointer, and the header only declares that class.
browser::ui::ReportTable *EditEntryInTableViewDialog::report() const
{
    return m_report.data();
}

} // namespace ombrel::export_::reports::ui
