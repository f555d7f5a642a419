#pragma once

#include <QString>

namespace ombrel::preferences {

// The maker's home and support pages that the Welcome tab links to. They are configuration:
// the build settings OMBREL_PRODUCT_HOME_URL and OMBREL_SUPPORT_URL, overridden at run time by
// the environment variables of the same names. This build ships none: an empty address means
// the link is not configured.
class ProductLinks
{
public:
    static QString productHome();
    static QString supportPage();
};

} // namespace ombrel::preferences
