#pragma once

#include <QString>

namespace ombrel::samples::cert {

// A connection's name and whether the certificate prompt has been shown for it.
struct ConnectionCertUI
{
    QString connectionName;
    bool uiShowed = false;
};

} // namespace ombrel::samples::cert
