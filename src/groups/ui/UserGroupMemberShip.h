#pragma once

#include "browser/OmbrelAttribute.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

class UserGroupMemberShipTabItem;

// "Member Of - All Groups the entry is direct member of": the Member Of tab of one entry in a
// window of its own (not modal). A connection tab keeps at most one open.
class UserGroupMemberShip : public QDialog
{
    Q_OBJECT
public:
    UserGroupMemberShip(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, const QString &userDn,
                        const std::optional<QString> &primaryGroupId, const QList<browser::OmbrelAttribute> &rows);

    QString userDN() const { return m_userDn; }
    UserGroupMemberShipTabItem *tabItem() const { return m_tab; }

private:
    QString m_userDn;
    UserGroupMemberShipTabItem *m_tab = nullptr;
};

} // namespace ombrel::groups::ui
