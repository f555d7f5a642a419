/*
 * Works out the page size in centimetres from the preferences and fills the text boxes of a
 * printed page.
 */
#include "PrintLayout.h"

#include "preferences/Preferences.h"
#include "util/JavaDateFormat.h"

#include <QDateTime>

namespace ombrel::shell {

QSizeF PrintLayout::paperSizeCm(const QString &name)
{
    if (name == QLatin1String("A5"))
        return {14.8, 21.0};
    if (name == QLatin1String("A3"))
        return {29.7, 42.0};
    if (name == QLatin1String("Legal"))
        return {21.59, 35.56};
    if (name == QLatin1String("Tabloid"))
        return {27.94, 43.18};
    // A4, which also serves any name not matched above, including one in another letter case.
    return {21.0, 29.7};
}

QSizeF PrintLayout::pageSizeCm(const preferences::Preferences &p)
{
    const QSizeF paper = paperSizeCm(p.pageSize);
    return p.print_landscape ? paper.transposed() : paper;
}

QString PrintLayout::boxText(const QString &setting, const QString &connectionName, const QString &tabName,
                             const QDate &date, int pageNumber)
{
    if (setting == QLatin1String("[ConnectionName]"))
        return connectionName;
    if (setting == QLatin1String("[TabName]"))
        return tabName;
    // The doubled quote stands for one apostrophe, as in "Tue, Mar 5, '24". Noon is used because a
    // clock change can skip midnight.
    if (setting == QLatin1String("[Date]"))
        return util::JavaDateFormat(QStringLiteral("EEE, MMM d, ''yy")).format(QDateTime(date, QTime(12, 0)));
    if (setting == QLatin1String("[PageNum]"))
        return QString::number(pageNumber);
    // Anything but an exact placeholder is printed literally.
    return setting;
}

} // namespace ombrel::shell
