/*
 * Leads the user through adding attributes to one LDAP entry, with each page built inside a single
 * replaceable widget. The chosen names and their split against the schema live in members, so they
 * outlast a page change, while the widget pointers hold only for the page that built them. From
 * page 1, next() computes the split and picks page 2 or 3; submit() then turns the value rows and
 * confirmed classes into one modification list. That list runs through runReadWithProgress, whose
 * outcome comes back to a callback that logs, refreshes and closes, or shows the failure.
 * m_waiting links submit(), closeEvent() and reject(), so the dialog outlives its own request.
 */
#include "AddNewAttributeDialog.h"

#include "AttributeValueTable.h"
#include "DialogPlacement.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/LdapModificationProgress.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "singletons/SchemaSingleton.h"
#include "util/ui/LinkLabel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrel::editors::add::ui {

using ldap::LDAPException;
using ldap::LDAPModification;

namespace {

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Reads the texts in row order. The result is a list even when the widget is empty, so assigning
// it to m_selectedList makes that present but empty, whereas reset() leaves it absent.
QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

} // namespace

AddNewAttributeDialog::AddNewAttributeDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                             Rows attributeArray, QString dn)
    : QDialog(parent), m_browser(std::move(browser)), m_attributeArray(std::move(attributeArray)),
      m_currentDn(std::move(dn))
{
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setEditionWindowIcon(this);
    resize(600, 580);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The names are read once and kept, because page1() fills its list from them and the filter
    // searches them on each keystroke. Without a schema the list stays empty and the dialog still
    // opens. This has to come before page1().
    if (const auto schema = m_browser->getSchemaSingleton())
        m_schemaNames = schema->getAttributeList();
    page1();
    centreOnPrimaryMonitor(this);
}

// Swaps the page widget for an empty one, and starts each page method. Those methods then parent
// their widgets to the new m_content, so nothing may be built before this call.
void AddNewAttributeDialog::clearContent()
{
    // The call often comes from a click on a button or link inside the old page, so that page is
    // hidden at once but deleted only when control is back in the event loop. A direct delete
    // would destroy the sender while its signal is still being handled.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    // Each page sets only the pointers it uses. Clearing them all keeps the accessors from
    // returning widgets of the page being deleted, and lets valueRows() and confirmedClasses()
    // tell from a null pointer that their table is not on this page.
    m_availableList = list2 = nullptr;
    text = text_2 = nullptr;
    m_availableAttributesLabel = m_selectedAttributesLabel = m_instruction = nullptr;
    m_addButton = m_removeButton = m_resetButton = m_nextButton = nullptr;
    m_backButton = m_submitButton = m_cancelButton = nullptr;
    table_1 = nullptr;
    tableViewer = nullptr;
}

// Builds the bottom row and stores its buttons in the members, with m_content as parent, so
// clearContent() must have run. The first page gets Reset and Next, the other two Back and Submit;
// Cancel is on both kinds.
QWidget *AddNewAttributeDialog::buttonBar(bool firstPage)
{
    auto *bar = new QWidget(m_content);
    auto *row = new QHBoxLayout(bar);
    if (firstPage) {
        m_resetButton = new QPushButton(QStringLiteral("   Reset   "), bar);
        row->addWidget(m_resetButton);
        row->addStretch();
        m_nextButton = new QPushButton(QStringLiteral("   Next >>   "), bar);
        // Next waits for a chosen name. moveToNew() and moveBack() switch it with the list's
        // count, and page1() enables it again when it restores an earlier choice.
        m_nextButton->setEnabled(false);
        row->addWidget(m_nextButton);
        connect(m_resetButton, &QPushButton::clicked, this, &AddNewAttributeDialog::reset);
        connect(m_nextButton, &QPushButton::clicked, this, &AddNewAttributeDialog::next);
    } else {
        row->addStretch();
        m_backButton = new QPushButton(QStringLiteral("   << Back   "), bar);
        m_submitButton = new QPushButton(QStringLiteral("   Submit   "), bar);
        row->addWidget(m_backButton);
        row->addWidget(m_submitButton);
        connect(m_backButton, &QPushButton::clicked, this, &AddNewAttributeDialog::back);
        connect(m_submitButton, &QPushButton::clicked, this, &AddNewAttributeDialog::submit);
    }
    m_cancelButton = new QPushButton(QStringLiteral("   Cancel   "), bar);
    row->addWidget(m_cancelButton);
    // Cancel goes through close() and so through closeEvent(), which refuses while a request is
    // running.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::close);
    return bar;
}

void AddNewAttributeDialog::page1()
{
    m_page = Page::Choose;
    clearContent();
    auto *outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    outer->addLayout(grid, 1);

    m_availableAttributesLabel = new QLabel(m_content);
    m_selectedAttributesLabel = new QLabel(m_content);
    grid->addWidget(m_availableAttributesLabel, 0, 0);
    grid->addWidget(m_selectedAttributesLabel, 0, 3);

    const auto filterBox = [this] {
        auto *box = new QLineEdit(m_content);
        box->setToolTip(QStringLiteral("Filter"));
        return box;
    };
    const auto filterImage = [this] {
        auto *label = new QLabel(m_content);
        label->setToolTip(QStringLiteral("Use the text box to filter the list content"));
        return label;
    };
    text = filterBox();
    text_2 = filterBox();
    grid->addWidget(text, 1, 0);
    grid->addWidget(filterImage(), 1, 1);
    grid->addWidget(text_2, 1, 3);
    grid->addWidget(filterImage(), 1, 4);

    m_availableList = new QListWidget(m_content);
    m_availableList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_availableList->setMinimumWidth(100);
    m_availableList->addItems(m_schemaNames);
    // The grid has five columns: each list spans two of them, below its filter box and the label
    // beside it (0 and 1, then 3 and 4), and the move buttons stand in column 2. Only columns 0
    // and 3 stretch, so the two lists share the extra width.
    grid->addWidget(m_availableList, 2, 0, 1, 2);

    auto *buttons = new QWidget(m_content);
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(2, 0, 3, 5);
    m_addButton = new QPushButton(QStringLiteral(" >> "), buttons);
    m_removeButton = new QPushButton(QStringLiteral("<<"), buttons);
    column->addStretch();
    column->addWidget(m_addButton);
    column->addWidget(m_removeButton);
    column->addStretch();
    grid->addWidget(buttons, 2, 2);

    list2 = new QListWidget(m_content);
    list2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list2->setMinimumWidth(100);
    grid->addWidget(list2, 2, 3, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);

    outer->addWidget(separator(m_content));
    outer->addWidget(buttonBar(true));

    // Filtering starts from the full m_schemaNames and not from what the list shows, so deleting a
    // typed letter brings names back. When filterList gives no result the list stays as it is.
    connect(text, &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (const auto items = AddNewAttributeLists::filterList(m_schemaNames, typed)) {
            m_availableList->clear();
            m_availableList->addItems(*items);
        }
    });
    connect(text_2, &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (const auto items = AddNewAttributeLists::filterList(m_selectedList, typed)) {
            list2->clear();
            list2->addItems(*items);
        }
    });
    connect(m_addButton, &QPushButton::clicked, this, &AddNewAttributeDialog::moveToNew);
    connect(m_removeButton, &QPushButton::clicked, this, &AddNewAttributeDialog::moveBack);

    // True only on a return through back(), with names still chosen. The widgets are new and empty
    // at this point, so the right-hand list is refilled from m_selectedList. It must follow
    // buttonBar(), which creates m_nextButton disabled.
    if (m_next && m_selectedList && !m_selectedList->isEmpty()) {
        list2->addItems(*m_selectedList);
        // Puts the cursor back on the name that was moved last. It is skipped when the schema list
        // does not hold that name.
        if (m_selectedString) {
            const auto found = m_availableList->findItems(*m_selectedString, Qt::MatchExactly);
            if (!found.isEmpty())
                m_availableList->setCurrentItem(found.first());
        }
        m_nextButton->setEnabled(true);
    }
    updateLabels();
}

// Writes the number of rows now in each list into its heading, for example "New Attributes (2) :"
// for two rows. It reads both lists and both labels, so it can run only while page 1 is up.
void AddNewAttributeDialog::updateLabels()
{
    m_availableAttributesLabel->setText(QStringLiteral("Available Attributes (")
                                        + QString::number(m_availableList->count()) + QStringLiteral(") :"));
    m_selectedAttributesLabel->setText(QStringLiteral("New Attributes (") + QString::number(list2->count())
                                       + QStringLiteral(") :"));
}

// Copies the selected names to the right-hand list and leaves them in the left one. With rows
// "cn", "mail" and "sn", and "sn" clicked before "cn", the names arrive as "cn", "sn", and "sn"
// becomes m_selectedString.
void AddNewAttributeDialog::moveToNew()
{
    // Selection order is list order here.
    QStringList chosen;
    for (int i = 0; i < m_availableList->count(); ++i) {
        if (m_availableList->item(i)->isSelected())
            chosen.append(m_availableList->item(i)->text());
    }
    if (!chosen.isEmpty()) {
        m_selectedString = chosen.last();
        list2->addItems(chosen);
    }
    m_availableList->clearSelection();
    // m_selectedList is what next(), page 3 and a later return to page 1 read, so it has to be
    // renewed after each change of the widget.
    m_selectedList = itemsOf(list2);
    m_nextButton->setEnabled(list2->count() > 0);
    updateLabels();
}

// Takes the selected names out of the right-hand list. The left list needs no change, since
// moveToNew() never removed them there.
void AddNewAttributeDialog::moveBack()
{
    QStringList chosen;
    for (QListWidgetItem *item : list2->selectedItems())
        chosen.append(item->text());
    // Works on copied texts, because deleting items makes the selected pointers stale. Deleting a
    // QListWidgetItem also takes it out of its list. Each name removes one row, so of two equal
    // rows with one selected, one remains.
    for (const QString &name : std::as_const(chosen)) {
        const auto found = list2->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            delete found.first();
    }
    m_selectedList = itemsOf(list2);
    m_nextButton->setEnabled(list2->count() > 0);
    updateLabels();
}

void AddNewAttributeDialog::reset()
{
    list2->clear();
    m_selectedList.reset();
    updateLabels();
}

// Chooses the page from the split: any record in m_split.records means that classes have to be
// confirmed, so page 3 comes up, otherwise page 2. The split is stored first because both pages
// read it while they build.
void AddNewAttributeDialog::next()
{
    const auto schema = m_browser->getSchemaSingleton();
    if (!schema) {
        page2();
        return;
    }
    m_split = AddNewAttributeLists::createObjectList(*schema, m_attributeArray, m_selectedList);
    if (m_split.records && !m_split.records->isEmpty())
        page3();
    else
        page2();
}

void AddNewAttributeDialog::back()
{
    // Tells page1() to restore the earlier choice; without it the list on the right would come up
    // empty although m_selectedList still holds names.
    m_next = true;
    page1();
}

void AddNewAttributeDialog::page2()
{
    m_page = Page::Values;
    clearContent();
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(6, 8, 6, 5);
    m_instruction = new QLabel(QStringLiteral("Please provide values for the following attributes:"), m_content);
    column->addWidget(m_instruction);
    auto *holder = new QWidget(m_content);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    tableViewer = new QTableView(holder);
    tableViewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    holderLayout->addWidget(tableViewer);
    AttributeValueTable::createMainTable(tableViewer, m_browser, {QStringLiteral("Attribute Type"), true, 9});
    AttributeValueTable::setTableColumnWidth(holder, tableViewer, true);
    // The rows come from the notInNewList part of the split, so next() must have stored it.
    // submit() later reads the filled rows back from this same table through valueRows().
    AttributeValueTable::setRows(tableViewer, AddNewAttributeLists::createFinalPage2List(*m_browser, m_split.notInNewList));
    column->addWidget(holder, 1);
    column->addWidget(separator(m_content));
    column->addWidget(buttonBar(false));
}

// Builds the class table first and the value table after it, since the value rows depend on the
// classes that confirmedClasses() reads from the first. removeClassRow() calls this again to
// rebuild both from a new split.
void AddNewAttributeDialog::page3()
{
    m_page = Page::ClassesAndValues;
    clearContent();
    auto *column = new QVBoxLayout(m_content);
    auto *heading = new QLabel(QStringLiteral("To add the attribute(s), following object classes will be added. Please "
                                              "confirm the object class for the attribute(s) highlighted in Red:"),
                               m_content);
    heading->setWordWrap(true);
    column->addWidget(heading);

    table_1 = new QTableWidget(0, 3, m_content);
    table_1->setHorizontalHeaderLabels({QStringLiteral("Attribute"), QStringLiteral("Object Class"), QString()});
    table_1->verticalHeader()->hide();
    table_1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_1->setMinimumHeight(120);
    column->addWidget(table_1, 1);
    for (const AttributeObjectClassDO &record : m_split.records.value_or(QList<AttributeObjectClassDO>())) {
        const QString classes = record.objectClassString.value_or(QString());
        if (classes.isEmpty())
            continue;  // no class can bring it: its value row is enough
        // The row number is taken from the table and not from the loop, because records without a
        // class are skipped. If the first record is skipped, the second one still gets row 0.
        const int r = table_1->rowCount();
        table_1->insertRow(r);
        auto *name = new QLineEdit(record.attributeName, table_1);
        name->setReadOnly(true);
        // Each cell gets both an item and a widget on top of it. The widget is what the user sees;
        // the item carries the text that confirmedClasses() reads, so the two must be kept in
        // step.
        table_1->setItem(r, 0, new QTableWidgetItem(record.attributeName));
        table_1->setCellWidget(r, 0, name);
        // The classes come as one comma-separated string. "a,b" gives two candidates and a red
        // drop-down, "a" gives one and a read-only field.
        const QStringList candidates = classes.split(QLatin1Char(','));
        if (candidates.size() > 1) {
            auto *choice = new QComboBox(table_1);
            choice->setEditable(true);
            choice->addItems(candidates);
            choice->setCurrentIndex(0);
            choice->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
            // The first candidate is stored at once, so a row whose drop-down is never touched
            // still yields a class on Submit. The item must be set before it is fetched again
            // below, or the pointer would be null.
            table_1->setItem(r, 1, new QTableWidgetItem(candidates.first()));
            table_1->setCellWidget(r, 1, choice);
            QTableWidgetItem *rowItem = table_1->item(r, 1);
            // QComboBox::activated comes only from the user, so filling the box above leaves it
            // red. It also comes when the current entry is picked again, which is how the first
            // candidate can be confirmed.
            connect(choice, &QComboBox::activated, this, [choice, rowItem](int index) {
                choice->setStyleSheet(QString());
                rowItem->setText(choice->itemText(index));
            });
        } else {
            auto *single = new QLineEdit(classes, table_1);
            single->setReadOnly(true);
            table_1->setItem(r, 1, new QTableWidgetItem(classes));
            table_1->setCellWidget(r, 1, single);
        }
        // The link remembers the attribute's name and not its row, so it does not depend on the
        // row's position.
        const QString attribute = record.attributeName;
        auto *link = ombrel::util::ui::makeLinkLabel(QStringLiteral("Remove"), [this, attribute] { removeClassRow(attribute); },
                                             table_1);
        link->setAlignment(Qt::AlignCenter);
        table_1->setCellWidget(r, 2, link);
    }

    auto *values = new QLabel(QStringLiteral("Please provide values for the following attribute(s), the following list "
                                             "includes the required attribute(s) of the above object classes:"),
                              m_content);
    values->setWordWrap(true);
    column->addWidget(values);
    m_instruction = heading;

    auto *holder = new QWidget(m_content);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    tableViewer = new QTableView(holder);
    tableViewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    holderLayout->addWidget(tableViewer);
    AttributeValueTable::createMainTable(tableViewer, m_browser, {QStringLiteral("Attribute Type"), true, 9});
    AttributeValueTable::setTableColumnWidth(holder, tableViewer, true);
    // confirmedClasses() reads the table filled above, so this step cannot move before the loop.
    // With no records or no schema, no rows are set.
    if (m_split.records) {
        if (const auto schema = m_browser->getSchemaSingleton())
            AttributeValueTable::setRows(tableViewer, AddNewAttributeLists::createFinalList(
                                                          *m_browser, *schema, confirmedClasses(), m_split, m_selectedList));
    }
    column->addWidget(holder, 1);
    column->addWidget(separator(m_content));
    column->addWidget(buttonBar(false));
}

// Drops the attribute from the choice itself, then computes the split again, so its class and the
// value rows that came with it go as well. The old page, with the clicked link in it, is released
// later by clearContent().
void AddNewAttributeDialog::removeClassRow(const QString &attribute)
{
    // LDAP attribute names ignore case, so "Mail" also removes "mail".
    if (m_selectedList)
        m_selectedList->removeIf([&](const QString &n) { return n.compare(attribute, Qt::CaseInsensitive) == 0; });
    if (const auto schema = m_browser->getSchemaSingleton())
        m_split = AddNewAttributeLists::createObjectList(*schema, m_attributeArray, m_selectedList);
    page3();
}

// Returns no rows on page 1, where there is no value table, and also when the table has no model
// yet.
AddNewAttributeDialog::Rows AddNewAttributeDialog::valueRows() const
{
    if (!tableViewer)
        return {};
    const AttributeValueModel *model = AttributeValueTable::modelOf(tableViewer);
    return model ? model->rows() : Rows();
}

// Takes one class per table row, in row order, from the items and not from the widgets above them.
// Two attributes brought by the same class give that class twice. On pages 1 and 2 there is no
// class table and the result is empty.
QStringList AddNewAttributeDialog::confirmedClasses() const
{
    QStringList classes;
    if (!table_1)
        return classes;
    for (int r = 0; r < table_1->rowCount(); ++r) {
        if (const QTableWidgetItem *item = table_1->item(r, 1))
            classes.append(item->text());
    }
    return classes;
}

void AddNewAttributeDialog::closeEvent(QCloseEvent *event)
{
    if (m_waiting)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape reaches a QDialog here without passing closeEvent(), so the waiting check is needed in
// both places.
void AddNewAttributeDialog::reject()
{
    if (!m_waiting)
        QDialog::reject();
}

// The message is the text shown to the user; the status adds the exception's full text and its
// result code.
void AddNewAttributeDialog::showError(const LDAPException &failure, const QString &message)
{
    const messagebox::Status status = messagebox::ErrorStatus::create(message, failure.toString(), failure.getResultCode());
    messagebox::ErrorReport::current()->showError(errorTitle, message, status);
}

// Checks the input, sends the request and handles its end through finish. An exception while the
// list is built is shown at once and leaves the page as it is, since nothing has been sent or
// disabled yet.
void AddNewAttributeDialog::submit()
{
    if (m_waiting)
        return;
    QList<LDAPModification> modList;
    try {
        modList = AddNewAttributeLists::createModList(
            *m_browser, m_page == Page::ClassesAndValues ? confirmedClasses() : QStringList(), valueRows());
    } catch (const LDAPException &e) {
        showError(e, e.getMessage());
        return;
    }

    // The end of every Submit that has an outcome, for an empty list as well as a finished
    // request. Success logs, announces, refreshes, signals and closes in that order; failure logs,
    // shows the error and signals, and the page can be used again.
    const auto finish = [this, modList](const std::optional<LDAPException> &failure) {
        // Must be cleared before close() below, because closeEvent() ignores the close while it is
        // set.
        m_waiting = false;
        m_content->setEnabled(true);
        // The tab's operation log gets what was added (password values masked), or the
        // failure, as for the table's own edits.
        log::LogListener *log = m_browser->logListener();
        if (failure) {
            if (log)
                messagebox::ErrorStatus::logError(
                    *log, messagebox::ErrorStatus::failureLine(
                              LDAPException::resultCodeToString(failure->getResultCode()), *failure, m_currentDn));
            showError(*failure, LDAPException::resultCodeToString(failure->getResultCode()));
            Q_EMIT submitFinished(false);
            return;
        }
        // One line for each modification, each with the log's prefix, published in a single call.
        if (log && !modList.isEmpty()) {
            const QString prefix = log->getPrefixString();
            QString lines;
            for (const LDAPModification &m : modList)
                lines += prefix + progressmonitor::LdapModificationProgress::logText(m, m_currentDn) + QLatin1Char('\n');
            log->publishMessage(lines);
        }
        // Every open view of the connection that shows the entry (the Table View's table, a
        // result tab's or a property window's table, a report row) reads it again.
        if (!modList.isEmpty() && !m_currentDn.isEmpty())
            m_browser->announceWrites({.modified = {m_currentDn}});
        if (m_refresh && !m_currentDn.isEmpty())
            m_refresh(m_currentDn);
        // Emitted before close(), because the dialog is deleted on closing and the signal needs it
        // alive.
        Q_EMIT submitFinished(true);
        close();
    };
    // With nothing to change no request is sent, yet it counts as success: the entry is refreshed
    // and the dialog closes, with nothing logged or announced.
    if (modList.isEmpty()) {
        finish(std::nullopt);
        return;
    }
    // The request goes on the tab's own session as it is: no reconnect is tried here. The
    // progress window and its Cancel show once it takes a moment; after a cancel the window
    // stays open with what was typed.
    m_waiting = true;
    m_content->setEnabled(false);
    // The worker gets its own copies of the session pointer, the DN and the list, so it does not
    // touch the dialog or its widgets.
    const auto session = m_browser->getConn();
    const QString dn = m_currentDn;
    progressmonitor::runReadWithProgress(
        this,
        {.title = title,
         .message = QStringLiteral("Saving ") + dn,
         .withoutResult =
             [this] {
                 m_waiting = false;
                 m_content->setEnabled(true);
                 Q_EMIT submitFinished(false);
             }},
        [session, dn, modList]() -> std::optional<LDAPException> {
            // Failures travel back as a return value for finish to handle. A missing session is
            // reported as CONNECT_ERROR, an LDAPException keeps its own code, and other standard
            // exceptions become OTHER with their text.
            try {
                if (!session)
                    throw LDAPException(LDAPException::CONNECT_ERROR);
                session->modify(dn, modList);
            } catch (const LDAPException &e) {
                return e;
            } catch (const std::exception &e) {
                return LDAPException::withMessage(LDAPException::OTHER, QString::fromUtf8(e.what()));
            }
            return std::nullopt;
        },
        finish);
}

} // namespace ombrel::editors::add::ui
