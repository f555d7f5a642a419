#include "EntryTreeSite.h"

#include "AttributeTable.h"
#include "EntryTreeModel.h"
#include "EntryTreeViewPort.h"

#include "progressmonitor/JobRunner.h"

#include <QEvent>
#include <QTabWidget>
#include <QTreeView>

namespace ombrel::browser::ui {

EntryTreeSite::EntryTreeSite(QTreeView *tree, AttributeTableView *table, Hooks hooks, bool searchFlag)
    : QObject(tree), m_tree(tree), m_table(table), m_hooks(std::move(hooks)), m_searchFlag(searchFlag)
{
    setObjectName(QStringLiteral("entryTreeSite"));
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // A job tells its end to nobody: the writes are looked at while any is tracked.
    m_writesTimer.setInterval(40);
    connect(&m_writesTimer, &QTimer::timeout, this, &EntryTreeSite::checkWrites);
}

void EntryTreeSite::trackWrite(const QList<QModelIndex> &items, std::shared_ptr<progressmonitor::JobRun> run)
{
    if (!run || items.isEmpty())
        return;
    Write write{{}, std::move(run)};
    for (const QModelIndex &item : items)
        write.items.append(QPersistentModelIndex(item));
    m_writes.append(std::move(write));
    m_writesTimer.start();
}

bool EntryTreeSite::writing(const QModelIndex &item) const
{
    for (const Write &write : m_writes) {
        if (write.run->outcome() != progressmonitor::JobRun::Outcome::Running)
            continue;
        for (QModelIndex at = item; at.isValid(); at = at.parent()) {
            if (write.items.contains(QPersistentModelIndex(at)))
                return true;
        }
    }
    return false;
}

bool EntryTreeSite::writingAny(const QList<QPersistentModelIndex> &items) const
{
    for (const QPersistentModelIndex &item : items) {
        if (item.isValid() && writing(item))
            return true;
    }
    return false;
}

bool EntryTreeSite::afterWrites(const QList<QModelIndex> &items, std::function<void()> command)
{
    QList<QPersistentModelIndex> kept;
    for (const QModelIndex &item : items)
        kept.append(QPersistentModelIndex(item));
    // A command that came after others still waiting waits behind them, so commands on an
    // item run in the order the user gave them.
    if (m_waiting.isEmpty() && !writingAny(kept)) {
        command();
        return false;
    }
    m_waiting.append({std::move(kept), std::move(command)});
    m_writesTimer.start();
    return true;
}

void EntryTreeSite::checkWrites()
{
    m_writes.removeIf([](const Write &write) {
        return write.run->outcome() != progressmonitor::JobRun::Outcome::Running;
    });
    // One waiting command at a time: the write it starts is tracked before the next is
    // looked at.
    while (!m_waiting.isEmpty() && !writingAny(m_waiting.first().items)) {
        const std::function<void()> command = m_waiting.takeFirst().command;
        command();
    }
    if (m_writes.isEmpty() && m_waiting.isEmpty())
        m_writesTimer.stop();
}

bool EntryTreeSite::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the tree handles them: a command started by this press is made after it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
        || event->type() == QEvent::KeyPress)
        ++m_userChoices;
    return QObject::eventFilter(watched, event);
}

EntryTreeSite *EntryTreeSite::attach(QTreeView *tree, AttributeTableView *table, Hooks hooks, bool searchFlag)
{
    delete of(tree);
    return new EntryTreeSite(tree, table, std::move(hooks), searchFlag);
}

EntryTreeSite *EntryTreeSite::of(const QTreeView *tree)
{
    return tree ? tree->findChild<EntryTreeSite *>(QStringLiteral("entryTreeSite"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

EntryTreeModel *EntryTreeSite::model() const
{
    return qobject_cast<EntryTreeModel *>(m_tree->model());
}

bool EntryTreeSite::inFront() const
{
    // The nearest folder holding the tree decides: its page in front must hold the tree.
    for (QWidget *w = m_tree->parentWidget(); w; w = w->parentWidget()) {
        if (auto *folder = qobject_cast<QTabWidget *>(w)) {
            const QWidget *current = folder->currentWidget();
            return current && (current == m_tree || current->isAncestorOf(m_tree));
        }
    }
    return true;
}

void EntryTreeSite::expandItem(const QModelIndex &item) const
{
    if (m_hooks.expandItem)
        m_hooks.expandItem(item);
}

void EntryTreeSite::showEntry(const QModelIndex &item) const
{
    if (m_hooks.showEntry)
        m_hooks.showEntry(item);
}

void EntryTreeSite::refreshItem(const QModelIndex &item) const
{
    if (m_hooks.refreshItem)
        m_hooks.refreshItem(item);
}

std::shared_ptr<progressmonitor::EntryTreePort> EntryTreeSite::port()
{
    if (!m_port)
        m_port = std::make_shared<EntryTreeViewPort>(this);
    return m_port;
}

std::shared_ptr<progressmonitor::EntryTreePort> EntryTreeSite::commandPort()
{
    return std::make_shared<EntryTreeViewPort>(this, m_userChoices);
}

AttributeTableView *EntryTreeSite::table() const
{
    return m_table.data();
}

} // namespace ombrel::browser::ui
