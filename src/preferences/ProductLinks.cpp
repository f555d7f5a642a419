#include "ProductLinks.h"

#include <QtGlobal>

#ifndef OMBREL_PRODUCT_HOME_URL
#define OMBREL_PRODUCT_HOME_URL ""
#endif
#ifndef OMBREL_SUPPORT_URL
#define OMBREL_SUPPORT_URL ""
#endif

namespace ombrel::preferences {

namespace {

QString productLinkAddress(const char *variable, const char *built)
{
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable).trimmed();
    return QString::fromUtf8(built).trimmed();
}

} // namespace

QString ProductLinks::productHome()
{
    return productLinkAddress("OMBREL_PRODUCT_HOME_URL", OMBREL_PRODUCT_HOME_URL);
}

QString ProductLinks::supportPage()
{
    return productLinkAddress("OMBREL_SUPPORT_URL", OMBREL_SUPPORT_URL);
}

} // namespace ombrel::preferences
