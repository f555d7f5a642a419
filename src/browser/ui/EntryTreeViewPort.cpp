#include "EntryTreeViewPort.h"

#include "EntryTreeModel.h"
#include "OmbrelBrowserView.h"
#include "util/UiThread.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace ombrel::browser::ui {

EntryTreeViewPort::EntryTreeViewPort(OmbrelBrowserView *view) : m_view(view) {}

bool EntryTreeViewPort::isExpanded(const QString &dn)
{
    return util::callOnUi(m_view, [this, dn] {
               const QModelIndex item = m_view->entryModel()->findDn(dn);
               return item.isValid() && m_view->entryTree()->isExpanded(item)
                      && m_view->entryModel()->itemData(item, QStringLiteral("AlreadyExpanded")).toBool();
           })
        .value_or(false);
}

void EntryTreeViewPort::appendChild(const QString &parentDn, const util::misc::LdapItem &item)
{
    util::callOnUi(m_view, [this, parentDn, item] {
        EntryTreeModel *model = m_view->entryModel();
        const QModelIndex parent = model->findDn(parentDn);
        if (!parent.isValid())
            return;
        if (!model->itemData(parent, QStringLiteral("AlreadyExpanded")).toBool()) {
            // Not read yet: the new entry comes with the level when it is expanded. A leaf
            // that now has a child gets an expander.
            if (model->rowCount(parent) == 0)
                model->resetToPlaceholder(parent);
            return;
        }
        if (model->findDn(item.getDn(), parent).isValid())
            return;
        model->addChildren(parent, {item}, false, std::nullopt);
        model->setItemData(parent, QStringLiteral("HasEmptyChilds"), false);
    });
}

void EntryTreeViewPort::markForReload(const QString &dn, bool collapse)
{
    util::callOnUi(m_view, [this, dn, collapse] {
        EntryTreeModel *model = m_view->entryModel();
        const QModelIndex item = model->findDn(dn);
        if (!item.isValid())
            return;
        const bool open = m_view->entryTree()->isExpanded(item);
        if (collapse)
            m_view->entryTree()->collapse(item);
        model->resetToPlaceholder(item);
        // An item left open reads its level again at once, so it never shows the placeholder.
        if (open && !collapse)
            m_view->treeExpandItem(item);
    });
}

void EntryTreeViewPort::removeItem(const QString &dn)
{
    util::callOnUi(m_view, [this, dn] {
        EntryTreeModel *model = m_view->entryModel();
        const QModelIndex item = model->findDn(dn);
        if (!item.isValid())
            return;
        const QModelIndex parent = item.parent();
        model->removeItem(item);
        if (parent.isValid() && model->rowCount(parent) == 0)
            model->setItemData(parent, QStringLiteral("HasEmptyChilds"), false);
    });
}

void EntryTreeViewPort::selectItems(const QStringList &dns)
{
    util::callOnUi(m_view, [this, dns] {
        EntryTreeModel *model = m_view->entryModel();
        QItemSelectionModel *selection = m_view->entryTree()->selectionModel();
        QItemSelection items;
        for (const QString &dn : dns) {
            const QModelIndex item = model->findDn(dn);
            if (item.isValid())
                items.select(item, item);
        }
        if (items.isEmpty())
            return;
        selection->select(items, QItemSelectionModel::ClearAndSelect);
        m_view->entryTree()->scrollTo(items.last().topLeft());
    });
}

void EntryTreeViewPort::showEntry(const QString &dn)
{
    util::callOnUi(m_view, [this, dn] {
        const QModelIndex item = m_view->entryModel()->findDn(dn);
        if (!item.isValid())
            return;
        // Making it the current item shows it in the attribute table.
        if (m_view->entryTree()->currentIndex() == item)
            m_view->setTableViewerInput(item);
        else
            m_view->entryTree()->selectionModel()->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
    });
}

} // namespace ombrel::browser::ui
