/*
 * Prints one fixed local midnight, so the number depends on the time zone in force.
 */
#include "TestDate.h"

#include <QDateTime>
#include <QTextStream>

namespace ombrel::samples::wizards {

int TestDate::main(QTextStream &out)
{
    const QDateTime date(QDate(1900 + 108, 1 + 1, 20), QTime(0, 0), Qt::LocalTime);
    out << date.toMSecsSinceEpoch() << Qt::endl;
    return 0;
}

} // namespace ombrel::samples::wizards
