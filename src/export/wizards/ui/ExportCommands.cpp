/*
 * Opens export wizards from the main window's Export menu, from the entry tree and for a single
 * entry. Each path fills a Setup and passes it to openExportWizard, which shows the window and
 * returns without waiting for it. On the first two paths an SQL result is handed to the SQL export
 * wizard instead, and the caller then gets null. A constant initialised at load time runs the code
 * that registers these paths with the tab features and the built-in commands.
 */
#include "ExportCommands.h"

#include "ExportWizard.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/TabFeatures.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/CommandUnavailable.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "sql/ui/SQLExportWizard.h"

#include <QApplication>
#include <algorithm>
#include <QItemSelectionModel>
#include <QTreeView>

namespace ombrel::export_::wizards::ui {

namespace {

// The first selected item of the tree in the tree's order (the container node of a search
// result included), else its current item.
QModelIndex firstSelectedExportItem(QTreeView *tree)
{
    if (!tree || !tree->selectionModel())
        return {};
    QModelIndexList rows = tree->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return tree->currentIndex();
    // selectedRows() promises no order, so the rows are sorted by where they are drawn. Tops count
    // from the viewport's upper edge: a row scrolled out above it at -20 still comes before one at
    // 40.
    std::sort(rows.begin(), rows.end(), [tree](const QModelIndex &a, const QModelIndex &b) {
        return tree->visualRect(a).top() < tree->visualRect(b).top();
    });
    return rows.first();
}

} // namespace

ExportWizard *openExportWizard(const ExportWizardPage1::Setup &setup, const QString &windowTitle, QWidget *parent)
{
    auto *wizard = new ExportWizard(setup, parent);
    wizard->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Qt deletes the wizard when it closes, so the returned pointer must not be used after that.
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setWindowTitle(windowTitle);
    wizard->show();
    return wizard;
}

ExportWizard *runMainWindowExport(shell::ui::OmbrelMainAppWindow &window, ExportKind kind)
{
    const ExportWizardMember &member = ExportWizardMember::of(kind);
    shell::OmbrelMainApp::checkUpdate = false;
    // Asked before the browser is looked up, so an SQL pane or result can take the command over;
    // the wizard is then not opened and null is returned.
    if (window.openSQLExportDialogFromMainMenu(member.sqlExportFormatNumber))
        return nullptr;
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    if (!browser)
        return nullptr;
    ExportWizardPage1::Setup setup;
    setup.kind = kind;
    setup.parentShell = &window;
    setup.browser = browser;
    setup.showCurrentDN = false;
    // The entry the tab in front shows (the Table View's or a result tab's).
    setup.currentDn = window.frameOf(browser) ? shell::ui::frontViewOf(browser).shownEntryDn : QString();
    return openExportWizard(setup, member.mainWindowTitle, &window);
}

ExportWizard *openTreeExport(browser::ui::OmbrelBrowserView &view, QTreeView *tree, ExportKind kind)
{
    const ExportWizardMember &member = ExportWizardMember::of(kind);
    const QModelIndex item = firstSelectedExportItem(tree);
    auto *model = tree ? qobject_cast<browser::ui::EntryTreeModel *>(tree->model()) : nullptr;
    // Without a tree, a matching model or a valid item each key reads as an empty value, so both
    // "TRUE" tests fail and the plain entry path runs with an empty DN.
    const auto data = [&](const char *key) {
        return model && item.isValid() ? model->itemData(item, QString::fromLatin1(key)) : QVariant();
    };
    QWidget *owner = view.window();
    const bool searchResult = data("Search").toString() == QLatin1String("TRUE");
    if (searchResult && data("sqlFlag").toString() == QLatin1String("TRUE")) {
        // The statement of the result goes to the SQL export wizard.
        sql::ui::openSqlExportWizard(view.browser(), member.sqlExportFormat, data("sql").toString(), QString(),
                                     data("maxCount").toInt(), owner);
        return nullptr;
    }
    ExportWizardPage1::Setup setup;
    setup.kind = kind;
    setup.parentShell = owner;
    setup.browser = view.browser();
    setup.showCurrentDN = true;
    // The node's own search is carried over as a preset, so the wizard can start from the same
    // base, scope, filter and limit; currentDn comes from the table, since childDn is read only
    // for plain entries.
    if (searchResult) {
        ExportWizardPage1::SearchPreset preset;
        preset.baseDn = data("baseDn").toString();
        preset.scope = data("LdapScope").toInt();
        preset.searchFilter = data("searchFilter").toString();
        preset.searchAttributes = data("searchAttributes").toStringList();
        preset.maxCount = data("maxCount").toInt();
        setup.preset = preset;
        setup.currentDn = view.tableEntryDn();
        return openExportWizard(setup, member.treeSearchWindowTitle, owner);
    }
    setup.currentDn = data("childDn").toString();
    return openExportWizard(setup, member.treeWindowTitle, owner);
}

namespace {

// The export wizards as the connection tab's menus open them (browser/ui/TabFeatures) and as
// the main window's Export menu opens them (shell/ui/CommandRegistry's built-in list),
// installed when the widget library loads.
[[maybe_unused]] const bool exportTabFeaturesInstalled = [] {
    browser::ui::TabFeatures &features = browser::ui::tabFeatures();
    features.openTreeExport = [](browser::ui::OmbrelBrowserView &view, QTreeView *tree, ExportKind kind) {
        openTreeExport(view, tree, kind);
    };
    // The wizard exports the entry itself (the filter starts at the entry), not a whole report.
    features.openEntryExport = [](ExportKind kind, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                  const QString &dn, const QString &title, QWidget *parent) {
        ExportWizardPage1::Setup setup;
        setup.kind = kind;
        setup.parentShell = parent;
        setup.browser = browser;
        setup.showCurrentDN = true;
        setup.currentDn = dn;
        openExportWizard(setup, title, parent);
    };
    shell::ui::addBuiltInCommands([] {
        using Window = shell::ui::OmbrelMainAppWindow;
        shell::ui::BuiltInCommands commands;
        // std::pair deduces const char * for each name, which gives the entries one type although
        // the literals differ in length. The kind is captured by value because the loop variable
        // is gone when a command runs.
        for (const auto &[name, kind] : {std::pair{"exportLdifAction", ExportKind::Ldif}, std::pair{"exportCsvAction", ExportKind::Csv},
                                         std::pair{"exportExcellAction", ExportKind::Excel}, std::pair{"exportPdfAction", ExportKind::Pdf},
                                         std::pair{"updateStatementAction", ExportKind::SqlUpdate},
                                         std::pair{"insertStatementAction", ExportKind::SqlInsert},
                                         std::pair{"deleteStatementAction", ExportKind::SqlDelete}})
            commands.append({QLatin1String(name), [kind = kind](Window &window) { runMainWindowExport(window, kind); }});
        return commands;
    });
    // Nothing needs the value; it only lets the lambda run as the constant's initialiser.
    return true;
}();

} // namespace

} // namespace ombrel::export_::wizards::ui
