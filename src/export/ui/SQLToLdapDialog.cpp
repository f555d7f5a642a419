#include "SQLToLdapDialog.h"

#include "browser/OmbrelBrowser.h"
#include "export/SqlImportExecutor.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "progressmonitor/JobRunner.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/OmbrelException.h"
#include "util/PasswordValueMasker.h"
#include "export/SqlFileReader.h"
#include "util/UserFilePath.h"
#include "util/UiThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <numeric>

namespace ombrel::export_::ui {

namespace {

enum Column { SELECT, NUMBER, SQL, STATUS, ACTION, MESSAGES };

// A cell that sorts by the rank the dialog gives it (its row's place in the order wanted), so
// that QTableWidget moves whole rows, edits and ticks included, into that order.
constexpr int rankRole = Qt::UserRole + 1;

class RankedCell : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(rankRole).toInt() < other.data(rankRole).toInt();
    }
};

} // namespace

SQLToLdapDialog::SQLToLdapDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, log::LogListener *log)
    : ImportDialogBase(parent, std::move(browser), log)
{
    setWindowTitle(QStringLiteral("SQL Import"));
    setWindowIcon(QIcon(QStringLiteral(":/images/LdifImport_16x16.gif")));
    setFileLabel(QStringLiteral("File Name: "));
    QToolButton *reloadButton = addFileRowButton(QStringLiteral("Reload file"), QStringLiteral(":/images/Referesh_16x16.gif"));
    reloadButton->setObjectName(QStringLiteral("reloadFile"));
    const bool ad = m_browser && m_browser->checkIfActiveDirectory();
    setMessage(ad ? QStringLiteral("Active Directory system attributes are not imported \n Please select a sql file to import records from")
                  : QStringLiteral("Please select a sql file to import records from"),
               ad ? MessageType::Warning : MessageType::Information);
    if (m_browser) {
        QStringList names;
        for (const QString &name : singletons::ReadWriteFileSingleton::getSqlStatementFileName(m_browser->connectionName()))
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        m_fileCombo->addItems(names);
    }
    // The file box starts with the remembered name selected: a name typed into it replaces
    // that name instead of being added to its end.
    m_fileCombo->setFocus();
    if (QLineEdit *edit = m_fileCombo->lineEdit())
        edit->selectAll();
    setUpTable(m_table);
    m_start->hide();
    connect(m_start, &QPushButton::clicked, this, [this] {
        // Only the statements of a file that has been read are imported.
        if (m_loading || m_rows.isEmpty())
            return;
        // A name typed over the one whose rows are listed: Start reads that file and lists
        // its rows first; nothing is imported until Start is pressed again on them.
        if (m_fileCombo->currentText() != m_fileName) {
            if (m_browser)
                singletons::ReadWriteFileSingleton::saveSqlStatementFileName(m_browser->connectionName(),
                                                                             m_fileCombo->currentText());
            reload();
            return;
        }
        resetCounters();
        startUpdateButton();
    });
    connect(reloadButton, &QToolButton::clicked, this, &SQLToLdapDialog::reload);
    connect(m_fileCombo, &QComboBox::activated, this, [this] {
        if (m_fileCombo->currentText() == m_fileName)
            return;
        if (m_browser)
            singletons::ReadWriteFileSingleton::saveSqlStatementFileName(m_browser->connectionName(),
                                                                         m_fileCombo->currentText());
        reload();
    });
    m_fileName = m_fileCombo->currentText();
    if (!m_fileName.isEmpty()) {
        setMessage(QStringLiteral("Parsing SQL File, please wait..."), MessageType::Information);
        startLoadingFile();
    }
}

SQLToLdapDialog::~SQLToLdapDialog() = default;

void SQLToLdapDialog::setUpTable(QTableWidget *table)
{
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({QStringLiteral("Select"), QStringLiteral("#"), QStringLiteral("SQL"),
                                      QStringLiteral("Status"), QStringLiteral("Action"), QStringLiteral("Messages")});
    table->horizontalHeaderItem(SELECT)->setTextAlignment(Qt::AlignCenter);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, &SQLToLdapDialog::headerClicked);
    // A new table (log-only mode switched off) starts in the file's order.
    m_sortColumn = -1;
    m_sortDirection = 0;
    table->viewport()->installEventFilter(this);
    setTableColumnWidths();
    fillTable();
}

bool SQLToLdapDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_table && watched == m_table->viewport())
        setTableColumnWidths();
    return ImportDialogBase::eventFilter(watched, event);
}

void SQLToLdapDialog::setTableColumnWidths()
{
    // The viewport is the table's width less its frame and, when shown, the vertical scroll bar.
    const int usable = m_table->viewport()->width();
    m_table->setColumnWidth(SELECT, 60);
    m_table->setColumnWidth(NUMBER, 45);
    m_table->setColumnWidth(SQL, usable * 55 / 100);
    m_table->setColumnWidth(STATUS, 60);
    m_table->setColumnWidth(ACTION, usable * 12 / 100);
    int rest = usable;
    for (int c : {SELECT, NUMBER, SQL, STATUS, ACTION})
        rest -= m_table->columnWidth(c);
    m_table->setColumnWidth(MESSAGES, std::max(rest, m_table->horizontalHeader()->minimumSectionSize()));
}

int SQLToLdapDialog::tableRowOf(int index) const
{
    if (!m_table || index < 0 || index >= m_numberItems.size())
        return -1;
    return m_table->row(m_numberItems.at(index));
}

void SQLToLdapDialog::headerClicked(int column)
{
    // The shared three-step cycle of a column sorter: another column starts ascending, then
    // descending, then no sort (the file's order). "SQL" does not sort.
    if (column == SQL)
        return;
    if (m_sortColumn != column) {
        m_sortColumn = column;
        m_sortDirection = 1;
    } else if (m_sortDirection == 1) {
        m_sortDirection = -1;
    } else {
        m_sortColumn = -1;
        m_sortDirection = 0;
    }
    applySort();
}

int SQLToLdapDialog::compareStatements(int column, int a, int b) const
{
    const auto &ra = m_rows.at(a);
    const auto &rb = m_rows.at(b);
    switch (column) {
    case SELECT: {
        // Unticked before ticked.
        const auto ticked = [this](int index) {
            const QTableWidgetItem *cell = m_table->item(tableRowOf(index), SELECT);
            return cell && cell->checkState() == Qt::Checked ? 1 : 0;
        };
        return ticked(a) - ticked(b);
    }
    case NUMBER:
        // The larger number first.
        return rb.getLineNumber() - ra.getLineNumber();
    case STATUS:
        return ra.getStatus().compare(rb.getStatus(), Qt::CaseInsensitive);
    case ACTION:
        return ra.getModificationType().compare(rb.getModificationType(), Qt::CaseInsensitive);
    case MESSAGES:
        return ra.getErrorMessage().compare(rb.getErrorMessage(), Qt::CaseInsensitive);
    default:
        return 0;
    }
}

void SQLToLdapDialog::applySort()
{
    if (!m_table)
        return;
    QHeaderView *header = m_table->horizontalHeader();
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (m_sortColumn >= 0)
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return m_sortDirection * compareStatements(m_sortColumn, a, b) < 0; });
    // The rows take the ranks in the column the table sorts by ("#" for the file's order).
    const int byColumn = m_sortColumn >= 0 ? m_sortColumn : NUMBER;
    for (int rank = 0; rank < order.size(); ++rank)
        if (QTableWidgetItem *cell = m_table->item(tableRowOf(order.at(rank)), byColumn))
            cell->setData(rankRole, rank);
    m_table->sortItems(byColumn, Qt::AscendingOrder);
    header->setSortIndicatorShown(m_sortColumn >= 0);
    header->setSortIndicator(m_sortColumn, m_sortDirection < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void SQLToLdapDialog::setStart()
{
    resetCounters();
    m_count = 0;
    m_finished = false;
    m_close->setText(QStringLiteral("Cancel"));
    m_start->setText(QStringLiteral("Start Importing..."));
    m_start->setEnabled(true);
    m_logOnly->setEnabled(true);
    m_fileName = m_fileCombo->currentText();
    m_skip->hide();
    m_skipAll->hide();
    m_skip->setEnabled(false);
    m_skipAll->setEnabled(false);
}

void SQLToLdapDialog::reload()
{
    if (m_running)
        return;  // the statements of a run stay as they are until it ends
    setStart();
    m_rows.clear();
    m_numberItems.clear();
    if (m_table)
        m_table->setRowCount(0);
    setMessage(QStringLiteral("Parsing SQL File, please wait..."), MessageType::Information);
    startLoadingFile();
}

void SQLToLdapDialog::startLoadingFile()
{
    // A bare or relative name lies in the home folder, as the exports write it and the LDIF
    // import reads it, never in the program's working folder; a failure names the path tried.
    const QString fileName = util::userFilePath(m_fileName);
    auto rows = std::make_shared<QList<sql::table::AttributeDO>>();
    auto error = std::make_shared<QString>();
    auto job = progressmonitor::Job::fromFunction(QStringLiteral("SQL Import"), [fileName, rows, error](progressmonitor::JobMonitor &) {
        *rows = export_::SqlFileReader::readLines(fileName, error.get());
    });
    const int generation = ++m_loadGeneration;
    // Start stays away while the file is read: the rows it would import are not there yet.
    m_loading = true;
    m_start->hide();
    progressmonitor::JobRunner::start(job, {}, this, [this, rows, error, generation](const progressmonitor::JobRun &) {
        if (generation != m_loadGeneration)
            return;
        m_loading = false;
        if (!error->isEmpty()) {
            setMessage(*error, MessageType::Error);
            m_start->hide();
            Q_EMIT loaded();
            return;
        }
        m_rows = *rows;
        fillTable();
        const bool ad = m_browser && m_browser->checkIfActiveDirectory();
        if (m_rows.isEmpty()) {
            m_start->hide();
            setMessage(NO_RECORD, MessageType::Error);
        } else {
            setMessage(ad ? QStringLiteral("Active Directory system attributes are not imported \n To import these records click the 'Start Importing..' button")
                          : QStringLiteral("To import these records click the 'Start Importing..' button"),
                       ad ? MessageType::Warning : MessageType::Information);
            m_start->show();
        }
        Q_EMIT loaded();
    });
}

QString SQLToLdapDialog::masked(const QString &statement) const
{
    // The attributes bound to a password editor are hidden too, as in the operation log.
    return util::PasswordValueMasker::maskStatement(statement, singletons::ReadWriteFileSingleton::passwordAttributes());
}

void SQLToLdapDialog::fillTable()
{
    if (!m_table)
        return;
    m_table->setRowCount(0);
    m_numberItems.clear();
    m_table->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const auto &row = m_rows.at(i);
        auto *select = new RankedCell;
        select->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        select->setCheckState(row.isSelected() ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(i, SELECT, select);
        auto *number = new RankedCell(QString::number(row.getLineNumber()));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(i, NUMBER, number);
        m_numberItems << number;
        // Password values are shown masked; the statement itself keeps them.
        auto *text = new RankedCell(masked(row.getAttributeName()));
        text->setData(Qt::UserRole, row.getAttributeName());
        m_table->setItem(i, SQL, text);
        for (int c : {STATUS, ACTION, MESSAGES}) {
            auto *item = new RankedCell(c == ACTION ? row.getModificationType() : QString());
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(i, c, item);
        }
    }
    // A new load keeps the sort in force.
    if (m_sortColumn >= 0)
        applySort();
}

std::optional<QString> SQLToLdapDialog::statementAt(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return std::nullopt;
    if (!m_table)
        return m_rows.at(index).getAttributeName();
    const int row = tableRowOf(index);
    const QTableWidgetItem *select = m_table->item(row, SELECT);
    if (select && select->checkState() != Qt::Checked)
        return std::nullopt;
    const QTableWidgetItem *text = m_table->item(row, SQL);
    if (!text)
        return m_rows.at(index).getAttributeName();
    // An edited cell is the text to run; an untouched one still holds the masked form.
    return text->text() == masked(text->data(Qt::UserRole).toString()) ? text->data(Qt::UserRole).toString() : text->text();
}

void SQLToLdapDialog::updateStatus(int index, const std::optional<QString> &error, bool unanswered)
{
    const QString statement = masked(m_rows.at(index).getAttributeName());
    QString line;
    if (error && unanswered) {
        ++m_unansweredCount;
        line = QLatin1Char(' ') + *error;
        m_rows[index].setStatus(QStringLiteral("Error"));
        m_rows[index].setErrorMessage(*error);
    } else if (error) {
        ++m_errorCount;
        line = QStringLiteral(" Error Occured while processing: ") + statement + QStringLiteral(" Message: ") + *error;
        m_rows[index].setStatus(QStringLiteral("Error"));
        m_rows[index].setErrorMessage(*error);
    } else {
        ++m_successfullCount;
        line = QStringLiteral(" Successfully Processed: ") + statement;
        m_rows[index].setStatus(QStringLiteral("Working"));
    }
    const QString logLine = prefix() + line + QLatin1Char('\n');
    if (!m_writeOnlyToFile) {
        appendToPane(prefix() + line);
        if (m_table) {
            // The statement's row, wherever a sort has put it.
            const int row = tableRowOf(index);
            QTableWidgetItem *status = m_table->item(row, STATUS);
            status->setIcon(QIcon(error ? QStringLiteral(":/images/error30x16.gif") : QStringLiteral(":/images/tickmark30x16.gif")));
            status->setData(Qt::UserRole, m_rows.at(index).getStatus());
            status->setToolTip(m_rows.at(index).getStatus());
            m_table->item(row, MESSAGES)->setText(error.value_or(QString()));
            m_table->selectRow(row);
            m_table->scrollToItem(status);
        }
    }
    publishToLog(logLine);
    if (error)
        showSkipButtons();
}

void SQLToLdapDialog::startWorker()
{
    QPointer<SQLToLdapDialog> self(this);
    const auto cancelled = m_cancelled;
    const auto browser = m_browser;
    auto work = [self, cancelled, browser](progressmonitor::JobMonitor &) {
        while (true) {
            if (cancelled->load() || tabGone(browser))
                break;
            // The row's turn: its current text, or nothing when it is not ticked or the end.
            struct Turn
            {
                int index = -1;
                int line = 0;
                SqlImportExecutor::FileLines lines;
                std::optional<QString> text;
                bool skipAll = false;
            };
            const auto turn = util::callOnUi(self, [&] {
                Turn t;
                if (self->m_count < self->m_rows.size()) {
                    t.index = self->m_count;
                    t.line = self->m_rows.at(t.index).getLineNumber();
                    t.lines = {self->m_rows.at(t.index).getFirstLine(), self->m_rows.at(t.index).getLastLine(),
                               self->m_rows.at(t.index).isEnded()};
                    t.text = self->statementAt(t.index);
                    t.skipAll = self->m_skipAllFlag;
                }
                return t;
            });
            if (!turn || turn->index < 0)
                break;
            if (!turn->text) {
                util::callOnUi(self, [&] { ++self->m_count; });
                continue;
            }
            std::optional<QString> error;
            bool unanswered = false;
            QString movedEntry;  // the entry an INSERT added, a DELETE removed or an UPDATE changed
            QString sentFor;     // the entry the statement's request went out for
            const QString kind = turn->text->trimmed().left(6).toLower();
            try {
                movedEntry = SqlImportExecutor::runSqlFromFile(browser, *turn->text, turn->line, turn->lines, &sentFor);
            } catch (const std::exception &e) {
                const auto *o = dynamic_cast<const util::OmbrelException *>(&e);
                error = o ? o->fullText() : QString::fromUtf8(e.what());
                // Sent, never answered: the text that says so, without a result code.
                if (const auto *sent = dynamic_cast<const ldap::LDAPException *>(&e); sent && sent->isUnanswered()) {
                    unanswered = true;
                    error = sent->message();
                }
            }
            util::callOnUi(self, [&] {
                ++self->m_count;
                self->updateStatus(turn->index, error, unanswered);
                if (!error && !movedEntry.isEmpty()) {
                    if (kind == QLatin1String("update")) {
                        self->noteModified(movedEntry);
                    } else {
                        self->noteChangedLevel(progressmonitor::EntryDnRewriter::parentDn(movedEntry));
                        if (kind == QLatin1String("delete"))
                            self->noteDeleted(movedEntry);
                    }
                } else if (unanswered && !sentFor.isEmpty()) {
                    // The server may have carried the request out: the views read the entry
                    // and its level again and show what the server has.
                    self->noteModified(sentFor);
                    if (kind != QLatin1String("update"))
                        self->noteChangedLevel(progressmonitor::EntryDnRewriter::parentDn(sentFor));
                }
            });
            if (error && !turn->skipAll)
                break;
        }
        util::callOnUi(self, [&] {
            if (self->m_count >= self->m_rows.size() && !self->m_finished)
                self->setClose();
            self->workerEnded();
        });
    };
    progressmonitor::JobRunner::start(progressmonitor::Job::fromFunction(QStringLiteral("SQL Import"), work), runMonitor());
}

void SQLToLdapDialog::logOnlyChanged(bool on)
{
    ImportDialogBase::logOnlyChanged(on);
    if (!on)
        reload();
    m_skipAllFlag = true;
}

void SQLToLdapDialog::setClose()
{
    m_finished = true;
    m_skipAllFlag = false;
    setMessage(countsText(),
               MessageType::Information);
    m_skip->setEnabled(false);
    m_skipAll->setEnabled(false);
    m_close->setEnabled(true);
    m_close->setText(QStringLiteral("Close"));
    m_start->setText(QStringLiteral("Start Importing..."));
    m_start->hide();
    if (!m_fileName.isEmpty() && m_browser)
        singletons::ReadWriteFileSingleton::saveSqlStatementFileName(m_browser->connectionName(), m_fileName);
}

} // namespace ombrel::export_::ui
