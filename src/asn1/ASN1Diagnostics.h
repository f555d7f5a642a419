#pragma once

#include "asn1/CappedText.h"

#include <QString>

#include <exception>
#include <functional>

namespace ombrel::asn1 {

// Where the ASN.1 library and the certificate helpers write their diagnostics: the logging
// category "ombrel.asn1", which the program's console handler writes to standard output
// (Out, info lines) and standard error (Err, warnings). Tests may install a sink to read them.
//
// Diagnostics describe data that servers send, which may be very large: a line longer than
// maxLineLength characters is cut there and ends with a note of how much was left out. A
// line given as a function is built only when somebody reads it: when a sink is installed,
// or when the category is enabled and its stream is open and does not lead to /dev/null. A
// line given as a function that appends to a CappedText builds only what is shown of it (its
// first maxLineLength characters) and counts the rest.
class ASN1Diagnostics
{
public:
    enum class Stream { Out, Err };
    using Sink = std::function<void(Stream, const QString &line)>;
    using LineBuilder = std::function<QString()>;
    using CappedLineBuilder = std::function<void(CappedText &line)>;
    static constexpr qsizetype maxLineLength = 2000;

    static void out(const QString &line);
    static void err(const QString &line);
    static void out(const LineBuilder &line);
    static void err(const LineBuilder &line);
    static void out(const CappedLineBuilder &line);
    static void err(const CappedLineBuilder &line);
    // Whether lines written to the stream are read by anybody (see above).
    static bool isRead(Stream stream);
    // The kind and message of a failure, as one line on the given stream.
    static void trace(Stream stream, const std::exception &failure);

    // Replaces the sink (an empty function restores the process streams).
    static void setSink(const Sink &sink);
};

} // namespace ombrel::asn1
