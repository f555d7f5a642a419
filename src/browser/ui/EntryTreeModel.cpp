#include "EntryTreeModel.h"

#include "OmbrelBrowserView.h"
#include "browser/LevelReader.h"
#include "util/ui/IconCache.h"

#include <QIcon>

#include <algorithm>

namespace ombrel::browser::ui {

using util::misc::LdapItem;
using util::ui::IconCache;

struct EntryTreeModel::Node
{
    QString text;
    QHash<QString, QVariant> data;
    int image = -1;
    std::optional<QColor> foreground;
    std::optional<QFont> font;
    bool placeholder = false;
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    int row() const
    {
        if (!parent)
            return 0;
        for (size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == this)
                return int(i);
        }
        return 0;
    }
    Node *addChild()
    {
        children.push_back(std::make_unique<Node>());
        children.back()->parent = this;
        return children.back().get();
    }
    void addPlaceholder() { addChild()->placeholder = true; }
};

EntryTreeModel::EntryTreeModel(QObject *parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {}

EntryTreeModel::~EntryTreeModel() = default;

EntryTreeModel::Node *EntryTreeModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex EntryTreeModel::indexOf(Node *n) const
{
    if (!n || n == m_root.get())
        return {};
    return createIndex(n->row(), 0, n);
}

void EntryTreeModel::clear()
{
    beginResetModel();
    m_root = std::make_unique<Node>();
    endResetModel();
}

QModelIndex EntryTreeModel::setRootBase(const QString &base)
{
    beginResetModel();
    m_root = std::make_unique<Node>();
    Node *root = m_root->addChild();
    root->text = base.isEmpty() ? QStringLiteral("RootDSE") : base;
    root->data.insert(QStringLiteral("childDn"), base.isEmpty() ? QStringLiteral("RootDSE") : base);
    root->data.insert(QStringLiteral("RootElement"), true);
    root->data.insert(QStringLiteral("AlreadyExpanded"), false);
    root->data.insert(QStringLiteral("HasEmptyChilds"), true);
    root->data.insert(QStringLiteral("WhatItem"), QStringLiteral("Attribute"));
    root->data.insert(QStringLiteral("ItemType"), QStringLiteral("container"));
    root->image = base.isEmpty() ? IconCache::server : IconCache::iconClosedFolder;
    root->addPlaceholder();
    endResetModel();
    return indexOf(root);
}

QModelIndex EntryTreeModel::setSearchRoot(const QHash<QString, QVariant> &data)
{
    beginResetModel();
    m_root = std::make_unique<Node>();
    Node *root = m_root->addChild();
    root->text = QStringLiteral("Search Results");
    root->data = data;
    root->data.insert(QStringLiteral("searchresults"), QStringLiteral("searchresults"));
    root->data.insert(QStringLiteral("Search"), QStringLiteral("TRUE"));
    root->data.insert(QStringLiteral("AlreadyExpanded"), true);
    root->data.insert(QStringLiteral("RootElement"), true);
    root->data.insert(QStringLiteral("childDn"), QString());
    root->data.insert(QStringLiteral("WhatItem"), QStringLiteral("Attribute"));
    root->data.insert(QStringLiteral("TreeItem.imageExpanded"), int(IconCache::iconOpenFolder));
    root->data.insert(QStringLiteral("TreeItem.imageCollapsed"), int(IconCache::iconClosedFolder));
    root->image = IconCache::iconClosedFolder;
    endResetModel();
    return indexOf(root);
}

void EntryTreeModel::addChildren(const QModelIndex &item, const QList<LdapItem> &entries, bool fullDn,
                                 const std::optional<bool> &searchFlag)
{
    Node *parent = node(item);
    if (entries.isEmpty())
        return;
    const int first = int(parent->children.size());
    beginInsertRows(item, first, first + int(entries.size()) - 1);
    parent->children.reserve(parent->children.size() + size_t(entries.size()));
    for (const LdapItem &entry : entries) {
        Node *child = parent->addChild();
        child->text = fullDn ? entry.getDn() : LevelReader::displayName(entry.getDn());
        child->data.insert(QStringLiteral("childDn"), entry.getDn());
        child->data.insert(QStringLiteral("parentDn"), entry.getParentDn());
        child->data.insert(QStringLiteral("AlreadyExpanded"), false);
        child->data.insert(QStringLiteral("WhatItem"), QStringLiteral("Attribute"));
        if (searchFlag)
            child->data.insert(QStringLiteral("SearchFlag"), *searchFlag ? QStringLiteral("true")
                                                                         : QStringLiteral("false"));
        // The image, type and placeholder by entry type (the rule of the tab's tree items).
        const QString type = entry.getEntryType().value_or(QString());
        const int number = OmbrelBrowserView::imageOfEntryType(type);
        const std::optional<QString> hasChild = entry.getHasChild();
        bool placeholder = false;
        if (number >= 0) {
            child->image = number;
            child->data.insert(QStringLiteral("ItemType"), type);
            placeholder = !hasChild || hasChild->compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        } else {
            child->image = IconCache::iconClosedFolder;
            child->data.insert(QStringLiteral("ItemType"), QStringLiteral("container"));
            placeholder = !(hasChild && hasChild->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0);
        }
        child->data.insert(QStringLiteral("TreeItem.imageExpanded"),
                           number >= 0 ? number : int(IconCache::iconOpenFolder));
        child->data.insert(QStringLiteral("TreeItem.imageCollapsed"),
                           number >= 0 ? number : int(IconCache::iconClosedFolder));
        // A search result shows no expander: its entries are browsed in the main tree.
        placeholder = placeholder && !searchFlag.value_or(false);
        child->data.insert(QStringLiteral("HasEmptyChilds"), placeholder);
        if (placeholder)
            child->addPlaceholder();
    }
    endInsertRows();
}

void EntryTreeModel::removeChildren(const QModelIndex &item)
{
    Node *n = node(item);
    if (n->children.empty())
        return;
    beginRemoveRows(item, 0, int(n->children.size()) - 1);
    n->children.clear();
    endRemoveRows();
}

void EntryTreeModel::resetToPlaceholder(const QModelIndex &item)
{
    removeChildren(item);
    Node *n = node(item);
    beginInsertRows(item, 0, 0);
    n->addPlaceholder();
    endInsertRows();
    n->data.insert(QStringLiteral("AlreadyExpanded"), false);
    n->data.insert(QStringLiteral("HasEmptyChilds"), true);
}

QVariant EntryTreeModel::itemData(const QModelIndex &item, const QString &key) const
{
    return item.isValid() ? node(item)->data.value(key) : QVariant();
}

void EntryTreeModel::setItemData(const QModelIndex &item, const QString &key, const QVariant &value)
{
    if (item.isValid())
        node(item)->data.insert(key, value);
}

QString EntryTreeModel::text(const QModelIndex &item) const
{
    return item.isValid() ? node(item)->text : QString();
}

void EntryTreeModel::setText(const QModelIndex &item, const QString &text)
{
    if (!item.isValid())
        return;
    node(item)->text = text;
    Q_EMIT dataChanged(item, item, {Qt::DisplayRole});
}

void EntryTreeModel::setForeground(const QModelIndex &item, const std::optional<QColor> &colour)
{
    if (!item.isValid())
        return;
    node(item)->foreground = colour;
    Q_EMIT dataChanged(item, item, {Qt::ForegroundRole});
}

void EntryTreeModel::setFont(const QModelIndex &item, const std::optional<QFont> &font)
{
    if (!item.isValid())
        return;
    node(item)->font = font;
    Q_EMIT dataChanged(item, item, {Qt::FontRole});
}

int EntryTreeModel::imageNumber(const QModelIndex &item) const
{
    return item.isValid() ? node(item)->image : -1;
}

void EntryTreeModel::setTreeItemImage(const QModelIndex &item, const QString &entryType)
{
    if (!item.isValid())
        return;
    const int number = OmbrelBrowserView::imageOfEntryType(entryType);
    if (number < 0)
        return;
    Node *n = node(item);
    n->image = number;
    n->data.insert(QStringLiteral("ItemType"), entryType);
    n->data.insert(QStringLiteral("TreeItem.imageExpanded"), number);
    n->data.insert(QStringLiteral("TreeItem.imageCollapsed"), number);
    Q_EMIT dataChanged(item, item, {Qt::DecorationRole});
}

bool EntryTreeModel::isPlaceholder(const QModelIndex &item) const
{
    return item.isValid() && node(item)->placeholder;
}

QModelIndex EntryTreeModel::findDn(const QString &dn, const QModelIndex &from) const
{
    Node *start = node(from);
    std::vector<Node *> pending{start};
    while (!pending.empty()) {
        Node *n = pending.back();
        pending.pop_back();
        if (n != m_root.get() && !n->placeholder
            && n->data.value(QStringLiteral("childDn")).toString().compare(dn, Qt::CaseInsensitive) == 0)
            return indexOf(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            pending.push_back(it->get());
    }
    return {};
}

void EntryTreeModel::sortTreeItems(const QModelIndex &item)
{
    Node *n = node(item);
    if (n->children.size() < 2)
        return;
    Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(item)});
    const QModelIndexList before = persistentIndexList();
    std::vector<Node *> moved;
    for (const QModelIndex &p : before)
        moved.push_back(node(p));
    std::stable_sort(n->children.begin(), n->children.end(),
                     [](const std::unique_ptr<Node> &a, const std::unique_ptr<Node> &b) {
                         return a->text.compare(b->text, Qt::CaseInsensitive) < 0;
                     });
    QModelIndexList after;
    for (Node *m : moved)
        after.append(indexOf(m));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({QPersistentModelIndex(item)});
}

QModelIndex EntryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    Node *p = node(parent);
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex EntryTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOf(node(child)->parent);
}

int EntryTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(node(parent)->children.size());
}

int EntryTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool EntryTreeModel::hasChildren(const QModelIndex &parent) const
{
    return !node(parent)->children.empty();
}

QVariant EntryTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *n = node(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return n->text;
    case Qt::DecorationRole: {
        if (n->placeholder || n->image < 0)
            return {};
        const auto &images = IconCache::instance().stockImages;
        return n->image < images.size() ? QVariant(QIcon(images.at(n->image))) : QVariant();
    }
    case Qt::ForegroundRole:
        return n->foreground ? QVariant(*n->foreground) : QVariant();
    case Qt::FontRole:
        return n->font ? QVariant(*n->font) : QVariant();
    default:
        return {};
    }
}

} // namespace ombrel::browser::ui
