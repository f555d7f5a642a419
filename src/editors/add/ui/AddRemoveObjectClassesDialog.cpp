/*
 * Changes the object classes of one entry through two pages, or without showing a window at all.
 * The class lists, the choice between Submit and Next, and the building of requests belong to
 * m_state; the widgets mirror it and are rebuilt for each page below a header that stays. Both
 * submit methods and removeWithoutWindow() end in commitChanges(), which starts a job and returns
 * before it has finished. The dialog may be gone by then, so the closing callback works on copies
 * and a guarded pointer.
 */
#include "AddRemoveObjectClassesDialog.h"

#include "AttributeValueTable.h"
#include "DialogPlacement.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "messagebox/ErrorReport.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/Messages.h"
#include "progressmonitor/LdapModificationProgress.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "singletons/SchemaSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <atomic>

namespace ombrel::editors::add::ui {

using ldap::LDAPException;
using progressmonitor::LdapModificationProgress;

namespace {

QFrame *classesSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QListWidget *classList(QWidget *parent, const QString &tip)
{
    auto *list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumWidth(100);
    list->setToolTip(tip);
    return list;
}

// Shows attribute names for information only, so its background takes the window's colour and it
// does not look like a list to choose from.
QListWidget *attributeList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setFixedHeight(80);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    list->setPalette(palette);
    return list;
}

// Returns copies of the texts, so the result stays valid when moveSelected() deletes the items it
// came from.
QStringList selectedInOrder(const QListWidget *list)
{
    QStringList names;
    for (const QListWidgetItem *item : list->selectedItems())
        names.append(item->text());
    return names;
}

// The message is passed apart from the failure, so a caller can show its own wording while the
// status still carries the exception's message, full text and result code.
void showStatusError(const QString &title, const LDAPException &failure, const QString &message)
{
    const messagebox::Status status =
        messagebox::ErrorStatus::create(failure.getMessage(), failure.toString(), failure.getResultCode());
    messagebox::ErrorReport::current()->showError(title, message, status);
}

} // namespace

// The header must exist before firstPage(), which writes its title and instruction into the
// header's labels. The browser pointer is copied into both m_browser and m_state, which is why it
// is not moved.
AddRemoveObjectClassesDialog::AddRemoveObjectClassesDialog(QWidget *parent, Rows attributeArray,
                                                           std::shared_ptr<browser::OmbrelBrowser> browser,
                                                           Context context)
    : QDialog(parent), m_browser(browser), m_context(std::move(context)), m_state(browser, std::move(attributeArray))
{
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setEditionWindowIcon(this);
    resize(556, 600);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    buildHeader();
    firstPage();
    centreOnPrimaryMonitor(this);
}

void AddRemoveObjectClassesDialog::buildHeader()
{
    auto *band = new QWidget(this);
    // A plain child widget does not paint its own background by default, so without this the white
    // set below would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    band->setPalette(palette);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(5, 0, 5, 0);
    auto *texts = new QVBoxLayout;
    m_objectclassesLabel = new QLabel(band);
    m_inOrderToLabel = new QLabel(band);
    m_inOrderToLabel->setWordWrap(true);
    QFont bold = m_inOrderToLabel->font();
    bold.setBold(true);
    // setPointSize() takes whole points, so the size is rounded first and then raised by two: 9.75
    // becomes 10 and gives 12, 8.25 becomes 8 and gives 10.
    bold.setPointSize(int(m_inOrderToLabel->font().pointSizeF() + 0.5) + 2);
    m_objectclassesLabel->setFont(bold);
    texts->addWidget(m_objectclassesLabel);
    texts->addWidget(m_inOrderToLabel);
    row->addLayout(texts, 1);
    auto *image = new QLabel(band);
    row->addWidget(image);
    m_layout->addWidget(band);
}

// Replaces everything below the header. The old page is hidden now and deleted later, because the
// Next, Back and Reset buttons that lead here are part of it and their click is still being
// handled. The pointers are cleared so that none leads to the old page.
void AddRemoveObjectClassesDialog::clearPage()
{
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = new QWidget(this);
    m_layout->addWidget(m_page, 1);
    m_list = m_list_2 = m_list_3 = m_list_4 = nullptr;
    m_availableClassesLabel = m_availableClassesLabel_1 = nullptr;
    m_rightButton = m_leftButton = m_resetButton = m_okButton = nullptr;
    m_backButton = m_submitButton = m_cancelButton = nullptr;
    m_table = nullptr;
}

// Builds the page with the two class lists. It runs at construction, after Reset and after Back,
// and m_next tells it whether the lists in m_state are to be kept.
void AddRemoveObjectClassesDialog::firstPage()
{
    m_secondPage = false;
    m_objectclassesLabel->setText(QStringLiteral("ObjectClasses"));
    m_inOrderToLabel->setText(QStringLiteral("In order to add, select and move the object classes to right. \n"
                                             "To Remove select and move them to left"));
    clearPage();
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(classesSeparator(m_page));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(5, 2, 5, 0);
    grid->setVerticalSpacing(8);
    column->addLayout(grid, 1);

    m_availableClassesLabel = new QLabel(m_page);
    m_availableClassesLabel_1 = new QLabel(m_page);
    grid->addWidget(m_availableClassesLabel, 0, 0);
    grid->addWidget(m_availableClassesLabel_1, 0, 2);
    m_list = classList(m_page, QStringLiteral("List of Available Classes"));
    m_list_2 = classList(m_page, QStringLiteral("List of Selected Classes"));
    auto *buttons = new QWidget(m_page);
    auto *buttonColumn = new QVBoxLayout(buttons);
    m_rightButton = new QPushButton(QStringLiteral(">>"), buttons);
    m_leftButton = new QPushButton(QStringLiteral("<<"), buttons);
    buttonColumn->addStretch();
    buttonColumn->addWidget(m_rightButton);
    buttonColumn->addWidget(m_leftButton);
    buttonColumn->addStretch();
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(buttons, 1, 1);
    grid->addWidget(m_list_2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Selection Attribute List:"), m_page), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Selection Attribute List:"), m_page), 2, 2);
    m_list_3 = attributeList(m_page);
    m_list_3->setToolTip(QStringLiteral("Displays the list of Attributes for the available classes selection, \n"
                                        " if mulitple classes are seleted it will display the combine list of attributes"));
    m_list_4 = attributeList(m_page);
    grid->addWidget(m_list_3, 3, 0);
    grid->addWidget(m_list_4, 3, 2, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // m_next is set once the second page has been opened, so Back finds the classes as the user
    // left them. At construction and after Reset it is false, and the lists are read from the
    // entry again.
    if (!m_next)
        m_state.fillFromEntry();
    m_list->addItems(m_state.list1);
    m_list_2->addItems(m_state.list2);

    column->addWidget(classesSeparator(m_page));
    auto *bar = new QWidget(m_page);
    auto *row = new QHBoxLayout(bar);
    m_resetButton = new QPushButton(QStringLiteral("Reset"), bar);
    row->addWidget(m_resetButton);
    row->addStretch();
    m_okButton = new QPushButton(bar);
    m_cancelButton = new QPushButton(QStringLiteral("   Cancel   "), bar);
    row->addWidget(m_okButton);
    row->addWidget(m_cancelButton);
    column->addWidget(bar);
    m_okButton->setText(m_state.showNext ? QStringLiteral("Next >>") : QStringLiteral("   Submit   "));
    refreshCountsAndCaption();
    // refreshCountsAndCaption() has just written the caption without padding, so the padded form
    // is set once more.
    m_okButton->setText(m_state.showNext ? QStringLiteral("Next >>") : QStringLiteral("   Submit   "));

    // Connected after the lists are filled, so the filling triggers none of these handlers.
    connect(m_rightButton, &QPushButton::clicked, this, [this] { moveSelected(m_list, true); });
    connect(m_leftButton, &QPushButton::clicked, this, [this] { moveSelected(m_list_2, false); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { showAttributes(m_list, m_list_3); });
    connect(m_list_2, &QListWidget::itemSelectionChanged, this, [this] { showAttributes(m_list_2, m_list_4); });
    connect(m_resetButton, &QPushButton::clicked, this, &AddRemoveObjectClassesDialog::reset);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { close(); });
    // The same button serves as Next and Submit. showNext is read at the click and not when the
    // page is built, since moving classes can change it while the page is open.
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        if (m_state.showNext) {
            secondPage();
            // secondPage() has already scheduled this button's page for deletion, but the dialog
            // itself lives on, so its member can still be set here.
            m_next = true;
        } else {
            submitFirstPage();
        }
    });
}

// Brings both counts and the button's caption in line with the lists and showNext. It uses widgets
// of the first page, so it may run only while that page is up.
void AddRemoveObjectClassesDialog::refreshCountsAndCaption()
{
    m_availableClassesLabel->setText(QStringLiteral("Available Classes (") + QString::number(m_list->count())
                                     + QStringLiteral(") :"));
    m_availableClassesLabel_1->setText(QStringLiteral("Selected Classes (") + QString::number(m_list_2->count())
                                       + QStringLiteral(") :"));
    m_okButton->setText(m_state.showNext ? QStringLiteral("Next >>") : QStringLiteral("Submit"));
}

// Moves the selected classes in the widgets and then in m_state, which must stay equal because
// firstPage() refills the widgets from it. The names are collected before the loop, since each
// step deletes an item. Moved classes go to the end of the other list.
void AddRemoveObjectClassesDialog::moveSelected(QListWidget *from, bool toSelected)
{
    const QStringList names = selectedInOrder(from);
    QListWidget *to = toSelected ? m_list_2 : m_list;
    for (const QString &name : names) {
        const auto found = from->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            delete found.first();
        to->addItem(name);
    }
    if (toSelected)
        m_state.moveToSelected(names);
    else
        m_state.moveToAvailable(names);
    // Comes last because the caption depends on showNext, which belongs to the state just changed.
    refreshCountsAndCaption();
}

// Fills the lower list for the classes now selected above it. For each class the required
// attributes come first and then the optional ones; names shared by two classes are not merged
// here. The clearing comes first, so no selection or no schema leaves the list empty.
void AddRemoveObjectClassesDialog::showAttributes(QListWidget *classes, QListWidget *attributes)
{
    attributes->clear();
    const auto schema = m_browser->getSchemaSingleton();
    if (!schema)
        return;
    for (const QString &c : selectedInOrder(classes)) {
        attributes->addItems(schema->getObjectClassAttributes(c, QStringLiteral("Required")));
        attributes->addItems(schema->getObjectClassAttributes(c, QStringLiteral("Optional")));
    }
}

// Both flags must be cleared before firstPage(): m_next so that it reads the entry's classes
// again, and showNext because it decides the button's caption.
void AddRemoveObjectClassesDialog::reset()
{
    m_next = false;
    m_state.showNext = false;
    firstPage();
}

// Asks for the values that the chosen classes require. The rows come from m_state, and
// submitSecondPage() reads them back from the model of m_table.
void AddRemoveObjectClassesDialog::secondPage()
{
    m_secondPage = true;
    m_objectclassesLabel->setText(QStringLiteral("Required Attributes"));
    m_inOrderToLabel->setText(QStringLiteral("Please provide value for the must attributes"));
    clearPage();
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(classesSeparator(m_page));
    auto *inner = new QWidget(m_page);
    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 2, 0, 0);
    m_table = new QTableView(inner);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    innerLayout->addWidget(m_table);
    column->addWidget(inner, 1);
    createMainTable(m_table, m_browser);
    setTableColumnWidth(inner, m_table, true);
    AttributeValueTable::setRows(m_table, m_state.prepareNewAttributeList());

    column->addWidget(classesSeparator(m_page));
    auto *bar = new QWidget(m_page);
    auto *row = new QHBoxLayout(bar);
    row->addStretch();
    m_backButton = new QPushButton(QStringLiteral("   << Back   "), bar);
    m_submitButton = new QPushButton(QStringLiteral("   Submit   "), bar);
    m_cancelButton = new QPushButton(QStringLiteral("   Cancel   "), bar);
    row->addWidget(m_backButton);
    row->addWidget(m_submitButton);
    row->addWidget(m_cancelButton);
    column->addWidget(bar);
    // m_next is true by now, so this returns to the lists as they were and not to the entry's own
    // classes.
    connect(m_backButton, &QPushButton::clicked, this, [this] { firstPage(); });
    connect(m_submitButton, &QPushButton::clicked, this, &AddRemoveObjectClassesDialog::submitSecondPage);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { close(); });
}

// Asks only when the removal takes attributes with it; with an empty list the answer is yes
// without a question. ask() gives the position of the chosen button, so 0 is "Yes" and any other
// value counts as a refusal.
bool AddRemoveObjectClassesDialog::confirmAttributeDeletions() const
{
    if (m_state.alreadyRemoveList.isEmpty())
        return true;
    const QString text = QStringLiteral("Removing the object class(es) also deletes these attributes of the entry:\n\n")
                         + m_state.alreadyRemoveList.join(QLatin1Char('\n'))
                         + QStringLiteral("\n\nDo you want to continue?");
    return messagebox::Messages::current()->ask(title, text, {QStringLiteral("Yes"), QStringLiteral("No")}) == 0;
}

// Builds the request from the class lists alone, without asking for values. A failure is shown and
// the page stays. The same holds for an empty request or a refused deletion, where nothing is sent
// and no message follows.
void AddRemoveObjectClassesDialog::submitFirstPage()
{
    Modifications request;
    try {
        request = m_state.firstPageRequest(m_pending);
    } catch (const LDAPException &e) {
        showStatusError(errorTitle, e, e.getMessage());
        // Returning here keeps a half-built request from reaching the confirmation or the server.
        return;
    } catch (const std::exception &e) {
        showStatusError(errorTitle, LDAPException::withMessage(LDAPException::OTHER, QString::fromUtf8(e.what())),
                        QString::fromUtf8(e.what()));
        return;
    }
    if (request.isEmpty() || !confirmAttributeDeletions())
        return;
    commitChanges(request);
}

void AddRemoveObjectClassesDialog::submitSecondPage()
{
    const AttributeValueModel *model = AttributeValueTable::modelOf(m_table);
    Modifications request;
    try {
        // A table without a model counts as one without rows.
        request = m_state.secondPageRequest(model ? model->rows() : Rows(), m_pending);
    } catch (const LDAPException &e) {
        // For a constraint violation the user sees the exception's own text; any other code gets
        // the general sentence, and the status passed along still holds the details.
        const QString message = e.getResultCode() == LDAPException::CONSTRAINT_VIOLATION
                                    ? e.getLDAPErrorMessage()
                                    : QStringLiteral("Add/Remove Object Class Error, Error Occured while adding/removing objectclasses");
        showStatusError(errorTitle, e, message);
        return;
    }
    commitChanges(request);
}

// Starts the request and returns true once it is under way, so true does not mean that it was
// applied; applyFinished tells that. An empty request starts nothing and gives false.
bool AddRemoveObjectClassesDialog::commitChanges(const Modifications &request)
{
    if (request.isEmpty())
        return false;
    m_lastRequest = request;
    // Carries the result from the job's callback to the window's closing callback. Both hold a
    // share of it, so it outlives this method, and being atomic it may be written and read on
    // different threads.
    auto applied = std::make_shared<std::atomic<bool>>(false);
    auto job = std::make_shared<LdapModificationProgress>(
        // The class changes go to the operation log of the tab the entry belongs to.
        progressmonitor::EntryOperationTarget::forBrowser(m_browser, m_context.log ? m_context.log
                                                                                 : m_browser->logListener()),
        progressmonitor::EntryOperationJob::Texts{QStringLiteral("Add/Remove objectClass(es)"),
                                                  QStringLiteral("Modifying objectClass(es) attributes, please wait..."),
                                                  errorTitle},
        request, m_context.dn, [applied](bool ok) { applied->store(ok); });
    // The dialog can be deleted before the job ends. The guarded pointer then turns null, while
    // refresh and dn are copies, so the entry can still be refreshed without the dialog.
    QPointer<AddRemoveObjectClassesDialog> self(this);
    const auto refresh = m_context.refresh;
    const QString dn = m_context.dn;
    // Held weakly so that the callback does not keep the browser alive; if it is gone by the end,
    // the announcement is skipped.
    const std::weak_ptr<browser::OmbrelBrowser> browser = m_browser;
    // A dialog that is not on screen, as in removeWithoutWindow(), cannot carry the progress
    // window, so its parent takes that place.
    progressmonitor::EntryOperationWindow::start(
        isVisible() ? static_cast<QWidget *>(this) : parentWidget(), job, false, this,
        [self, applied, refresh, dn, browser](const progressmonitor::JobRun &) {
            // Every open view of the connection that shows the entry reads it again.
            if (const auto written = browser.lock(); written && applied->load())
                written->announceWrites({.modified = {dn}});
            // Runs after a failure too, unlike the announcement above, and before the check of the
            // dialog, because it does not need it.
            if (refresh)
                refresh(dn);
            if (!self)
                return;
            // A handler of this signal may already close the dialog. That only schedules its
            // deletion, so it is still there for the next lines, and m_closed turns the second
            // close() into a no-op.
            Q_EMIT self->applyFinished(applied->load());
            if (applied->load())
                self->close();
        });
    return true;
}

// Can be called more than once, as happens at the end of removeWithoutWindow(): only the first
// call has an effect.
void AddRemoveObjectClassesDialog::close()
{
    if (m_closed)
        return;
    m_closed = true;
    QDialog::close();
    // A dialog that was never shown is not deleted by closing.
    if (!isVisible())
        deleteLater();
}

// Removes classes by driving a dialog that is built but never shown, so it shares the request
// building, the question about deletions and the commit with the visible one. It returns true when
// the request was started, and false after an error, an empty request or a refusal.
bool AddRemoveObjectClassesDialog::removeWithoutWindow(QWidget *parent, Rows attributeArray,
                                                       std::shared_ptr<browser::OmbrelBrowser> browser,
                                                       Context context, const QStringList &classes,
                                                       const Modifications &pending)
{
    auto *dialog = new AddRemoveObjectClassesDialog(parent, std::move(attributeArray), std::move(browser),
                                                    std::move(context));
    dialog->m_pending = pending;
    // Changes only the state and not the hidden list widgets, which is enough because the request
    // is built from the state.
    dialog->m_state.moveToAvailable(classes);
    Modifications request;
    try {
        request = dialog->m_state.firstPageRequest(pending);
    } catch (const std::exception &e) {
        showStatusError(errorTitle, LDAPException::withMessage(LDAPException::OTHER, QString::fromUtf8(e.what())),
                        QString::fromUtf8(e.what()));
        // No job is started on this path, so applyFinished will not come and the dialog has to be
        // released here. The same goes for the next early return.
        dialog->deleteLater();
        return false;
    }
    if (request.isEmpty() || !dialog->confirmAttributeDeletions()) {
        dialog->deleteLater();
        return false;
    }
    // The hidden dialog lives until the apply ends: closed on success, released on failure.
    connect(dialog, &AddRemoveObjectClassesDialog::applyFinished, dialog, [dialog](bool) { dialog->close(); });
    return dialog->commitChanges(request);
}

// This and the two methods below only forward to AttributeValueTable, which the dialog for new
// attributes calls directly. A change of table behaviour made there reaches both dialogs.
void AddRemoveObjectClassesDialog::createMainTable(QTableView *table, std::shared_ptr<browser::OmbrelBrowser> browser)
{
    AttributeValueTable::createMainTable(table, std::move(browser));
}

void AddRemoveObjectClassesDialog::setTableColumnWidth(QWidget *composite, QTableView *table, bool threeColumns)
{
    AttributeValueTable::setTableColumnWidth(composite, table, threeColumns);
}

void AddRemoveObjectClassesDialog::controlResized2(QWidget *composite, QTableView *table, bool threeColumns)
{
    AttributeValueTable::controlResized2(composite, table, threeColumns);
}

} // namespace ombrel::editors::add::ui
