#include "DialogImages.h"

#include <QHash>
#include <QMutex>

// The resources live in a static library: registering them here keeps them in the program.
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace ombrel::messagebox::ui {

QIcon DialogImages::icon(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, QIcon> cache;
    static const bool registered = (initImageResources(), true);
    Q_UNUSED(registered);
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(path);
    if (it == cache.constEnd())
        it = cache.insert(path, QIcon(QStringLiteral(":/") + path));
    return *it;
}

} // namespace ombrel::messagebox::ui
