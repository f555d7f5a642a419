#pragma once

#include "util/misc/LdapItem.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace ombrel::browser::ui {

// The entries of a connection's tree: one root (a base DN, "RootDSE" or "Search Results")
// with the levels read below it. Every item carries named data ("childDn", "parentDn",
// "AlreadyExpanded", "HasEmptyChilds", "ItemType" ...) that the tab and the entry operations
// read. An item that may have children and has not been read yet holds one empty placeholder
// child, so that the view shows an expander.
class EntryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int DataKeyRole = Qt::UserRole + 40;

    explicit EntryTreeModel(QObject *parent = nullptr);
    ~EntryTreeModel() override;

    // Replaces the tree by one root for the base: its text and "childDn" are the base, or
    // "RootDSE" for the empty base; it is a root element with a placeholder child, not read yet.
    QModelIndex setRootBase(const QString &base);
    // Replaces the tree by a "Search Results" root, already expanded, with the search data.
    QModelIndex setSearchRoot(const QHash<QString, QVariant> &data);
    void clear();

    // Appends the entries below the item in one batch, in the given order: their text is the
    // full DN with fullDn, else the first RDN; data as the tree keeps it; an image by entry
    // type and a placeholder where the entry may have children.
    void addChildren(const QModelIndex &item, const QList<util::misc::LdapItem> &entries, bool fullDn,
                     const std::optional<bool> &searchFlag);
    // Removes the children of the item (the placeholder before a read).
    void removeChildren(const QModelIndex &item);
    // Puts the item back to "not read": a new placeholder, "AlreadyExpanded" false.
    void resetToPlaceholder(const QModelIndex &item);
    // Takes the item with its children out of the tree.
    void removeItem(const QModelIndex &item);

    QVariant itemData(const QModelIndex &item, const QString &key) const;
    void setItemData(const QModelIndex &item, const QString &key, const QVariant &value);
    // Gives the item the DN `dn` and every item below it the DN it now has under it (its
    // "childDn" and "parentDn" rebased, its RDN kept as written): after a rename of a read
    // container its children name the entries the server holds, not the DNs that are gone.
    void setItemDn(const QModelIndex &item, const QString &dn);
    QString text(const QModelIndex &item) const;
    void setText(const QModelIndex &item, const QString &text);
    // What an item that shows its entry's whole DN (a result tree's) reads: the DN as a user
    // reads it, escapes undone as the tree's RDNs show them ("cn=Newbie\2C Tester,..." reads
    // "cn=Newbie, Tester,..."). Display only: commands take the item's "childDn".
    static QString wholeDnText(const QString &dn);
    // Whether the item shows its entry's whole DN (in that form, or as the DN is written).
    bool showsWholeDn(const QModelIndex &item) const;
    void setForeground(const QModelIndex &item, const std::optional<QColor> &colour);
    void setFont(const QModelIndex &item, const std::optional<QFont> &font);
    int imageNumber(const QModelIndex &item) const;
    // Gives the item the image of an entry type; an unknown type ("User" and the like)
    // leaves the image as it is.
    void setTreeItemImage(const QModelIndex &item, const QString &entryType);
    bool isPlaceholder(const QModelIndex &item) const;
    // The first item whose "childDn" equals the DN (letter case ignored).
    QModelIndex findDn(const QString &dn, const QModelIndex &from = {}) const;

    // Sorts the children of the item by their text, letter case ignored.
    void sortTreeItems(const QModelIndex &item);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    // Entry items can be edited in place (the view opens the editor only on "Rename"); a
    // committed edit changes nothing here but asks for the rename.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Entries are dragged as their DNs with the name of their connection, and dropped on an
    // entry item (a move, or a copy with the copy action). Within one connection a copy is
    // refused on a dragged entry and anywhere below one, a move on a single dragged entry
    // itself and on a direct child of a dragged entry (DNs compared as the directory does).
    static inline const QString entriesMimeType = QStringLiteral("application/x-ombrel-entries");
    void setConnectionName(const QString &name) { m_connectionName = name; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    QStringList mimeTypes() const override { return {entriesMimeType}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    // The item of the last drag out of this tree that carried the DN (as it was when the drag
    // began), while it is in the tree: a write that was on its way then (a rename) may have
    // given it another DN since.
    QModelIndex draggedItem(const QString &carriedDn) const;

Q_SIGNALS:
    // Entries of the named connection were dropped on the item.
    void entriesDropped(const QModelIndex &target, const QString &connectionName, const QStringList &dns, bool move);
    // The in-place editor of the item was committed with this text.
    void renameRequested(const QModelIndex &item, const QString &text);

private:
    struct Node;
    Node *node(const QModelIndex &index) const;
    QModelIndex indexOf(Node *n) const;
    std::unique_ptr<Node> m_root;  // invisible: its children are the top-level items
    QString m_connectionName;
    // The items of the last drag that began here, by the DN each carried.
    mutable QHash<QString, QPersistentModelIndex> m_dragged;
};

} // namespace ombrel::browser::ui
