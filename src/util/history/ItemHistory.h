#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::util::history {

// One step of the main window's back/forward navigation: an entry of a browser's tree (an
// entry step) or an inner tab of a browser (a tab step). The widgets of a step are held as
// plain object pointers that turn null when the widget goes away; the tree entry as a
// persistent model index. Two steps are equal when their captions are equal.
class ItemHistory
{
public:
    using Browser = std::shared_ptr<browser::OmbrelBrowser>;

    // An empty step (no caption), for containers.
    ItemHistory() = default;
    // A step made from a text alone (topCtabItem 100).
    explicit ItemHistory(const QString &text);
    // Tab step.
    ItemHistory(const QString &text, QObject *cTabItem, int topCtabItem, Browser ombrelBrowser, bool treeFlag);
    // Entry step.
    ItemHistory(const QString &text, const QPersistentModelIndex &treeItem, QObject *cTabItem, int topCtabItem,
                QObject *tableViewer, Browser ombrelBrowser, bool treeFlag);
    // Tab step without a browser.
    ItemHistory(QObject *cTabItem, int topCtabItem, const QString &text, bool treeFlag);
    // The tab and entry steps of views with plain tab folders.
    static ItemHistory withTabItem(const QString &text, QObject *tabItem, int topCtabItem, Browser ombrelBrowser,
                                   bool treeFlag);
    static ItemHistory withTabItem(const QString &text, const QPersistentModelIndex &treeItem, QObject *tabItem,
                                   int topCtabItem, QObject *tableViewer, Browser ombrelBrowser, bool treeFlag);

    // Same caption. The step's own caption must be present (std::logic_error otherwise).
    bool equals(const ItemHistory &other) const;
    bool operator==(const ItemHistory &other) const { return equals(other); }

    QPersistentModelIndex treeItem;
    QPointer<QObject> cTabItem;
    QPointer<QObject> tabItem;
    int topCtabItem = 0;
    QString text;
    QPointer<QObject> tableViewer;
    Browser ombrelBrowser;
    bool treeFlag = false;
};

} // namespace ombrel::util::history
