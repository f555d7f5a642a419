#pragma once

#include <QStringList>

class QTextStream;

namespace ombrel::samples::connection {

// Runs a subtree search page by page with the paged-results control the settings ask for (none
// against eDirectory in front) and prints the response controls of each page. Arguments: host
// (port 389, or host:port), login DN, password ("-": read from standard input), search base,
// search filter, page size (the page size used is the settings' one).
class PagedSearch
{
public:
    static int main(const QStringList &arguments, QTextStream &out);
};

} // namespace ombrel::samples::connection
