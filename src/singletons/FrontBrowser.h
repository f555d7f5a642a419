#pragma once

#include "singletons/ReportCatalogue.h"

#include <QString>

#include <memory>

namespace ombrel::singletons {

class SchemaSingleton;

// What code below the program state may learn about the browser tab in front: its connection
// name, schema, kind of server and the context of the built-in catalogue. The program state
// (OmbrelMainApp) registers the answers; settings, value presentation and catalogue code ask
// here instead of reading the open browsers themselves. Code that holds a session or a schema
// passes it on instead of asking.
//
// Without a registration, or with no tab in front, the answers are those of "no browser": an
// empty connection name, no schema, ServerKind::None and a default catalogue context.
class FrontBrowser
{
public:
    enum class ServerKind { None, Ldap, ActiveDirectory, Adam, EDirectory };

    virtual ~FrontBrowser() = default;

    virtual QString connectionName() const = 0;
    virtual std::shared_ptr<SchemaSingleton> schema() const = 0;
    // The schema of the open tab of that connection (the tab a piece of work belongs to,
    // whatever tab is in front); the tab in front's when no open tab has that name.
    virtual std::shared_ptr<SchemaSingleton> schemaOf(const QString &connectionName) const
    {
        (void)connectionName;
        return schema();
    }
    virtual ServerKind serverKind() const = 0;
    // The whole context of one browser, read at one moment.
    virtual ReportCatalogue::Context catalogueContext() const = 0;

    // Registers the answers (nullptr: none). Thread-safe.
    static void install(std::shared_ptr<const FrontBrowser> port);
    // The registered answers, or answers for "no browser" when none are registered.
    static std::shared_ptr<const FrontBrowser> current();
};

} // namespace ombrel::singletons
