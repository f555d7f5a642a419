#pragma once

#include "export/reports/ReportsDO.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractItemView;
class QAction;
class QMenu;

namespace ombrel::browser::ui {

class OmbrelBrowserView;

// The context menu of a spreadsheet table (the rows of a report or SQL result, one entry
// each). Items that depend on the server kind are fixed when the menu is built; each time it
// opens, the first selected row becomes the menu's current row and the member and password
// items follow its entry type; with nothing selected every item is disabled. Every command
// works on that row's entry, named by its DN: lines that move or go while the menu or a
// question is open never change what a command acts on.
class SpreadsheetRowMenu : public QObject
{
    Q_OBJECT
public:
    // What the menu knows of the table: the result row at a view row, and how to drop the
    // line of an entry that was deleted (by its DN: lines may have moved since the menu opened).
    struct Rows
    {
        std::function<std::optional<export_::reports::ReportsDO>(int viewRow)> rowAt;
        std::function<void(const QString &dn)> removeRow;
        // "Edit this entry": the row's edit dialog (as a double click opens it).
        std::function<void(const QString &dn)> editRow;
        // "Refresh": reads the row's entry again and puts the new row in its place.
        std::function<void(const QString &dn)> refreshRow;
        // "Show Entry in Ldap Layout (TreeTable)": the row's entry in the tree-table layout.
        std::function<void(const QString &dn)> showInLdapLayout;
    };
    // The server kind of the tab, read when the menu is built.
    struct ServerKind
    {
        bool activeDirectory = false;
        bool adam = false;
        bool eDirectory = false;
    };

    // Builds the items into `menu`, or into a new pop-up menu of the viewer's table when menu
    // is null. Without `kind` the tab's browser is asked.
    static SpreadsheetRowMenu *setMenuItemsReports(OmbrelBrowserView &view, QAbstractItemView *viewer, Rows rows,
                                                   const QStringList &additionalControls, QMenu *menu = nullptr,
                                                   std::optional<ServerKind> kind = std::nullopt);

    // The row's DN, then the value of every cell of the row in order (its DN cell first, so
    // the DN comes twice), separated by tabs; a cell without a value gives "null".
    static QString copyTextOf(const export_::reports::ReportsDO &row);
    // The window titles of the three "Export Selected Entry in" items.
    static inline const QString ldifExportTitle = QStringLiteral("Ldif Export");
    static inline const QString csvExportTitle = QStringLiteral("Export Data in Csv format");
    static inline const QString excelExportTitle = QStringLiteral("Export Data as Excel sheet");

    QMenu *menu() const { return m_menu; }
    QAction *action(const QString &caption) const;
    // The row the commands work on (set each time the menu opens).
    std::optional<export_::reports::ReportsDO> currentRow() const { return m_current; }
    // The enabling of the items for the viewer's selection (the menu's show handler).
    void updateItems();

private:
    SpreadsheetRowMenu(OmbrelBrowserView &view, QAbstractItemView *viewer, Rows rows, QStringList controls,
                       QMenu *menu, ServerKind kind);
    void fill();
    std::optional<int> firstSelectedRow() const;
    void copyDn();
    void copyText();
    void deleteThisEntry();
    void resetPassword();
    void search();
    void properties();
    void editThisEntry();
    void showInLdapLayout();
    void refresh();
    void exportSelected(const QString &title);
    void copyEntryAsLdif();
    void ldifImport();
    void memberOf();
    void members();
    void nestedMemberOf();
    void nestedMembers();

    QPointer<OmbrelBrowserView> m_view;
    QPointer<QAbstractItemView> m_viewer;
    Rows m_rows;
    QStringList m_controls;
    QMenu *m_menu;
    ServerKind m_kind;
    std::optional<export_::reports::ReportsDO> m_current;
};

} // namespace ombrel::browser::ui
