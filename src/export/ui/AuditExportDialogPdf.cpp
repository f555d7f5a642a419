/*
 * Offers the audit exports of a catalogue as tick boxes and writes the ticked ones as PDF or Excel
 * into a time-stamped folder. Each box carries its statement and file stem as properties.
 * exportPressed() checks the input, stores the choices, sets up the run and creates the folder;
 * runExports() turns the boxes into jobs through processSql() and starts them as one sequence;
 * exportsEnded() makes the dialog ready again. Progress returns from the job threads through a
 * guard that must be detached before the dialog goes. m_processing tells reject() whether a run
 * has to be cancelled.
 */
#include "AuditExportDialogPdf.h"
#include "util/ui/ReturnKeptFromButtons.h"

#include "ControllerListRead.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/AuditExportJob.h"
#include "export/AuditExportRun.h"
#include "export/AuditExportSequence.h"
#include "export/audit/AuditControllerErrors.h"
#include "export/audit/AuditExportCatalogue.h"
#include "export/audit/AuditStatement.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/JobRunner.h"
#include "search/ui/BrowseSearchBase.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/HelpLinks.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/JndiLdapConnection.h"
#include "util/UiThread.h"
#include "util/ui/DesktopOpenerUi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace ombrel::export_::ui {

using audit::AuditExportCatalogue;
using audit::AuditStatement;
using Store = singletons::ReadWriteFileSingleton;

// Lets a run's listener, called on a job's thread, post to the dialog only while the dialog
// still listens to that run.
struct AuditDialogListenerGuard
{
    // Protects the pointer below. A job's thread reads it in post() while the UI thread clears it
    // in detach().
    QMutex mutex;
    AuditExportDialogPdf *dialog = nullptr;

    // Posts `function(dialog)` to the dialog's thread.
    template<typename F>
    void post(F function)
    {
        // Held until the call is queued, so the dialog cannot be destroyed between the test and
        // invokeMethod(): its destructor has to get through detach() first.
        QMutexLocker lock(&mutex);
        if (dialog)
            QMetaObject::invokeMethod(dialog, [d = dialog, function] { function(d); }, Qt::QueuedConnection);
    }
    void detach()
    {
        // Once this returns no further call is queued. Calls queued earlier still run as long as
        // the dialog exists, so they have to cope with widgets that were removed meanwhile.
        QMutexLocker lock(&mutex);
        dialog = nullptr;
    }
};

namespace {

// These two keys name the properties on each tick box. They are used both to set and to read the
// values, so every character counts, the trailing blank of the second one included.
const QString auditDialogSqlKey = QStringLiteral("SQL:");
const QString auditDialogFileKey = QStringLiteral("File Name: ");
const QColor auditDialogDarkGreen(0, 128, 0);
const QColor auditDialogDarkRed(128, 0, 0);

// The size a picture's name gives ("Search_16x16.gif" is 16 x 16); headings without one are
// drawn as wide banners.
QSize auditPictureSize(const QString &name)
{
    // "excel_75x66.jpg" matches with 75 and 66 and gives a picture of that size. Without such a
    // part, a name starting with "audit_" gives 200 x 36 and any other name 16 x 16.
    static const QRegularExpression size(QStringLiteral("_(\\d+)x(\\d+)\\."));
    const QRegularExpressionMatch m = size.match(name);
    if (m.hasMatch())
        return {m.captured(1).toInt(), m.captured(2).toInt()};
    if (name.startsWith(QLatin1String("audit_")))
        return {200, 36};
    return {16, 16};
}

// A picture of the program's images when it has one, else one drawn here: a tinted badge
// (small sizes) or a banner with the heading's words (the column headings).
QPixmap auditPicture(const QString &name)
{
    const QString resource = QStringLiteral(":/images/") + name;
    if (QFile::exists(resource)) {
        QPixmap pixmap(resource);
        if (!pixmap.isNull())
            return pixmap;
    }
    const QSize size = auditPictureSize(name);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue comes from the name's hash, reduced to 0 to 359, so the same name is drawn in the
    // same tint each time while the program runs.
    const QColor tint = QColor::fromHsv(int(qHash(name) % 360), 140, 180);
    painter.setBrush(tint);
    painter.setPen(tint.darker(150));
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it is not cut off at
    // the edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    QString words = name;
    // The ending has to go first, because the size pattern only matches at the end of what is
    // left. "audit_user_logons2.png" becomes "audit_user_logons2", then "user logons2", and after
    // the trailing digits are removed "user logons", drawn as "User logons".
    words.remove(QRegularExpression(QStringLiteral("\\.[a-z]+$"))).remove(QRegularExpression(QStringLiteral("_\\d+x\\d+$")));
    words.remove(QLatin1String("audit_")).replace(QLatin1Char('_'), QLatin1Char(' '));
    words.remove(QRegularExpression(QStringLiteral("\\d+$")));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // A small badge has room for one letter only: at a height of 16 the font is 12 pixels high.
    // Larger pictures carry all the words with half the height as font size, up to 18, so a height
    // of 32 gives 16 and a height of 36 gives 18.
    if (size.height() <= 16) {
        font.setPixelSize(size.height() - 4);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, words.left(1).toUpper());
    } else {
        font.setPixelSize(std::min(18, size.height() / 2));
        font.setBold(true);
        painter.setFont(font);
        // A name may have nothing left after the removals above, and an empty string has no first
        // character to change.
        if (!words.isEmpty())
            words[0] = words[0].toUpper();
        painter.drawText(pixmap.rect().adjusted(6, 0, -6, 0), Qt::AlignCenter, words);
    }
    return pixmap;
}

} // namespace

AuditExportDialogPdf::AuditExportDialogPdf(QWidget *parent, bool pdfExport,
                                           std::shared_ptr<browser::OmbrelBrowser> browser)
    : QDialog(parent), m_pdfExport(pdfExport), m_browser(std::move(browser))
{
    setWindowTitle(pdfExport ? QStringLiteral("Audit Exports in PDF Format")
                             : QStringLiteral("Audit Exports in Excel Format"));
    resize(881, 1154);
    auto *layout = new QVBoxLayout(this);
    buildTitleArea(layout);
    buildLocationGroup(layout);
    buildTabs(layout);
    // An empty place between the tabs and the buttons. The progress strip and later the result
    // strip are put here, one at a time.
    m_stripLayout = new QVBoxLayout;
    layout->addLayout(m_stripLayout);

    auto *buttons = new QDialogButtonBox(this);
    m_exportButton = buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::AcceptRole);
    // Export writes the file: Return in the search base or file box presses nothing, only the
    // button does.
    util::ui::ReturnKeptFromButtons::install(this, {m_exportButton});
    m_closeButton = buttons->addButton(QDialogButtonBox::Close);
    buttons->addButton(QDialogButtonBox::Help);
    connect(m_exportButton, &QPushButton::clicked, this, &AuditExportDialogPdf::exportPressed);
    // close() leads through QDialog's close event to reject(), so the button, the window's close
    // box and Escape all cancel a run under way in the same manner.
    connect(m_closeButton, &QPushButton::clicked, this, &AuditExportDialogPdf::close);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &AuditExportDialogPdf::openHelp);
    layout->addWidget(buttons);

    // Needs the boxes that buildTabs() has created, so it cannot move above that call.
    setSelectedList();
    m_tabs->setCurrentIndex(1);
}

AuditExportDialogPdf::~AuditExportDialogPdf()
{
    // Job threads may still be reporting; from here on the guard no longer passes anything to this
    // object.
    detachRun();
}

AuditExportDialogPdf *AuditExportDialogPdf::openFromMainWindow(QWidget *parent, bool pdfExport)
{
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    // The dialog works on the current connection tab, so without one nothing is opened and the
    // caller gets null.
    if (!browser)
        return nullptr;
    auto *dialog = new AuditExportDialogPdf(parent, pdfExport, browser);
    // The window deletes itself when closed, so the returned pointer is for immediate use and must
    // not be deleted by the caller.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    dialog->setModal(false);
    dialog->resize(1110, 940);
    dialog->show();
    return dialog;
}

void AuditExportDialogPdf::buildTitleArea(QVBoxLayout *layout)
{
    auto *area = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    m_titleLabel = new QLabel(m_pdfExport ? QStringLiteral("Audit Exports in Pdf Format")
                                          : QStringLiteral("Audit Exports in Excel Format"), this);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setWordWrap(true);
    m_errorLabel = new QLabel(this);
    m_errorLabel->setWordWrap(true);
    QPalette red = m_errorLabel->palette();
    red.setColor(QPalette::WindowText, auditDialogDarkRed);
    m_errorLabel->setPalette(red);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_messageLabel);
    texts->addWidget(m_errorLabel);
    area->addLayout(texts, 1);
    auto *image = new QLabel(this);
    image->setPixmap(auditPicture(m_pdfExport ? QStringLiteral("pdf_32x32.png") : QStringLiteral("excel_75x66.jpg")));
    area->addWidget(image, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addLayout(area);
    // Called without a text, this puts the standing message into the label, which has to exist by
    // now.
    updateStatus();
}

void AuditExportDialogPdf::buildLocationGroup(QVBoxLayout *layout)
{
    auto *group = new QGroupBox(QStringLiteral("Export Location And Search Base"), this);
    auto *grid = new QGridLayout(group);
    const QString connectionName = m_browser ? m_browser->connectionName() : QString();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    const QString baseDn = definition ? definition->getBaseDn() : QString();

    grid->addWidget(new QLabel(QStringLiteral("Search Base :\r\n"), group), 0, 0);
    m_searchBaseCombo = new QComboBox(group);
    m_searchBaseCombo->setEditable(true);
    m_searchBaseCombo->addItem(baseDn.isEmpty() ? QStringLiteral("RootDSE") : baseDn);
    // The stored base wins, with one exception: a stored "RootDSE" gives way to the connection's
    // base DN if there is one. With the base DN "dc=example,dc=com", a stored
    // "ou=staff,dc=example,dc=com" is kept, while "RootDSE" or nothing stored gives
    // "dc=example,dc=com". Only with neither a stored base nor a base DN does "RootDSE" stay.
    QString base = Store::getSearchBaseForAudit(connectionName);
    if (base.isEmpty())
        base = baseDn.isEmpty() ? QStringLiteral("RootDSE") : baseDn;
    if (base == QLatin1String("RootDSE") && !baseDn.isEmpty())
        base = baseDn;
    m_searchBaseCombo->setEditText(base);
    grid->addWidget(m_searchBaseCombo, 0, 1);
    auto *browse = new QPushButton(group);
    browse->setIcon(QIcon(auditPicture(QStringLiteral("Search_16x16.gif"))));
    connect(browse, &QPushButton::clicked, this, [this] {
        // open() returns at once, so the picker has to outlive this function; it is created with
        // new and deletes itself on closing.
        auto *picker = new search::ui::BrowseSearchBase(m_searchBaseCombo, this, m_browser);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->open();
    });
    grid->addWidget(browse, 0, 2);

    grid->addWidget(new QLabel(QStringLiteral("Export To Folder : "), group), 1, 0);
    m_fileNameCombo = new QComboBox(group);
    m_fileNameCombo->setEditable(true);
    m_fileNameCombo->setEditText(Store::getAuditFolderName(connectionName));
    grid->addWidget(m_fileNameCombo, 1, 1);
    auto *folder = new QPushButton(group);
    folder->setIcon(QIcon(auditPicture(QStringLiteral("Icon_OpenFolder_16x16.gif"))));
    connect(folder, &QPushButton::clicked, this, [this] {
        const QString chosen =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Select a Directory"), m_fileNameCombo->currentText());
        // Cancelling the chooser returns an empty string, and the folder typed before is then
        // kept.
        if (!chosen.isEmpty())
            m_fileNameCombo->setEditText(chosen);
    });
    grid->addWidget(folder, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);

    auto *row = new QHBoxLayout;
    auto *note = new QLabel(
        QStringLiteral("Please select exports from the following tabs and click Export, Please note that these are "
                       "non-customizable exports formatted for easy audit. For other reports, customizable reports, "
                       "customizable exports and scheduling exports, please use the 'Reports' menu from top "
                       "application menu."),
        this);
    note->setWordWrap(true);
    row->addWidget(note, 1);
    auto *all = new QGroupBox(QStringLiteral("All Tabs"), this);
    auto *allLayout = new QVBoxLayout(all);
    m_checkAll = new QCheckBox(QStringLiteral("Check All"), all);
    allLayout->addWidget(m_checkAll);
    // m_allCheckList is still empty when this is connected. The lambda reads it at the time of the
    // tick, after buildTabs() has filled it, and so reaches the boxes of all tabs, not just the
    // visible one.
    connect(m_checkAll, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox *box : std::as_const(m_allCheckList))
            box->setChecked(on);
    });
    row->addWidget(all);
    layout->addLayout(row);
}

void AuditExportDialogPdf::buildTabs(QVBoxLayout *layout)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(false);
    // The statements of some rows depend on the number of domain controllers: one read before
    // counts at once; otherwise they are read off the UI thread and the rows follow when they
    // arrive (an export started before then reads them first, see exportPressed).
    const std::optional<QStringList> known = m_browser ? m_browser->knownDCListForAD() : QStringList();
    // An absent list means it has not been read yet, which is different from a list that is known
    // and empty. Without a browser the list counts as known and empty, so no read is started. In
    // both of these cases the statements are built for 0 controllers at first.
    const int controllers = known ? int(known->size()) : 0;
    if (!known) {
        // A copy for the background read, which therefore does not reach into the dialog from
        // another thread. The result comes back through a callback tied to this object.
        auto browser = m_browser;
        // No progress window: the dialog is shown and usable meanwhile; an export waits for it.
        // A read that fails leaves the count unknown; the export reads the list again first.
        util::runThenCallback(
            this,
            [browser] { return browser->tryChildListForADDC(); },
            [this](const std::optional<QStringList> &list) {
                if (list)
                    applyControllerCount(int(list->size()));
            });
    }
    const auto &rows = AuditExportCatalogue::rows();
    QList<QGridLayout *> grids;
    QList<int> cellCounts;
    for (const AuditExportCatalogue::Tab &tab : AuditExportCatalogue::tabs()) {
        auto *scroll = new QScrollArea(m_tabs);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setFrameShape(tab.border ? QFrame::Box : QFrame::NoFrame);
        auto *content = new QWidget(scroll);
        auto *grid = new QGridLayout(content);
        grid->setContentsMargins(10, 10, 10, 10);
        if (tab.equalColumns) {
            for (int c = 0; c < 3; ++c)
                grid->setColumnStretch(c, 1);
        }
        scroll->setWidget(content);
        scroll->setWidgetResizable(true);
        m_tabs->addTab(scroll, QIcon(auditPicture(QString::fromUtf16(tab.icon))), QString::fromUtf16(tab.caption));
        grids << grid;
        // Runs parallel to grids: entry n counts the cells already placed in the grid at the same
        // position.
        cellCounts << 0;
    }
    // Sized in advance because the cells are visited in layout order, while each box is stored
    // under its catalogue row index. The stored ticks and applyControllerCount() depend on that
    // index.
    m_allCheckList.resize(rows.size());
    for (const AuditExportCatalogue::Cell &cell : AuditExportCatalogue::grid()) {
        // The catalogue counts tabs from 1, the lists from 0.
        QGridLayout *grid = grids.at(cell.tab - 1);
        QWidget *parent = grid->parentWidget();
        // Cells fill the grid from left to right, three to a row: position 7 lands in row 7 / 3 =
        // 2 and column 7 % 3 = 1. Headings and blanks use up a position as well, so adding a cell
        // shifts those after it on the same tab.
        const int position = cellCounts[cell.tab - 1]++;
        QWidget *widget = nullptr;
        // A cell with a negative index is no export. It becomes a heading picture or, without a
        // picture, an empty label that keeps its place in the grid.
        if (cell.index >= 0) {
            const AuditExportCatalogue::Row &row = rows.at(cell.index);
            auto *box = new QCheckBox(QString::fromUtf16(row.caption), parent);
            // While the number of controllers is unknown this is the statement for 0, and
            // applyControllerCount() later recognises the box by exactly that text.
            box->setProperty(auditDialogSqlKey.toUtf8().constData(), AuditExportCatalogue::statementFor(row, controllers));
            box->setProperty(auditDialogFileKey.toUtf8().constData(), QString::fromUtf16(row.fileStem));
            m_allCheckList[cell.index] = box;
            widget = box;
        } else {
            auto *label = new QLabel(parent);
            if (cell.picture[0] != 0)
                label->setPixmap(auditPicture(QString::fromUtf16(cell.picture)));
            widget = label;
        }
        grid->addWidget(widget, position / 3, position % 3);
    }
    // The row after the last one takes all spare height, which keeps the boxes together at the top
    // of a tall tab.
    for (QGridLayout *grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);
    layout->addWidget(m_tabs, 1);
}

// Can run twice, once when the background read arrives and once from exportPressed(). Only a box
// that still holds the statement for 0 controllers is changed, so a statement already built for a
// different count stays as it is.
void AuditExportDialogPdf::applyControllerCount(int controllers)
{
    const auto &rows = AuditExportCatalogue::rows();
    const QByteArray key = auditDialogSqlKey.toUtf8();
    for (qsizetype i = 0; i < rows.size() && i < m_allCheckList.size(); ++i) {
        QCheckBox *box = m_allCheckList.at(i);
        if (box && box->property(key.constData()).toString() == AuditExportCatalogue::statementFor(rows.at(i), 0))
            box->setProperty(key.constData(), AuditExportCatalogue::statementFor(rows.at(i), controllers));
    }
}

void AuditExportDialogPdf::setSelectedList()
{
    const QString connectionName = m_browser ? m_browser->connectionName() : QString();
    // Works with catalogue row indexes, the counterpart of the checkedText() call in
    // exportPressed(). QList::at() requires each index to lie within the list.
    for (int index : AuditExportCatalogue::parseCheckedText(Store::getAuditCheckedExport(connectionName)))
        m_allCheckList.at(index)->setChecked(true);
}

QString AuditExportDialogPdf::getFolderTimeStampName()
{
    // Local time without colons, which some file systems refuse in names: 14:05:09 ends the name
    // as "-140509". With the year first and fixed widths, the folders sort by time.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

QString AuditExportDialogPdf::informationText() const
{
    return m_messageLabel->text();
}

QString AuditExportDialogPdf::errorText() const
{
    return m_errorLabel->text();
}

void AuditExportDialogPdf::updateStatus(const QString &text)
{
    // An empty text brings back the standing message instead of clearing the label.
    m_messageLabel->setText(text.isEmpty() ? informationMessage : text);
}

void AuditExportDialogPdf::updateErrorStatus(const QString &text)
{
    m_errorLabel->setText(text);
}

// Tests the folder, the search base and the ticks in that order and stops at the first problem, so
// one error is shown at a time. Success clears an older error. Whether the folder exists is not
// tested here; that comes out when exportPressed() creates the run's sub-folder.
bool AuditExportDialogPdf::checkForErrors()
{
    // A folder of blanks names no folder.
    if (m_fileNameCombo->currentText().trimmed().isEmpty()) {
        updateErrorStatus(QStringLiteral("Export to Folder must be specified"));
        return false;
    }
    const QString base = m_searchBaseCombo->currentText();
    if (base.isEmpty()) {
        updateErrorStatus(QStringLiteral("Search Base must be specified"));
        return false;
    }
    if (std::none_of(m_allCheckList.cbegin(), m_allCheckList.cend(), [](QCheckBox *b) { return b->isChecked(); })) {
        updateErrorStatus(QStringLiteral("Please select atleat one export"));
        return false;
    }
    updateStatus();
    updateErrorStatus(QString());
    return true;
}

void AuditExportDialogPdf::exportPressed()
{
    if (!checkForErrors())
        return;
    // The background read may be unfinished or may have failed. The count has to be in place
    // before processSql() takes the statements from the boxes, so the export reads the list now.
    // Without a list it stops here, with the dialog still ready and nothing stored.
    if (m_browser && !m_browser->knownDCListForAD()) {
        const std::optional<QStringList> controllers = ControllerListRead::read(this, m_browser);
        if (!controllers)
            return;
        applyControllerCount(int(controllers->size()));
    }
    // A connection failure that ended the last run makes the next run reconnect first.
    if (m_run && m_run->errorOccured())
        m_errorOccured = true;
    // Cuts off the previous run before its guard is replaced, so that its late reports are not
    // queued for the strip of the new run.
    detachRun();
    m_exportButton->setEnabled(false);
    // From here on closing the dialog cancels the run and waits for it; the disabled button keeps
    // a second run from starting meanwhile.
    m_processing = true;

    const QString connectionName = m_browser ? m_browser->connectionName() : QString();
    QString folder = m_fileNameCombo->currentText();
    // A relative folder lies under the user's home folder, wherever the program was started.
    if (QDir::isRelativePath(folder))
        folder = QDir::home().filePath(folder);
    // Taken once, so editing the search base while the exports are being prepared does not change
    // this run.
    m_searchBase = m_searchBaseCombo->currentText();
    Store::setSearchBaseForAudit(connectionName, m_searchBase);
    // The folder is stored in its resolved form: "audits" typed by the user comes back next time
    // as the full path below the home folder.
    Store::setAuditFolderName(connectionName, folder);

    // Two views of the same ticks: the catalogue indexes go into the store, the boxes themselves
    // are what runExports() walks through.
    QList<int> ticked;
    m_checkedItemList.clear();
    for (int i = 0; i < m_allCheckList.size(); ++i) {
        if (m_allCheckList.at(i)->isChecked()) {
            ticked << i;
            m_checkedItemList << m_allCheckList.at(i);
        }
    }
    Store::setAuditCheckedExport(connectionName, AuditExportCatalogue::checkedText(ticked));

    // A fresh run object and error list for each export, so neither a cancellation nor unreachable
    // hosts of an earlier run show up in this one.
    m_run = std::make_shared<AuditExportRun>(int(m_checkedItemList.size()));
    m_controllerErrors = std::make_shared<audit::AuditControllerErrors>();
    m_startedJobs = 0;
    m_guard = std::make_shared<AuditDialogListenerGuard>();
    m_guard->dialog = this;
    AuditExportRun::Listener listener;
    // The listener holds the guard weakly, so the dialog remains its owner. After detachRun() has
    // let go of it, lock() gives null and the report is dropped.
    const std::weak_ptr<AuditDialogListenerGuard> guard = m_guard;
    // The view is copied into the posted call, because the reference may no longer be valid when
    // the dialog's thread gets to it.
    listener.changed = [guard](const AuditExportRun::View &view) {
        if (const auto g = guard.lock())
            g->post([view](AuditExportDialogPdf *d) {
                // A queued update can arrive after the progress strip was replaced or removed. The
                // labels and bars are set and cleared together, so testing one of them covers all
                // four.
                if (d->m_label) {
                    d->m_label->setText(view.label);
                    QPalette palette = d->m_label->palette();
                    palette.setColor(QPalette::WindowText, view.labelRed ? auditDialogDarkRed : d->palette().color(QPalette::WindowText));
                    d->m_label->setPalette(palette);
                    d->m_progressBar->setMaximum(view.barMaximum);
                    d->m_progressBar->setValue(view.barSelection);
                    d->m_label_1->setText(view.listLabel);
                    d->m_progressBar_1->setMaximum(view.listMaximum);
                    d->m_progressBar_1->setValue(view.listSelection);
                }
            });
    };
    listener.finished = [guard](const QString &status) {
        if (const auto g = guard.lock())
            g->post([status](AuditExportDialogPdf *d) { d->addStatusComposite(status); });
    };
    listener.statusRemoved = [guard] {
        if (const auto g = guard.lock())
            g->post([](AuditExportDialogPdf *d) { d->removeStatusComposite(); });
    };
    listener.mainStatus = [guard](const QString &text) {
        if (const auto g = guard.lock())
            g->post([text](AuditExportDialogPdf *) {
                if (auto *window = shell::ui::OmbrelMainAppWindow::instance())
                    window->setLeftStatus(text, true);
            });
    };
    m_run->setListener(listener);
    // Has to come before the next line, which uses a bar that exists only once the strip is built.
    addProgressBarComposite();
    m_progressBar_1->setMaximum(int(m_checkedItemList.size()));

    // The run's own sub-folder; a second run in the same second gets "-2", "-3", ...
    const QString stamp = getFolderTimeStampName();
    QDir parent(folder);
    QString name = stamp;
    bool created = false;
    // The chosen folder itself must exist already; if it does not, no name is tried and the run
    // fails below.
    if (parent.exists()) {
        // The first pass tries the plain stamp, the second "-2", and the last one, with n at 99,
        // tries "-98". The limit also ends the loop when mkdir() fails for another reason, such as
        // a missing permission.
        for (int n = 2; n < 100 && !created; ++n) {
            if (!parent.exists(name))
                created = parent.mkdir(name);
            if (!created)
                name = stamp + QLatin1Char('-') + QString::number(n);
        }
    }
    if (!created) {
        // There is no exception to pass on here, so the message itself becomes the reported error.
        failRun(QStringLiteral(" Unable to Create Directory ") + folder + QDir::separator() + stamp
                    + QStringLiteral("\n Please ") + QStringLiteral("make sure that you have permission to create directory"),
                nullptr);
        return;
    }
    m_directoryPath = parent.filePath(name);
    // Goes through the event loop so that the progress strip can be painted before the jobs are
    // prepared on this thread.
    QTimer::singleShot(0, this, &AuditExportDialogPdf::runExports);
}

void AuditExportDialogPdf::runExports()
{
    // A run closed before it got here starts nothing.
    if (!m_processing || !m_run || m_run->isCancelled())
        return;
    auto sequence = std::make_shared<AuditExportSequence>(m_run);
    std::optional<QString> failed;
    std::optional<std::runtime_error> failure;
    // Ends at the first statement that cannot be prepared. The position stays that of the list
    // made in exportPressed(), so a box unticked since then is skipped without renumbering those
    // after it.
    for (int i = 0; i < m_checkedItemList.size() && !failed; ++i) {
        QCheckBox *box = m_checkedItemList.at(i);
        if (!box->isChecked())
            continue;
        try {
            sequence->add(processSql(i, box, i + 1 == m_checkedItemList.size()));
            // Counted only after the job is in the sequence; reject() waits for this number of
            // jobs, and one that failed to be prepared would never end.
            ++m_startedJobs;
        } catch (const std::exception &e) {
            failed = QString::fromUtf8(e.what());
            // The exception itself is gone after the catch block, and copying it as std::exception
            // would lose its text, so the text is kept in a new runtime_error.
            failure.emplace(e.what());
        }
    }
    // With nothing prepared there is no sequence whose end could make the dialog ready again, so
    // failRun() does that at once.
    if (sequence->size() == 0) {
        if (failed)
            failRun(*failed, &*failure);
        return;
    }
    // The exports prepared before a failed statement still run (they report in the strip);
    // the dialog is Ready again only when the last of them has ended.
    m_failedAfterStart = failed.has_value();
    progressmonitor::JobRunner::start(sequence, {}, this, [this](const progressmonitor::JobRun &) { exportsEnded(); });
    if (failed)
        reportRunFailure(*failed, &*failure);
}

// Turns one ticked box into a job: it fills the box's statement with the search base and target
// folder, obtains a connection and creates the job from both. It throws when there is no browser
// or connection, and runExports() catches that and prepares no further boxes. The position comes
// in counted from 0 and is passed on counted from 1.
std::shared_ptr<AuditExportJob> AuditExportDialogPdf::processSql(int position, QCheckBox *box, bool lastElement)
{
    const AuditStatement statement = AuditStatement::process(
        box->property(auditDialogSqlKey.toUtf8().constData()).toString(), m_searchBase, m_directoryPath,
        box->property(auditDialogFileKey.toUtf8().constData()).toString(), m_pdfExport);
    if (!m_browser)
        throw std::runtime_error("No connection");
    // The reconnect must precede createConnection(), which would otherwise work on the session
    // that failed in the last run.
    if (m_errorOccured)
        shell::OmbrelMainApp::reconnect(m_browser);
    const auto connection = sql::JndiLdapConnection::createConnection(*m_browser);
    if (!connection)
        throw std::runtime_error("Not connected to " + m_browser->connectionName().toStdString());
    // Cleared only once a connection has been obtained; if that fails, the next attempt reconnects
    // again.
    m_errorOccured = false;
    return statement.createJob(connection.get(), m_browser, m_run, m_controllerErrors, m_pdfExport, lastElement,
                               position + 1, box->text());
}

void AuditExportDialogPdf::exportsEnded()
{
    // After a normal run the strip is left alone, so the result and its Open Folder button stay
    // visible. After a failed statement the progress strip is taken away, and detaching first
    // keeps further reports from being queued for it.
    if (m_failedAfterStart) {
        // The run stopped at a failed statement: no final status, just Ready.
        m_failedAfterStart = false;
        detachRun();
        removeStatusComposite();
    }
    m_processing = false;
    m_exportButton->setEnabled(true);
}

// Resets the dialog before reporting, so the Export button works again by the time the error is
// shown.
void AuditExportDialogPdf::failRun(const QString &message, const std::exception *failure)
{
    // Back to Ready: no export of this run was started.
    detachRun();
    removeStatusComposite();
    m_processing = false;
    m_exportButton->setEnabled(true);
    reportRunFailure(message, failure);
}

void AuditExportDialogPdf::reportRunFailure(const QString &message, const std::exception *failure)
{
    const std::runtime_error own(message.toStdString());
    // Both choices are existing objects and are bound by reference, so the exception passed in
    // keeps its actual type and text.
    messagebox::ErrorStatus::report(QStringLiteral("Error Occured"), failure ? *failure : own);
}

void AuditExportDialogPdf::addProgressBarComposite()
{
    // Only one strip exists at a time; the result of the previous run disappears when the next one
    // starts.
    removeStatusComposite();
    m_strip = new QWidget(this);
    auto *layout = new QVBoxLayout(m_strip);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    // The upper label and bar show the view's own text and progress, the lower pair its list
    // values, whose maximum exportPressed() first sets to the number of ticked exports.
    m_label = new QLabel(m_strip);
    m_progressBar = new QProgressBar(m_strip);
    m_label_1 = new QLabel(m_strip);
    m_progressBar_1 = new QProgressBar(m_strip);
    for (QWidget *w : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_progressBar),
                       static_cast<QWidget *>(m_label_1), static_cast<QWidget *>(m_progressBar_1)})
        layout->addWidget(w);
    m_stripLayout->addWidget(m_strip);
}

void AuditExportDialogPdf::addStatusComposite(const QString &status)
{
    // The dialog turns Ready when the run's job has ended (exportsEnded), right after this.
    removeStatusComposite();
    m_strip = new QWidget(this);
    auto *layout = new QHBoxLayout(m_strip);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    QString text = status;
    QColor colour = auditDialogDarkGreen;
    // A cancelled run turns red without naming hosts, even if some could not be reached. Otherwise
    // unreachable hosts are added to the text, so dc1 and dc2 end it with "Unable to connect to :
    // dc1 dc2 ". Only a run with neither stays green.
    if (m_run && m_run->isCancelled()) {
        colour = auditDialogDarkRed;
    } else if (m_controllerErrors && !m_controllerErrors->isEmpty()) {
        text += QStringLiteral("    -- Error Occured, please see logs for details. Unable to connect to : ");
        for (const QString &host : m_controllerErrors->hosts())
            text += host + QLatin1Char(' ');
        colour = auditDialogDarkRed;
    }
    m_resultLabel = new QLabel(text, m_strip);
    QPalette palette = m_resultLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_resultLabel->setPalette(palette);
    m_openFolder = new QPushButton(QString(19, QLatin1Char(' ')) + QStringLiteral("Open Folder") + QString(19, QLatin1Char(' ')),
                                   m_strip);
    // The path is read when the button is pressed. A new run removes this strip before it sets
    // another path, so the button opens the folder of the run it stands beside.
    connect(m_openFolder, &QPushButton::clicked, this,
            [this] { util::ui::DesktopOpenerUi::openPath(this, m_directoryPath, util::DesktopOpener::Target::Folder); });
    layout->addWidget(m_resultLabel, 1);
    layout->addWidget(m_openFolder);
    m_stripLayout->addWidget(m_strip);
}

void AuditExportDialogPdf::removeStatusComposite()
{
    if (m_strip) {
        // Hidden at once because deleteLater() takes effect only back in the event loop, and the
        // old strip would otherwise still take up room beside a new one.
        m_strip->hide();
        m_strip->deleteLater();
    }
    // The child widgets go with the strip, so every pointer to them is cleared too; updates still
    // in the queue rely on finding m_label null.
    m_strip = nullptr;
    m_label = m_label_1 = m_resultLabel = nullptr;
    m_progressBar = m_progressBar_1 = nullptr;
    m_openFolder = nullptr;
}

// Only stops the reports; the run itself goes on unless it is cancelled. Without a guard it does
// nothing, so the several places that call it need not check first.
void AuditExportDialogPdf::detachRun()
{
    if (m_guard)
        m_guard->detach();
    m_guard.reset();
}

void AuditExportDialogPdf::openHelp()
{
    shell::ui::HelpLinks::openHelpUrl(helpTopic, this);
}

void AuditExportDialogPdf::reject()
{
    if (m_processing && m_run) {
        // Waiting jobs give up without a file, the running one stops and removes its file;
        // the window waits for that at most 3 seconds.
        m_closeButton->setText(QStringLiteral("Wait."));
        // Detached before cancelling, so what the run reports while it stops is no longer queued
        // for a dialog that is closing.
        detachRun();
        m_run->cancel();
        // This waits on the UI thread, and only for the jobs counted by runExports(); a run
        // cancelled before that point has a count of 0.
        m_run->waitForJobs(m_startedJobs, std::chrono::seconds(3));
        // Also tells a runExports() call still waiting on its timer to start nothing.
        m_processing = false;
    }
    detachRun();
    QDialog::reject();
}

namespace {

// "Audit Report in PDF" and "in Excel" of the main window (shell/ui/CommandRegistry's
// built-in list), added when the widget library loads.
[[maybe_unused]] const bool auditExportCommandsAdded = [] {
    shell::ui::addBuiltInCommands([] {
        using Window = shell::ui::OmbrelMainAppWindow;
        // Both commands ignore the returned dialog, which is null when there is no current
        // connection; the command then does nothing.
        return shell::ui::BuiltInCommands{
            {QStringLiteral("exportAuditInPdf"), [](Window &window) { AuditExportDialogPdf::openFromMainWindow(&window, true); }},
            {QStringLiteral("exportAuditInExcel"), [](Window &window) { AuditExportDialogPdf::openFromMainWindow(&window, false); }},
        };
    });
    return true;
}();

} // namespace

} // namespace ombrel::export_::ui
