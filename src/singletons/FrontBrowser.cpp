/*
 * Keeps one process-wide pointer to the registered answers behind a mutex and falls back to a
 * fixed object with empty answers while that pointer is null.
 */
#include "singletons/FrontBrowser.h"

#include "singletons/SchemaSingleton.h"

#include <QMutex>

namespace ombrel::singletons {

namespace {

class NoBrowser final : public FrontBrowser
{
public:
    QString connectionName() const override { return {}; }
    std::shared_ptr<SchemaSingleton> schema() const override { return nullptr; }
    ServerKind serverKind() const override { return ServerKind::None; }
    ReportCatalogue::Context catalogueContext() const override { return {}; }
};

QMutex &portMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<const FrontBrowser> &registeredPort()
{
    static std::shared_ptr<const FrontBrowser> port;
    return port;
}

} // namespace

void FrontBrowser::install(std::shared_ptr<const FrontBrowser> port)
{
    // The mutex is not recursive, and a replaced port may be destroyed under it, so a port's
    // destructor must not call install() or current().
    QMutexLocker lock(&portMutex());
    registeredPort() = std::move(port);
}

std::shared_ptr<const FrontBrowser> FrontBrowser::current()
{
    {
        QMutexLocker lock(&portMutex());
        // The pointer is copied under the lock, so a caller's port outlives a later install().
        if (registeredPort())
            return registeredPort();
    }
    static const auto none = std::make_shared<const NoBrowser>();
    return none;
}

} // namespace ombrel::singletons
