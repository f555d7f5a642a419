#pragma once

#include "MembershipTable.h"
#include "groups/util/MemberOfDO.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ombrel::groups::ui {

class UserGroupMemberShipTabItem;

// "Available Groups": every group of the Active Directory domain the entry is not yet a
// direct member of (read on a worker), filtered by name. A row's image adds the entry to
// that group; the row then moves into the tab's member-of table. While open, its table and
// label are the tab's available-groups table and label.
class ADListOfGroupDialog : public QDialog
{
    Q_OBJECT
public:
    ADListOfGroupDialog(QWidget *parent, UserGroupMemberShipTabItem *tab, const QList<util::MemberOfDO> &current);
    ~ADListOfGroupDialog() override;

    MembershipTable *table() const { return m_table; }
    QLabel *availableGroupLabel() const { return m_label; }
    QLineEdit *filterText() const { return m_filter; }
    QPushButton *stopButton() const { return m_stop; }
    bool isSearching() const { return m_searching; }

    void stopOrRefresh();

Q_SIGNALS:
    void searchFinished();

private:
    void startSearch();

    QPointer<UserGroupMemberShipTabItem> m_tab;
    QList<util::MemberOfDO> m_current;
    MembershipTable *m_table = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_filter = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
    bool m_searching = false;
    int m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_token;
};

} // namespace ombrel::groups::ui
