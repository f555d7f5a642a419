/*
 * Resolves a typed file name through a chain of early returns, special forms first.
 */
#include "UserFilePath.h"

#include <QDir>

namespace ombrel::util {

QString userFilePath(const QString &typed, const QString &folder)
{
    if (typed.isEmpty())
        return typed;
    if (typed == QLatin1String("~"))
        return QDir::homePath();
    if (typed.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::home().filePath(typed.mid(2)));
    if (!QDir::isRelativePath(typed))
        return typed;
    // A relative folder would resolve against the working folder, so it counts as none.
    const QDir base(folder.isEmpty() || QDir::isRelativePath(folder) ? QDir::homePath() : folder);
    return QDir::cleanPath(base.filePath(typed));
}

} // namespace ombrel::util
