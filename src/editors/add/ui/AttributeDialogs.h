#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ombrel::browser::ui {
class OmbrelBrowserView;
}

namespace ombrel::editors::add::ui {

// Installs "Add New Attributes", "Add/Remove objectClass" and the windowless removal of object
// classes into the tab's command hooks (menus and tool bar).
void registerAttributeDialogs();

// What the hooks do, for a tab and an entry. The entry is read afresh from the tab's session
// (the table may show only some of its rows), then the dialog opens; `opened` is told the
// window (nullptr when the read failed or nothing was started).
void openAddAttributes(browser::ui::OmbrelBrowserView &view, const QString &dn,
                       std::function<void(QWidget *)> opened = {});
void openAddRemoveObjectClass(browser::ui::OmbrelBrowserView &view, const QString &dn,
                              std::function<void(QWidget *)> opened = {});
void removeObjectClasses(browser::ui::OmbrelBrowserView &view, const QString &dn, const QStringList &classes,
                         std::function<void(bool started)> done = {});

} // namespace ombrel::editors::add::ui
