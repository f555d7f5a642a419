#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace ombrel::asn1 {

// Where the ASN.1 library and the certificate helpers write their diagnostics: the
// process's standard output and error streams (no log file of the program). Tests may
// install a sink to read them.
class ASN1Diagnostics
{
public:
    enum class Stream { Out, Err };
    using Sink = std::function<void(Stream, const QString &line)>;

    static void out(const QString &line);
    static void err(const QString &line);
    // The kind and message of a failure, as one line on the given stream.
    static void trace(Stream stream, const std::exception &failure);

    // Replaces the sink (an empty function restores the process streams).
    static void setSink(const Sink &sink);
};

} // namespace ombrel::asn1
