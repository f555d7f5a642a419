#pragma once

#include "export/wizards/ExportWizardMember.h"
#include "export/wizards/ui/ExportWizardPage1.h"

#include <QString>

class QTreeView;
class QWidget;

namespace ombrel::browser::ui {
class OmbrelBrowserView;
}
namespace ombrel::shell::ui {
class OmbrelMainAppWindow;
}

namespace ombrel::export_::wizards::ui {

class ExportWizard;

// Opens an export wizard titled `windowTitle`, not modal and resizable; it is deleted when
// it closes.
ExportWizard *openExportWizard(const ExportWizardPage1::Setup &setup, const QString &windowTitle, QWidget *parent);

// The main window's export command of a member ("Csv", "Excel", ... of the Export menu): the
// SQL pane or an SQL result in front of the current tab takes it over (the SQL export); else
// the member's wizard opens for the current tab, starting from the entry selected in its
// tree. Returns the wizard, or nullptr when none opened.
ExportWizard *runMainWindowExport(shell::ui::OmbrelMainAppWindow &window, ExportKind kind);

// An item of the entry tree's "Export" sub-menu for the tab `view` and its tree: the
// container node of a search result made by an SQL statement exports the statement (the SQL
// export), the container node of another search result exports with that search's base,
// scope, filter, attributes and count limit, and any other item exports from that entry.
ExportWizard *openTreeExport(browser::ui::OmbrelBrowserView &view, QTreeView *tree, ExportKind kind);

} // namespace ombrel::export_::wizards::ui
