#pragma once

#include "MembershipTable.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ombrel::groups::ui {

class UserGroupMemberShipTabItem;

// The "Member of" body on directories other than Active Directory: every group of the
// directory (below the connection's group containers when that limit is on), read on a
// worker and split into the groups that hold the entry ("Member of") and the others
// ("Available groups"). Membership is decided on parsed DNs with letter case folded, so a
// member value with other spacing or escaping still counts. Each search has a generation:
// the results of one superseded by "Refresh" or broken off by "Stop Fetching Groups" are
// dropped, so a stopped read never fills the tables in as if it were complete.
class UserGroupMemberShipComposite : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool filter = true;              // the name filter of the available groups
        bool primaryGroupRule = true;    // a group named as the primary group counts
    };

    UserGroupMemberShipComposite(UserGroupMemberShipTabItem *tab, QWidget *shell, Options options);
    ~UserGroupMemberShipComposite() override;

    MembershipTable *topTable() const { return m_top; }
    MembershipTable *bottomTable() const { return m_bottom; }
    QLabel *memberOfLabel() const { return m_memberOfLabel; }
    QLabel *availableGroupsLabel() const { return m_availableLabel; }
    QLineEdit *filterText() const { return m_filter; }
    QLabel *containerLink() const { return m_containerLink; }
    QPushButton *stopButton() const { return m_stop; }
    bool isSearching() const { return m_searching; }

    // "Stop Fetching Groups" or "Refresh", by the button's caption.
    void stopOrRefresh();
    void specifyGroupContainers();
    // The link's text as the connection's container switch says.
    void updateContainerLink();

Q_SIGNALS:
    void searchFinished();

private:
    void searchForGroups();

    QPointer<UserGroupMemberShipTabItem> m_tab;
    QWidget *m_shell;
    Options m_options;
    std::optional<QString> m_adPrimaryGroup;
    MembershipTable *m_top = nullptr;
    MembershipTable *m_bottom = nullptr;
    QLabel *m_memberOfLabel = nullptr;
    QLabel *m_availableLabel = nullptr;
    QLineEdit *m_filter = nullptr;
    QLabel *m_containerLink = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
    bool m_searching = false;
    int m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_token;
};

} // namespace ombrel::groups::ui
