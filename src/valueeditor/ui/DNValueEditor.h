#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of "DN Editor" attributes: "..." opens the DN dialog on the stored DN
// (empty when there is none); OK gives the field's text, Cancel the current value. The DN can
// also be typed into the cell itself.
class DNValueEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit DNValueEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
