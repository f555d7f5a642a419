#pragma once

#include "browser/OmbrelAttribute.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class QAction;


namespace ombrel::browser::ui {

class AttributeTableView;
class OmbrelBrowserView;

// The context menu of an attribute table, its copy shortcut (Ctrl+C: name, TAB, value) and
// its double-click handler (opens the Value cells of the selected rows), with the commands
// behind the items. Two variants: the tab's own tables (Normal) and the table of a report
// row's edit dialog (Reports: "Delete" instead of "Delete This Value", no SID, GUID and
// certificate editors, no domain-controller and operational-attribute items, a double click
// does nothing). Every command works on the table's selection at the moment it is chosen.
//
// "Edit Value With ....." binds the first selected row's attribute to an editor for every
// connection (the settings' attribute-editor map, under the lower-cased name); its check
// mark follows that map each time the sub-menu opens.
class AttributeTableMenu : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Normal, Reports };

    // Builds the items into `menu` (the caller's, e.g. the main window's Edit menu), or into a
    // new pop-up menu of the table when menu is null; the table's shortcut and double-click
    // handler come with a menu of its own only. The object lives as long as the menu.
    static AttributeTableMenu *setTableMenu(OmbrelBrowserView &view, AttributeTableView *table, QMenu *menu = nullptr);
    static AttributeTableMenu *setTableMenuForReports(OmbrelBrowserView &view, AttributeTableView *table,
                                                      QMenu *menu = nullptr);

    // The editor items of the sub-menu in order (14; the first 11 in report mode), and the
    // word each binding stores as its description ("Text", "Boolean" ...).
    static const QStringList &editorCaptions();
    static QString syntaxWordOf(const QString &editorCaption);
    // Whether "Show Values from All DC's" is part of a menu built now: an Active Directory
    // tab whose domain-controller list (caption entry included) has more than two entries.
    static bool showsAllDcItem(bool activeDirectory, const std::optional<QStringList> &dcList);
    // The copy text of a row: name ("null" for none), TAB, value ("null" for none).
    static QString copyTextOf(const OmbrelAttribute &row);

    ~AttributeTableMenu() override;

    // Builds the items again (the tab's domain controllers, read after the tab opened, decide
    // whether "Show Values from All DC's" is there); the table's handlers stay as they are.
    void refill();

    Mode mode() const { return m_mode; }
    QMenu *menu() const { return m_menu; }
    QMenu *editorMenu() const { return m_editorMenu; }
    // The item of that caption (sub-menu included), or nullptr.
    QAction *action(const QString &caption) const;

    // ---- the commands ----
    void addAnotherValue();
    void editValues();
    void deleteThisValue();
    void locateInSchemaTree();
    void showValuesFromAllDcs();
    void copyAttributeName();
    void copyValue();
    void copyText();
    void properties();
    void selectOperationalAttributes();
    void addAttribute();
    void addRemoveObjectClass();
    // Binds the first selected row's attribute to the editor, reads the entry again and opens
    // the row's Value cell in it.
    void editValueWith(const QString &editorCaption);
    // Drops the user's binding of the first selected row's attribute and puts back the
    // built-in one where there is one; reads the entry again.
    void restoreDefaultEditor();
    // Check marks of the editor sub-menu for the first selected row (left alone without one).
    void updateCheckMarks();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AttributeTableMenu(OmbrelBrowserView &view, AttributeTableView *table, QMenu *menu, Mode mode);
    static AttributeTableMenu *build(OmbrelBrowserView &view, AttributeTableView *table, QMenu *menu, Mode mode);
    void fill();
    void installTableHandlers();
    std::optional<OmbrelAttribute> firstSelected() const;

    QPointer<OmbrelBrowserView> m_view;
    QPointer<AttributeTableView> m_table;
    // The table as the key filter watches it, taken when the filter is installed: the table
    // still sends events while it is being destroyed, when it is no longer an
    // AttributeTableView.
    QPointer<QObject> m_filtered;
    QMenu *m_menu;
    QPointer<QMenu> m_editorMenu;
    Mode m_mode;
};

} // namespace ombrel::browser::ui
