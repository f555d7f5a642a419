#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of sambaAcctFlags: "..." opens SambAcctFlagsDialog on the stored text; "Submit" gives the
// dialog's value (text), Cancel the current value.
class SambaAcctFlagEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit SambaAcctFlagEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
