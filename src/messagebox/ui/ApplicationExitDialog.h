#pragma once

#include "DialogBase.h"

class QCheckBox;

namespace ombrel::messagebox::ui {

// "Confirm Exit": asked before the program closes its open connections and ends, while
// Preferences::showConfirmExit is set. OK returns 0 and, with "Always exit without prompt"
// ticked, clears the flag; Cancel, Escape and the close box return 1 and change nothing.
class ApplicationExitDialog : public DialogBase
{
    Q_OBJECT
public:
    explicit ApplicationExitDialog(QWidget *parent);

protected:
    void buttonPressed(int id) override;

private:
    QCheckBox *dontShowThisButton;
};

} // namespace ombrel::messagebox::ui
