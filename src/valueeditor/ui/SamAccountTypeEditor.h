#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of sAMAccountType: "..." opens SamAccountTypeDialog on the stored text; "Submit" gives the
// dialog's value (an int), Cancel the current value.
class SamAccountTypeEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit SamAccountTypeEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
