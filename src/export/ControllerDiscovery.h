#pragma once

#include <QStringList>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::export_ {

// The domain controllers of a directory as a run without a browser tab finds them: one
// directory-service agent (nTDSDSA) per controller under each configuration naming context of
// the root DSE, named as a tab's controller list names them: its server object's name and
// the domain of the configuration partition ("DC2" + ".example.test"), so that the window,
// the log and the mail name a controller alike. Only DNs are asked of the agents ("1.1").
// The list starts with the caption "--Domain Controllers--" and is sorted.
// A directory without a configuration partition, or one that cannot be read, gives the
// caption alone (the failure goes to the standard error output).
class ControllerDiscovery
{
public:
    static constexpr const char *CAPTION = "--Domain Controllers--";
    static QStringList controllersOf(ldap::LDAPConnection &session);
};

} // namespace ombrel::export_
