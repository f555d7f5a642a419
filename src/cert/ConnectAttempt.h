#pragma once

#include "cert/AcceptedCertificate.h"

#include <QString>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::cert {

// The connect attempt that a trust decision belongs to, as the decision sees it: which
// definition is being connected, the certificate a renewal may accept without asking, the
// progress display and the clean-up after a refused certificate. connection::OmbrelConnection
// is the attempt; it sits above this package, so the trust manager knows it only through this
// port.
class ConnectAttempt
{
public:
    virtual ~ConnectAttempt() = default;

    // The definition being connected (none before an attempt).
    virtual std::shared_ptr<connection::ConnectionDO> currentDO() const = 0;
    // During a renewal of a tab's session: the certificate that tab accepted.
    virtual std::optional<AcceptedCertificate> heldCertificate() const = 0;
    // A step of the connect shown on the progress display.
    virtual void updateProgressBar(int step, bool first, bool visible, const QString &message,
                                   bool testConnection) = 0;
    // The user refused the server's certificate: the half-open session ends.
    virtual void certificateRejected(bool testConnection, bool fromConnectionDialog) = 0;
};

} // namespace ombrel::cert
