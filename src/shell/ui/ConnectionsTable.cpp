#include "ConnectionsTable.h"

#include "CommandUnavailable.h"
#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "connection/ConnectionDO.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ConnectionListNotifier.h"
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

const QString connectionsTableAnchor = QStringLiteral("ombrel::shell::OmbrelMainApp");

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

ConnectionsTable::Commands &ConnectionsTable::commands()
{
    static Commands installed;
    return installed;
}

ConnectionsTable::ConnectionsTable(QWidget *parent) : QTableView(parent), m_model(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("connectionsTable"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("Connection Name")});
    fill();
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
    const QString current = ReadWriteFileSingleton::getConnectionName();
    if (!current.isEmpty())
        selectName(current);
    // Connections saved or removed anywhere (the wizard, another tab's list, the Open
    // Connection dialog) show here while the list is open; the selected one stays selected.
    connect(singletons::ConnectionListNotifier::instance(), &singletons::ConnectionListNotifier::changed, this,
            [this] {
                const QModelIndex current = currentIndex();
                const QString selected = current.isValid() && selectionModel()->isSelected(current)
                                             ? current.data().toString()
                                             : QString();
                reload();
                if (!selected.isEmpty())
                    selectName(selected);
            });
    connect(this, &QTableView::doubleClicked, this, [this] {
        if (commands().open)
            commands().open(this, selectedConnection());
    });
}

void ConnectionsTable::fill()
{
    const QPixmap image = util::ui::SWTResourceManager::getImage(connectionsTableAnchor, QStringLiteral("images/LdapConnections_16x16.gif"));
    m_model->removeRows(0, m_model->rowCount());
    for (const auto &c : ReadWriteFileSingleton::getConnectionList()) {
        if (!c)
            continue;
        auto *item = new QStandardItem(QIcon(image), c->getConnectionName());
        item->setEditable(false);
        m_model->appendRow(item);
    }
}

void ConnectionsTable::reload()
{
    fill();
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(model()))
        proxy->invalidate();
}

bool ConnectionsTable::selectName(const QString &name)
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (index.data().toString() == name) {
            setCurrentIndex(index);
            selectRow(row);
            scrollTo(index);
            return true;
        }
    }
    return false;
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
        return QIcon(util::ui::SWTResourceManager::getImage(connectionsTableAnchor, path));
    };
    const bool haveRow = selectedConnection() != nullptr;
    menu->addAction(image(QStringLiteral("images/NewWindow_16x16.gif")), QStringLiteral("New Connection"), this,
                    [this] {
                        if (commands().newConnection)
                            commands().newConnection(this);
                        reload();
                    });
    menu->addAction(image(QStringLiteral("images/Icon_OpenFolder_16x16.gif")), QStringLiteral("Open Connection"), this,
                    [this] {
                        if (commands().open)
                            commands().open(this, selectedConnection());
                    })
        ->setEnabled(haveRow);
    menu->addSeparator();
    menu->addAction(image(QStringLiteral("images/Copy_16x16.gif")), QStringLiteral("Copy Connection"), this,
                    [this] {
                        if (commands().copy)
                            commands().copy(selectedConnection());
                    })
        ->setEnabled(haveRow);
    menu->addAction(image(QStringLiteral("images/Paste_16x16.gif")), QStringLiteral("PasteConnection"), this, [this] {
            if (const auto pasted = commands().paste ? commands().paste() : nullptr) {
                reload();
                selectName(pasted->getConnectionName());
            }
        })->setEnabled(OmbrelMainApp::getCopyConnectionDO() != nullptr);
    menu->addAction(image(QStringLiteral("images/Delete_16x16.gif")), QStringLiteral("Delete Connection"), this,
                    [this] {
                        if (commands().remove && commands().remove(selectedConnection()))
                            reload();
                    })
        ->setEnabled(haveRow);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Properties"), this, [this] {
            const auto d = selectedConnection();
            if (d && commands().edit && commands().edit(this, d)) {
                reload();
                selectName(d->getConnectionName());
            }
        })->setEnabled(haveRow);
    return menu;
}

void ConnectionsTable::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createTableMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace ombrel::shell::ui
