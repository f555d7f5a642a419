#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of groupType: "..." opens GroupTypeDialog on the stored text; "Submit" gives the
// dialog's value (an int), Cancel the current value.
class GroupTypeEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit GroupTypeEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
