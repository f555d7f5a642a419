#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// Plugs the search windows into the main window's actions: "Search" opens the quick search
// window of the tab in front on its Build Filter tab, "Text Search" on its Text Filter tab,
// "Advanced Search" the full search window, and the quick-search bar's request opens a
// "Search Results" tab.
void registerSearchCommands();

// Asks for the first placeholder of a catalogue statement (time stamps or an attribute) and
// puts the answer in; an "is null"/"is present" answer also names the tab. False on Cancel.
bool fillPlaceholders(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser, QString *statement,
                      QString *tabName);
// Runs a SELECT into a result tab titled `title`; a count(*) statement shows only the count
// ("SQL count(*)") and records it in the statement history. False when it did not run.
bool runStatement(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &statement,
                  const QString &title);

} // namespace ombrel::search::ui
