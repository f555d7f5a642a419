#pragma once

#include "DialogBase.h"

class QCheckBox;

namespace ombrel::messagebox::ui {

// "Tip": reminds the user to tick the TLS box after changing the port away from 389. OK
// returns 0 and, with "Don't show me this again" ticked, switches the tip off
// (Preferences::showSSLTip); Cancel returns 1 and changes nothing.
class SSLPortChangeDialog : public DialogBase
{
    Q_OBJECT
public:
    explicit SSLPortChangeDialog(QWidget *parent);

protected:
    void buttonPressed(int id) override;

private:
    QCheckBox *dontShowThisButton;
};

} // namespace ombrel::messagebox::ui
