#pragma once

#include <QStringList>

class QTextStream;

namespace ombrel::samples {

// Reads one entry with all its user and operational attributes and prints every value (a value
// that is not safe for LDIF in Base64). Arguments: host (port 389, or host:port), login DN,
// password ("-": read from standard input), search base, search filter.
class Search
{
public:
    static int main(const QStringList &arguments, QTextStream &out);
};

} // namespace ombrel::samples
