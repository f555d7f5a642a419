#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of userAccountControl: "..." opens UserAccountControlDialog on the stored text; "Submit" gives the
// dialog's value (an int), Cancel the current value.
class UserAccountControlValueEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit UserAccountControlValueEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
