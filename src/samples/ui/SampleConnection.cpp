/*
 * Turns a leading command-line option into an open browser that becomes the program's current one.
 * The saved definition is looked up first, then a nested event loop waits for the connect's
 * callback. Failures come back as text; an empty string means success or no option.
 */
#include "SampleConnection.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ui/ConnectionOpener.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QEventLoop>

namespace ombrel::samples::ui {

QString SampleConnection::openFromArguments(QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first() != QLatin1String("--connection"))
        return {};
    if (arguments.size() < 2)
        return QStringLiteral("--connection needs the name of a saved connection");
    const QString name = arguments.at(1);
    // Removed before the connect, so the option is gone from the arguments even when opening
    // fails.
    arguments.remove(0, 2);
    QString error;
    open(name, &error);
    return error;
}

std::shared_ptr<browser::OmbrelBrowser> SampleConnection::open(const QString &name, QString *error)
{
    const auto definition = singletons::ReadWriteFileSingleton::getConnectionDOOrNull(name);
    if (!definition) {
        *error = QStringLiteral("No saved connection is called \"%1\"").arg(name);
        return nullptr;
    }
    QEventLoop loop;
    std::shared_ptr<browser::OmbrelBrowser> opened;
    QObject context;
    // The callback writes into this function's locals by reference. A callback without a browser
    // leaves opened null, which the check after the loop turns into the error text.
    connection::ui::ConnectionOpener::open(&context, definition, {}, [&](const std::shared_ptr<browser::OmbrelBrowser> &browser) {
        opened = browser;
        loop.quit();
    });
    loop.exec();
    if (!opened) {
        *error = QStringLiteral("The connection \"%1\" could not be opened").arg(name);
        return nullptr;
    }
    shell::OmbrelMainApp::addBrowser(opened);
    shell::OmbrelMainApp::setCurrentOmbrelBrowser(opened);
    return opened;
}

} // namespace ombrel::samples::ui
