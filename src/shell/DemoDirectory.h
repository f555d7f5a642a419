#pragma once

#include <QString>

#include <optional>

namespace ombrel::shell {

// The local demo directory that scripts/run starts for a newcomer: a small readable
// directory on this machine. scripts/run tells the program where it listens through the
// environment (OMBREL_DEMO_HOST, OMBREL_DEMO_LDAP_PORT, OMBREL_DEMO_LDAPS_PORT); the program
// then points the test-server settings and the two built-in test connections
// ("VelmironTest-NonSSL", "VelmironTest-SSL") at it.
//
// A value is changed only while it still holds what an earlier demo run gave: the settings
// keep that address beside the values (Preferences::demoDirectoryHost and its ports) and save
// it with them, so that it stays true whatever that run did afterwards (ended before it
// saved, crashed, or saved while another run was going). Settings that never took an address
// go by the seeded values and the address recorded in "demo-directory.json" in the settings
// folder. A value the user edited is never overwritten.
class DemoDirectory
{
public:
    struct Address
    {
        QString host;
        QString ldapPort;
        QString ldapsPort;
        bool operator==(const Address &) const = default;
    };

    // The demo directory's address from the environment; none when scripts/run started none.
    static std::optional<Address> fromEnvironment();
    // The seeded values of a new settings file.
    static Address seeded();
    // The address the last demo run wrote, from the settings folder; none before the first.
    static std::optional<Address> lastWritten();
    // The address the settings in memory last took from the demo; none before the first.
    static std::optional<Address> takenBySettings();
    static QString recordFileName();

    // Points the settings at the address (see above) and records it as written. Changes the
    // settings in memory; they reach "connections.dat" with the store's next save.
    static void apply(const Address &address);
};

} // namespace ombrel::shell
