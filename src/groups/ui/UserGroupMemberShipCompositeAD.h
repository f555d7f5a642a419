#pragma once

#include "MembershipTable.h"
#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace ombrel::groups::ui {

class UserGroupMemberShipTabItem;

// The "Member of" body on Active Directory: the entry's own memberOf values (as the rows the
// opener holds) and its primary group ("Primary Group" in the DN column, no remove cell),
// sorted by name. "Search && Add " adds the entry to groups picked in the directory tree;
// "Show All Available Groups" opens the domain's other groups; a row's image removes the
// entry from that group.
class UserGroupMemberShipCompositeAD : public QWidget
{
    Q_OBJECT
public:
    UserGroupMemberShipCompositeAD(UserGroupMemberShipTabItem *tab, QWidget *shell,
                                   const QList<browser::OmbrelAttribute> &rows);

    MembershipTable *table() const { return m_table; }
    QLabel *memberOfLabel() const { return m_memberOfLabel; }
    std::optional<QString> adPrimaryGroup() const { return m_adPrimaryGroup; }

    void searchAndAdd();
    void showAllAvailableGroups();
    void viewNestedMemberOf();

Q_SIGNALS:
    void listShown();

private:
    QPointer<UserGroupMemberShipTabItem> m_tab;
    QWidget *m_shell;
    QList<browser::OmbrelAttribute> m_rows;
    std::optional<QString> m_adPrimaryGroup;
    MembershipTable *m_table = nullptr;
    QLabel *m_memberOfLabel = nullptr;
};

} // namespace ombrel::groups::ui
