#include "ControllerListRead.h"

#include "browser/OmbrelBrowser.h"
#include "progressmonitor/ui/WaitWithProgress.h"

namespace ombrel::export_::ui {

std::optional<QStringList> ControllerListRead::read(QWidget *parent,
                                                    const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    if (!browser)
        return QStringList();
    if (auto known = browser->knownDCListForAD())
        return known;
    auto list = std::make_shared<QStringList>();
    if (!progressmonitor::waitWithProgress(
            parent, QStringLiteral("Domain Controllers"), QStringLiteral("Reading the domain controllers..."),
            [browser, list](progressmonitor::JobMonitor &) { *list = browser->ChildListForADDC(); }))
        return std::nullopt;
    return *list;
}

} // namespace ombrel::export_::ui
