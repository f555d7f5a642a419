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
    try {
        if (!progressmonitor::waitWithProgress(
                parent, QStringLiteral("Domain Controllers"), QStringLiteral("Reading the domain controllers..."),
                [browser, list](progressmonitor::JobMonitor &) { *list = browser->ChildListForADDC(); }))
            return std::nullopt;
    } catch (const std::exception &e) {
        // A list that could not be read is no list without controllers: the reason (or the
        // reconnect prompt) is shown and nothing goes on.
        browser->displayError(e, QStringLiteral("Domain Controllers"));
        return std::nullopt;
    }
    return *list;
}

} // namespace ombrel::export_::ui
