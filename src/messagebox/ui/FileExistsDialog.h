#pragma once

#include "DialogBase.h"
#include "messagebox/OverwritePrompt.h"

namespace ombrel::messagebox::ui {

// "Confirm": whether an entry that exists at the target DN of a copy or move is overwritten.
// The buttons' ids are the return codes: "Yes" 9998, "No" 9996 (default: Enter answers No),
// "Yes To All" 9997, "No To All" 9995, "Cancel" 1 (also Escape and the close box).
class FileExistsDialog : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int YES = int(OverwritePrompt::OverwriteAnswer::Yes);
    static constexpr int NO = int(OverwritePrompt::OverwriteAnswer::No);
    static constexpr int YES_TO_ALL = int(OverwritePrompt::OverwriteAnswer::YesToAll);
    static constexpr int NO_TO_ALL = int(OverwritePrompt::OverwriteAnswer::NoToAll);

    explicit FileExistsDialog(QWidget *parent);

    // The question; set before the dialog opens.
    void setLabelText(const QString &text) { labelText = text; }
    int exec() override;

private:
    QString labelText = QStringLiteral("");
    bool m_created = false;
};

} // namespace ombrel::messagebox::ui
