#include "FrontView.h"

namespace ombrel::shell::ui {

namespace {

FrontViewProvider &provider()
{
    static FrontViewProvider p;
    return p;
}

} // namespace

void setFrontViewProvider(FrontViewProvider p)
{
    provider() = std::move(p);
}

FrontView frontViewOf(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    if (!browser || !provider())
        return {};
    return provider()(browser);
}

} // namespace ombrel::shell::ui
