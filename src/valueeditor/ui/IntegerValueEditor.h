#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of "Integer Editor" attributes: "..." opens the integer dialog on the
// stored number (an empty cell opens at 0); OK gives the spin box's int, Cancel the current
// value. A stored text that is no signed decimal 32-bit number opens as text in the dialog's
// text form, and OK gives the text back (unchanged unless the user typed another integer).
class IntegerValueEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit IntegerValueEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
