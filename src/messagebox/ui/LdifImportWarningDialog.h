#pragma once

#include "DialogBase.h"

class QCheckBox;

namespace ombrel::messagebox::ui {

// "Ldif Import": warns that the import does not validate the data. OK returns 0 and, with
// "Don't show me this again" ticked, switches the warning off (Preferences::showLdifTip);
// Cancel returns 1 and ignores the box.
class LdifImportWarningDialog : public DialogBase
{
    Q_OBJECT
public:
    explicit LdifImportWarningDialog(QWidget *parent);

protected:
    void buttonPressed(int id) override;

private:
    QCheckBox *dontShowThisButton;
};

} // namespace ombrel::messagebox::ui
