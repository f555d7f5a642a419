#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of pwdProperties: "..." opens PwdPropertiesDialog on the stored text; "Submit" gives the
// dialog's value (an int), Cancel the current value.
class PwdPropertiesValueEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit PwdPropertiesValueEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
