/*
 * Provides the common window of the import dialogs: file row, log-only choice, result table with a
 * text pane, and the Skip, Skip All Errors and Close buttons. startUpdateButton() locks the
 * controls and calls startWorker(); workerEnded() must follow each worker, because it hands the
 * collected writes to the level reloader and clears them. Skip and Skip All Errors start the
 * worker again. Closing sets a cancel flag and cancels the run's monitor, and a dialog closed
 * during a run lives on until workerEnded() deletes it.
 */
#include "ImportDialogBase.h"

#include "progressmonitor/JobMonitor.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPDN.h"
#include "log/LogListener.h"
#include "shell/OmbrelMainApp.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/colouring/CTextTools.h"
#include "util/ui/DesktopOpenerUi.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace ombrel::export_::ui {

ImportDialogBase::ImportDialogBase(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                   log::LogListener *log)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_browser(std::move(browser)),
      m_log(log)
{
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 740);
    auto *outer = new QVBoxLayout(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    outer->addWidget(m_message);
    // The order in this layout matters: the file row is item 0, the options are item 1 and the
    // table area is item 2. addFileRowButton() and buildTableArea() rely on these positions.
    m_area = new QVBoxLayout;
    outer->addLayout(m_area, 1);

    auto *fileRow = new QHBoxLayout;
    fileRow->setObjectName(QStringLiteral("fileRow"));
    m_fileLabel = new QLabel(this);
    m_fileCombo = new QComboBox(this);
    m_fileCombo->setEditable(true);
    m_fileCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_browse = new QToolButton(this);
    m_browse->setIcon(QIcon(QStringLiteral(":/images/Icon_OpenFolder_16x16.gif")));
    m_browse->setToolTip(QStringLiteral("Browse and Select File"));
    fileRow->addWidget(m_fileLabel);
    fileRow->addWidget(m_fileCombo, 1);
    fileRow->addWidget(m_browse);
    m_area->addLayout(fileRow);

    auto *options = new QHBoxLayout;
    m_logOnly = new QCheckBox(LOG_ONLY_TEXT, this);
    m_openLog = util::ui::makeLinkLabel(QStringLiteral("Open Log File"), [this] {
        // The log file is asked for at the click, not when the link is made; without a listener or
        // a file name the link does nothing.
        if (const QString file = m_log ? m_log->fileForOpening() : QString(); !file.isEmpty())
            util::ui::DesktopOpenerUi::openPath(this, file, util::DesktopOpener::Target::File);
    }, this);
    m_start = new QPushButton(QStringLiteral("Start Importing..."), this);
    m_start->setMinimumWidth(147);
    options->addWidget(m_logOnly);
    options->addWidget(m_openLog);
    options->addStretch();
    options->addWidget(m_start);
    m_area->addLayout(options);

    m_tableArea = nullptr;
    m_table = nullptr;
    m_pane = nullptr;
    m_sash = nullptr;
    // This builds a bare table. setUpTable() is not called from here, while logOnlyChanged() calls
    // it itself after a rebuild.
    buildTableArea();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_skip = new QPushButton(QStringLiteral("S&kip"), this);
    m_skipAll = new QPushButton(QStringLiteral("Skip All Errors"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_skip->hide();
    m_skipAll->hide();
    buttons->addWidget(m_skip);
    buttons->addWidget(m_skipAll);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);

    // Return in the file box does that box's own work (the SQL import reads the file named);
    // it never presses Start or another button: only a press of the button itself imports.
    for (QPushButton *button : {m_start, m_skip, m_skipAll, m_close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(m_skip, &QPushButton::clicked, this, [this] { buttonPressed(SKIP_ID); });
    connect(m_skipAll, &QPushButton::clicked, this, [this] { buttonPressed(SKIP_ALL_ID); });
    connect(m_close, &QPushButton::clicked, this, [this] { buttonPressed(CLOSE_ID); });
    connect(m_browse, &QToolButton::clicked, this, &ImportDialogBase::browse);
    connect(m_logOnly, &QCheckBox::toggled, this, [this](bool on) { logOnlyChanged(on); });
}

// Reaches a worker in both ways it can be stopped: the flag that stopRequested() reads, and the
// monitor of a request already on its way.
ImportDialogBase::~ImportDialogBase()
{
    m_cancelled->store(true);
    if (m_runMonitor)
        m_runMonitor->cancel();
}

// Each call makes a fresh monitor and replaces the one that closing would cancel. If the dialog
// was closed before this call, the new monitor starts out cancelled, so a late run does not escape
// the earlier close.
std::shared_ptr<progressmonitor::JobMonitor> ImportDialogBase::runMonitor()
{
    m_runMonitor = std::make_shared<progressmonitor::JobMonitor>();
    if (m_cancelled->load())
        m_runMonitor->cancel();
    return m_runMonitor;
}

void ImportDialogBase::setFileLabel(const QString &text)
{
    m_fileLabel->setText(text);
}

QToolButton *ImportDialogBase::addFileRowButton(const QString &toolTip, const QString &image)
{
    auto *button = new QToolButton(this);
    button->setToolTip(toolTip);
    button->setIcon(QIcon(image));
    // The cast holds only while the file row is the first item of m_area. New buttons land to the
    // right of the browse button, in the order of the calls.
    static_cast<QHBoxLayout *>(m_area->itemAt(0)->layout())->addWidget(button);
    return button;
}

// Called by the constructor and again when log-only is switched off. Splitter, table and pane are
// all descendants of m_tableArea, so deleting that one widget removes them together.
void ImportDialogBase::buildTableArea()
{
    m_tableArea = new QWidget(this);
    auto *layout = new QVBoxLayout(m_tableArea);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sash = new QSplitter(Qt::Vertical, m_tableArea);
    m_table = new QTableWidget(m_sash);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_pane = new util::ui::PlainTextEdit(m_sash);
    // Success, warning and error words stand out in colour, as in a tab's Messages pane.
    new sql::colouring::CTextTools(m_pane->document());
    m_sash->setStretchFactor(0, 3);
    m_sash->setStretchFactor(1, 1);
    layout->addWidget(m_sash);
    // Index 2 puts the area back under the options row after a rebuild; stretch 1 gives it the
    // height left over.
    m_area->insertWidget(2, m_tableArea, 1);
}

void ImportDialogBase::logOnlyChanged(bool on)
{
    m_writeOnlyToFile = on;
    m_skipAllFlag = true;
    if (on) {
        // Table and pane go with their parent, so their pointers are cleared at once;
        // appendToPane() tests m_pane and then quietly does nothing.
        delete m_tableArea;
        m_tableArea = nullptr;
        m_table = nullptr;
        m_pane = nullptr;
        resize(800, 248);
    } else {
        // The new table is empty and has no columns until setUpTable() has run, and the earlier
        // pane text is not carried over.
        buildTableArea();
        setUpTable(m_table);
        resize(800, 740);
    }
}

void ImportDialogBase::setMessage(const QString &text, MessageType type)
{
    m_messageType = type;
    m_message->setText(text);
    QPalette palette = m_message->palette();
    // A plain message takes the palette's Text colour explicitly, which clears the red or brown
    // that an earlier error or warning left on the label.
    palette.setColor(QPalette::WindowText, type == MessageType::Error     ? QColor(Qt::red)
                                           : type == MessageType::Warning ? QColor(0x99, 0x66, 0x00)
                                                                          : palette.color(QPalette::Text));
    m_message->setPalette(palette);
}

namespace {
ImportDialogBase::FileChooser &fileChooserSlot()
{
    // One chooser for the whole program, created empty on first use. While it is empty, browse()
    // falls back on the standard file dialog.
    static ImportDialogBase::FileChooser chooser;
    return chooser;
}
} // namespace

void ImportDialogBase::setFileChooser(FileChooser chooser)
{
    fileChooserSlot() = std::move(chooser);
}

QString ImportDialogBase::browseStartPath() const
{
    // The folder the program's file dialogs use, with the file in the combo as the proposed
    // name; without a remembered folder the combo's text as it stands.
    const QString folder = singletons::ReadWriteFileSingleton::preferences().saveDialog;
    const QString current = m_fileCombo->currentText();
    if (folder.isEmpty())
        return current;
    // Only the name part of the combo's text is kept: with the folder /data, "/tmp/a.ldif" gives
    // /data/a.ldif, and an empty combo gives /data itself.
    const QString name = QFileInfo(current).fileName();
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

// The filter follows from the window title, so a dialog whose title does not begin with "SQL" is
// offered .ldif files.
void ImportDialogBase::browse()
{
    // The statement import reads .sql files, the LDIF import .ldif files.
    const QString filters = windowTitle().startsWith(QLatin1String("SQL"))
                                ? QStringLiteral("Sql File(*.sql);;All Files (*.*)")
                                : QStringLiteral("Ldif File(*.ldif);;All Files (*.*)");
    const QString title = QStringLiteral("   Open File   ");
    const QString start = browseStartPath();
    const QString chosen = fileChooserSlot() ? fileChooserSlot()(this, title, start, filters)
                                             : QFileDialog::getOpenFileName(this, title, start, filters);
    if (chosen.isEmpty())
        return;
    // Changes only the edit text and adds no entry to the list; a cancelled dialog returned above
    // and left the text alone.
    m_fileCombo->setEditText(chosen);
}

QString ImportDialogBase::prefix() const
{
    return m_log ? m_log->getPrefixString() : log::LogListener::getPrefixString(std::optional<QString>());
}

void ImportDialogBase::publishToLog(const QString &lines)
{
    // Into the Messages pane and the log file, as the tab's other operations log.
    if (m_log && !lines.isEmpty())
        m_log->publishMessage(lines);
}

// True once the dialog is closing or its tab has gone, since either one ends the reason to go on
// with further records.
bool ImportDialogBase::stopRequested() const
{
    return m_cancelled->load() || tabGone(m_browser);
}

bool ImportDialogBase::tabGone(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    // Holding the pointer keeps the object alive but says nothing about the tab, so membership in
    // the program's list is the test. A null pointer counts as gone.
    return !browser || !shell::OmbrelMainApp::browserList().contains(browser);
}

void ImportDialogBase::appendToPane(const QString &line)
{
    if (!m_pane)
        return;
    // insertPlainText() writes at the cursor, which the user may have placed anywhere, so the
    // cursor goes to the end first. The scroll bar follows so that the newest line is visible.
    m_pane->moveCursor(QTextCursor::End);
    m_pane->insertPlainText(line + QLatin1Char('\n'));
    m_pane->verticalScrollBar()->setValue(m_pane->verticalScrollBar()->maximum());
}

// Puts the dialog into its running state: Start is locked and Close reads Cancel. Log-only is
// locked too, since toggling it would delete the table during the run. The file name is copied
// here, so typing in the combo while the worker runs does not alter m_fileName.
void ImportDialogBase::setEnable()
{
    m_close->setText(QStringLiteral("Cancel"));
    m_start->setText(QStringLiteral("Importing, please wait.."));
    m_start->setEnabled(false);
    m_logOnly->setEnabled(false);
    m_fileName = m_fileCombo->currentText();
}

// Returns the dialog to its idle state and undoes setEnable(). workerEnded() does not call it, so
// the end of a worker alone does not unlock the controls.
void ImportDialogBase::setDisable()
{
    m_start->setText(QStringLiteral("Start Importing..."));
    m_start->setEnabled(true);
    m_logOnly->setEnabled(true);
    m_close->setText(QStringLiteral("Close"));
    m_skip->hide();
    m_skipAll->hide();
}

// Not part of startUpdateButton(), so a run resumed with Skip goes on adding to the same counts.
void ImportDialogBase::resetCounters()
{
    m_successfullCount = 0;
    m_errorCount = 0;
    m_unansweredCount = 0;
}

QString ImportDialogBase::countsText() const
{
    // With 12 applied, 3 failed and none unanswered this reads "12 successfull - 3 error(s)"; one
    // unanswered request adds " - 1 without an answer".
    QString text = QStringLiteral("%1 successfull - %2 error(s)").arg(m_successfullCount).arg(m_errorCount);
    if (m_unansweredCount > 0)
        text += QStringLiteral(" - %1 without an answer").arg(m_unansweredCount);
    return text;
}

void ImportDialogBase::noteChangedLevel(const QString &parentDn)
{
    if (parentDn.isEmpty())
        return;
    // Compared as DNs and not as plain text, so a level is listed once, in the spelling that came
    // first. An empty parent is never recorded.
    for (const QString &known : std::as_const(m_changedLevels))
        if (ldap::LDAPDN::sameDn(known, parentDn))
            return;
    m_changedLevels.append(parentDn);
}

void ImportDialogBase::startUpdateButton()
{
    setEnable();
    // Set before startWorker(), so that a worker that ends at once has its workerEnded() reset the
    // flag last, and not the other way round.
    m_running = true;
    startWorker();
}

void ImportDialogBase::workerEnded()
{
    m_running = false;
    // The lists are emptied as they are taken, before the reloader runs. A run resumed with Skip
    // therefore reports only its own writes and does not repeat those already announced.
    const Written written{std::exchange(m_changedLevels, {}), std::exchange(m_deleted, {}), std::exchange(m_moved, {}),
                          std::exchange(m_modified, {})};
    if (m_reloadLevels
        && !(written.levels.isEmpty() && written.deleted.isEmpty() && written.moved.isEmpty()
             && written.modified.isEmpty()))
        m_reloadLevels(written);
    Q_EMIT runEnded();
    // A dialog closed during a run stays until its worker has handed over the last records,
    // so that their lines reach the log.
    if (m_closed)
        deleteLater();
}

void ImportDialogBase::showSkipButtons()
{
    // With errors going only to the log, or with all of them to be skipped, there is no question
    // to put to the user.
    if (m_writeOnlyToFile || m_skipAllFlag)
        return;
    m_skip->show();
    m_skipAll->show();
    // Enabled again because buttonPressed() disabled both at the previous error.
    m_skip->setEnabled(true);
    m_skipAll->setEnabled(true);
}

void ImportDialogBase::buttonPressed(int id)
{
    switch (id) {
    case SKIP_ID:
        // Both buttons are disabled before the worker restarts, so a quick second click cannot
        // start another one beside it.
        m_skip->setEnabled(false);
        m_skipAll->setEnabled(false);
        startUpdateButton();
        break;
    case SKIP_ALL_ID:
        m_skip->setEnabled(false);
        m_skipAll->setEnabled(false);
        m_skipAllFlag = true;
        startUpdateButton();
        break;
    case CLOSE_ID:
        close();
        break;
    default:
        break;
    }
}

// Escape comes here. Going through close() makes sure closeEvent() runs and stops the worker,
// whereas QDialog::reject() would merely hide the window.
void ImportDialogBase::reject()
{
    close();
}

void ImportDialogBase::closeEvent(QCloseEvent *event)
{
    // A run stops before its next record; what was applied is in the table and the log. A
    // request still on its way (a large value the server takes in slowly, or a reply that does
    // not come) is broken off too.
    m_cancelled->store(true);
    if (m_runMonitor)
        m_runMonitor->cancel();
    // A second close event must not run setClose() again.
    if (!m_closed) {
        m_closed = true;
        setClose();
    }
    if (m_running)
        setAttribute(Qt::WA_DeleteOnClose, false);
    event->accept();
}

} // namespace ombrel::export_::ui
