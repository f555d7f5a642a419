#include "GroupMemberShipDialog.h"

#include "GroupMemberShipTabItem.h"
#include "GroupUi.h"
#include "shell/OmbrelMainApp.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::groups::ui {

GroupMemberShipDialog::GroupMemberShipDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                             const QString &groupDn)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("groupMemberShipDialog"));
    setWindowTitle(QStringLiteral("View/Edit Members"));
    setWindowIcon(GroupUi::image(QStringLiteral("images/Groupmanagement_24x32.gif")));
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    resize(shell::OmbrelMainApp::windowsPlatform() ? QSize(600, 550) : QSize(750, 650));
    auto *layout = new QVBoxLayout(this);
    auto *folder = new QTabWidget;
    m_tab = new GroupMemberShipTabItem(std::move(browser), groupDn, this,
                                       GroupMemberShipTabItem::Options{.multiSelection = true, .nestedLink = true});
    folder->addTab(m_tab, QStringLiteral("View/Edit Members"));
    layout->addWidget(folder, 1);
    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace ombrel::groups::ui
