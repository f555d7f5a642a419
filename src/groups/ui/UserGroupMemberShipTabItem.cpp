#include "UserGroupMemberShipTabItem.h"

#include "GroupUi.h"
#include "UserGroupMemberShipComposite.h"
#include "UserGroupMemberShipCompositeAD.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "groups/MembershipRules.h"
#include "util/ui/IconCache.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::groups::ui {

using Row = util::MemberOfDONested;

QList<MembershipTableModel::Column> memberOfColumns(bool top)
{
    MembershipTableModel::Column name{QStringLiteral("Group Name"), [](const Row &r) { return r.groupName; },
                                      [](const Row &r) { return r.groupName; },
                                      [](const Row &) { return GroupUi::stockImage(ombrel::util::ui::IconCache::grouplong); }};
    MembershipTableModel::Column dn{QStringLiteral("DN"), [](const Row &r) { return r.dn; },
                                    [](const Row &r) { return r.dn; }, {}};
    MembershipTableModel::Column action{QString(), {}, {}, [top](const Row &r) {
                                            if (top && r.dn == MembershipRules::primaryGroupMarker)
                                                return QIcon();
                                            return GroupUi::stockImage(top ? ombrel::util::ui::IconCache::removeFromEntry
                                                                           : ombrel::util::ui::IconCache::addToEntry);
                                        },
                                        true};
    return {name, dn, action};
}

UserGroupMemberShipTabItem::UserGroupMemberShipTabItem(std::shared_ptr<browser::OmbrelBrowser> browser,
                                                       const QString &userDn, const std::optional<QString> &primaryGroupId,
                                                       QObject *parent)
    : QObject(parent), m_browser(std::move(browser)), m_userDn(userDn), m_primaryGroupId(primaryGroupId)
{
}

QWidget *UserGroupMemberShipTabItem::createBody(QWidget *shell, const QList<browser::OmbrelAttribute> &rows)
{
    if (m_browser && m_browser->checkIfActiveDirectory())
        return new UserGroupMemberShipCompositeAD(this, shell, rows);
    return new UserGroupMemberShipComposite(this, shell, UserGroupMemberShipComposite::Options{});
}

QWidget *UserGroupMemberShipTabItem::createTabItem(QTabWidget *folder, QWidget *shell,
                                                   const QList<browser::OmbrelAttribute> &rows)
{
    QWidget *page = new QWidget;
    page->setObjectName(QStringLiteral("memberOfPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(createBody(shell, rows));
    folder->addTab(page, QStringLiteral("Member of"));
    return page;
}

void UserGroupMemberShipTabItem::startChange(QWidget *parent, ldap::LDAPModification::Op op, const RowPtr &row)
{
    if (!row || !m_browser)
        return;
    // An entry cannot leave its primary group here: the row has no remove cell.
    if (op == ldap::LDAPModification::DELETE && row->dn == MembershipRules::primaryGroupMarker)
        return;
    QPointer<UserGroupMemberShipTabItem> self(this);
    GroupUi::startChange(parent, m_browser, op, m_userDn, row->dn, false, this, [self, op, row] {
        if (self)
            self->changeSucceeded(op, row);
    });
}

void UserGroupMemberShipTabItem::changeSucceeded(ldap::LDAPModification::Op op, const RowPtr &row)
{
    if (op == ldap::LDAPModification::DELETE) {
        if (topTableViewer)
            topTableViewer->rowsModel()->remove(row);
        if (bottomTableViewer) {
            bottomTableViewer->rowsModel()->append(row);
            ++bottomCount;
            showBottomCount(bottomCount, QStringLiteral("Available Groups("));
        }
        showTopCount(--topCount);
    } else {
        if (topTableViewer)
            topTableViewer->rowsModel()->append(row);
        if (bottomTableViewer) {
            bottomTableViewer->rowsModel()->removeDn(row->dn);
            --bottomCount;
            showBottomCount(bottomCount, QStringLiteral("Available Groups("));
        }
        showTopCount(++topCount);
    }
}

void UserGroupMemberShipTabItem::showTopCount(int count)
{
    topCount = count;
    if (memberOfLabel)
        memberOfLabel->setText(QStringLiteral("Member of (") + QString::number(count) + QStringLiteral(") :"));
}

void UserGroupMemberShipTabItem::showBottomCount(int count, const QString &availablePrefix)
{
    bottomCount = count;
    if (availableGroupsLabel)
        availableGroupsLabel->setText(availablePrefix + QString::number(count) + QStringLiteral(") :"));
}

} // namespace ombrel::groups::ui
