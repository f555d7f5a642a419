#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::browser::ui {
class OmbrelBrowserView;
}

namespace ombrel::browser::properties::ui {

// Installs the entry properties window, the attribute properties window and the operational
// attributes chooser into the browser tab's command hooks, and the chooser as the main
// window's command "Select Operational Attributes to Display" for the tab in front. Called
// once at start-up (and by tests).
void registerPropertyDialogs();

// The three commands as the hooks run them.
// "Prop&erties" of an entry: reads the entry (off the UI thread) and opens its window.
void openEntryProperties(browser::ui::OmbrelBrowserView &view, const QString &dn);
// The Entry Properties of another entry of the browser's tab (a manager's): read off the UI
// thread, opened over parent with "unknown" subentries and no tree item; nothing when the
// entry cannot be read or has no rows.
void openEntryPropertiesOf(QWidget *parent, const std::shared_ptr<OmbrelBrowser> &browser, const QString &dn,
                           std::function<void()> refreshView);
// "Properties" of an attribute table row: the first selected row of that attribute.
void openAttributeProperties(browser::ui::OmbrelBrowserView &view, const QString &attributeName);
// "Select Operational Attributes to Display" for the tab's connection.
void openOperationalAttributes(browser::ui::OmbrelBrowserView &view);

} // namespace ombrel::browser::properties::ui
