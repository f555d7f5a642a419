#include "SpreadsheetRowMenu.h"

#include "BrowserCommandHooks.h"
#include "EntryMembership.h"
#include "OmbrelBrowserView.h"
#include "TabFeatures.h"
#include "browser/OmbrelBrowser.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "messagebox/ui/DialogAnswer.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/LdapDeleteEntryProgress.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>

#include <algorithm>

namespace ombrel::browser::ui {

using export_::reports::ReportsDO;

namespace {

QIcon rowMenuImage(const char *path)
{
    return path ? QIcon(util::ui::SWTResourceManager::getImage(QString(), QString::fromLatin1(path))) : QIcon();
}

bool isUserType(const QString &type)
{
    return type == QLatin1String("user") || type == QLatin1String("userDisabled")
           || type == QLatin1String("userLockedOut");
}

progressmonitor::EntryOperationTarget rowMenuTarget(OmbrelBrowserView &view)
{
    log::LogListener *log = nullptr;
    for (QWidget *w = view.parentWidget(); w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<shell::ui::BrowserTabFrame *>(w)) {
            log = frame->logListener();
            break;
        }
    }
    return progressmonitor::EntryOperationTarget::forBrowser(view.browser(), log);
}

// The main window that shows the tab (the one window of the program when the tab is shown
// elsewhere); nullptr without one.
shell::ui::OmbrelMainAppWindow *rowMenuWindow(OmbrelBrowserView &view)
{
    if (auto *window = qobject_cast<shell::ui::OmbrelMainAppWindow *>(view.window()))
        return window;
    return shell::ui::OmbrelMainAppWindow::instance();
}

} // namespace

SpreadsheetRowMenu *SpreadsheetRowMenu::setMenuItemsReports(OmbrelBrowserView &view, QAbstractItemView *viewer,
                                                            Rows rows, const QStringList &additionalControls,
                                                            QMenu *menu, std::optional<ServerKind> kind)
{
    const bool ownMenu = menu == nullptr;
    if (ownMenu) {
        menu = new QMenu(viewer);
        menu->setObjectName(QStringLiteral("spreadsheetRowMenu"));
    }
    if (!kind) {
        kind = ServerKind{};
        if (const auto browser = view.browser()) {
            kind->activeDirectory = browser->checkIfActiveDirectory();
            kind->adam = browser->checkIfADAMDirectory();
            kind->eDirectory = browser->checkIfEDirectory();
        }
    }
    auto *built = new SpreadsheetRowMenu(view, viewer, std::move(rows), additionalControls, menu, *kind);
    built->fill();
    if (ownMenu) {
        viewer->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(viewer, &QWidget::customContextMenuRequested, built, [built](const QPoint &at) {
            if (built->m_viewer)
                built->m_menu->popup(built->m_viewer->viewport()->mapToGlobal(at));
        });
    }
    return built;
}

SpreadsheetRowMenu::SpreadsheetRowMenu(OmbrelBrowserView &view, QAbstractItemView *viewer, Rows rows,
                                       QStringList controls, QMenu *menu, ServerKind kind)
    : QObject(menu), m_view(&view), m_viewer(viewer), m_rows(std::move(rows)), m_controls(std::move(controls)),
      m_menu(menu), m_kind(kind)
{
}

QString SpreadsheetRowMenu::copyTextOf(const ReportsDO &row)
{
    QStringList parts{row.getDn()};
    for (const OmbrelAttribute &a : row.ombrelAttributeArray)
        parts.append(a.getValue().value_or(QStringLiteral("null")));
    return parts.join(QLatin1Char('\t'));
}

void SpreadsheetRowMenu::fill()
{
    const auto addTo = [this](QMenu *into, const QString &caption, const char *image,
                              void (SpreadsheetRowMenu::*command)()) {
        QAction *a = into->addAction(rowMenuImage(image), caption);
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return a;
    };
    const auto add = [this, addTo](const QString &caption, const char *image, void (SpreadsheetRowMenu::*command)()) {
        return addTo(m_menu, caption, image, command);
    };
    add(QStringLiteral("Edit this entry"), "images/EditorArea_16x16.gif", &SpreadsheetRowMenu::editThisEntry);
    m_menu->addSeparator();
    add(QStringLiteral("Show Entry in Ldap Layout (TreeTable)"), nullptr, &SpreadsheetRowMenu::showInLdapLayout);
    m_menu->addSeparator();
    if (m_kind.activeDirectory || m_kind.adam)
        add(QStringLiteral("Reset Password.."), nullptr, &SpreadsheetRowMenu::resetPassword);
    if (m_kind.activeDirectory && !m_kind.adam)
        m_menu->addSeparator();
    add(QStringLiteral("Searc&h"), "images/Search_16x16.gif", &SpreadsheetRowMenu::search);
    m_menu->addSeparator();
    add(QStringLiteral("Copy DN"), nullptr, &SpreadsheetRowMenu::copyDn);
    add(QStringLiteral("Copy Entry as Ldif"), nullptr, &SpreadsheetRowMenu::copyEntryAsLdif);
    add(QStringLiteral("Copy Text"), nullptr, &SpreadsheetRowMenu::copyText);
    m_menu->addSeparator();
    add(QStringLiteral("Delete This Entry"), "images/Delete_16x16.gif", &SpreadsheetRowMenu::deleteThisEntry);
    m_menu->addSeparator();
    add(QStringLiteral("Refresh"), "images/Referesh_16x16.gif", &SpreadsheetRowMenu::refresh);
    m_menu->addSeparator();
    QMenu *exportMenu = m_menu->addMenu(QStringLiteral("Export Selected Entry in"));
    const auto exportItem = [this, exportMenu](const QString &caption, const char *image, const QString &title) {
        QAction *a = exportMenu->addAction(rowMenuImage(image), caption);
        connect(a, &QAction::triggered, this, [this, title] { exportSelected(title); });
    };
    exportItem(QStringLiteral("LDIF Format"), "images/Ldif_16x16.gif", ldifExportTitle);
    exportItem(QStringLiteral("CSV Format"), "images/Csv_16x16.gif", csvExportTitle);
    exportItem(QStringLiteral("Excel Format"), "images/Xls_16x16.gif", excelExportTitle);
    QMenu *importMenu = m_menu->addMenu(QStringLiteral("Import"));
    addTo(importMenu, QStringLiteral("LDIF Import"), "images/LdifImport_16x16.gif", &SpreadsheetRowMenu::ldifImport);
    m_menu->addSeparator();
    add(m_kind.activeDirectory ? QStringLiteral("View/Edit Member Of") : QStringLiteral("View/Edit Group Membership"),
        "images/allgroupsentrymemberof.gif", &SpreadsheetRowMenu::memberOf);
    add(QStringLiteral("View/Edit Members"), "images/Groupmanagement_24x32.gif", &SpreadsheetRowMenu::members);
    m_menu->addSeparator();
    if (m_kind.activeDirectory)
        add(QStringLiteral("View Nested Member Of"), "images/groupnested.gif", &SpreadsheetRowMenu::nestedMemberOf);
    if (!m_kind.eDirectory) {
        add(QStringLiteral("View Nested Members"), "images/AllMembers_Nested.gif", &SpreadsheetRowMenu::nestedMembers);
        m_menu->addSeparator();
    }
    add(QStringLiteral("Prop&erties"), nullptr, &SpreadsheetRowMenu::properties);
    connect(m_menu, &QMenu::aboutToShow, this, &SpreadsheetRowMenu::updateItems);
}

QAction *SpreadsheetRowMenu::action(const QString &caption) const
{
    QList<QMenu *> menus{m_menu};
    for (int i = 0; i < menus.size(); ++i) {
        for (QAction *a : menus.at(i)->actions()) {
            if (a->menu())
                menus.append(a->menu());
            if (a->text() == caption)
                return a;
        }
    }
    return nullptr;
}

std::optional<int> SpreadsheetRowMenu::firstSelectedRow() const
{
    if (!m_viewer || !m_viewer->selectionModel())
        return std::nullopt;
    QList<int> rows;
    for (const QModelIndex &index : m_viewer->selectionModel()->selectedIndexes())
        rows.append(index.row());
    if (rows.isEmpty())
        return std::nullopt;
    return *std::min_element(rows.begin(), rows.end());
}

void SpreadsheetRowMenu::updateItems()
{
    const std::optional<int> first = firstSelectedRow();
    const std::optional<ReportsDO> row = first && m_rows.rowAt ? m_rows.rowAt(*first) : std::nullopt;
    if (!row) {
        for (QAction *a : m_menu->actions())
            a->setEnabled(false);
        return;
    }
    for (QAction *a : m_menu->actions())
        a->setEnabled(true);
    m_current = row;
    const bool group = row->getEntryType() == QLatin1String("group");
    for (const QString &caption : {QStringLiteral("View/Edit Members"), QStringLiteral("View Nested Members")}) {
        if (QAction *a = action(caption))
            a->setEnabled(group);
    }
    if (QAction *reset = action(QStringLiteral("Reset Password..")))
        reset->setEnabled(!group && isUserType(row->getEntryType()) && (m_kind.activeDirectory || m_kind.adam));
}

void SpreadsheetRowMenu::copyDn()
{
    if (m_current)
        QGuiApplication::clipboard()->setText(m_current->getDn());
}

void SpreadsheetRowMenu::copyText()
{
    if (m_current)
        QGuiApplication::clipboard()->setText(copyTextOf(*m_current));
}

void SpreadsheetRowMenu::deleteThisEntry()
{
    if (!m_current || !m_view)
        return;
    // The entry is the row the menu was opened on, taken before the question with all the
    // command needs: a late answer that removes or replaces lines (or the whole table) while
    // the question is open changes nothing of it, and its line leaves the table by its DN,
    // wherever it has moved meanwhile.
    const QString dn = m_current->getDn();
    const QPointer<OmbrelBrowserView> view = m_view;
    const QPointer<QAbstractItemView> viewer = m_viewer;
    const auto removeRow = m_rows.removeRow;
    const progressmonitor::EntryOperationTarget target = rowMenuTarget(*m_view);
    if (singletons::ReadWriteFileSingleton::preferences().confirmDelete) {
        messagebox::ui::CopyCutDeleteConfirmDialog confirm(
            view, messagebox::ui::CopyCutDeleteConfirmDialog::deleteEntriesQuestion,
            messagebox::ui::CopyCutDeleteConfirmDialog::namedEntries({dn}));
        if (!messagebox::ui::execConfirmed(confirm))
            return;
    }
    if (!view)
        return;
    const std::weak_ptr<OmbrelBrowser> browser = view->browser();
    auto job = std::make_shared<progressmonitor::ReportDeleteEntryProgress>(
        target,
        progressmonitor::EntryOperationJob::Texts{QStringLiteral("Delete Entry"),
                                                  QStringLiteral("Delete Operation in progress, please wait..."),
                                                  QStringLiteral("Error occured while deleting entry(es)")},
        dn, [viewer, dn, removeRow, browser] {
            // The tab's tree follows as after its own delete.
            if (const auto written = browser.lock())
                written->announceWrites({.deleted = {dn}});
            // Called on the worker: the line leaves the table on the UI thread.
            if (viewer && removeRow)
                QMetaObject::invokeMethod(viewer.data(), [viewer, dn, removeRow] {
                    if (viewer)
                        removeRow(dn);
                });
        });
    progressmonitor::EntryOperationWindow::start(view, job);
}

void SpreadsheetRowMenu::resetPassword()
{
    if (!m_current || !m_view)
        return;
    progressmonitor::TreeOperations::TreeTab tab;
    tab.shell = m_view;
    tab.target = rowMenuTarget(*m_view);
    tab.currentDn = m_current->getDn();
    tab.entryModified = [written = std::weak_ptr<OmbrelBrowser>(m_view->browser())](const QString &dn) {
        if (const auto b = written.lock())
            b->announceWrites({.modified = {dn}});
    };
    if (const auto &passwordAsker = tabFeatures().passwordAsker)
        tab.askPassword = passwordAsker(m_view.data(), m_view->browser());
    progressmonitor::TreeOperations::activeDirectoryResetPassword(tab);
}

void SpreadsheetRowMenu::search()
{
    if (m_view && m_view->browser() && tabFeatures().openQuickSearch)
        tabFeatures().openQuickSearch(m_view->browser(), false, std::nullopt, m_current ? m_current->getDn() : QString());
}

void SpreadsheetRowMenu::showInLdapLayout()
{
    if (!m_current)
        return;
    if (m_rows.showInLdapLayout)
        m_rows.showInLdapLayout(m_current->getDn());
}

void SpreadsheetRowMenu::editThisEntry()
{
    if (!m_current)
        return;
    if (m_rows.editRow)
        m_rows.editRow(m_current->getDn());
}

void SpreadsheetRowMenu::refresh()
{
    if (!m_current)
        return;
    if (m_rows.refreshRow)
        m_rows.refreshRow(m_current->getDn());
}

void SpreadsheetRowMenu::exportSelected(const QString &title)
{
    // The wizard exports the row's entry (the filter starts at the entry itself), not the
    // whole report.
    if (!m_current || !m_view || !m_view->browser())
        return;
    using export_::wizards::ExportKind;
    const ExportKind kind =
        title == ldifExportTitle ? ExportKind::Ldif : title == csvExportTitle ? ExportKind::Csv : ExportKind::Excel;
    if (const auto &openEntryExport = tabFeatures().openEntryExport)
        openEntryExport(kind, m_view->browser(), m_current->getDn(), title, m_view->window());
}

void SpreadsheetRowMenu::copyEntryAsLdif()
{
    if (!m_current || !m_view)
        return;
    if (shell::ui::OmbrelMainAppWindow *window = rowMenuWindow(*m_view); window && tabFeatures().copyEntryAsLdif)
        tabFeatures().copyEntryAsLdif(*window, m_view->browser(), m_current->getDn());
}

void SpreadsheetRowMenu::ldifImport()
{
    if (!m_view)
        return;
    if (shell::ui::OmbrelMainAppWindow *window = rowMenuWindow(*m_view); window && tabFeatures().openLdifImport)
        tabFeatures().openLdifImport(*window, m_view->browser());
}

void SpreadsheetRowMenu::memberOf()
{
    if (m_current && m_view)
        EntryMembership::memberOf(*m_view, m_current->getDn());
}

void SpreadsheetRowMenu::members()
{
    if (m_current && m_view)
        EntryMembership::members(*m_view, m_current->getDn());
}

void SpreadsheetRowMenu::nestedMemberOf()
{
    if (m_current && m_view)
        EntryMembership::nestedMemberOf(*m_view, m_current->getDn());
}

void SpreadsheetRowMenu::nestedMembers()
{
    if (m_current && m_view)
        EntryMembership::nestedMembers(*m_view, m_current->getDn());
}

void SpreadsheetRowMenu::properties()
{
    if (m_current && m_view)
        runEntryProperties(*m_view, m_current->getDn());
}

} // namespace ombrel::browser::ui
