/*
 * Shows the statements run earlier in a sortable table with an editable preview, and hands a
 * chosen one to the SQL editor or the clipboard. Each table cell carries the index of its record,
 * which is how a selected row leads back to the record however the table is sorted. Selecting a
 * row fills the preview with the record's displayed text, while the handing-over methods fetch the
 * statement as typed through statementAsTyped(). Column widths are recomputed whenever the dialog
 * or the table's viewport changes size.
 */
#include "sql/ui/SqlHistoryDialog.h"

#include "browser/maintable/ui/TextColumnSorter.h"
#include "parser/PersistentDocument.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/colouring/CTextTools.h"
#include "util/encrypter/EncrypterException.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/PlainTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrel::sql::ui {

using browser::maintable::ui::ColumnViewerSorter;

namespace {

// The item data role under which a cell keeps its record's index in m_records.
constexpr int historyRecordRole = Qt::UserRole + 1;


QIcon historyImage(const char *path)
{
    return QIcon(util::ui::SWTResourceManager::getImage(QString(), QString::fromLatin1(path)));
}

} // namespace

SqlHistoryDialog::SqlHistoryDialog(QWidget *parent, const QList<HistoryDO> &historyDOArray, QPlainTextEdit *mainViewer)
    : QDialog(parent), m_records(historyDOArray), m_mainViewer(mainViewer)
{
    setObjectName(QStringLiteral("sqlHistoryDialog"));
    setWindowTitle(QStringLiteral("SQL History"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(910, 641);
    // Takes back one override cursor set earlier, such as a wait cursor; with none set, Qt does
    // nothing.
    QApplication::restoreOverrideCursor();

    auto *title = new QLabel(QStringLiteral("<b>SQL History</b>"));
    m_message = new QLabel(QStringLiteral("Displaying ") + QString::number(m_records.size()) + QStringLiteral(" ")
                           + QStringLiteral("statements"));
    m_message->setObjectName(QStringLiteral("historyMessage"));
    auto *image = new QLabel;
    image->setPixmap(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/sqlHistory_64x64.bmp")));
    auto *head = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(m_message);
    head->addLayout(texts, 1);
    head->addWidget(image);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Time"), QStringLiteral("Connection Name"), QStringLiteral("SQL Text"), QStringLiteral("Results")});
    for (int i = 0; i < m_records.size(); ++i) {
        const HistoryDO &r = m_records.at(i);
        QList<QStandardItem *> row;
        for (const QString &text : {r.getDateAndTime(), r.getConnectionName(), r.getSqlText(), r.getResults()}) {
            auto *cell = new QStandardItem(text);
            cell->setEditable(false);
            // The index is stored in every cell because a row's position in the view stops
            // matching m_records once the proxy sorts.
            cell->setData(i, historyRecordRole);
            row << cell;
        }
        m_model->appendRow(row);
    }
    auto *proxy = new ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(m_model);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setModel(proxy);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setShowGrid(true);
    m_table->verticalHeader()->hide();
    // Integer arithmetic, multiplied first: a font height of 15 gives 15 * 8 / 6 = 20 pixels,
    // about a third more than the text needs. Dividing first would give 1 for 8 / 6 and lose the
    // extra space.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() * 8 / 6);
    m_table->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < 4; ++column)
        new browser::maintable::ui::TextColumnSorter(m_table, column);
    // Installed after m_table is set, since eventFilter() compares the watched object with this
    // table's viewport.
    m_table->viewport()->installEventFilter(this);

    m_viewer = new util::ui::PlainTextEdit;
    m_viewer->setObjectName(QStringLiteral("historyPreview"));
    auto *document = new parser::PersistentDocument(m_viewer);
    // QPlainTextEdit accepts only a document with a QPlainTextDocumentLayout, so the layout has to
    // be in place before setDocument().
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    m_viewer->setDocument(document);
    new colouring::CTextTools(document, colouring::CTextTools::Variant::Sql);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_table);
    splitter->addWidget(m_viewer);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    // The preview's menu: Cut and Copy with a selection, Select All with any text, Paste
    // while the clipboard holds text.
    auto *previewMenu = new QMenu(m_viewer);
    previewMenu->setObjectName(QStringLiteral("historyPreviewMenu"));
    QAction *cut = previewMenu->addAction(historyImage("images/Cut_16x16.gif"), QStringLiteral("Cut"), m_viewer,
                                          &QPlainTextEdit::cut);
    QAction *copy = previewMenu->addAction(historyImage("images/Copy_16x16.gif"), QStringLiteral("Copy"), m_viewer,
                                           &QPlainTextEdit::copy);
    QAction *paste = previewMenu->addAction(historyImage("images/Paste_16x16.gif"), QStringLiteral("Paste"), m_viewer,
                                            &QPlainTextEdit::paste);
    previewMenu->addSeparator();
    QAction *all = previewMenu->addAction(QStringLiteral("Select All"), m_viewer, &QPlainTextEdit::selectAll);
    // The entries are enabled at the moment the menu opens, so they match the selection, text and
    // clipboard of that moment. The clipboard's mime data can be null, hence the check before
    // hasText().
    connect(previewMenu, &QMenu::aboutToShow, this, [this, cut, copy, paste, all] {
        const bool selection = m_viewer->textCursor().hasSelection();
        cut->setEnabled(selection);
        copy->setEnabled(selection);
        all->setEnabled(!m_viewer->document()->isEmpty());
        const QMimeData *data = QApplication::clipboard()->mimeData();
        paste->setEnabled(data && data->hasText());
    });
    m_viewer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_viewer, &QWidget::customContextMenuRequested, this,
            [this, previewMenu](const QPoint &at) { previewMenu->popup(m_viewer->mapToGlobal(at)); });

    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copySql = new QAction(QStringLiteral("Copy SQL"), m_table);
    connect(copySql, &QAction::triggered, this, [this] { copySelectedSql(); });
    auto *separator = new QAction(m_table);
    separator->setSeparator(true);
    auto *addSql = new QAction(QStringLiteral("Add to the SQL"), m_table);
    connect(addSql, &QAction::triggered, this, [this] { addToSql(); });
    m_table->addActions({copySql, separator, addSql});
    // The first press of a double click already selects the row, so addToSql() finds the record
    // through the selection.
    connect(m_table, &QTableView::doubleClicked, this, [this] { addToSql(); });
    // This must come after setModel(), which gives the table a new selection model. When the
    // selection becomes empty, the preview keeps its last text.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (const HistoryDO *record = selectedRecord())
            m_viewer->setPlainText(record->getSqlText());
    });

    m_yesButton = new QPushButton(QStringLiteral("Copy SQL"));
    m_yesButton->setObjectName(QStringLiteral("Copy SQL"));
    // As the default button it also answers Return when the focused widget does not use that key
    // itself.
    m_yesButton->setDefault(true);
    connect(m_yesButton, &QPushButton::clicked, this, [this] { copyPreview(); });
    m_noButton = new QPushButton(QStringLiteral("Close"));
    m_noButton->setObjectName(QStringLiteral("Close"));
    connect(m_noButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_yesButton);
    buttons->addWidget(m_noButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    m_viewer->setFocus();
}

SqlHistoryDialog::~SqlHistoryDialog() = default;

// Closes any earlier window of this parent, makes sure the history is loaded, then shows a new
// dialog built from the current list. The dialog owns itself through WA_DeleteOnClose, so a caller
// that keeps the returned pointer must not use it after the window closes.
SqlHistoryDialog *SqlHistoryDialog::open(QWidget *parent, QPlainTextEdit *mainViewer)
{
    using singletons::ReadWriteFileSingleton;
    if (parent) {
        // Only direct children are searched, so a history window belonging to a nested widget
        // stays open. Closing one while looping is harmless to the loop, because Qt deletes it
        // later from the event loop.
        for (SqlHistoryDialog *earlier : parent->findChildren<SqlHistoryDialog *>(Qt::FindDirectChildrenOnly))
            earlier->close();
    }
    if (!ReadWriteFileSingleton::isHistorySqlProcessed())
        ReadWriteFileSingleton::loadHistoryFromFile();
    auto *dialog = new SqlHistoryDialog(parent, ReadWriteFileSingleton::getSqlHistoryList(), mainViewer);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    return dialog;
}

// Reads the record index through the sorting proxy, which passes the role on to the source cell.
// The pointer leads into m_records, so it is valid only while the dialog lives and that list stays
// unchanged.
const HistoryDO *SqlHistoryDialog::selectedRecord() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const int i = rows.first().data(historyRecordRole).toInt();
    return i >= 0 && i < m_records.size() ? &m_records.at(i) : nullptr;
}

// Gives back the statement for use outside the dialog. A decryption failure is not passed on: the
// caller then receives the displayed text, and the reason replaces the count in the message label.
QString SqlHistoryDialog::statementAsTyped(const HistoryDO &record)
{
    try {
        return singletons::ReadWriteFileSingleton::statementAsTyped(record);
    } catch (const util::encrypter::EncrypterException &e) {
        // The masked text goes back instead; where it runs, it is refused naming the attribute.
        m_message->setText(QStringLiteral("The statement as typed cannot be read: %1 It is handed back as shown: type "
                                          "the password again.")
                               .arg(e.message()));
        return record.getSqlText();
    }
}

void SqlHistoryDialog::addToSql()
{
    const HistoryDO *record = selectedRecord();
    // m_mainViewer is a QPointer and turns null when the editor is destroyed, which can happen
    // while this non-modal window is open; then nothing is added.
    if (!record || !m_mainViewer)
        return;
    const QString statement = statementAsTyped(*record);
    // A cursor of its own on the document inserts at the end without replacing what the user has
    // selected in the editor. The line break is added even to an empty editor, which then starts
    // with a blank line.
    QTextCursor end(m_mainViewer->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QLatin1Char('\n') + statement);
}

void SqlHistoryDialog::copySelectedSql()
{
    // A record with an empty text leaves the clipboard as it was instead of clearing it.
    if (const HistoryDO *record = selectedRecord(); record && !record->getSqlText().isEmpty())
        QApplication::clipboard()->setText(statementAsTyped(*record));
}

void SqlHistoryDialog::copyPreview()
{
    // The preview shows the chosen statement masked: as long as it is not edited, the copy is
    // the statement as typed. An edited preview is copied as it stands; a mask left in it is
    // refused where the statement runs.
    const QString text = m_viewer->toPlainText();
    if (text.isEmpty())
        return;
    const HistoryDO *record = selectedRecord();
    // Equality with the record's displayed text is the test for an unedited preview. Without a
    // selected record the preview's text is copied as it stands, so text typed there by hand can
    // be copied too.
    QApplication::clipboard()->setText(record && text == record->getSqlText() ? statementAsTyped(*record) : text);
}

// Takes the three fixed columns first and gives the statement the remainder. Width 1000 with
// nothing needed gives 50, 120, 680 and 150. Width 600 with needs of 140, 200 and 180 for the
// outer columns leaves 80, so the statement is raised to its minimum of 120 and the total of 640
// exceeds the table.
QList<int> SqlHistoryDialog::columnWidths(int width, const QList<int> &needed)
{
    // The shares of the width, but never less than a column needs to show its texts whole: a
    // time stamp cut to "0…" or a connection name to "public …" tells nothing. The statement
    // takes what is left, at least a fifth of the width (the table then scrolls sideways).
    const auto atLeast = [&needed](int column, int share) { return std::max(share, needed.value(column)); };
    // A column missing from the list counts as 0, so an empty list leaves the plain shares.
    const int time = atLeast(0, width * 5 / 100);
    const int connection = atLeast(1, width * 12 / 100);
    const int results = atLeast(3, width * 15 / 100);
    // The statement's own entry in the list is not consulted: long statements are cut rather than
    // widening the table.
    const int sql = std::max(width - time - connection - results, width * 20 / 100);
    return {time, connection, sql, results};
}

void SqlHistoryDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitColumns();
}

// Only watches the resize: the event goes on to the base class, so the viewport still handles it
// itself.
bool SqlHistoryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The table's cells get their final size after the dialog's: the widths follow them.
    if (event->type() == QEvent::Resize && watched == m_table->viewport())
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

// Measures the room and the needs of each column, then applies the widths from columnWidths(). It
// relies on the table and model, which the constructor creates before the dialog can be shown.
void SqlHistoryDialog::fitColumns()
{
    int width = m_table->viewport()->width();
    // With the scroll bar showing, the room is worked out from the table's outer width: 900 wide
    // with a frame of 1 and a bar of 16 leaves 882.
    if (m_table->verticalScrollBar()->isVisible())
        width = m_table->width() - m_table->frameWidth() * 2 - m_table->verticalScrollBar()->width();
    QList<int> needed;
    // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView, so the call
    // goes through the base class pointer.
    const QAbstractItemView *cells = m_table;
    // A column needs the wider of its cells and its header, so a short value does not cut off the
    // column title.
    for (int column = 0; column < m_model->columnCount(); ++column)
        needed << std::max(cells->sizeHintForColumn(column), m_table->horizontalHeader()->sectionSizeHint(column));
    const QList<int> widths = columnWidths(width, needed);
    for (int column = 0; column < widths.size(); ++column)
        m_table->setColumnWidth(column, widths.at(column));
}

} // namespace ombrel::sql::ui
