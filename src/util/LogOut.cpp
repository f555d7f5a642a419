#include "LogOut.h"

#include "util/LogCategories.h"

namespace ombrel::util {

void LogOut::Log(const QString &text)
{
    qCInfo(lcLog).noquote().nospace() << "Print:" << text;
}

} // namespace ombrel::util
