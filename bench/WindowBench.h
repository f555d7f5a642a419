#pragma once

// What the benchmarks of the real main window share: a settings folder of their own with the
// program's paging on, a scripted interaction, the window shown offscreen, and a connection
// definition for the benchmark server.

#include "BenchServer.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "browser/ui/FirstTabWarmUp.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QTest>
#include <QTextStream>

#include <memory>

namespace ombrel::bench {

struct WindowBench
{
    test::SettingsHome home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::unique_ptr<shell::ui::OmbrelMainAppWindow> window;

    WindowBench()
    {
        singletons::ReadWriteFileSingleton::resetForTesting();
        singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
        singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("1000");
        interaction = test::ScriptedInteraction::install();
    }

    // Shows the main window; false (and a line on `out`) when it does not appear.
    bool showWindow(QTextStream &out)
    {
        // As the program's start-up does while its splash shows.
        ldap::LDAPConnection::initializeLibrary();
        window = std::make_unique<shell::ui::OmbrelMainAppWindow>(shell::ui::OmbrelMainAppWindow::shellHeading);
        window->show();
        if (QTest::qWaitForWindowExposed(window.get())) {
            // As the program's start-up does once its main window opened.
            browser::ui::warmUpFirstTab();
            return true;
        }
        out << "the main window was not shown" << Qt::endl;
        return false;
    }

    // A definition named `name` for the server at `base`: no entry limit, a long time-out.
    static std::shared_ptr<connection::ConnectionDO> definition(const BenchServer &server, const QString &name,
                                                                const QString &base)
    {
        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(name);
        d->setHostName(server.host());
        d->setPort(QString::number(server.port()));
        d->setBaseDn(base);
        d->setEntryCountLimit(QStringLiteral("0"));
        d->setTimeout(QStringLiteral("300"));
        d->setFilter(QStringLiteral("(objectClass=*)"));
        return d;
    }
};

} // namespace ombrel::bench
