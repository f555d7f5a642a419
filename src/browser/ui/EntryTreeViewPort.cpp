/*
 * Carries the tree changes of the entry operations, named by DN, to the model and view of one
 * EntryTreeSite. Operations run through callOnUi and look the DN up inside the callback, so they
 * act on the item the tree holds at that moment and do nothing when it holds none. Adding,
 * removing and reloading go ahead whatever the user did meanwhile, while selecting and showing
 * first compare the site's count of presses with the one the port was made with.
 */
#include "EntryTreeViewPort.h"

#include "EntryTreeModel.h"
#include "EntryTreeSite.h"
#include "OmbrelBrowserView.h"
#include "util/UiThread.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace ombrel::browser::ui {

EntryTreeViewPort::EntryTreeViewPort(EntryTreeSite *site) : m_site(site) {}

EntryTreeViewPort::EntryTreeViewPort(EntryTreeSite *site, quint64 userChoices)
    : m_site(site), m_userChoices(userChoices)
{
}

bool EntryTreeViewPort::userChoseNothing() const
{
    // A port made without a count always passes. One made at count 7 stops selecting once a click
    // or key press brings the site to 8.
    return !m_userChoices || m_site->userChoices() == *m_userChoices;
}

EntryTreeViewPort::EntryTreeViewPort(OmbrelBrowserView *view)
    : m_site(view ? EntryTreeSite::of(view->entryTree()) : nullptr)
{
}

bool EntryTreeViewPort::isExpanded(const QString &dn)
{
    // An item that is open in the view but reset to its placeholder counts as not expanded; so
    // does a call that brings no result.
    return util::callOnUi(m_site, [this, dn] {
               const QModelIndex item = m_site->model()->findDn(dn);
               return item.isValid() && m_site->tree()->isExpanded(item)
                      && m_site->model()->itemData(item, QStringLiteral("AlreadyExpanded")).toBool();
           })
        .value_or(false);
}

void EntryTreeViewPort::appendChild(const QString &parentDn, const util::misc::LdapItem &item)
{
    util::callOnUi(m_site, [this, parentDn, item] {
        EntryTreeModel *model = m_site->model();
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
        // A read of the level may already have brought the entry, which must not appear twice.
        if (model->findDn(item.getDn(), parent).isValid())
            return;
        model->addChildren(parent, {item}, false, std::nullopt);
        model->setItemData(parent, QStringLiteral("HasEmptyChilds"), false);
        // The status bar counts the level with its new item, as a read of the level would.
        showLevelCount(parent);
    });
}

void EntryTreeViewPort::markForReload(const QString &dn, bool collapse)
{
    util::callOnUi(m_site, [this, dn, collapse] {
        EntryTreeModel *model = m_site->model();
        const QModelIndex item = model->findDn(dn);
        if (!item.isValid())
            return;
        // Taken before the collapse, after which the view would report the item as closed.
        const bool open = m_site->tree()->isExpanded(item);
        if (collapse)
            m_site->tree()->collapse(item);
        model->resetToPlaceholder(item);
        // An item left open reads its level again at once, so it never shows the placeholder.
        if (open && !collapse)
            m_site->expandItem(item);
    });
}

void EntryTreeViewPort::removeItem(const QString &dn)
{
    util::callOnUi(m_site, [this, dn] {
        EntryTreeModel *model = m_site->model();
        const QModelIndex item = model->findDn(dn);
        if (!item.isValid())
            return;
        // Taken first, because the item's index no longer holds once its row is gone. A top-level
        // item has no parent level to count.
        const QModelIndex parent = item.parent();
        model->removeItem(item);
        if (!parent.isValid())
            return;
        if (model->rowCount(parent) == 0)
            model->setItemData(parent, QStringLiteral("HasEmptyChilds"), false);
        // The count of the level without the removed item.
        showLevelCount(parent);
    });
}

void EntryTreeViewPort::showLevelCount(const QModelIndex &level)
{
    OmbrelBrowserView::setItemsStatus(m_site->tree()->parentWidget(),
                                      QStringLiteral("%1 Items").arg(m_site->model()->rowCount(level)));
}

void EntryTreeViewPort::selectItems(const QStringList &dns)
{
    util::callOnUi(m_site, [this, dns] {
        // Checked inside the callback, so presses made before it runs still count.
        if (!userChoseNothing())
            return;
        EntryTreeModel *model = m_site->model();
        QItemSelectionModel *selection = m_site->tree()->selectionModel();
        QItemSelection items;
        for (const QString &dn : dns) {
            const QModelIndex item = model->findDn(dn);
            if (item.isValid())
                items.select(item, item);
        }
        // With none of the DNs found the present selection stays; ClearAndSelect with an empty one
        // would clear it.
        if (items.isEmpty())
            return;
        selection->select(items, QItemSelectionModel::ClearAndSelect);
        m_site->tree()->scrollTo(items.last().topLeft());
    });
}

void EntryTreeViewPort::showEntry(const QString &dn)
{
    util::callOnUi(m_site, [this, dn] {
        if (!userChoseNothing())
            return;
        // Setting the current item again signals no change, so an item already current is shown
        // directly. NoUpdate leaves the selection as it is.
        const QModelIndex item = m_site->model()->findDn(dn);
        if (!item.isValid())
            return;
        // Making it the current item shows it in the attribute table.
        if (m_site->tree()->currentIndex() == item)
            m_site->showEntry(item);
        else
            m_site->tree()->selectionModel()->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
    });
}

} // namespace ombrel::browser::ui
