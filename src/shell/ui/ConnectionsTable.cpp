#include "ConnectionsTable.h"

#include "NotBuiltYet.h"
#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "connection/ConnectionDO.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>

namespace ombrel::shell::ui {

using browser::maintable::ui::ColumnViewerSorter;
using singletons::ReadWriteFileSingleton;

namespace {

const QString anchor = QStringLiteral("ombrel::shell::OmbrelMainApp");

class NameSorter : public ColumnViewerSorter
{
public:
    using ColumnViewerSorter::ColumnViewerSorter;

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        return e1.data().toString().compare(e2.data().toString(), Qt::CaseInsensitive);
    }
};

} // namespace

ConnectionsTable::ConnectionsTable(QWidget *parent) : QTableView(parent), m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("connectionsTable"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("Connection Name")});
    const QPixmap image = util::ui::SWTResourceManager::getImage(anchor, QStringLiteral("images/LdapConnections_16x16.gif"));
    const QString current = ReadWriteFileSingleton::getConnectionName();
    int selectRow = -1;
    for (const auto &c : ReadWriteFileSingleton::getConnectionList()) {
        if (!c)
            continue;
        auto *item = new QStandardItem(QIcon(image), c->getConnectionName());
        item->setEditable(false);
        if (selectRow < 0 && !current.isEmpty() && c->getConnectionName() == current)
            selectRow = m_model->rowCount();
        m_model->appendRow(item);
    }
    auto *proxy = new ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(m_model);
    setModel(proxy);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setSectionsMovable(true);
    auto *sorter = new NameSorter(this, 0);
    sorter->setSorter(sorter, ColumnViewerSorter::ASC);
    if (selectRow >= 0) {
        const QModelIndex index = proxy->mapFromSource(m_model->index(selectRow, 0));
        setCurrentIndex(index);
        scrollTo(index);
    }
}

QStringList ConnectionsTable::shownNames() const
{
    QStringList names;
    for (int row = 0; row < model()->rowCount(); ++row)
        names << model()->index(row, 0).data().toString();
    return names;
}

std::shared_ptr<connection::ConnectionDO> ConnectionsTable::selectedConnection() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return nullptr;
    const QString name = rows.first().data().toString();
    return ReadWriteFileSingleton::getConnectionDOOrNull(name);
}

void ConnectionsTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The single column is as wide as the table's client area.
    setColumnWidth(0, viewport()->width());
}

QMenu *ConnectionsTable::createTableMenu()
{
    auto *menu = new QMenu(this);
    const auto image = [](const QString &path) {
        return QIcon(util::ui::SWTResourceManager::getImage(anchor, path));
    };
    const bool haveRow = selectedConnection() != nullptr;
    const auto notBuilt = [this](const QString &command) {
        return [this, command] { showNotInThisBuildYet(this, command); };
    };
    menu->addAction(image(QStringLiteral("images/NewWindow_16x16.gif")), QStringLiteral("New Connection"), this,
                    notBuilt(QStringLiteral("New Connection")));
    menu->addAction(image(QStringLiteral("images/Icon_OpenFolder_16x16.gif")), QStringLiteral("Open Connection"), this,
                    notBuilt(QStringLiteral("Open Connection")))
        ->setEnabled(haveRow);
    menu->addSeparator();
    menu->addAction(image(QStringLiteral("images/Copy_16x16.gif")), QStringLiteral("Copy Connection"), this, [this] {
            OmbrelMainApp::setCopyConnectionDO(selectedConnection());
        })->setEnabled(haveRow);
    menu->addAction(image(QStringLiteral("images/Paste_16x16.gif")), QStringLiteral("PasteConnection"), this,
                    notBuilt(QStringLiteral("PasteConnection")))
        ->setEnabled(OmbrelMainApp::getCopyConnectionDO() != nullptr);
    menu->addAction(image(QStringLiteral("images/Delete_16x16.gif")), QStringLiteral("Delete Connection"), this,
                    notBuilt(QStringLiteral("Delete Connection")))
        ->setEnabled(haveRow);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Properties"), this, notBuilt(QStringLiteral("Properties")))->setEnabled(haveRow);
    return menu;
}

void ConnectionsTable::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createTableMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace ombrel::shell::ui
