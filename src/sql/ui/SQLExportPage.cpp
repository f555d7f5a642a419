/*
 * Collects what a SQL SELECT export needs (format, file, options and statement) and either runs
 * the export or hands it to the scheduler. Control changes emit completeChanged, on which the
 * wizard asks isComplete again; on a page editing a saved task, that call also copies the controls
 * into the task record. On Finish, finishPressed remembers the choices for the connection, parses
 * the statement with prepareStatement, turns it into a search and starts the export job for the
 * chosen format. A change of format rebuilds the format-specific controls, so the delimiter
 * pointers are null while their row is absent. Scheduling packs the same choices into a
 * ConnectionDO, several of whose fields carry export options instead of connection settings.
 */
#include "SQLExportPage.h"

#include "sql/SqlText.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/CsvExportProgress.h"
#include "export/CsvFileWriter.h"
#include "export/ExcelExportProgress.h"
#include "export/ExportJob.h"
#include "export/ExportSource.h"
#include "export/LdifExportProgress.h"
#include "export/PdfExportProgress.h"
#include "export/SQLStatementExportProgress.h"
#include "export/ui/ExcelExportProgressWindow.h"
#include "export/ui/ExportProgressWindow.h"
#include "export/ui/PdfExportProgressWindow.h"
#include "export/ui/PerEntryExportWindow.h"
#include "export/wizards/ExportParameters.h"
#include "export/wizards/ui/ExportWizardHooks.h"
#include "preferences/Preferences.h"
#include "schedulerjobs/scheduler/RunScheduler.h"
#include "search/QueryParameters.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/FieldGuards.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JndiLdapConnection.h"
#include "sql/PageObject.h"
#include "sql/SQLException.h"
#include "sql/SqlStatementRunner.h"
#include "sql/colouring/CTextTools.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/LinkLabel.h"
#include "util/ui/PlainTextEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>

namespace ombrel::sql::ui {

namespace {

using Store = singletons::ReadWriteFileSingleton;

// These values are positions in formatTitles(), in the constructor's captions and therefore in
// m_radios. A new or moved format has to change in all of them together, or a button would select
// another format's title and file names.
enum SqlExportFormatIndex { SqlExExcel, SqlExCsv, SqlExLdif, SqlExPdf, SqlExUpdate, SqlExInsert, SqlExDelete };

using NameList = QStringList (*)(const QString &);
using NameSave = void (*)(const QString &, const QString &);

// Returns a function instead of a list, so the caller supplies the connection name:
// sqlExFileNames(SqlExPdf)(name) reads the PDF names remembered for that connection. CSV is the
// default branch, matching the fallback in selectedFormat().
NameList sqlExFileNames(int format)
{
    switch (format) {
    case SqlExExcel: return &Store::getExcelFileName;
    case SqlExLdif: return &Store::getLdifFileName;
    case SqlExPdf: return &Store::getPdfFileName;
    case SqlExUpdate: return &Store::getUpdateStatementFileName;
    case SqlExInsert: return &Store::getInsertStatementFileName;
    case SqlExDelete: return &Store::getDeleteStatementFileName;
    default: return &Store::getCsvFileName;
    }
}

// The saving counterpart of sqlExFileNames. Both switches must pair the same format with the same
// store, otherwise a name saved under one format would be offered under another.
NameSave sqlExSaveFileName(int format)
{
    switch (format) {
    case SqlExExcel: return &Store::saveExcelFileName;
    case SqlExLdif: return &Store::saveLdifFileName;
    case SqlExPdf: return &Store::savePdfFileName;
    case SqlExUpdate: return &Store::saveUpdateStatementFileName;
    case SqlExInsert: return &Store::saveInsertStatementFileName;
    case SqlExDelete: return &Store::saveDeleteStatementFileName;
    default: return &Store::saveCsvFileName;
    }
}

} // namespace

// The strings are more than captions: registerSchedulePage and the saved-task constructor compare
// task codes with them exactly, so a reworded title no longer matches tasks stored under the old
// one. The list is static, which keeps the returned reference valid for the whole run.
const QStringList &SQLExportPage::formatTitles()
{
    static const QStringList titles{
        QStringLiteral("SQL Export in Excel Format"),      QStringLiteral("SQL Export in CSV Format"),
        QStringLiteral("SQL Export in LDIF Format"),       QStringLiteral("SQL Export in PDF Format"),
        QStringLiteral("SQL Export as Update Statements"), QStringLiteral("SQL Export as Insert Statements"),
        QStringLiteral("SQL Export as Delete Statements"),
    };
    return titles;
}

// Splits a statement into scope, marker flags, controls and the SQL text to run, and throws
// SQLException for a statement that cannot be exported. It touches no page state, so finishPressed
// can call it before anything has been started.
SQLExportPage::Prepared SQLExportPage::prepareStatement(const QString &statement)
{
    // Read as a saved task of it reads it (a scope word before the controls clause too); its
    // first word makes it a SELECT, never the word inside a quoted value.
    const auto clause = schedulerjobs::scheduler::RunScheduler::readStatement(statement);
    // The kind is tested before the reader's own refusal, so a statement of another kind gets this
    // message even when the reader also refused it.
    if (clause.kind != QLatin1String("select"))
        throw SQLException(QStringLiteral("Statemet must be select statement"));
    Prepared prepared;
    if (!clause.refusal.isEmpty())
        throw SQLException(clause.refusal);
    prepared.scope = clause.scope;
    if (clause.identifiers && !clause.controlsClosed)
        throw SQLException(QStringLiteral("The controls clause has no closing parenthesis"));
    // Every Finish starts from cleared flags: only this statement's first marker decides.
    const auto read = export_::reports::ReportMarkers::removeSortControls(clause.identifiers);
    // Both forms of the control list are kept: oids as read, with the markers still in it, and
    // controls with the markers stripped, which is the form handed to the search. Without a list,
    // oids stays unset while controls becomes an empty list.
    prepared.flags = read.flags;
    prepared.oids = read.additionalControls;
    prepared.controls = export_::reports::ReportMarkers::stripMarkers(read.additionalControls.value_or(QStringList()));
    prepared.statement = sql::SqlText::timeWordsInLowerCase(clause.text);
    return prepared;
}

// Builds the controls first, then sets their values, and connects the signals last. Since nothing
// is connected while the values are set, the effects of a chosen format and of the statement text
// are applied by explicit calls to setTitleFromFormat and applyControlsTest.
SQLExportPage::SQLExportPage(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &format,
                             const QString &sql, const QString &searchScope, int sizeLimit, QWidget *parent)
    : QWizardPage(parent), m_browser(std::move(browser)), m_exportFormat(format), m_searchScope(searchScope),
      m_sizeLimit(sizeLimit)
{
    export_::PdfExportProgress::startPreparing();
    setObjectName(QStringLiteral("page1"));
    setTitle(QStringLiteral("SQL Export"));
    setSubTitle(QStringLiteral("Click Finish to Export Entries"));
    setPixmap(QWizard::LogoPixmap, util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"),
                                                                         QStringLiteral("images/export_wiz.png")));
    const QString name = connectionName();
    // A format given by the caller wins; the connection's memory is consulted only when it is
    // empty.
    if (m_exportFormat.isEmpty()) {
        // The connection's remembered format; a connection without memory exports CSV.
        const std::pair<bool (*)(const QString &), int> remembered[] = {
            {&Store::getSQLExportInCSVFormat, SqlExCsv},       {&Store::getSQLExportInExcelFormat, SqlExExcel},
            {&Store::getSQLExportInPdfStatement, SqlExPdf},    {&Store::getSQLExportInLdifFormat, SqlExLdif},
            {&Store::getSQLExportInInsertStatement, SqlExInsert}, {&Store::getSQLExportInUpdateStatement, SqlExUpdate},
            {&Store::getSQLExportInDeleteStatement, SqlExDelete},
        };
        m_exportFormat = formatTitles().at(SqlExCsv);
        // The first flag that is set decides, so the order of the array matters if several are
        // set: with both CSV and PDF remembered, CSV is chosen.
        for (const auto &[read, index] : remembered) {
            if (read(name)) {
                m_exportFormat = formatTitles().at(index);
                break;
            }
        }
    }

    auto *outer = new QVBoxLayout(this);
    auto *area = new QFrame;
    area->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(area);
    outer->addWidget(area, 1);

    auto *formatGroup = new QGroupBox(QStringLiteral("Export Format"));
    auto *formatGrid = new QGridLayout(formatGroup);
    const QStringList captions{QStringLiteral("Excel Format"),      QStringLiteral(" CSV Format"),
                               QStringLiteral("LDIF Format"),       QStringLiteral("PDF Fromat"),
                               QStringLiteral("Update Statements"), QStringLiteral("Insert Statements"),
                               QStringLiteral("Delete Statements")};
    // The buttons are appended in enum order, which is what lets m_radios.at(SqlExPdf) find the
    // PDF button. Four fit in a row: index 5, the insert statements, lands in row 1, column 1.
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i));
        m_radios.append(radio);
        formatGrid->addWidget(radio, i / 4, i % 4);
    }
    grid->addWidget(formatGroup, 0, 0, 1, 2);

    auto *fileGroup = new QGroupBox(QStringLiteral("File && Format"));
    m_fileGrid = new QGridLayout(fileGroup);
    m_fileGrid->addWidget(new QLabel(QStringLiteral("File Name: ")), 0, 0);
    m_fileNameCombo = new QComboBox;
    m_fileNameCombo->setEditable(true);
    m_fileGrid->addWidget(m_fileNameCombo, 0, 1);
    m_fileGrid->setColumnStretch(1, 1);
    auto *browseButton = new QPushButton(QStringLiteral("Browse.."));
    m_fileGrid->addWidget(browseButton, 0, 2);
    m_replaceFile = new QCheckBox(QStringLiteral("Replace File if Exists"));
    m_fileGrid->addWidget(m_replaceFile, 1, 0, 1, 3);
    auto *dateRow = new QHBoxLayout;
    m_formatDates = new QCheckBox(QStringLiteral("Format DateTime"));
    m_formatDatesLink = util::ui::makeLinkLabel(
        QStringLiteral("DateTime Format"), [this] { export_::wizards::ui::openDateTimeFormatPreferences(m_browser, this); });
    dateRow->addWidget(m_formatDates);
    dateRow->addWidget(m_formatDatesLink);
    dateRow->addStretch();
    m_fileGrid->addLayout(dateRow, 2, 0, 1, 3);
    grid->addWidget(fileGroup, 1, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("SQL:")), 3, 0);
    auto *boxes = new QHBoxLayout;
    boxes->addStretch();
    m_exportDn = new QCheckBox(QStringLiteral("Export DN"));
    m_exportDn->setChecked(true);
    m_operational = new QCheckBox(QStringLiteral("Export Operational Attributes"));
    boxes->addWidget(m_exportDn);
    boxes->addWidget(m_operational);
    grid->addLayout(boxes, 3, 1);
    m_statement = new util::ui::PlainTextEdit;
    m_statement->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    new colouring::CTextTools(m_statement->document(), colouring::CTextTools::Variant::Sql);
    m_statement->setContextMenuPolicy(Qt::CustomContextMenu);
    // A menu is built for each request because its entries are enabled from the selection and
    // clipboard of that moment. WA_DeleteOnClose frees it afterwards; as a child of the editor it
    // would otherwise stay until the editor is destroyed.
    connect(m_statement, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = statementMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_statement->viewport()->mapToGlobal(at));
    });
    grid->addWidget(m_statement, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);

    auto *links = new QHBoxLayout;
    m_scheduleLink = util::ui::makeLinkLabel(QStringLiteral("Schedule this Export"), [this] { scheduleThisExport(); });
    m_viewSavedLink = util::ui::makeLinkLabel(QStringLiteral("View Saved for Scheduling"), [this] { viewSavedForScheduling(); });
    links->addWidget(m_scheduleLink);
    links->addStretch();
    links->addWidget(m_viewSavedLink);
    outer->addLayout(links);

    // A title outside the list gives index -1 and selects CSV; setTitleFromFormat then replaces
    // m_exportFormat with the title of the button really checked.
    const int index = formatTitles().indexOf(m_exportFormat);
    m_radios.at(index < 0 ? SqlExCsv : index)->setChecked(true);
    setTitleFromFormat();
    m_statement->setPlainText(sql);
    applyControlsTest();
    m_formatDates->setChecked(Store::formatDates());
    m_statement->setFocus();

    // Choosing another button toggles two of them, one off and one on; acting only on the one
    // switched on does the work once. completeChanged comes after setTitleFromFormat because
    // isComplete reads the delimiter field, and may copy the controls into a task, so it needs the
    // rebuilt rows.
    for (QRadioButton *radio : std::as_const(m_radios)) {
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            setTitleFromFormat();
            Q_EMIT completeChanged();
        });
    }
    connect(m_fileNameCombo, &QComboBox::editTextChanged, this, &SQLExportPage::completeChanged);
    connect(m_statement, &QPlainTextEdit::textChanged, this, &SQLExportPage::applyControlsTest);
    connect(browseButton, &QPushButton::clicked, this, &SQLExportPage::browse);
    // The option boxes ask for the buttons again: in the edit form of a saved task that copies
    // them into the task.
    for (QCheckBox *box : {m_replaceFile, m_exportDn, m_operational})
        connect(box, &QCheckBox::toggled, this, &SQLExportPage::completeChanged);
    // The date setting is written to the shared preferences as soon as it is toggled, not on
    // Finish, so leaving the wizard without exporting does not undo it.
    connect(m_formatDates, &QCheckBox::toggled, this, [this](bool on) {
        Store::preferences().variable_4 = on;
        Q_EMIT completeChanged();
    });
}

// The edit form of a scheduled task. It delegates to the normal constructor, which creates the
// rows for the task's format, and then overwrites the connection's remembered values with those of
// the task. An unknown task code becomes CSV; the entry limit is read as a number, so " 500 "
// gives 500 and empty or non-numeric text gives 0.
SQLExportPage::SQLExportPage(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &taskCode,
                             std::shared_ptr<connection::ConnectionDO> savedDO,
                             schedulerjobs::ui::ScheduleJobs *scheduleJobs, QWidget *parent)
    : SQLExportPage(std::move(browser), formatTitles().contains(taskCode) ? taskCode : formatTitles().at(SqlExCsv),
                    savedDO ? savedDO->getFilter() : QString(), QString(),
                    savedDO ? savedDO->getEntryCountLimit().trimmed().toInt() : 0, parent)
{
    m_scheduleJobs = scheduleJobs;
    setTitle(QStringLiteral("Write to a File?"));
    setSubTitle(QStringLiteral("Please Click 'Next' to continue.."));
    // Filled before the record is attached: a completeness test while filling would write
    // half-filled controls back into it.
    if (savedDO)
        initializeFields(*savedDO);
    m_savedDO = std::move(savedDO);
    // Qt calls slots in the order they were connected. The delegated constructor connected its
    // handler first, so m_exportFormat already holds the new title when this one passes it to the
    // schedule wizard.
    for (QRadioButton *radio : std::as_const(m_radios)) {
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on && m_scheduleJobs)
                static_cast<schedulerjobs::ui::ScheduleJobs *>(m_scheduleJobs.data())->setExportType(m_exportFormat);
        });
    }
    // The initial format was checked before the handler above existed, so the wizard has to be
    // told of it once here.
    if (scheduleJobs)
        scheduleJobs->setExportType(m_exportFormat);
}

// Chains factories: the one in force is captured and asked for every task code that is not a SQL
// export title. If there is none, such a task gets a null page.
void SQLExportPage::registerSchedulePage()
{
    // The export wizards' factory answers for their own tasks; the SQL export tasks get this page.
    const auto others = schedulerjobs::ui::ScheduleJobs::exportPageFactory();
    schedulerjobs::ui::ScheduleJobs::setExportPageFactory(
        [others](const QString &taskCode, const std::shared_ptr<connection::ConnectionDO> &exportDO,
                 schedulerjobs::ui::ScheduleJobs *wizard) -> QWizardPage * {
            if (formatTitles().contains(taskCode))
                return new SQLExportPage(shell::OmbrelMainApp::currentOmbrelBrowser(), taskCode, exportDO, wizard);
            return others ? others(taskCode, exportDO, wizard) : nullptr;
        });
}

// Loads a task into controls that already exist for its format. In a task record the host name
// holds the value delimiter, savePassword the replace option, ssl the CSV quoting and
// enableReferals the operational attributes; setFieldsForSavedExports and
// createConnectionDOForSchedule write them with the same meanings, so the three must change
// together.
void SQLExportPage::initializeFields(const connection::ConnectionDO &task)
{
    m_fileNameCombo->setEditText(task.getExportFileName());
    m_replaceFile->setChecked(task.isSavePassword());
    // These buttons exist only for Excel and the two fields tested next only for CSV, so at most
    // one of the two blocks applies. Here "|" selects the pipe and anything else, an empty value
    // included, selects new lines.
    if (m_pipe && m_newLine) {
        // A task without a delimiter separates values by new lines.
        m_pipe->setChecked(task.getHostName() == QLatin1String("|"));
        m_newLine->setChecked(task.getHostName() != QLatin1String("|"));
    }
    if (m_delimiter && m_quoting) {
        m_delimiter->setText(task.getHostName());
        m_quoting->setChecked(task.isSsl());
    }
    m_formatDates->setChecked(Store::formatDates());
    m_scheduleLink->hide();
    m_viewSavedLink->hide();
    m_exportDn->setChecked(task.isExportDN());
    m_operational->setChecked(task.isEnableReferals());
    m_fileNameCombo->setEditText(task.getExportFileName());
}

// Copies the controls back into the shared task record, using the field meanings described at
// initializeFields. It is const because isComplete calls it; what changes is the record behind the
// pointer, not the page. Without a record it does nothing, which covers both a normal export and
// the time while the edit form is being filled.
void SQLExportPage::setFieldsForSavedExports() const
{
    if (!m_savedDO)
        return;
    connection::ConnectionDO &task = *m_savedDO;
    const int format = selectedFormat();
    task.setExportFileName(m_fileNameCombo->currentText());
    task.setFilter(m_statement->toPlainText());
    task.setSavePassword(m_replaceFile->isChecked());
    // The comma stands for every format without a delimiter choice of its own, so a PDF or LDIF
    // task also stores ",". An Excel task stores a newline or "|".
    QString delimiter = QStringLiteral(",");
    if (format == SqlExExcel)
        delimiter = m_newLine && m_newLine->isChecked() ? QStringLiteral("\n") : QStringLiteral("|");
    else if (format == SqlExCsv && m_delimiter)
        delimiter = m_delimiter->text();
    task.setHostName(delimiter);
    // The ssl field means quoting for CSV tasks only; for other formats the value already in the
    // record is left alone.
    if (format == SqlExCsv && m_quoting)
        task.setSsl(m_quoting->isChecked());
    task.setEntryCountLimit(QString::number(m_sizeLimit));
    task.setExportDN(m_exportDn->isChecked());
    task.setEnableReferals(exportsOperationalAttributes());
}

bool SQLExportPage::exportsOperationalAttributes() const
{
    // The box is disabled for LDIF and the statement formats, whose files are read back by an
    // import that cannot write operational attributes: a disabled box never applies.
    return tabularFormat() && m_operational->isChecked();
}

bool SQLExportPage::tabularFormat() const
{
    const int format = selectedFormat();
    return format == SqlExExcel || format == SqlExPdf || format == SqlExCsv;
}

// The name is the key under which the store remembers formats, file names and options. Without a
// browser it is empty, and the store is then asked under an empty name.
QString SQLExportPage::connectionName() const
{
    return m_browser ? m_browser->connectionName() : QString();
}

// CSV is the answer both when its button is checked and when none is. That second case arises
// after applyControlsTest clears a choice, so code that needs a real selection must ask
// formatChosen() first.
int SQLExportPage::selectedFormat() const
{
    for (int i : {int(SqlExExcel), int(SqlExPdf), int(SqlExLdif), int(SqlExUpdate), int(SqlExInsert), int(SqlExDelete)}) {
        if (m_radios.at(i)->isChecked())
            return i;
    }
    return SqlExCsv;
}

// Brings everything that depends on the format in line with the checked button: title, enabled
// options, remembered file names and the delimiter row. It reloads the file name and both option
// boxes from the store, so values typed or ticked under the previous format are replaced, not
// carried over.
void SQLExportPage::setTitleFromFormat()
{
    const int format = selectedFormat();
    m_exportFormat = formatTitles().at(format);
    setTitle(m_exportFormat);
    const bool tabular = tabularFormat();
    m_exportDn->setEnabled(tabular);
    m_operational->setEnabled(tabular);
    m_formatDates->setVisible(tabular);
    m_formatDatesLink->setVisible(tabular);
    const QString name = connectionName();
    const QStringList names = sqlExFileNames(format)(name);
    // Clearing an editable combo box also clears its text. If the new format has no remembered
    // names, the field stays empty and isComplete asks for a file name.
    m_fileNameCombo->clear();
    m_fileNameCombo->addItems(names);
    if (m_fileNameCombo->currentText().isEmpty() && !names.isEmpty())
        m_fileNameCombo->setEditText(names.first());
    m_operational->setChecked(Store::getSqlOperational(name));
    m_exportDn->setChecked(Store::getExportDNForSQL(name));

    // Deleting the row widget deletes its children and takes it out of the layout. The child
    // pointers must be reset with it, since isComplete, finishPressed and the task functions use a
    // non-null pointer as the sign that the control exists. Removal comes before creation because
    // both rows use the same grid cell.
    if (format != SqlExCsv && m_csvRow) {
        delete m_csvRow;
        m_csvRow = nullptr;
        m_delimiter = nullptr;
        m_quoting = nullptr;
    }
    if (format != SqlExExcel && m_excelRow) {
        delete m_excelRow;
        m_excelRow = nullptr;
        m_newLine = nullptr;
        m_pipe = nullptr;
    }
    if (format == SqlExCsv && !m_csvRow) {
        m_csvRow = new QWidget;
        auto *row = new QHBoxLayout(m_csvRow);
        row->setContentsMargins(0, 0, 0, 0);
        m_quoting = new QCheckBox(QStringLiteral("Delimit Strings containing delimiter with double quotes"));
        m_quoting->setChecked(true);
        m_delimiter = new QLineEdit(QStringLiteral(","));
        m_delimiter->setFixedWidth(30);
        shell::ui::addCsvListener(m_delimiter);
        connect(m_quoting, &QCheckBox::toggled, this, &SQLExportPage::completeChanged);
        connect(m_delimiter, &QLineEdit::textChanged, this, &SQLExportPage::completeChanged);
        row->addWidget(m_quoting);
        row->addWidget(new QLabel(QStringLiteral("Delimiter Character:")));
        row->addWidget(m_delimiter);
        row->addStretch();
        m_fileGrid->addWidget(m_csvRow, 3, 0, 1, 3);
    }
    if (format == SqlExExcel && !m_excelRow) {
        m_excelRow = new QWidget;
        auto *row = new QHBoxLayout(m_excelRow);
        row->setContentsMargins(0, 0, 0, 0);
        m_newLine = new QRadioButton(QStringLiteral("New Line Delimiter"));
        m_pipe = new QRadioButton(QStringLiteral("Pipe Delimiter ( | )"));
        // Makes sure exactly one delimiter is checked whatever the store says: if both are
        // remembered, new line wins, and if neither is, new line is chosen as well.
        m_newLine->setChecked(Store::getExcelSeprateByNewLine(name));
        m_pipe->setChecked(!m_newLine->isChecked() && Store::getExcelSeprateByTab(name));
        if (!m_newLine->isChecked() && !m_pipe->isChecked())
            m_newLine->setChecked(true);
        // Connected after the initial values are set, so building the row writes nothing to the
        // store. One handler is enough for the pair, because choosing the pipe switches the
        // new-line button off: on is then false, and the pipe is remembered through the setting
        // named ByTab.
        connect(m_newLine, &QRadioButton::toggled, this, [this](bool on) {
            Store::setExcelSeperateByNewLine(connectionName(), on);
            Store::setExcelSeperateByTab(connectionName(), !on);
            Q_EMIT completeChanged();
        });
        row->addWidget(new QLabel(QStringLiteral("Seperate Multiple Attribute Values With:    ")));
        row->addWidget(m_newLine);
        row->addWidget(m_pipe);
        row->addStretch();
        m_fileGrid->addWidget(m_excelRow, 3, 0, 1, 3);
    }
}

// Runs at every change of the statement. A controls clause disables LDIF and the three statement
// formats; once the clause is gone they are enabled again, but a choice that was cleared is not
// restored.
void SQLExportPage::applyControlsTest()
{
    const bool clause = !search::QueryParameters::controlClause(m_statement->toPlainText()).isEmpty();
    bool unchecked = false;
    for (int i : {int(SqlExLdif), int(SqlExUpdate), int(SqlExInsert), int(SqlExDelete)}) {
        QRadioButton *radio = m_radios.at(i);
        radio->setEnabled(!clause);
        // A format that cannot run the statement is never left chosen behind its disabled
        // button (a task saved so would fail every night): the user chooses another one.
        if (clause && radio->isChecked()) {
            // Qt does not let the checked button of an auto-exclusive group be unchecked, so the
            // exclusivity is lifted around the call. Without that, setChecked(false) would have no
            // effect and the disabled format would stay selected.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
            unchecked = true;
        }
    }
    // The edit form of a saved task copies the statement into the task as it is typed.
    if (unchecked || m_savedDO)
        Q_EMIT completeChanged();
}

bool SQLExportPage::formatChosen() const
{
    return std::any_of(m_radios.cbegin(), m_radios.cend(), [](const QRadioButton *r) { return r->isChecked(); });
}

// The wizard's test for its buttons, but also the place where the subtitle is set and, for a saved
// task, where the record is updated. The first failing test supplies the message, so a missing
// file name is reported before a missing statement.
bool SQLExportPage::isComplete() const
{
    if (m_fileNameCombo->currentText().isEmpty())
        m_message = QStringLiteral("Please enter a file name");
    else if (m_statement->toPlainText().isEmpty())
        m_message = QStringLiteral("Please enter a SQL Statement");
    else if (!formatChosen())
        m_message = QStringLiteral("Please select an Export Format");
    else if (m_delimiter)
        m_message = export_::CsvFileWriter::delimiterFieldRefusal(m_delimiter->text());
    else
        m_message.clear();
    if (m_savedDO) {
        const_cast<SQLExportPage *>(this)->setSubTitle(m_message.isEmpty() ? QStringLiteral("Please Click 'Next' to continue..")
                                                                             : m_message);
        // Only a complete page is copied, so while a field is empty or the delimiter is refused
        // the task keeps its last complete settings.
        if (m_message.isEmpty())
            setFieldsForSavedExports();
        return m_message.isEmpty();
    }
    const_cast<SQLExportPage *>(this)->setSubTitle(m_message.isEmpty() ? QStringLiteral("Click Finish to Export Entries")
                                                                         : m_message);
    return m_message.isEmpty();
}

QMenu *SQLExportPage::statementMenu()
{
    auto *menu = new QMenu(m_statement);
    menu->setObjectName(QStringLiteral("statementMenu"));
    // Builds resource paths, for example ":/images/Cut_16x16.gif".
    const auto icon = [](const char *path) { return QIcon(QStringLiteral(":/") + QLatin1String(path)); };
    const bool selected = !m_statement->textCursor().selectedText().isEmpty();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    QAction *cut = menu->addAction(icon("images/Cut_16x16.gif"), QStringLiteral("Cut"), m_statement, &QPlainTextEdit::cut);
    cut->setEnabled(selected);
    QAction *copy = menu->addAction(icon("images/Copy_16x16.gif"), QStringLiteral("Copy"), m_statement, &QPlainTextEdit::copy);
    copy->setEnabled(selected);
    QAction *paste = menu->addAction(icon("images/Paste_16x16.gif"), QStringLiteral("Paste"), m_statement, &QPlainTextEdit::paste);
    paste->setEnabled(clip && clip->hasText());
    menu->addSeparator();
    QAction *all = menu->addAction(QStringLiteral("Select All"), m_statement, &QPlainTextEdit::selectAll);
    all->setEnabled(!m_statement->document()->isEmpty());
    return menu;
}

// The first filter fits the chosen format. The default branch covers the update, insert and delete
// formats, which share the .sql extension here and in proposedFileName.
QStringList SQLExportPage::browseFilters() const
{
    switch (selectedFormat()) {
    case SqlExExcel: return {QStringLiteral("Excel File(*.xls)"), QStringLiteral("All Files (*.*)")};
    case SqlExLdif: return {QStringLiteral("Ldif File(*.ldif)"), QStringLiteral("All Files (*.*)")};
    case SqlExPdf: return {QStringLiteral("Pdf File(*.pdf)"), QStringLiteral("All Files (*.*)")};
    case SqlExCsv: return {QStringLiteral("Csv File(*.csv)"), QStringLiteral("All Files (*.*)")};
    default: return {QStringLiteral("Sql File(*.sql)"), QStringLiteral("All Files (*.*)")};
    }
}

QString SQLExportPage::proposedFileName() const
{
    switch (selectedFormat()) {
    case SqlExExcel: return QStringLiteral("export.xls");
    case SqlExLdif: return QStringLiteral("export.ldif");
    case SqlExPdf: return QStringLiteral("export.pdf");
    case SqlExCsv: return QStringLiteral("export.csv");
    default: return QStringLiteral("export.sql");
    }
}

void SQLExportPage::browse()
{
    // The chooser opens where a relative name is written: the home folder.
    const QString shown = m_fileNameCombo->currentText();
    // Qt expects the filters as one string parted by ";;", for example "Csv File(*.csv);;All Files
    // (*.*)". A cancelled dialog returns an empty path, and the name already shown is then kept.
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QStringLiteral("Save"),
        export_::wizards::ExportParameters::absoluteFileName(shown.isEmpty() ? proposedFileName() : shown),
        browseFilters().join(QStringLiteral(";;")));
    if (!path.isEmpty())
        m_fileNameCombo->setEditText(path);
}

// Remembers the name as typed, not its absolute form. The operational box is stored as ticked even
// when the format disables it, so exporting to LDIF does not erase the choice made for the tabular
// formats.
void SQLExportPage::saveFileName()
{
    const QString name = connectionName();
    sqlExSaveFileName(selectedFormat())(name, m_fileNameCombo->currentText());
    Store::saveSqlOperational(name, m_operational->isChecked());
    Store::saveExportDNForSQL(name, m_exportDn->isChecked());
}

// All seven flags are written each time, because the constructor takes the first one that is set:
// a flag left over from an earlier export could otherwise win over the format just used.
void SQLExportPage::saveExportFormat()
{
    const QString name = connectionName();
    Store::saveSQLExportInExcelFormat(name, m_radios.at(SqlExExcel)->isChecked());
    Store::saveSQLExportInCsvFormat(name, m_radios.at(SqlExCsv)->isChecked());
    Store::saveSQLExportInLdifFormat(name, m_radios.at(SqlExLdif)->isChecked());
    Store::saveSQLExportInPdfStatement(name, m_radios.at(SqlExPdf)->isChecked());
    Store::saveSQLExportInUpdateStatement(name, m_radios.at(SqlExUpdate)->isChecked());
    Store::saveSQLExportInInsertStatement(name, m_radios.at(SqlExInsert)->isChecked());
    Store::saveSQLExportInDeleteStatement(name, m_radios.at(SqlExDelete)->isChecked());
}

// Returns false only when the user declines to overwrite an existing file, and true once the
// export has been handed over. Statement and connection problems leave as SQLException, so the
// caller must be ready to catch it. The choices are remembered before any of these tests and stay
// remembered if the export does not start.
bool SQLExportPage::finishPressed()
{
    saveFileName();
    saveExportFormat();
    // A relative name lies in the home folder, never in the program's working folder.
    const QString fileName = export_::wizards::ExportParameters::absoluteFileName(m_fileNameCombo->currentText());
    if (!m_replaceFile->isChecked() && QFileInfo::exists(fileName)) {
        const auto answer = QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("overwrite?"),
                                                 QStringLiteral("File exists, do you want to overwrite?"),
                                                 QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    const QTextCursor cursor = m_statement->textCursor();
    // Selected text is exported instead of the whole statement. Qt separates the lines of a
    // selection with U+2029, which has to become a newline again before the text is parsed.
    const QString typed = cursor.hasSelection()
                              ? cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                              : m_statement->toPlainText();
    const Prepared prepared = prepareStatement(typed);
    if (!m_browser || !m_browser->getConn())
        throw SQLException(QStringLiteral("The connection is closed."));

    const int format = selectedFormat();
    const bool operational = exportsOperationalAttributes();
    const QString name = connectionName();
    // This engine exists only to turn the statement into a PageObject with base, scope and
    // attributes. Its base DN comes from the connection's definition and is left unset when there
    // is none.
    JndiLdapConnection engine(m_browser->getConn());
    engine.setScope(QStringLiteral("subTreeScope"));
    if (const auto definition = m_browser->getConnectionDO())
        engine.setBaseDN(definition->getBaseDn());
    engine.setConnectionName(name);
    JdbcLdapSelect select;
    select.initForExport(&engine, prepared.statement, operational, name);
    // Without a scope word the search takes the engine's default, the whole subtree.
    const PageObject page = select.executeQueryExport(prepared.scope < 0 ? 2 : prepared.scope, m_sizeLimit);
    // A FROM that names no DN is said here, naming the clause as written, before an export
    // starts on it.
    if (const QString problem = SqlStatementRunner::searchBaseProblem(select.getStatementBase().trimmed(),
                                                                      m_browser->getSchemaSingleton().get());
        !problem.isEmpty())
        throw SQLException(problem);

    // This record is local and carries just the limit, the absolute file name and the DN option to
    // the export code; it is not a saved task.
    connection::ConnectionDO record;
    record.setConnectionName(name);
    record.setEntryCountLimit(QString::number(m_sizeLimit));
    record.setExportFileName(fileName);
    record.setExportDN(m_exportDn->isChecked());

    // The progress window outlives the wizard, which closes while the export runs: it belongs
    // to the wizard's own parent.
    QWidget *parent = wizard() ? wizard()->parentWidget() : nullptr;
    const auto &flags = prepared.flags;
    // These lambdas capture locals by reference, so they may be used only within this call and
    // must not be stored in a job or window. Only the branches that need a search or a source call
    // them.
    const auto search = [&] {
        return export_::ExportSearch::fromPageObject(page, record.getEntryCountLimit(), prepared.controls, false);
    };
    const auto source = [&] { return export_::ExportSource::forBrowser(m_browser); };
    const auto behindWindow = [&](std::shared_ptr<export_::ExportJob> job) {
        auto *window = new export_::ui::ExportProgressWindow(parent, std::move(job));
        window->start();
    };
    // Must come before the plain format branches: a tabular export whose markers ask for merged
    // controllers or nested membership runs entry by entry, and tested later it would be taken by
    // the ordinary CSV, Excel or PDF branch.
    if (tabularFormat() && (flags.mergesControllers() || flags.nestedMembership())) {
        const auto perEntry = format == SqlExCsv     ? export_::PerEntryExport::Format::Csv
                              : format == SqlExExcel ? export_::PerEntryExport::Format::Excel
                                                     : export_::PerEntryExport::Format::Pdf;
        export_::ui::startPerEntryExport(page, record, perEntry, flags, prepared.controls, m_browser,
                                         m_delimiter ? m_delimiter->text() : QStringLiteral(","),
                                         m_quoting ? m_quoting->isChecked() : true, parent, operational);
    } else if (format == SqlExCsv) {
        export_::CsvExportProgress::Options options;
        options.delimiter = m_delimiter ? m_delimiter->text() : QStringLiteral(",");
        options.quoteValues = m_quoting ? m_quoting->isChecked() : true;
        options.exportDN = record.isExportDN();
        options.exportOperationalAttributes = operational;
        options.requestedAttributes = page.getSearchAttribs();
        behindWindow(std::make_shared<export_::CsvExportProgress>(fileName, search(), source(), options));
    } else if (format == SqlExExcel) {
        export_::ui::startExcelExport(
            export_::ExcelExportProgress::Settings::forStatement(page, record, operational, prepared.controls),
            m_browser, parent);
    } else if (format == SqlExPdf) {
        // Unlike the other exports, PDF also receives the statement as typed, with its scope word
        // and controls clause, besides the parsed page.
        export_::ui::startPdfExport(
            export_::PdfExportProgress::Settings::forStatement(page, record, typed, operational, prepared.controls),
            m_browser, parent);
    } else if (format == SqlExLdif) {
        behindWindow(std::make_shared<export_::LdifExportProgress>(fileName, search(), source()));
    } else {
        using Kind = export_::SqlStatementFormat::Kind;
        const Kind kind = format == SqlExInsert ? Kind::Insert : format == SqlExUpdate ? Kind::Update : Kind::Delete;
        behindWindow(std::make_shared<export_::SQLStatementExportProgress>(kind, fileName, search(), source()));
    }
    return true;
}

// Builds a new task record from the page and the connection's definition, using the field meanings
// described at initializeFields. Without a definition the connection settings keep their defaults
// and only the export options are filled in.
std::shared_ptr<connection::ConnectionDO> SQLExportPage::createConnectionDOForSchedule() const
{
    auto task = std::make_shared<connection::ConnectionDO>();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    const int format = selectedFormat();
    if (definition) {
        const connection::ConnectionDO &c = *definition;
        task->setConnectionName(c.getConnectionName());
        task->setPort(c.getPort());
        task->setBindDN(c.getBindDN());
        task->setTimeout(c.getTimeout());
        task->setSsl(c.isSsl());
        task->setConnectNow(c.isConnectNow());
        task->setNever(c.isNever());
        task->setSearching(c.isSearching());
        task->setFinding(c.isFinding());
        task->setAlways(c.isAlways());
        task->setAnonymousAuthentication(c.isAnonymousAuthentication());
        task->setSimpleAuthentication(c.isSimpleAuthentication());
        task->setRebingReferrals(c.isRebingReferrals());
        task->setAnonymousReferrals(c.isAnonymousReferrals());
        task->setAuthReferrals(c.isAuthReferrals());
        task->setBindReferrals(c.isBindReferrals());
        task->setBaseSearch(c.isBaseSearch());
        task->setOnelevelSearch(c.isOnelevelSearch());
        task->setSubTreeSearch(c.isSubTreeSearch());
    }
    // "Replace File if Exists" travels in savePassword; it is set before the password so
    // that the record keeps the password in protected form only.
    task->setSavePassword(m_replaceFile->isChecked());
    if (definition) {
        try {
            const QString password = definition->getPassword();
            if (!password.isEmpty())
                task->setSavedPassword(password);
        } catch (const std::exception &) {
            // A password this machine cannot read back is left out rather than replaced.
        }
    }
    QString delimiter = QStringLiteral(",");
    if (format == SqlExExcel)
        delimiter = m_newLine && m_newLine->isChecked() ? QStringLiteral("\n") : QStringLiteral("|");
    else if (format == SqlExCsv && m_delimiter)
        delimiter = m_delimiter->text();
    task->setHostName(delimiter);
    task->setProtocol(QString());
    task->setEntryCountLimit(QString::number(m_sizeLimit));
    task->setFilter(m_statement->toPlainText());
    task->setExportFileName(export_::wizards::ExportParameters::absoluteFileName(m_fileNameCombo->currentText()));
    // Comes after the connection's own ssl value was copied above and, for CSV, replaces it with
    // the quoting choice. For other formats the copied value stays.
    if (format == SqlExCsv && m_quoting)
        task->setSsl(m_quoting->isChecked());
    task->setEnableReferals(exportsOperationalAttributes());
    task->setExportDN(m_exportDn->isChecked());
    return task;
}

void SQLExportPage::scheduleThisExport()
{
    // A task is made only of a format the statement can run (the page says what is missing).
    if (!formatChosen()) {
        // Called for its side effect, not its result: it puts the missing-format message into the
        // subtitle.
        isComplete();
        Q_EMIT completeChanged();
        return;
    }
    schedulerjobs::ui::ScheduleJobs::openScheduleWizard(
        QApplication::activeWindow(),
        export_::wizards::ExportParameters::absoluteFileName(m_fileNameCombo->currentText()),
        createConnectionDOForSchedule(), m_exportFormat);
}

void SQLExportPage::viewSavedForScheduling()
{
    export_::wizards::ui::openSavedTasks(QApplication::activeWindow());
}

} // namespace ombrel::sql::ui
