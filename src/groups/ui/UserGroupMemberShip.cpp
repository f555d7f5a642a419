#include "UserGroupMemberShip.h"

#include "GroupUi.h"
#include "UserGroupMemberShipTabItem.h"
#include "shell/OmbrelMainApp.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::groups::ui {

UserGroupMemberShip::UserGroupMemberShip(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                         const QString &userDn, const std::optional<QString> &primaryGroupId,
                                         const QList<browser::OmbrelAttribute> &rows)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_userDn(userDn)
{
    setObjectName(QStringLiteral("userGroupMembership"));
    setWindowTitle(QStringLiteral("Member Of - All Groups the entry is direct member of"));
    setWindowIcon(GroupUi::image(QStringLiteral("images/allgroupsentrymemberof.gif")));
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    resize(shell::OmbrelMainApp::windowsPlatform() ? QSize(632, 706) : QSize(892, 840));
    auto *layout = new QVBoxLayout(this);
    auto *folder = new QTabWidget;
    m_tab = new UserGroupMemberShipTabItem(std::move(browser), userDn, primaryGroupId, this);
    m_tab->createTabItem(folder, parent, rows);
    layout->addWidget(folder, 1);
    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace ombrel::groups::ui
