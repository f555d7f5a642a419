#include "SpecifyGroupContainersDialog.h"

#include "GroupUi.h"
#include "browser/OmbrelBrowser.h"
#include "groups/GroupReaders.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/LinkLabel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::groups::ui {

using singletons::ReadWriteFileSingleton;
using Row = util::MemberOfDONested;

SpecifyGroupContainersDialog::SpecifyGroupContainersDialog(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser,
                                                           QLabel *link)
    : QDialog(parent), m_browser(std::move(browser)), m_link(link)
{
    setObjectName(QStringLiteral("specifyGroupContainersDialog"));
    setWindowTitle(QStringLiteral("Specify Group Containers"));
    setSizeGripEnabled(true);
    resize(shell::OmbrelMainApp::windowsPlatform() ? QSize(500, 450) : QSize(600, 550));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("<b>Specify Group Containers</b><br>By default the application searches the complete "
                                            "directory tree for group and members. To constraint the search, you can specify "
                                            "the group containers"));
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto *grid = new QGridLayout;
    m_switch = new QCheckBox(QStringLiteral("Search for groups in the following containers only"));
    auto *add = new QPushButton(QStringLiteral("Add Group Containers"));
    grid->addWidget(m_switch, 0, 0);
    grid->addWidget(add, 0, 2);
    MembershipTableModel::Column name{QStringLiteral("Container Name"), [](const Row &r) { return r.groupName; },
                                      [](const Row &r) { return r.groupName; },
                                      [](const Row &) { return GroupUi::image(QStringLiteral("images/Icon_ClosedFolder_16x16.gif")); }};
    MembershipTableModel::Column dn{QStringLiteral("DN"), [](const Row &r) { return r.dn; }, [](const Row &r) { return r.dn; }, {}};
    MembershipTableModel::Column del{QString(), [](const Row &) { return QStringLiteral("Delete"); }, {}, {}, true};
    m_table = new MembershipTable({name, dn, del});
    m_table->setObjectName(QStringLiteral("containersTable"));
    m_table->setColumnShares({40, 40, 20});
    grid->addWidget(m_table, 1, 0, 1, 3);
    layout->addLayout(grid, 1);
    auto *buttons = new QDialogButtonBox;
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    m_switch->setChecked(ReadWriteFileSingleton::getSearchSpecificContainer(m_browser->connectionName()));
    connect(m_switch, &QCheckBox::toggled, this, &SpecifyGroupContainersDialog::setSwitch);
    connect(add, &QPushButton::clicked, this, &SpecifyGroupContainersDialog::addGroupContainers);
    connect(m_table, &MembershipTable::actionTriggered, this, &SpecifyGroupContainersDialog::deleteContainer);
    QList<RowPtr> rows;
    for (const util::MembersDO &m : GroupReaders::specificContinerList(m_browser->connectionName()))
        rows.append(std::make_shared<Row>(m.name, m.dn));
    m_table->setRows(rows);
}

void SpecifyGroupContainersDialog::setSwitch(bool on)
{
    if (m_switch->isChecked() != on)
        m_switch->setChecked(on);  // toggled calls back here
    ReadWriteFileSingleton::setSearchSpecificContainer(m_browser->connectionName(), on);
    if (m_link) {
        ombrel::util::ui::setLinkText(m_link, on ? QStringLiteral("Group Container Search: ON") : QStringLiteral("Specify Group Containers"));
        m_link->adjustSize();
    }
}

void SpecifyGroupContainersDialog::addContainer(const QString &dn)
{
    if (dn.isEmpty())
        return;
    const QString connection = m_browser->connectionName();
    if (ReadWriteFileSingleton::containDNForGroupSpecific(dn, connection))
        return;
    m_table->rowsModel()->append(std::make_shared<Row>(browser::OmbrelBrowser::subStringDn(dn), dn));
    ReadWriteFileSingleton::addGroupMemberToString(dn, connection);
}

void SpecifyGroupContainersDialog::addGroupContainers()
{
    const auto picked = GroupUi::picker()(this, m_browser, false);
    if (picked && !picked->isEmpty())
        addContainer(picked->first());
}

void SpecifyGroupContainersDialog::deleteContainer(const RowPtr &clicked)
{
    // The reference may be the table's own row pointer, which remove() releases: keep the row.
    const RowPtr row = clicked;
    if (!row)
        return;
    m_table->rowsModel()->remove(row);
    ReadWriteFileSingleton::removeGroupMemberFromString(row->dn, m_browser->connectionName());
}

} // namespace ombrel::groups::ui
