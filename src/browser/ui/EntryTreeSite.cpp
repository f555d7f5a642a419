#include "EntryTreeSite.h"

#include "AttributeTable.h"
#include "EntryTreeModel.h"
#include "EntryTreeViewPort.h"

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
