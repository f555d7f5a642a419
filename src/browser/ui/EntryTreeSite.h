#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QModelIndex;
class QTreeView;

namespace ombrel::progressmonitor {
class EntryTreePort;
class JobRun;
}

namespace ombrel::browser::ui {

class AttributeTableView;
class EntryTreeModel;

// What the entry commands need of one entry tree of a connection tab: the Table View's tree
// or the tree of a search-result tab. It names the tree's attribute table, how the tree reads
// the level below an item and how it shows an item's entry in its table. It lives as a child
// of its tree, so a command that holds the tree finds it (EntryTreeSite::of) and a tree
// without one is not an entry tree.
class EntryTreeSite : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Reads the level below the item (first expansion, or after markForReload).
        std::function<void(const QModelIndex &item)> expandItem;
        // Reads the item's entry into the attribute table.
        std::function<void(const QModelIndex &item)> showEntry;
        // "Refresh": reads the item's level again when it was read, then its entry once the
        // level is in; a cancelled or failed level read ends it there (one wait, one Cancel).
        std::function<void(const QModelIndex &item)> refreshItem;
    };

    // Attaches the site to the tree (replacing one attached before).
    static EntryTreeSite *attach(QTreeView *tree, AttributeTableView *table, Hooks hooks, bool searchFlag);
    // The site of the tree, or nullptr.
    static EntryTreeSite *of(const QTreeView *tree);

    QTreeView *tree() const { return m_tree; }
    EntryTreeModel *model() const;
    AttributeTableView *table() const;
    // Result trees: expanding an item is not recorded as the tab's expanded items, and the
    // items show full DNs.
    bool searchFlag() const { return m_searchFlag; }
    // Whether the tree's inner tab is the one in front of its folder (or the tree is shown
    // outside a folder).
    bool inFront() const;
    void expandItem(const QModelIndex &item) const;
    void showEntry(const QModelIndex &item) const;
    void refreshItem(const QModelIndex &item) const;
    // The tree as the entry operations see it (made on first use, kept for the tree's life).
    std::shared_ptr<progressmonitor::EntryTreePort> port();
    // The tree for one command that writes, made when the command is chosen: it adds, removes
    // and reloads items as port() does, but selects and shows what the command made only while
    // the user has chosen nothing in the tree since (a late answer never moves a selection the
    // user made meanwhile, which the next command would act on).
    std::shared_ptr<progressmonitor::EntryTreePort> commandPort();
    // How many times the user has pressed a mouse button or a key in the tree.
    quint64 userChoices() const { return m_userChoices; }

    // The write `run` changes the items (and everything below them) until it ends: a command
    // on them waits for it (afterWrites), so that it acts on the items as the write left them
    // (the DN a rename gave, an item a delete removed), never on what they were before.
    void trackWrite(const QList<QModelIndex> &items, std::shared_ptr<progressmonitor::JobRun> run);
    // Whether a tracked write on the item, or on an item above it, has not ended yet.
    bool writing(const QModelIndex &item) const;
    // Runs the command at once when no write on the items runs; otherwise on the UI thread
    // once they have all ended (commands in the order they came). True when it waits.
    bool afterWrites(const QList<QModelIndex> &items, std::function<void()> command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EntryTreeSite(QTreeView *tree, AttributeTableView *table, Hooks hooks, bool searchFlag);

    QTreeView *m_tree;
    QPointer<AttributeTableView> m_table;
    Hooks m_hooks;
    bool m_searchFlag;
    std::shared_ptr<progressmonitor::EntryTreePort> m_port;
    quint64 m_userChoices = 0;

    struct Write
    {
        QList<QPersistentModelIndex> items;
        std::shared_ptr<progressmonitor::JobRun> run;
    };
    struct Waiting
    {
        QList<QPersistentModelIndex> items;
        std::function<void()> command;
    };
    bool writingAny(const QList<QPersistentModelIndex> &items) const;
    void checkWrites();
    QList<Write> m_writes;
    QList<Waiting> m_waiting;
    QTimer m_writesTimer;
};

} // namespace ombrel::browser::ui
