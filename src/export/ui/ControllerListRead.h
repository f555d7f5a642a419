#pragma once

#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::export_::ui {

// The domain controllers of a tab (OmbrelBrowser::ChildListForADDC) for an export that merges
// their values. A list read before is handed back at once; otherwise it is read as a job while
// a progress window shows, whose Cancel ends the wait (none then: the export does not start).
// A read that fails is reported (a lost connection with the reconnect prompt) and gives none.
class ControllerListRead
{
public:
    static std::optional<QStringList> read(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser);
};

} // namespace ombrel::export_::ui
