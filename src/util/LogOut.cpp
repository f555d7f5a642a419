#include "LogOut.h"

#include <QTextStream>

namespace ombrel::util {

void LogOut::Log(const QString &text)
{
    QTextStream(stdout) << "Print:" << text << Qt::endl;
}

} // namespace ombrel::util
