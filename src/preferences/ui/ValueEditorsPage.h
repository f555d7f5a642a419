#pragma once

#include "PreferencePage.h"
#include "preferences/EditorMapsCopy.h"

#include <QIcon>

#include <memory>

class QTableView;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::editors::attributes::ui {
class ValueEditorBindingTable;
}

namespace ombrel::preferences::ui {

// "Value Editors": the attribute and the syntax editor maps as two sortable tables. Unlike
// the other pages it changes the live maps at once (Add, Edit, Remove, "Restore Defaults");
// the window's Cancel on this page puts back the copies taken when the window was built,
// unless this page's Apply was pressed since.
class ValueEditorsPage : public PreferencePage
{
    Q_OBJECT
public:
    // What the window keeps for the page across page switches.
    struct WindowState
    {
        EditorMapsCopy working;  // the maps when the window was built
        bool applied = false;    // this page's Apply was pressed
    };
    struct Options
    {
        // The stand-alone window's tables: first column "Attribute", editors without icons.
        bool standAlone = false;
    };

    ValueEditorsPage(std::shared_ptr<browser::OmbrelBrowser> browser, WindowState *state, Options options,
                     QWidget *parent = nullptr);

    QString id() const override { return QStringLiteral("createValueEditors"); }
    bool apply() override;
    void restoreDefaults() override;
    void cancel() override;

    QTableView *attributeTable() const { return m_attributeTable; }
    QTableView *syntaxTable() const { return m_syntaxTable; }
    editors::attributes::ui::ValueEditorBindingTable *attributeRows() const { return m_attributeRows; }
    editors::attributes::ui::ValueEditorBindingTable *syntaxRows() const { return m_syntaxRows; }

    // Add, Edit and Remove beside the attribute table (true) or the syntax table (false).
    void addBinding(bool attributeTable);
    void editBinding(bool attributeTable);
    void removeBinding(bool attributeTable);

    // The image of an editor name in the "Value Editor" column; a null icon for other names.
    static QIcon editorIcon(const QString &editorName);

private:
    QTableView *createTable(editors::attributes::ui::ValueEditorBindingTable *rows, bool attributeTable);
    void reloadRows();

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    WindowState *m_state;
    Options m_options;
    editors::attributes::ui::ValueEditorBindingTable *m_attributeRows = nullptr;
    editors::attributes::ui::ValueEditorBindingTable *m_syntaxRows = nullptr;
    QTableView *m_attributeTable = nullptr;
    QTableView *m_syntaxTable = nullptr;
};

} // namespace ombrel::preferences::ui
