#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

class GroupMemberShipTabItem;

// "View/Edit Members": the members tab of one group in a window of its own (not modal). A
// connection tab keeps at most one open.
class GroupMemberShipDialog : public QDialog
{
    Q_OBJECT
public:
    GroupMemberShipDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, const QString &groupDn);

    GroupMemberShipTabItem *tabItem() const { return m_tab; }

private:
    GroupMemberShipTabItem *m_tab = nullptr;
};

} // namespace ombrel::groups::ui
