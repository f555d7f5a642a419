/*
 * Builds navigation steps and compares them by caption. The constructors and both factories fill
 * the same public fields and differ only in which ones they set, so whatever a step was not given
 * keeps its header default: a null pointer, an invalid index or false.
 */
#include "ItemHistory.h"

#include <stdexcept>

namespace ombrel::util::history {

ItemHistory::ItemHistory(const QString &text) : topCtabItem(100), text(text) {}

ItemHistory::ItemHistory(const QString &text, QObject *cTabItem, int topCtabItem, Browser ombrelBrowser,
                         bool treeFlag)
    : cTabItem(cTabItem), topCtabItem(topCtabItem), text(text), ombrelBrowser(std::move(ombrelBrowser)),
      treeFlag(treeFlag)
{
}

ItemHistory::ItemHistory(const QString &text, const QPersistentModelIndex &treeItem, QObject *cTabItem,
                         int topCtabItem, QObject *tableViewer, Browser ombrelBrowser, bool treeFlag)
    : treeItem(treeItem), cTabItem(cTabItem), topCtabItem(topCtabItem), text(text), tableViewer(tableViewer),
      ombrelBrowser(std::move(ombrelBrowser)), treeFlag(treeFlag)
{
}

ItemHistory::ItemHistory(QObject *cTabItem, int topCtabItem, const QString &text, bool treeFlag)
    : cTabItem(cTabItem), topCtabItem(topCtabItem), text(text), treeFlag(treeFlag)
{
}

ItemHistory ItemHistory::withTabItem(const QString &text, QObject *tabItem, int topCtabItem,
                                     Browser ombrelBrowser, bool treeFlag)
{
    // Filled field by field because the constructor with these parameter types stores the widget
    // in cTabItem, not tabItem.
    ItemHistory h;
    h.text = text;
    h.tabItem = tabItem;
    h.topCtabItem = topCtabItem;
    h.ombrelBrowser = std::move(ombrelBrowser);
    h.treeFlag = treeFlag;
    return h;
}

ItemHistory ItemHistory::withTabItem(const QString &text, const QPersistentModelIndex &treeItem,
                                     QObject *tabItem, int topCtabItem, QObject *tableViewer,
                                     Browser ombrelBrowser, bool treeFlag)
{
    // The shorter overload sets the common fields; only the tree entry and table viewer are added
    // here.
    ItemHistory h = withTabItem(text, tabItem, topCtabItem, std::move(ombrelBrowser), treeFlag);
    h.treeItem = treeItem;
    h.tableViewer = tableViewer;
    return h;
}

bool ItemHistory::equals(const ItemHistory &other) const
{
    // Only a null caption throws; an empty but non-null one is compared, and Qt treats it as equal
    // to a null caption in other.
    if (text.isNull())
        throw std::logic_error("ItemHistory without a caption");
    return text == other.text;
}

} // namespace ombrel::util::history
