#pragma once

#include "MembershipTable.h"
#include "ldap/LDAPModification.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QTabWidget;
class QWidget;

namespace ombrel::browser {
class OmbrelAttribute;
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

// The "Member of" tab of one entry and the state its views share: the member-of table and,
// where there is one, the available-groups table (the body's, or an open group picker's),
// their labels and counts. A change of one membership moves its row between the tables when
// it succeeds; widgets that are gone by then are left alone.
class UserGroupMemberShipTabItem : public QObject
{
    Q_OBJECT
public:
    UserGroupMemberShipTabItem(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &userDn,
                               const std::optional<QString> &primaryGroupId, QObject *parent = nullptr);

    // Adds the tab "Member of" with the body that suits the directory (Active Directory: the
    // entry's own memberOf values; others: every group, split) and returns its page.
    QWidget *createTabItem(QTabWidget *folder, QWidget *shell, const QList<browser::OmbrelAttribute> &rows);
    // The body alone (for windows of their own).
    QWidget *createBody(QWidget *shell, const QList<browser::OmbrelAttribute> &rows);

    const std::shared_ptr<browser::OmbrelBrowser> &browser() const { return m_browser; }
    QString userDN() const { return m_userDn; }
    std::optional<QString> primaryGroupId() const { return m_primaryGroupId; }

    // Starts one change for the row (delete from the member-of table, add from an available
    // table); on success the row moves.
    void startChange(QWidget *parent, ldap::LDAPModification::Op op, const RowPtr &row);
    // What a successful change does to the tables, labels and counts.
    void changeSucceeded(ldap::LDAPModification::Op op, const RowPtr &row);
    // Writes the counts into the labels ("Member of (n) :", and `availablePrefix` + n + ") :").
    void showTopCount(int count);
    void showBottomCount(int count, const QString &availablePrefix);

    QPointer<MembershipTable> topTableViewer;
    QPointer<MembershipTable> bottomTableViewer;
    QPointer<QLabel> memberOfLabel;
    QPointer<QLabel> availableGroupsLabel;
    int topCount = 0;
    int bottomCount = 0;

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_userDn;
    std::optional<QString> m_primaryGroupId;
};

// The columns of member-of and available-groups tables ("Group Name", "DN", and the add or
// remove image; the primary-group row has no remove cell).
QList<MembershipTableModel::Column> memberOfColumns(bool top);

} // namespace ombrel::groups::ui
