#include "DemoDirectory.h"

#include "StaticVersion.h"
#include "connection/ConnectionDO.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include "util/LogCategories.h"

namespace ombrel::shell {

using singletons::ReadWriteFileSingleton;

namespace {

// Sets the field to the new value when it still holds a value the program wrote itself: the
// seeded one or the one the demo gave last.
void follow(QString &field, const QString &seededValue, const std::optional<QString> &previous, const QString &value)
{
    if (field == seededValue || (previous && field == *previous))
        field = value;
}

} // namespace

std::optional<DemoDirectory::Address> DemoDirectory::fromEnvironment()
{
    const QString host = qEnvironmentVariable("OMBREL_DEMO_HOST");
    const QString ldapPort = qEnvironmentVariable("OMBREL_DEMO_LDAP_PORT");
    const QString ldapsPort = qEnvironmentVariable("OMBREL_DEMO_LDAPS_PORT");
    if (host.isEmpty() || ldapPort.isEmpty() || ldapsPort.isEmpty())
        return std::nullopt;
    return Address{host, ldapPort, ldapsPort};
}

DemoDirectory::Address DemoDirectory::seeded()
{
    return Address{preferences::Preferences::testServerHostName(), QStringLiteral("389"), QStringLiteral("636")};
}

QString DemoDirectory::recordFileName()
{
    return StaticVersion::settingsFolder() + QStringLiteral("/demo-directory.json");
}

std::optional<DemoDirectory::Address> DemoDirectory::lastWritten()
{
    QFile f(recordFileName());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    if (!o.value(QStringLiteral("host")).isString())
        return std::nullopt;
    return Address{o.value(QStringLiteral("host")).toString(), o.value(QStringLiteral("ldapPort")).toString(),
                   o.value(QStringLiteral("ldapsPort")).toString()};
}

std::optional<DemoDirectory::Address> DemoDirectory::takenBySettings()
{
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    if (p.demoDirectoryHost.isEmpty())
        return std::nullopt;
    return Address{p.demoDirectoryHost, p.demoDirectoryLdapPort, p.demoDirectoryLdapsPort};
}

void DemoDirectory::apply(const Address &address)
{
    // What the settings took from the demo is saved in them, with the values it describes, so it
    // holds whatever the run that took it did afterwards (ended before any save, or saved).
    // Settings saved before they carried it go by the address recorded beside them. A seeded
    // value is the program's too (the built-in connections are seeded on first use of the list).
    const std::optional<Address> taken = takenBySettings();
    const std::optional<Address> previous = taken ? taken : lastWritten();
    const Address seed = seeded();
    const auto prev = [&](QString Address::*field) -> std::optional<QString> {
        return previous ? std::optional<QString>((*previous).*field) : std::nullopt;
    };

    preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    follow(p.testServer1HostName, seed.host, prev(&Address::host), address.host);
    follow(p.testServer1Port, seed.ldapPort, prev(&Address::ldapPort), address.ldapPort);
    follow(p.testServer2HostName, seed.host, prev(&Address::host), address.host);
    follow(p.testServer2Port, seed.ldapsPort, prev(&Address::ldapsPort), address.ldapsPort);

    // The built-in connections are seeded on first use of the list.
    for (const auto &c : ReadWriteFileSingleton::getConnectionList()) {
        if (!c)
            continue;
        const bool plain = c->getConnectionName() == QLatin1String("VelmironTest-NonSSL");
        const bool tls = c->getConnectionName() == QLatin1String("VelmironTest-SSL");
        if (!plain && !tls)
            continue;
        QString host = c->getHostName();
        QString port = c->getPort();
        follow(host, seed.host, prev(&Address::host), address.host);
        if (plain)
            follow(port, seed.ldapPort, prev(&Address::ldapPort), address.ldapPort);
        else
            follow(port, seed.ldapsPort, prev(&Address::ldapsPort), address.ldapsPort);
        c->setHostName(host);
        c->setPort(port);
    }
    p.demoDirectoryHost = address.host;
    p.demoDirectoryLdapPort = address.ldapPort;
    p.demoDirectoryLdapsPort = address.ldapsPort;

    QDir().mkpath(StaticVersion::settingsFolder());
    const QJsonObject o{{QStringLiteral("host"), address.host},
                        {QStringLiteral("ldapPort"), address.ldapPort},
                        {QStringLiteral("ldapsPort"), address.ldapsPort}};
    QString cause;
    if (!util::AtomicFileWriter::write(recordFileName(), QJsonDocument(o).toJson(), &cause))
        qCWarning(util::lcSettings).noquote() << "The demo directory's address could not be recorded in"
                                              << recordFileName() + QStringLiteral(":") << cause;
}

} // namespace ombrel::shell
