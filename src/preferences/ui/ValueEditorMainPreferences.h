#pragma once

#include "StandAlonePreferenceWindow.h"

#include <QStringList>

namespace ombrel::preferences::ui {

// The stand-alone Value Editors window: a one-item tree ("Value Editors") and the Value
// Editors page with the first column headed "Attribute" and the editors shown without
// images; the bar "Help", "Restore Defaults", "OK" and "Cancel". Nothing in the program
// opens it.
class ValueEditorMainPreferences : public StandAlonePreferenceWindow
{
    Q_OBJECT
public:
    ValueEditorMainPreferences(QWidget *parentShell, std::shared_ptr<browser::OmbrelBrowser> browser);

    ValueEditorsPage *valueEditorsPage() const;
};

// Shows the stand-alone Value Editors window and returns when it is closed (0). Needs the
// application object.
int runValueEditorMainPreferencesSample(const QStringList &args);

} // namespace ombrel::preferences::ui
