#pragma once

#include <QStringList>

class QTextStream;

namespace ombrel::samples::connection {

// Opens an ldaps connection through the prototype TLS socket: the handshake with the trust
// decision of the connection layer (the earlier trust manager over the program's own, with
// the user's key stores and the "Certificate Warning" prompt), then a simple bind and a
// one-level search of a base over the same socket, printing the DNs found.
// Arguments: host (port 636, or host:port), login DN, password ("-": read from standard
// input), search base.
class SSLSocketImplExtendSample
{
public:
    static int main(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace ombrel::samples::connection
