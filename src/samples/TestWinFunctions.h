#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

namespace ombrel::samples {

// Lists the domain controllers of the logged-on user's domain and prints their host names,
// "Domain Controller: <name>" a line.
class TestWinFunctions
{
public:
    // The names of the rows of the controller list: each value's parent DN, its first RDN, the
    // RDN's value ("null" when there is none or no value), followed by the domain suffix (the
    // logged-on controller's host name from its first "." on; empty without one).
    static QStringList names(const QList<QStringList> &rows, const QString &hostName);
    static int main(QTextStream &out, QTextStream &err);
};

} // namespace ombrel::samples
