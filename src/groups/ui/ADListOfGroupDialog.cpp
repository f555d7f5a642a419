/*
 * Shows the groups an entry can be added to and fills the list from a worker. startSearch takes a
 * cancel token and a new generation number, reads and sorts the groups on the worker, and lets the
 * callback fill the table or show the error. stopOrRefresh abandons that run or starts another.
 * The token asks the reader to stop, while the generation decides whether a finished run may still
 * touch the widgets.
 */
#include "ADListOfGroupDialog.h"

#include "GroupUi.h"
#include "UserGroupMemberShipTabItem.h"
#include "browser/OmbrelBrowser.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "groups/MembershipRules.h"
#include "shell/OmbrelMainApp.h"
#include "util/UiThread.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace ombrel::groups::ui {

namespace {

// Carries either the sorted rows or the exception from the worker to the callback, where the error
// is displayed.
struct GroupList
{
    QList<util::MemberOfDO> rows;
    std::exception_ptr failure;
};

} // namespace

ADListOfGroupDialog::ADListOfGroupDialog(QWidget *parent, UserGroupMemberShipTabItem *tab,
                                         const QList<util::MemberOfDO> &current)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_tab(tab), m_current(current)
{
    setObjectName(QStringLiteral("adListOfGroupDialog"));
    setWindowTitle(QStringLiteral("Available Groups"));
    // Closing destroys the window, and the destructor then cancels a search still running.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    resize(shell::OmbrelMainApp::windowsPlatform() ? QSize(488, 536) : QSize(588, 636));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_label = new QLabel(QStringLiteral("Available Groups:"));
    m_label->setObjectName(QStringLiteral("availableGroupLabel"));
    m_label->setMinimumWidth(160);
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("filterText"));
    auto *filterImage = new QLabel;
    filterImage->setPixmap(GroupUi::image(QStringLiteral("images/Filter_16x16.png")).pixmap(16, 16));
    m_progress = new QProgressBar;
    // The bar is no measure of the work done: it stands at 2 during a search and gets 5 at the
    // end.
    m_progress->setRange(0, 5);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(40);
    m_stop = new QPushButton(QStringLiteral("Stop Fetching Groups"));
    m_stop->setObjectName(QStringLiteral("stopButton"));
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_filter, 0, 1);
    grid->addWidget(filterImage, 0, 2);
    grid->addWidget(m_progress, 0, 4);
    grid->addWidget(m_stop, 0, 5);
    m_table = new MembershipTable(memberOfColumns(false));
    m_table->setObjectName(QStringLiteral("availableGroupsTable"));
    m_table->setColumnShares({40, -1, 0}, {0, 0, 30});
    grid->addWidget(m_table, 1, 0, 1, 6);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid, 1);
    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    // As an auto-default button, Close could be pressed by Enter typed in the filter field.
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The predicate owns a copy of the text, because the signal's argument is gone once the
        // handler returns.
        m_table->setRowFilter([text](const util::MemberOfDONested &r) { return MembershipRules::passesNameFilter(r.groupName, text); });
    });
    connect(m_stop, &QPushButton::clicked, this, &ADListOfGroupDialog::stopOrRefresh);
    connect(m_table, &MembershipTable::actionTriggered, this, [this](const RowPtr &row) {
        // m_tab is a QPointer and turns null when the tab is destroyed; a click on a row then does
        // nothing.
        if (m_tab)
            m_tab->startChange(this, ldap::LDAPModification::ADD, row);
    });
    if (m_tab) {
        m_tab->bottomTableViewer = m_table;
        m_tab->availableGroupsLabel = m_label;
    }
    startSearch();
}

ADListOfGroupDialog::~ADListOfGroupDialog()
{
    // The readers share this token, so a worker that outlives the window still sees the request to
    // stop.
    if (m_token)
        m_token->store(true);
}

void ADListOfGroupDialog::startSearch()
{
    if (!m_tab)
        return;
    const auto browser = m_tab->browser();
    m_token = GroupSearchState::of(*browser)->newRun();
    m_searching = true;
    // The first search runs as generation 1. Stop raises the counter to 2, so the late result of
    // run 1 no longer matches, and Refresh goes on with 3.
    const int generation = ++m_generation;
    m_progress->setValue(2);
    m_progress->show();
    auto readers = std::make_shared<GroupReaders>(browser, m_token);
    const QList<util::MemberOfDO> current = m_current;
    // No ReadWithProgress: this window shows the search with its own progress bar and Stop.
    ombrel::util::runThenCallback(
        this,
        [readers, current] {
            GroupList list;
            try {
                list.rows = readers->getAllADGroups(current);
                // Groups that compare equal keep the order in which they were read.
                std::stable_sort(list.rows.begin(), list.rows.end(),
                                 [](const util::MemberOfDO &a, const util::MemberOfDO &b) { return a.compareTo(b) < 0; });
            } catch (...) {
                list.failure = std::current_exception();
            }
            return list;
        },
        [this, generation, browser](GroupList list) {
            // An outdated run must leave before the lines below: the searching flag, the bar and
            // the button's caption may already belong to a later run.
            if (generation != m_generation)
                return;
            m_searching = false;
            if (list.failure) {
                try {
                    std::rethrow_exception(list.failure);
                } catch (const std::exception &e) {
                    browser->displayError(e, QStringLiteral("Error:"), GroupUi::listError);
                }
            } else {
                // Only a successful search replaces the rows; after a failure the table stays as
                // it was and the button still offers Refresh.
                m_table->setRows(rowsOf(list.rows));
                if (m_tab) {
                    m_tab->bottomTableViewer = m_table;
                    m_tab->availableGroupsLabel = m_label;
                    m_tab->showBottomCount(int(list.rows.size()), QStringLiteral("Available Groups ("));
                }
            }
            // Hidden first: setValue repaints a visible bar (and the window behind it) at once.
            m_progress->hide();
            m_progress->setValue(5);
            m_stop->setText(QStringLiteral("Refresh"));
            Q_EMIT searchFinished();
        });
}

void ADListOfGroupDialog::stopOrRefresh()
{
    // The button's caption is the state: this exact text means a search is running, and any other
    // makes the click a refresh. The text here must match the one set in the constructor and
    // below.
    if (m_stop->text() == QLatin1String("Stop Fetching Groups")) {
        m_stop->setText(QStringLiteral("Cancelling.."));
        m_stop->setEnabled(false);
        if (m_token)
            m_token->store(true);
        ++m_generation;  // the stopped search posts nothing
        // The callback of the stopped run returns early, so the flag, the bar and the caption are
        // reset here. searchFinished is not emitted for such a run.
        m_searching = false;
        m_progress->hide();
        m_stop->setText(QStringLiteral("Refresh"));
        m_stop->setEnabled(true);
        return;
    }
    // Clearing the field fires textChanged, which also resets the table's row filter before the
    // new rows arrive. The caption changes before the search starts, so the next click stops it.
    m_filter->clear();
    m_stop->setText(QStringLiteral("Stop Fetching Groups"));
    m_table->setRows({});
    startSearch();
}

} // namespace ombrel::groups::ui
