#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::samples::ui {

// The connection of a sample that works on the current connection: "--connection <saved
// name>" before the sample's own arguments opens that saved connection through the program's
// normal connect (trust decision, credentials, reconnect) and makes it the current one.
class SampleConnection
{
public:
    // Takes "--connection <name>" off the front of the arguments and opens it; an error text
    // when it cannot (unknown name, failed or cancelled connect). Without the option nothing
    // is opened and the arguments stay.
    static QString openFromArguments(QStringList &arguments);
    static std::shared_ptr<browser::OmbrelBrowser> open(const QString &name, QString *error);
};

} // namespace ombrel::samples::ui
