#pragma once

#include "valueeditor/ui/CellEditor.h"

#include <QStringList>

class QComboBox;

namespace ombrel::valueeditor::ui {

// A read-only drop-down list in a table cell. Its value is the index of the chosen item
// (-1 when none is chosen), never the item's text. Enter and Tab apply the shown item and end
// the edit, Escape cancels, and losing the focus applies while the edit is active.
class CComboBoxCellEditor : public CellEditor
{
    Q_OBJECT
public:
    // No control: items set now are loaded when the control is created.
    CComboBoxCellEditor();
    CComboBoxCellEditor(QWidget *parent, const QStringList &items, bool border = false);

    QStringList getItems() const { return m_items; }
    void setItems(const QStringList &items);
    QComboBox *comboBox() const { return m_comboBox; }
    // Builds the combo inside the editor (once).
    QComboBox *createControl();

    // Escape (27) cancels, Tab (9) applies and ends the edit; other characters do nothing.
    void keyReleaseOccured(int character);
    void applyEditorValueAndDeactivate();
    // The minimum width the table gives the cell: 60 without a control, else ten average
    // characters of the combo's font plus 10.
    int minimumCellWidth() const;

protected:
    QVariant doGetValue() const override { return m_selection; }
    // Takes an integer index; any other value is refused (the selection stays).
    void doSetValue(const QVariant &value) override;
    void doSetFocus() override;
    void focusLost() override;
    void takeShownValue() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void populateComboBoxItems();

    QStringList m_items;
    int m_selection = 0;
    bool m_border = false;
    QComboBox *m_comboBox = nullptr;
};

} // namespace ombrel::valueeditor::ui
