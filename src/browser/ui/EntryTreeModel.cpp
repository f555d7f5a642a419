#include "EntryTreeModel.h"

#include "OmbrelBrowserView.h"
#include "browser/LevelReader.h"
#include "ldap/LDAPDN.h"
#include "progressmonitor/EntryDnRewriter.h"
#include "util/ui/IconCache.h"

#include <QDataStream>
#include <QIODevice>
#include <QIcon>
#include <QMimeData>

#include <algorithm>
#include <new>

namespace ombrel::browser::ui {

using util::misc::LdapItem;
using util::ui::IconCache;

// One item. The keys every entry item carries are plain fields (a level can hold a hundred
// thousand items); any other key goes to a small table made on first use.
//
// The items of a level added in one batch are made in one block of storage that their parent
// keeps (one allocation per batch instead of one per item); a Node::Ptr destroys such an item
// in place and the block is released with the parent, or when the parent's children are all
// removed. Every item of a block is owned by a descendant of the block's owner, so the block
// outlives them. The text of an entry item that shows its first RDN is made the first time it
// is asked for: only the rows painted ever need it.
struct EntryTreeModel::Node
{
    struct Delete
    {
        void operator()(Node *n) const
        {
            if (n->inBlock)
                n->~Node();
            else
                delete n;
        }
    };
    using Ptr = std::unique_ptr<Node, Delete>;
    // Storage for `capacity` items, made uninitialised; its items are constructed in place
    // and destroyed by their owners.
    struct Block
    {
        explicit Block(size_t capacity) : storage(std::allocator<Node>().allocate(capacity)), capacity(capacity) {}
        ~Block() { std::allocator<Node>().deallocate(storage, capacity); }
        Block(const Block &) = delete;
        Block &operator=(const Block &) = delete;
        Node *storage;
        size_t capacity;
        size_t used = 0;
    };

    QString childDn;
    QString parentDn;
    QString itemType;
    // What few items have, made on first use: the other keys, a colour or font of their own,
    // the blocks of their children (kept small so that a level of many items stays small).
    struct Rare
    {
        QHash<QString, QVariant> extra;
        std::optional<QColor> foreground;
        std::optional<QFont> font;
        std::vector<std::unique_ptr<Block>> blocks;
    };
    // Declared before the children: they are destroyed first.
    std::unique_ptr<Rare> rare;
    Node *parent = nullptr;
    std::vector<Ptr> children;
    qint16 image = -1;
    bool placeholder = false;
    bool alreadyExpanded = false;
    bool hasEmptyChilds = false;
    bool hasParentDn = false;
    bool inBlock = false;
    // The text is the first RDN of childDn, made on first use.
    mutable bool textFromDn = false;
    qint8 searchFlag = -1;  // -1: not set

private:
    mutable QString m_text;

public:
    const QString &text() const
    {
        if (textFromDn) {
            m_text = LevelReader::displayName(childDn);
            textFromDn = false;
        }
        return m_text;
    }
    void setText(const QString &t)
    {
        m_text = t;
        textFromDn = false;
    }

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
        children.push_back(Ptr(new Node));
        children.back()->parent = this;
        return children.back().get();
    }
    // A child made in the block `block` (which this item or an ancestor of it owns).
    Node *addChildIn(Block &block)
    {
        Q_ASSERT(block.used < block.capacity);
        Node *n = new (block.storage + block.used) Node;
        ++block.used;
        n->inBlock = true;
        n->parent = this;
        children.push_back(Ptr(n));
        return n;
    }
    void addPlaceholder() { addChild()->placeholder = true; }
    void addPlaceholderIn(Block &block) { addChildIn(block)->placeholder = true; }
    Rare &rareData()
    {
        if (!rare)
            rare = std::make_unique<Rare>();
        return *rare;
    }
    // Removes every child; the blocks their items were made in go with them.
    void clearChildren()
    {
        children.clear();
        if (rare)
            rare->blocks.clear();
    }

    QVariant value(const QString &key) const
    {
        if (key == QLatin1String("childDn"))
            return placeholder ? QVariant() : QVariant(childDn);
        if (key == QLatin1String("parentDn"))
            return hasParentDn ? QVariant(parentDn) : QVariant();
        if (key == QLatin1String("AlreadyExpanded"))
            return alreadyExpanded;
        if (key == QLatin1String("HasEmptyChilds"))
            return hasEmptyChilds;
        if (key == QLatin1String("ItemType"))
            return itemType.isNull() ? QVariant() : QVariant(itemType);
        if (key == QLatin1String("WhatItem"))
            return placeholder ? QVariant() : QVariant(QStringLiteral("Attribute"));
        if (key == QLatin1String("SearchFlag"))
            return searchFlag < 0 ? QVariant() : QVariant(searchFlag ? QStringLiteral("true") : QStringLiteral("false"));
        if (rare && rare->extra.contains(key))
            return rare->extra.value(key);
        if (key == QLatin1String("TreeItem.imageExpanded") && image >= 0)
            return image == IconCache::iconClosedFolder ? int(IconCache::iconOpenFolder) : int(image);
        if (key == QLatin1String("TreeItem.imageCollapsed") && image >= 0)
            return int(image);
        return {};
    }
    void setValue(const QString &key, const QVariant &v)
    {
        if (key == QLatin1String("childDn")) {
            // A text still to be made from the DN keeps the DN it was given with.
            if (textFromDn)
                text();
            childDn = v.toString();
        } else if (key == QLatin1String("parentDn")) {
            parentDn = v.toString();
            hasParentDn = v.isValid();
        } else if (key == QLatin1String("AlreadyExpanded"))
            alreadyExpanded = v.toBool();
        else if (key == QLatin1String("HasEmptyChilds"))
            hasEmptyChilds = v.toBool();
        else if (key == QLatin1String("ItemType"))
            itemType = v.toString();
        else if (key == QLatin1String("SearchFlag"))
            searchFlag = v.isValid() ? qint8(v.toString() == QLatin1String("true")) : qint8(-1);
        else {
            rareData().extra.insert(key, v);
        }
    }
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
    root->setText(base.isEmpty() ? QStringLiteral("RootDSE") : base);
    root->setValue(QStringLiteral("childDn"), base.isEmpty() ? QStringLiteral("RootDSE") : base);
    root->setValue(QStringLiteral("RootElement"), true);
    root->setValue(QStringLiteral("AlreadyExpanded"), false);
    root->setValue(QStringLiteral("HasEmptyChilds"), true);
    root->setValue(QStringLiteral("ItemType"), QStringLiteral("container"));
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
    root->setText(QStringLiteral("Search Results"));
    for (auto it = data.begin(); it != data.end(); ++it)
        root->setValue(it.key(), it.value());
    root->setValue(QStringLiteral("searchresults"), QStringLiteral("searchresults"));
    root->setValue(QStringLiteral("Search"), QStringLiteral("TRUE"));
    root->setValue(QStringLiteral("AlreadyExpanded"), true);
    root->setValue(QStringLiteral("RootElement"), true);
    root->setValue(QStringLiteral("childDn"), QString());
    root->setValue(QStringLiteral("WhatItem"), QStringLiteral("Attribute"));
    root->setValue(QStringLiteral("TreeItem.imageExpanded"), int(IconCache::iconOpenFolder));
    root->setValue(QStringLiteral("TreeItem.imageCollapsed"), int(IconCache::iconClosedFolder));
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
    // The image of the last entry type met: a level mostly holds one or two types.
    QString lastType;
    int lastNumber = OmbrelBrowserView::imageOfEntryType(lastType);
    const auto placeholderOf = [&](const LdapItem &entry) {
        // The image, type and placeholder by entry type (the rule of the tab's tree items).
        const QString type = entry.entryType.value_or(QString());
        if (type != lastType) {
            lastType = type;
            lastNumber = OmbrelBrowserView::imageOfEntryType(type);
        }
        const std::optional<QString> &hasChild = entry.hasChild;
        bool placeholder = false;
        if (lastNumber >= 0)
            placeholder = !hasChild || hasChild->compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        else
            placeholder = !(hasChild && hasChild->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0);
        // A search result shows no expander: its entries are browsed in the main tree.
        return placeholder && !searchFlag.value_or(false);
    };
    // One block for the batch: its items and their placeholders.
    size_t placeholders = 0;
    for (const LdapItem &entry : entries)
        placeholders += placeholderOf(entry) ? 1 : 0;
    auto &blocks = parent->rareData().blocks;
    blocks.push_back(std::make_unique<Node::Block>(size_t(entries.size()) + placeholders));
    Node::Block &block = *blocks.back();
    for (const LdapItem &entry : entries) {
        Node *child = parent->addChildIn(block);
        // The keys every entry item carries, set on the fields that hold them.
        child->childDn = entry.dn;
        if (fullDn)
            child->setText(wholeDnText(entry.dn));
        else
            child->textFromDn = true;
        child->parentDn = entry.parentDn;
        child->hasParentDn = true;
        child->alreadyExpanded = false;
        if (searchFlag)
            child->searchFlag = *searchFlag ? 1 : 0;
        const bool placeholder = placeholderOf(entry);
        if (lastNumber >= 0) {
            child->image = qint16(lastNumber);
            child->itemType = lastType;
        } else {
            child->image = IconCache::iconClosedFolder;
            child->itemType = QStringLiteral("container");
        }
        child->hasEmptyChilds = placeholder;
        if (placeholder)
            child->addPlaceholderIn(block);
    }
    endInsertRows();
}

void EntryTreeModel::removeChildren(const QModelIndex &item)
{
    Node *n = node(item);
    if (n->children.empty())
        return;
    beginRemoveRows(item, 0, int(n->children.size()) - 1);
    n->clearChildren();
    endRemoveRows();
}

void EntryTreeModel::resetToPlaceholder(const QModelIndex &item)
{
    removeChildren(item);
    Node *n = node(item);
    beginInsertRows(item, 0, 0);
    n->addPlaceholder();
    endInsertRows();
    n->setValue(QStringLiteral("AlreadyExpanded"), false);
    n->setValue(QStringLiteral("HasEmptyChilds"), true);
}

void EntryTreeModel::removeItem(const QModelIndex &item)
{
    if (!item.isValid())
        return;
    Node *n = node(item);
    const QModelIndex parentIndex = item.parent();
    Node *p = n->parent;
    const int row = n->row();
    beginRemoveRows(parentIndex, row, row);
    p->children.erase(p->children.begin() + row);
    endRemoveRows();
}

QVariant EntryTreeModel::itemData(const QModelIndex &item, const QString &key) const
{
    return item.isValid() ? node(item)->value(key) : QVariant();
}

void EntryTreeModel::setItemData(const QModelIndex &item, const QString &key, const QVariant &value)
{
    if (item.isValid())
        node(item)->setValue(key, value);
}

void EntryTreeModel::setItemDn(const QModelIndex &item, const QString &dn)
{
    if (!item.isValid() || node(item)->placeholder)
        return;
    Node *top = node(item);
    const QString oldDn = top->childDn;
    top->setValue(QStringLiteral("childDn"), dn);
    if (oldDn.compare(dn, Qt::CaseSensitive) == 0)
        return;
    std::vector<Node *> pending;
    for (const auto &child : top->children)
        pending.push_back(child.get());
    while (!pending.empty()) {
        Node *n = pending.back();
        pending.pop_back();
        if (n->placeholder)
            continue;
        // An item that shows its whole DN (a result tree's) shows the new one; an RDN stays.
        const bool wholeDnShown = showsWholeDn(indexOf(n));
        if (const auto moved = progressmonitor::EntryDnRewriter::rebase(n->childDn, oldDn, dn)) {
            n->setValue(QStringLiteral("childDn"), *moved);
            if (wholeDnShown) {
                n->setText(wholeDnText(*moved));
                const QModelIndex at = indexOf(n);
                Q_EMIT dataChanged(at, at, {Qt::DisplayRole});
            }
        }
        if (n->hasParentDn) {
            if (const auto movedParent = progressmonitor::EntryDnRewriter::rebase(n->parentDn, oldDn, dn))
                n->parentDn = *movedParent;
        }
        for (const auto &child : n->children)
            pending.push_back(child.get());
    }
}

QString EntryTreeModel::wholeDnText(const QString &dn)
{
    return ldap::LDAPDN::readable(dn);
}

bool EntryTreeModel::showsWholeDn(const QModelIndex &item) const
{
    if (!item.isValid())
        return false;
    const Node *n = node(item);
    if (n->placeholder || n->childDn.isEmpty())
        return false;
    return n->text().compare(n->childDn, Qt::CaseInsensitive) == 0 || n->text() == wholeDnText(n->childDn);
}

QString EntryTreeModel::text(const QModelIndex &item) const
{
    return item.isValid() ? node(item)->text() : QString();
}

void EntryTreeModel::setText(const QModelIndex &item, const QString &text)
{
    if (!item.isValid())
        return;
    node(item)->setText(text);
    Q_EMIT dataChanged(item, item, {Qt::DisplayRole});
}

void EntryTreeModel::setForeground(const QModelIndex &item, const std::optional<QColor> &colour)
{
    if (!item.isValid())
        return;
    if (colour || node(item)->rare)
        node(item)->rareData().foreground = colour;
    Q_EMIT dataChanged(item, item, {Qt::ForegroundRole});
}

void EntryTreeModel::setFont(const QModelIndex &item, const std::optional<QFont> &font)
{
    if (!item.isValid())
        return;
    if (font || node(item)->rare)
        node(item)->rareData().font = font;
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
    n->image = qint16(number);
    n->setValue(QStringLiteral("ItemType"), entryType);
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
            && n->childDn.compare(dn, Qt::CaseInsensitive) == 0)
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
                     [](const Node::Ptr &a, const Node::Ptr &b) {
                         return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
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
        return n->text();
    case Qt::EditRole:
        // The in-place rename starts from the entry's RDN in the one spelling that reads back
        // as that RDN ("cn=bs\,x", "l=Here+uid=nine"); the shown text has its escapes undone
        // and would name another entry. An item that shows its whole DN starts from that DN
        // as it is written, for the same reason.
        if (!n->placeholder && n->childDn.contains(QLatin1Char(','))
            && n->text() == LevelReader::displayName(n->childDn))
            return ldap::LDAPDN::rdnText(n->childDn);
        if (showsWholeDn(index))
            return n->childDn;
        return n->text();
    case Qt::DecorationRole: {
        if (n->placeholder || n->image < 0)
            return {};
        const auto &images = IconCache::instance().stockImages;
        return n->image < images.size() ? QVariant(QIcon(images.at(n->image))) : QVariant();
    }
    case Qt::ForegroundRole:
        return n->rare && n->rare->foreground ? QVariant(*n->rare->foreground) : QVariant();
    case Qt::FontRole:
        return n->rare && n->rare->font ? QVariant(*n->rare->font) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags EntryTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (index.isValid() && !node(index)->placeholder) {
        f |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
        // Roots (a base, "RootDSE", "Search Results") are no entries to move.
        if (node(index)->parent != m_root.get())
            f |= Qt::ItemIsDragEnabled;
    }
    return f;
}

QMimeData *EntryTreeModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList dns;
    m_dragged.clear();
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !node(index)->placeholder) {
            dns.append(node(index)->childDn);
            m_dragged.insert(node(index)->childDn.toLower(), QPersistentModelIndex(index));
        }
    }
    if (dns.isEmpty())
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << m_connectionName << dns;
    auto *data = new QMimeData;
    data->setData(entriesMimeType, bytes);
    return data;
}

namespace {

// The connection and the DNs a drag of entries carries; false when the data holds none.
bool readDragged(const QMimeData *data, QString *connectionName, QStringList *dns)
{
    QDataStream in(data->data(EntryTreeModel::entriesMimeType));
    in >> *connectionName >> *dns;
    return in.status() == QDataStream::Ok && !dns->isEmpty();
}

} // namespace

bool EntryTreeModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                     const QModelIndex &parent) const
{
    if (!data || !data->hasFormat(entriesMimeType) || (action != Qt::CopyAction && action != Qt::MoveAction)
        || !parent.isValid() || node(parent)->placeholder)
        return false;
    QString connectionName;
    QStringList dns;
    if (!readDragged(data, &connectionName, &dns))
        return false;
    // Entries of another connection may lie on another server: their operation decides.
    if (connectionName != m_connectionName)
        return true;
    const Node *target = node(parent);
    for (const QString &dn : std::as_const(dns)) {
        if (action == Qt::CopyAction) {
            // A copy never goes into itself: not onto a dragged entry, nor anywhere below one
            // (it would copy the subtree into itself, and read its own copies on the way).
            if (progressmonitor::EntryDnRewriter::isSameOrBelow(target->childDn, dn))
                return false;
        } else if ((dns.size() == 1 && progressmonitor::EntryDnRewriter::sameDn(target->childDn, dn))
                   || progressmonitor::EntryDnRewriter::sameDn(target->parentDn, dn)) {
            // A move onto the dragged entry itself or onto a direct child of one; deeper
            // targets are refused by the move itself, with its message.
            return false;
        }
    }
    return true;
}

bool EntryTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    QString connectionName;
    QStringList dns;
    if (!readDragged(data, &connectionName, &dns))
        return false;
    Q_EMIT entriesDropped(parent, connectionName, dns, action == Qt::MoveAction);
    // The operation changes the tree itself; the view must not remove the dragged rows.
    return false;
}

QModelIndex EntryTreeModel::draggedItem(const QString &carriedDn) const
{
    const QPersistentModelIndex item = m_dragged.value(carriedDn.toLower());
    return item.isValid() ? QModelIndex(item) : QModelIndex();
}

bool EntryTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || node(index)->placeholder)
        return false;
    Q_EMIT renameRequested(index, value.toString());
    return false;
}

} // namespace ombrel::browser::ui
