#pragma once

#include "MembershipTable.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups::ui {

// "Specify Group Containers": the connection's switch that limits group searches to a list
// of containers, and that list (stored joined with "#42" in the connection's settings). Every
// change is stored at once; the opener's link shows whether the limit is on.
class SpecifyGroupContainersDialog : public QDialog
{
    Q_OBJECT
public:
    SpecifyGroupContainersDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, QLabel *link);

    QCheckBox *switchBox() const { return m_switch; }
    MembershipTable *table() const { return m_table; }

    void setSwitch(bool on);
    // Adds the container DN (nothing for an empty one or one listed already, exact text).
    void addContainer(const QString &dn);
    void addGroupContainers();
    void deleteContainer(const RowPtr &row);

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QPointer<QLabel> m_link;
    QCheckBox *m_switch = nullptr;
    MembershipTable *m_table = nullptr;
};

} // namespace ombrel::groups::ui
