#include "UserGroupMemberShipComposite.h"

#include "GroupUi.h"
#include "SpecifyGroupContainersDialog.h"
#include "UserGroupMemberShipTabItem.h"
#include "browser/OmbrelBrowser.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "groups/MembershipRules.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"
#include "util/ui/LinkLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <exception>

namespace ombrel::groups::ui {

namespace {

const QString memberOfStopCaption = QStringLiteral("Stop Fetching Groups");
const QString linkOff = QStringLiteral("Specify Group Containers");
const QString linkOn = QStringLiteral("Group Container Search: ON");

struct SplitOutcome
{
    MembershipRules::Split split;
    std::exception_ptr failure;
};

} // namespace

UserGroupMemberShipComposite::UserGroupMemberShipComposite(UserGroupMemberShipTabItem *tab, QWidget *shell,
                                                           Options options)
    : QWidget(nullptr), m_tab(tab), m_shell(shell), m_options(options)
{
    setObjectName(QStringLiteral("userGroupMemberShipComposite"));
    if (options.primaryGroupRule)
        m_adPrimaryGroup = MembershipRules::primaryGroupName(tab->primaryGroupId());
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Entry DN: ")), 0, 0);
    auto *dn = new QLineEdit(tab->userDN());
    dn->setReadOnly(options.filter);
    grid->addWidget(dn, 0, 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 1, 0, 1, 2);
    m_memberOfLabel = new QLabel(QStringLiteral("Member of:"));
    m_memberOfLabel->setObjectName(QStringLiteral("memberOfLabel"));
    grid->addWidget(m_memberOfLabel, 2, 0, 1, 2);
    m_top = new MembershipTable(memberOfColumns(true));
    m_top->setObjectName(QStringLiteral("memberOfTable"));
    m_top->setColumnShares({40, -1, 0}, {0, 0, 50});
    grid->addWidget(m_top, 3, 0, 1, 2);

    m_availableLabel = new QLabel(QStringLiteral("Available groups:"));
    m_availableLabel->setObjectName(QStringLiteral("availableGroupsLabel"));
    m_availableLabel->setMinimumWidth(160);
    grid->addWidget(m_availableLabel, 4, 0);
    auto *box = new QHBoxLayout;
    if (options.filter) {
        m_filter = new QLineEdit;
        m_filter->setObjectName(QStringLiteral("filterText"));
        auto *filterImage = new QLabel;
        filterImage->setPixmap(GroupUi::image(QStringLiteral("images/Filter_16x16.png")).pixmap(16, 16));
        box->addWidget(m_filter, 1);
        box->addWidget(filterImage);
    } else {
        box->addStretch(1);
    }
    m_progress = new QProgressBar;
    m_progress->setRange(0, 2);
    m_progress->setValue(1);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(40);
    m_containerLink = ombrel::util::ui::makeLinkLabel(linkOff, [this] { specifyGroupContainers(); });
    m_containerLink->setObjectName(QStringLiteral("containerLink"));
    m_containerLink->setToolTip(QStringLiteral(
        "By default the application searches the \ncomplete tree for group and members. \nIf group search is taking a long time,\n"
        "to complete, You can specify the \ncontainers to search for groups, \nPlease click here to specify the \ngroup containers."));
    m_stop = new QPushButton(memberOfStopCaption);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setToolTip(QStringLiteral("Click here to cancel the group search operation"));
    box->addWidget(m_progress);
    box->addWidget(m_containerLink);
    box->addWidget(m_stop);
    grid->addLayout(box, 4, 1);
    m_bottom = new MembershipTable(memberOfColumns(false));
    m_bottom->setObjectName(QStringLiteral("availableGroupsTable"));
    m_bottom->setColumnShares({40, -1, 0}, {0, 0, 30});
    grid->addWidget(m_bottom, 5, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    if (m_filter) {
        connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_bottom->setRowFilter([text](const util::MemberOfDONested &r) { return MembershipRules::passesNameFilter(r.groupName, text); });
        });
    }
    connect(m_stop, &QPushButton::clicked, this, &UserGroupMemberShipComposite::stopOrRefresh);
    connect(m_top, &MembershipTable::actionTriggered, this, [this](const RowPtr &row) {
        if (m_tab)
            m_tab->startChange(window(), ldap::LDAPModification::DELETE, row);
    });
    connect(m_bottom, &MembershipTable::actionTriggered, this, [this](const RowPtr &row) {
        if (m_tab)
            m_tab->startChange(window(), ldap::LDAPModification::ADD, row);
    });
    tab->topTableViewer = m_top;
    tab->bottomTableViewer = m_bottom;
    tab->memberOfLabel = m_memberOfLabel;
    tab->availableGroupsLabel = m_availableLabel;
    updateContainerLink();
    searchForGroups();
}

UserGroupMemberShipComposite::~UserGroupMemberShipComposite()
{
    if (m_token)
        m_token->store(true);
}

void UserGroupMemberShipComposite::updateContainerLink()
{
    if (!m_tab || !m_tab->browser())
        return;
    const bool on = singletons::ReadWriteFileSingleton::getSearchSpecificContainer(m_tab->browser()->connectionName());
    ombrel::util::ui::setLinkText(m_containerLink, on ? linkOn : linkOff);
}

void UserGroupMemberShipComposite::searchForGroups()
{
    if (!m_tab || !m_tab->browser()) {
        m_progress->hide();
        m_stop->setText(QStringLiteral("Refresh"));
        return;
    }
    const auto browser = m_tab->browser();
    if (m_token)
        m_token->store(true);
    m_token = GroupSearchState::of(*browser)->newRun();
    m_searching = true;
    const int generation = ++m_generation;
    auto readers = std::make_shared<GroupReaders>(browser, m_token);
    const QString userDn = m_tab->userDN();
    const std::optional<QString> primary = m_adPrimaryGroup;
    // No ReadWithProgress: this tab shows the search with its own progress bar and Stop.
    ombrel::util::runThenCallback(
        this,
        [readers, userDn, primary] {
            SplitOutcome outcome;
            try {
                outcome.split = MembershipRules::split(readers->ChildListForAllGroups(GroupReaders::groupFilter), userDn, primary);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        },
        [this, generation, browser](SplitOutcome outcome) {
            if (generation != m_generation)
                return;  // superseded by a refresh
            m_searching = false;
            if (outcome.failure) {
                m_progress->hide();
                m_stop->setText(QStringLiteral("Refresh"));
                try {
                    std::rethrow_exception(outcome.failure);
                } catch (const std::exception &e) {
                    browser->displayError(e, QStringLiteral("Error:"), GroupUi::listError);
                }
            } else {
                m_top->setRows(rowsOf(outcome.split.memberOf));
                m_bottom->setRows(rowsOf(outcome.split.available));
                if (m_tab) {
                    m_tab->topTableViewer = m_top;
                    m_tab->bottomTableViewer = m_bottom;
                    m_tab->memberOfLabel = m_memberOfLabel;
                    m_tab->availableGroupsLabel = m_availableLabel;
                    m_tab->showTopCount(int(outcome.split.memberOf.size()));
                    m_tab->showBottomCount(int(outcome.split.available.size()), QStringLiteral("Available groups ("));
                }
            }
            // Hidden first: setValue repaints a visible bar (and the window behind it) at once.
            m_progress->hide();
            m_progress->setValue(2);
            m_stop->setText(QStringLiteral("Refresh"));
            Q_EMIT searchFinished();
        });
}

void UserGroupMemberShipComposite::stopOrRefresh()
{
    if (m_stop->text() == memberOfStopCaption) {
        m_stop->setText(QStringLiteral("Cancelling.."));
        m_stop->setEnabled(false);
        if (m_token)
            m_token->store(true);
        if (m_tab && m_tab->browser())
            GroupSearchState::of(*m_tab->browser())->cancelGroupWorker();
        // What the stopped read still hands back is no whole list of groups: it is dropped,
        // and the tables stay as the stop left them until the next Refresh.
        ++m_generation;
        m_searching = false;
        m_progress->hide();
        m_stop->setText(QStringLiteral("Refresh"));
        m_stop->setEnabled(true);
        return;
    }
    if (m_filter)
        m_filter->clear();
    m_stop->setText(memberOfStopCaption);
    m_progress->setValue(1);
    m_progress->show();
    m_stop->show();
    m_top->setRows({});
    m_bottom->setRows({});
    searchForGroups();
}

void UserGroupMemberShipComposite::specifyGroupContainers()
{
    if (!m_tab || !m_tab->browser())
        return;
    SpecifyGroupContainersDialog dialog(m_shell ? m_shell : window(), m_tab->browser(), m_containerLink);
    dialog.exec();
}

} // namespace ombrel::groups::ui
