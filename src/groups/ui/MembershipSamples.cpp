#include "MembershipSamples.h"

#include "GroupMemberShipTabItem.h"
#include "GroupUi.h"
#include "UserGroupMemberShipComposite.h"
#include "UserGroupMemberShipTabItem.h"
#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::groups::ui {

namespace {

// The frame the prototypes share: a tab folder with one tab and "Close".
QTabWidget *sampleFrame(QDialog *dialog, const QString &title, const QString &icon, QSize size)
{
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(GroupUi::image(icon));
    dialog->setSizeGripEnabled(true);
    dialog->resize(size);
    auto *layout = new QVBoxLayout(dialog);
    auto *folder = new QTabWidget;
    layout->addWidget(folder, 1);
    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return folder;
}

template<typename Window, typename... Args>
int runModal(Args &&...args)
{
    Window window(nullptr, std::forward<Args>(args)...);
    window.exec();
    return 0;
}

} // namespace

GroupMemberShipTestDialog::GroupMemberShipTestDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                                     const QString &groupDn)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("groupMemberShipTestDialog"));
    QTabWidget *folder = sampleFrame(this, QStringLiteral("View/Edit Members"), QStringLiteral("images/Groupmanagement_24x32.gif"),
                               QSize(600, 550));
    folder->addTab(new GroupMemberShipTabItem(std::move(browser), groupDn, this,
                                              GroupMemberShipTabItem::Options{.multiSelection = false, .nestedLink = false}),
                   QStringLiteral("View/Edit Members"));
}

UserGroupMemberShipTest::UserGroupMemberShipTest(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                                 const QString &userDn)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("userGroupMemberShipTest"));
    QTabWidget *folder = sampleFrame(this, QStringLiteral("User Group Membership Test"),
                               QStringLiteral("images/allgroupsentrymemberof.gif"), QSize(531, 591));
    auto *tab = new UserGroupMemberShipTabItem(std::move(browser), userDn, std::nullopt, this);
    folder->addTab(new UserGroupMemberShipComposite(tab, this, {.filter = false, .primaryGroupRule = false}),
                   QStringLiteral("Member of"));
}

UserAccountTest::UserAccountTest(QWidget *parent, const QString &userDn) : QDialog(parent)
{
    setObjectName(QStringLiteral("userAccountTest"));
    setProperty("userDN", userDn);
    QTabWidget *folder = sampleFrame(this, QStringLiteral("User Group Membership Test"),
                               QStringLiteral("images/allgroupsentrymemberof.gif"), QSize(531, 591));
    folder->addTab(new QWidget, QStringLiteral("Member of"));
}

int runGroupMemberShipTestSample(const QStringList &args)
{
    return runModal<GroupMemberShipTestDialog>(shell::OmbrelMainApp::currentOmbrelBrowser(), args.value(0));
}

int runUserGroupMemberShipTestSample(const QStringList &args)
{
    return runModal<UserGroupMemberShipTest>(shell::OmbrelMainApp::currentOmbrelBrowser(), args.value(0));
}

int runUserAccountTestSample(const QStringList &args)
{
    return runModal<UserAccountTest>(args.value(0));
}

} // namespace ombrel::groups::ui
