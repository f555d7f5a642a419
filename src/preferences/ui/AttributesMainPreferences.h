#pragma once

#include "StandAlonePreferenceWindow.h"

#include <QStringList>

namespace ombrel::preferences::ui {

class GeneralPage;

// The stand-alone General window: the General page without the full-screen box (the
// default-connection box is shown but never stored, "Restore Defaults" sets the page size to
// 500), and the bar "Help", "Restore Defaults", "Restore Reporting Attributes to Defaults",
// OK and Cancel. Nothing in the program opens it.
class AttributesMainPreferences : public StandAlonePreferenceWindow
{
    Q_OBJECT
public:
    AttributesMainPreferences(QWidget *parentShell, std::shared_ptr<browser::OmbrelBrowser> browser);

    GeneralPage *generalPage() const;
    // Every connection's reports go back to their default columns, at once, without asking.
    void restoreReportingAttributes();
};

// Shows the stand-alone General window and returns when it is closed (0). Needs the
// application object.
int runAttributesMainPreferencesSample(const QStringList &args);

} // namespace ombrel::preferences::ui
