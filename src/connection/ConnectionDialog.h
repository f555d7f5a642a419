#pragma once

#include "connection/ConnectionDO.h"

#include <QString>

#include <functional>
#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::connection {

// The process-wide connect state of the Open Connection dialog: the definition being
// connected, the pending TLS session, and the dialog's shared progress display, which the
// dialog window registers while it is open (the reporter is called on the connecting thread;
// the window posts what it shows to the UI thread).
class ConnectionDialog
{
public:
    using ProgressReporter =
        std::function<void(int step, bool first, bool visible, const QString &message)>;

    static std::shared_ptr<ConnectionDO> currentDO();
    static void setCurrentDO(std::shared_ptr<ConnectionDO> definition);

    static std::shared_ptr<ldap::LDAPConnection> currenConnection();
    static void setCurrenConnection(std::shared_ptr<ldap::LDAPConnection> connection);

    // The shared progress bar and label; empty when the dialog is closed.
    static ProgressReporter connectionDialogProgress();
    static void setConnectionDialogProgress(ProgressReporter reporter);
};

} // namespace ombrel::connection
