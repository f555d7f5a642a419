#pragma once

#include "valueeditor/ui/DialogCellEditor.h"

namespace ombrel::valueeditor::ui {

// The cell editor of intervals in 100-nanosecond units: "..." opens the "100-nanosecond
// Editor"; OK gives its count (a 64-bit integer), Cancel the current value.
class Nano100NumberEditor : public DialogCellEditor
{
    Q_OBJECT
public:
    explicit Nano100NumberEditor(QWidget *parent = nullptr, bool border = false);

protected:
    std::optional<QVariant> openDialogBox(QWidget *cellWindow) override;
};

} // namespace ombrel::valueeditor::ui
