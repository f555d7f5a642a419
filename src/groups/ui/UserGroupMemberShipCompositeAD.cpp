#include "UserGroupMemberShipCompositeAD.h"

#include "ADListOfGroupDialog.h"
#include "GroupCommands.h"
#include "GroupUi.h"
#include "UserGroupMemberShipTabItem.h"
#include "browser/OmbrelBrowser.h"
#include "groups/GroupReaders.h"
#include "groups/GroupSearchState.h"
#include "groups/MembershipRules.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "util/UiThread.h"
#include "util/ui/LinkLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ombrel::groups::ui {

UserGroupMemberShipCompositeAD::UserGroupMemberShipCompositeAD(UserGroupMemberShipTabItem *tab, QWidget *shell,
                                                               const QList<browser::OmbrelAttribute> &rows)
    : QWidget(nullptr), m_tab(tab), m_shell(shell), m_rows(rows),
      m_adPrimaryGroup(MembershipRules::primaryGroupName(tab->primaryGroupId()))
{
    setObjectName(QStringLiteral("userGroupMemberShipCompositeAD"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Entry DN: ")), 0, 0);
    auto *dn = new QLineEdit(tab->userDN());
    dn->setReadOnly(true);
    grid->addWidget(dn, 0, 1, 1, 3);
    auto *nestedBox = new QHBoxLayout;
    auto *marker = new QLabel(QStringLiteral(">>"));
    marker->setStyleSheet(QStringLiteral("color: red; font-family: Tahoma; font-size: 6pt; font-weight: bold;"));
    auto *nested = ombrel::util::ui::makeLinkLabel(QStringLiteral("View Nested Member Of"), [this] { viewNestedMemberOf(); });
    nested->setObjectName(QStringLiteral("viewNestedMemberOfLink"));
    nestedBox->addWidget(marker);
    nestedBox->addWidget(nested);
    grid->addLayout(nestedBox, 0, 4);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 1, 0, 1, 5);

    m_memberOfLabel = new QLabel(QStringLiteral("Member of:          "));
    m_memberOfLabel->setObjectName(QStringLiteral("memberOfLabel"));
    grid->addWidget(m_memberOfLabel, 2, 0);
    auto *all = ombrel::util::ui::makeLinkLabel(QStringLiteral("Show All Available Groups"), [this] { showAllAvailableGroups(); });
    all->setObjectName(QStringLiteral("showAllAvailableGroupsLink"));
    grid->addWidget(all, 2, 3);
    auto *add = new QPushButton(GroupUi::image(QStringLiteral("images/Search_16x16.gif")), QStringLiteral("Search && Add "));
    add->setObjectName(QStringLiteral("searchAndAddButton"));
    connect(add, &QPushButton::clicked, this, &UserGroupMemberShipCompositeAD::searchAndAdd);
    grid->addWidget(add, 2, 4);

    m_table = new MembershipTable(memberOfColumns(true));
    m_table->setObjectName(QStringLiteral("memberOfTable"));
    m_table->setColumnShares({40, -1, 0}, {0, 0, 50});
    grid->addWidget(m_table, 3, 0, 1, 5);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    connect(m_table, &MembershipTable::actionTriggered, this, [this](const RowPtr &row) {
        if (m_tab)
            m_tab->startChange(window(), ldap::LDAPModification::DELETE, row);
    });

    tab->topTableViewer = m_table;
    tab->bottomTableViewer = nullptr;
    tab->memberOfLabel = m_memberOfLabel;

    // The list is made from the rows the opener holds: no directory read.
    const QList<util::MemberOfDO> list = MembershipRules::adMemberOfRows(m_rows, m_adPrimaryGroup);
    QMetaObject::invokeMethod(this, [this, list] {
        m_table->setRows(rowsOf(list));
        if (m_tab)
            m_tab->showTopCount(int(list.size()));
        Q_EMIT listShown();
    }, Qt::QueuedConnection);
}

void UserGroupMemberShipCompositeAD::searchAndAdd()
{
    if (!m_tab)
        return;
    const auto picked = GroupUi::picker()(m_shell ? m_shell : window(), m_tab->browser(), true);
    if (!picked)
        return;
    for (const QString &dn : *picked) {
        if (dn.isEmpty())
            continue;
        m_tab->startChange(window(), ldap::LDAPModification::ADD,
                           std::make_shared<util::MemberOfDONested>(browser::OmbrelBrowser::subStringDn(dn), dn));
    }
    GroupCommands::refreshNestedMemberOf(*m_tab->browser());
}

void UserGroupMemberShipCompositeAD::showAllAvailableGroups()
{
    if (!m_tab)
        return;
    const auto browser = m_tab->browser();
    const QString dn = m_tab->userDN();
    auto readers = std::make_shared<GroupReaders>(browser, GroupSearchState::of(*browser)->newRun());
    QPointer<UserGroupMemberShipCompositeAD> self(this);
    // The picker opens after the read, which shows the progress window and its Cancel once it
    // takes a moment; a cancelled read opens nothing.
    progressmonitor::runReadWithProgress(
        this, {.title = QStringLiteral("Available Groups"), .message = QStringLiteral("Reading ") + dn},
        [readers, dn]() -> std::optional<QList<util::MemberOfDO>> {
            try {
                QList<util::MemberOfDO> current;
                for (const util::MembersDO &m : readers->MemberOfListForGroups(dn, QStringLiteral("(objectclass=*)")))
                    current.append(util::MemberOfDO(m.name, m.dn));
                return current;
            } catch (const std::exception &) {
                return std::nullopt;
            }
        },
        [this](std::optional<QList<util::MemberOfDO>> current) {
            if (!m_tab)
                return;
            QList<util::MemberOfDO> leaveOut;
            if (current) {
                leaveOut = *current;
            } else {
                // The read failed: the rows the table shows stand in.
                for (const RowPtr &row : m_table->rowsModel()->rows())
                    leaveOut.append(*row);
            }
            auto *picker = new ADListOfGroupDialog(m_shell ? m_shell : window(), m_tab, leaveOut);
            picker->show();
        });
}

void UserGroupMemberShipCompositeAD::viewNestedMemberOf()
{
    if (m_tab)
        GroupCommands::openNestedMemberOf(m_tab->browser(), m_tab->userDN(), m_adPrimaryGroup, m_shell ? m_shell : window());
}

} // namespace ombrel::groups::ui
