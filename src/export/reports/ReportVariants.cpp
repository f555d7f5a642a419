#include "ReportVariants.h"

#include <QMutex>
#include <QMutexLocker>

namespace ombrel::export_::reports {

namespace {

struct Registered
{
    QMutex mutex;
    ReportVariant merge;
    ReportVariant nested;
    std::function<int(const std::shared_ptr<browser::OmbrelBrowser> &)> controllerCount;
};

Registered &registered()
{
    static Registered r;
    return r;
}

// A variant that is not part of this build: no rows, and its name for the shared message.
ReportVariant notBuilt(const QString &name)
{
    return [name](const ReportVariantRequest &, const ReportVariantContext &) {
        ReportRows rows;
        rows.notBuilt = name;
        return rows;
    };
}

} // namespace

void ReportVariants::setMerge(ReportVariant variant)
{
    QMutexLocker lock(&registered().mutex);
    registered().merge = std::move(variant);
}

void ReportVariants::setNested(ReportVariant variant)
{
    QMutexLocker lock(&registered().mutex);
    registered().nested = std::move(variant);
}

void ReportVariants::setControllerCount(std::function<int(const std::shared_ptr<browser::OmbrelBrowser> &)> count)
{
    QMutexLocker lock(&registered().mutex);
    registered().controllerCount = std::move(count);
}

ReportVariant ReportVariants::merge()
{
    QMutexLocker lock(&registered().mutex);
    return registered().merge ? registered().merge : notBuilt(mergeName);
}

ReportVariant ReportVariants::nested()
{
    QMutexLocker lock(&registered().mutex);
    return registered().nested ? registered().nested : notBuilt(nestedName);
}

int ReportVariants::controllerCount(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    std::function<int(const std::shared_ptr<browser::OmbrelBrowser> &)> count;
    {
        QMutexLocker lock(&registered().mutex);
        count = registered().controllerCount;
    }
    return count ? count(browser) : 0;
}

} // namespace ombrel::export_::reports
