#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

// The prototype windows that stand beside the membership tab and dialogs. Nothing in the
// program opens them; each has one entry point that opens it modally on the connection tab
// in front (if any) for the DN given as the first argument, and returns 0 when it closes.
//
// "View/Edit Members" (members prototype): the members body with a single pick and without
// the nested view.
class GroupMemberShipTestDialog : public QDialog
{
    Q_OBJECT
public:
    GroupMemberShipTestDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, const QString &groupDn);
};

// "User Group Membership Test": the Member Of body of other directories without the name
// filter and without the primary-group rule.
class UserGroupMemberShipTest : public QDialog
{
    Q_OBJECT
public:
    UserGroupMemberShipTest(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, const QString &userDn);
};

// "User Group Membership Test" with an empty "Member of" page (an early form of the Account
// tab: it shows nothing and writes nothing).
class UserAccountTest : public QDialog
{
    Q_OBJECT
public:
    UserAccountTest(QWidget *parent, const QString &userDn);
};

int runGroupMemberShipTestSample(const QStringList &args);
int runUserGroupMemberShipTestSample(const QStringList &args);
int runUserAccountTestSample(const QStringList &args);

} // namespace ombrel::groups::ui
