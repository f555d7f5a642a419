#include "GroupMemberShipTabItem.h"

#include "GroupCommands.h"
#include "GroupUi.h"
#include "browser/OmbrelBrowser.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "util/UiThread.h"
#include "util/ui/LinkLabel.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include <exception>
#include <vector>

namespace ombrel::groups::ui {

using browser::OmbrelBrowser;

namespace {

const QString membersStopCaption = QStringLiteral("Stop Fetching");
const QString membersAddCaption = QStringLiteral("Add");

QList<MembershipTableModel::Column> membersColumns()
{
    using Row = util::MemberOfDONested;
    MembershipTableModel::Column name{QStringLiteral("Entry Name"), [](const Row &r) { return r.groupName; },
                                      [](const Row &r) { return r.groupName; },
                                      [](const Row &) { return GroupUi::image(QStringLiteral("images/UserGroupUnkown_16x16.gif")); }};
    MembershipTableModel::Column dn{QStringLiteral("DN"), [](const Row &r) { return r.dn; },
                                    [](const Row &r) { return r.dn; }, {}};
    MembershipTableModel::Column link{QString(), [](const Row &) { return QStringLiteral("Delete"); }, {}, {}, true};
    return {name, dn, link};
}

// The rows are made on the worker: for a group of many members that took the UI thread as
// long as the read itself.
struct MembersRead
{
    QList<RowPtr> rows;
    std::exception_ptr failure;
};

} // namespace

GroupMemberShipTabItem::GroupMemberShipTabItem(std::shared_ptr<OmbrelBrowser> browser, const QString &groupDn,
                                               QWidget *parent, Options options)
    : QWidget(parent), m_browser(std::move(browser)), m_groupDn(groupDn), m_options(options)
{
    setObjectName(QStringLiteral("groupMemberShipTabItem"));
    auto *grid = new QGridLayout(this);
    auto *dnLabel = new QLabel(QStringLiteral("Entry DN: "));
    QFont bold = dnLabel->font();
    bold.setBold(true);
    dnLabel->setFont(bold);
    m_entryDnText = new QLineEdit(groupDn);
    m_entryDnText->setObjectName(QStringLiteral("entryDnText"));
    grid->addWidget(dnLabel, 0, 0);
    grid->addWidget(m_entryDnText, 0, 1, 1, 3);

    auto *marker = new QLabel(QStringLiteral(">>"));
    marker->setStyleSheet(QStringLiteral("color: red; font-family: Tahoma; font-weight: bold;"));
    m_nestedLink = ombrel::util::ui::makeLinkLabel(QStringLiteral("View Nested Members"), [this] { openNestedMembers(); });
    m_nestedLink->setObjectName(QStringLiteral("viewNestedMembersLink"));
    grid->addWidget(marker, 1, 0, Qt::AlignRight);
    grid->addWidget(m_nestedLink, 1, 1, 1, 3);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 2, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Members List:")), 3, 0);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 2);
    m_progress->setValue(1);
    m_progress->setTextVisible(false);
    m_button = new QPushButton(membersStopCaption);
    m_button->setObjectName(QStringLiteral("membersButton"));
    connect(m_button, &QPushButton::clicked, this, &GroupMemberShipTabItem::buttonPressed);
    grid->addWidget(m_progress, 3, 2);
    grid->addWidget(m_button, 3, 3);

    m_table = new MembershipTable(membersColumns());
    m_table->setObjectName(QStringLiteral("membersTable"));
    m_table->setColumnShares({40, 40, 20});
    connect(m_table, &MembershipTable::actionTriggered, this, &GroupMemberShipTabItem::deleteMember);
    connect(m_table, &MembershipTable::copyRowRequested, this, &GroupMemberShipTabItem::copyAllText);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Copy Entry Name"), this, &GroupMemberShipTabItem::copyEntryName);
        menu.addAction(QStringLiteral("Copy Dn"), this, &GroupMemberShipTabItem::copyDn);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Copy Row Text\tCtrl+C"), this, &GroupMemberShipTabItem::copyAllText);
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
    grid->addWidget(m_table, 4, 0, 1, 4);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    startRead();
}

void GroupMemberShipTabItem::startRead()
{
    m_reading = true;
    const int generation = ++m_generation;
    if (!m_browser) {
        // No connection tab: nothing to read.
        QMetaObject::invokeMethod(this, [this] { readDone(); }, Qt::QueuedConnection);
        return;
    }
    auto readers = std::make_shared<GroupReaders>(m_browser, GroupSearchState::of(*m_browser)->newRun());
    const QString dn = m_groupDn;
    // No ReadWithProgress: this tab shows the read with its own progress bar and button.
    ombrel::util::runThenCallback(
        this,
        [readers, dn] {
            MembersRead read;
            try {
                // The rows of one read lie in one block (one allocation, not one a member);
                // each is still an object of its own that the table adds and removes by
                // pointer. The block goes with the last of its rows.
                auto block = std::make_shared<std::vector<util::MemberOfDONested>>(
                    readers->MemberRowsForGroups(dn, GroupReaders::groupFilter));
                read.rows.reserve(qsizetype(block->size()));
                for (util::MemberOfDONested &row : *block)
                    read.rows.append(RowPtr(block, &row));
            } catch (...) {
                read.failure = std::current_exception();
            }
            return read;
        },
        [this, generation](MembersRead read) {
            if (generation != m_generation)
                return;
            if (read.failure) {
                m_progress->hide();
                m_button->hide();
                try {
                    std::rethrow_exception(read.failure);
                } catch (const std::exception &e) {
                    m_browser->displayError(e, QStringLiteral("Error"), GroupUi::listError);
                }
            } else {
                m_table->setRows(read.rows);
            }
            readDone();
        });
}

void GroupMemberShipTabItem::readDone()
{
    m_reading = false;
    // Hidden first: QProgressBar::setValue repaints a visible bar at once, and with it the
    // window behind it, just before the bar goes.
    m_progress->hide();
    m_progress->setValue(2);
    m_button->setText(membersAddCaption);
    m_button->show();
    Q_EMIT readFinished();
}

void GroupMemberShipTabItem::buttonPressed()
{
    if (m_button->text() == membersStopCaption) {
        if (m_browser)
            GroupSearchState::of(*m_browser)->cancelGroupWorker();
        m_progress->hide();
        m_button->hide();
        return;
    }
    add();
}

void GroupMemberShipTabItem::add()
{
    if (!m_browser)
        return;
    const std::optional<QStringList> picked = GroupUi::picker()(window(), m_browser, m_options.multiSelection);
    if (!picked)
        return;
    for (const QString &dn : *picked) {
        if (dn.isEmpty())
            continue;
        auto row = std::make_shared<util::MemberOfDONested>(OmbrelBrowser::subStringDn(dn), dn);
        QPointer<MembershipTable> table(m_table);
        GroupUi::startChange(window(), m_browser, ldap::LDAPModification::ADD, dn, m_groupDn, true, this, [table, row] {
            if (table)
                table->rowsModel()->append(row);
        });
    }
}

void GroupMemberShipTabItem::deleteMember(const RowPtr &row)
{
    if (!row || !m_browser)
        return;
    QPointer<MembershipTable> table(m_table);
    GroupUi::startChange(window(), m_browser, ldap::LDAPModification::DELETE, row->dn, m_groupDn, true, this,
                         [table, row] {
                             if (table)
                                 table->rowsModel()->remove(row);
                         });
}

void GroupMemberShipTabItem::openNestedMembers()
{
    if (m_options.nestedLink && m_browser)
        GroupCommands::openNestedMembers(m_browser, m_groupDn, window());
}

void GroupMemberShipTabItem::copyEntryName()
{
    if (const RowPtr row = m_table->selectedRow())
        GroupUi::toClipboard(row->groupName);
}

void GroupMemberShipTabItem::copyDn()
{
    if (const RowPtr row = m_table->selectedRow())
        GroupUi::toClipboard(row->dn);
}

void GroupMemberShipTabItem::copyAllText()
{
    if (const RowPtr row = m_table->selectedRow())
        GroupUi::toClipboard(row->groupName + QLatin1Char('\t') + row->dn);
}

} // namespace ombrel::groups::ui
