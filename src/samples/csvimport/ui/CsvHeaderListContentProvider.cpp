/*
 * Presents the header list as a flat Qt table model with four columns. It keeps its own row list
 * of shared task pointers, taken in inputChanged() and then kept in step through the listener
 * calls. A toggle travels from setData() to the task, on to the list's taskChanged(), and back
 * through updateTask(), which emits dataChanged; other viewers of the same list are refreshed on
 * the same path.
 */
#include "CsvHeaderListContentProvider.h"

#include "util/ui/IconCache.h"

#include <QColor>

namespace ombrel::samples::csvimport::ui {

CsvHeaderListContentProvider::CsvHeaderListContentProvider(QObject *parent) : QAbstractTableModel(parent)
{
}

CsvHeaderListContentProvider::~CsvHeaderListContentProvider()
{
    // The list holds a bare pointer to this model, so it must still exist here unless
    // inputChanged() has already let go of it.
    if (m_list)
        m_list->removeChangeListener(this);
}

void CsvHeaderListContentProvider::inputChanged(CsvGenerateHeaderList *newInput)
{
    beginResetModel();
    if (m_list)
        m_list->removeChangeListener(this);
    m_list = newInput;
    // This copies the pointers, not the tasks. Rows that come or go later arrive only through
    // addTask() and removeTask().
    m_rows = m_list ? m_list->getTasks() : QList<std::shared_ptr<CsvHeaderTask>>();
    if (m_list)
        m_list->addChangeListener(this);
    endResetModel();
}

std::shared_ptr<CsvHeaderTask> CsvHeaderListContentProvider::taskAt(int row) const
{
    // An invalid index has row -1 and so gives null, which data() and setData() rely on.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int CsvHeaderListContentProvider::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CsvHeaderListContentProvider::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant CsvHeaderListContentProvider::data(const QModelIndex &index, int role) const
{
    const auto task = taskAt(index.row());
    if (!task)
        return {};
    switch (index.column()) {
    case 0:
        if (role == Qt::DecorationRole) {
            auto &cache = util::ui::IconCache::instance();
            cache.initResources();
            const int i = task->isSelected() ? util::ui::IconCache::checked : util::ui::IconCache::unchecked;
            // An image list that is too short gives an empty cell instead of an out-of-range
            // access.
            return i < cache.stockImages.size() ? QVariant(cache.stockImages.at(i)) : QVariant();
        }
        // The raw flag is offered under the same role that setData() accepts, so a caller can read
        // it, invert it and write it back.
        if (role == Qt::UserRole)
            return task->isSelected();
        return {};
    case 1:
        return role == Qt::DisplayRole ? QVariant(task->getActiveDirectoryAttributeName()) : QVariant();
    case 2:
        return role == Qt::DisplayRole ? QVariant(task->getAttributeName()) : QVariant();
    case 3:
        if (role == Qt::DisplayRole)
            return task->getAttributeValue();
        if (role == Qt::ForegroundRole)
            return QColor(153, 148, 148);
        return {};
    default:
        return {};
    }
}

QVariant CsvHeaderListContentProvider::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("Select"), QStringLiteral("Display Name"),
                                    QStringLiteral("LDAP Attribute Name"), QStringLiteral("Value Example")};
    return titles.value(section);
}

Qt::ItemFlags CsvHeaderListContentProvider::flags(const QModelIndex &index) const
{
    // The base flags make no cell editable or user-checkable, so a toggle has to come from code
    // that calls setData() with Qt::UserRole.
    return QAbstractTableModel::flags(index);
}

bool CsvHeaderListContentProvider::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const auto task = taskAt(index.row());
    if (!task || index.column() != 0 || role != Qt::UserRole)
        return false;
    task->setSelected(value.toBool());
    if (m_list)
        m_list->taskChanged(task);
    return true;
}

void CsvHeaderListContentProvider::addTask(const std::shared_ptr<CsvHeaderTask> &task)
{
    // First and last are both the old size: with 3 rows, the new one becomes row 3.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(task);
    endInsertRows();
}

void CsvHeaderListContentProvider::removeTask(const std::shared_ptr<CsvHeaderTask> &task)
{
    const int row = int(m_rows.indexOf(task));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void CsvHeaderListContentProvider::updateTask(const std::shared_ptr<CsvHeaderTask> &task)
{
    const int row = int(m_rows.indexOf(task));
    // Column 3 is the last one; it has to follow columnCount() if a column is added.
    if (row >= 0)
        Q_EMIT dataChanged(index(row, 0), index(row, 3));
}

} // namespace ombrel::samples::csvimport::ui
