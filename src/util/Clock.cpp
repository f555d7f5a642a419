#include "Clock.h"

#include <QMutex>

namespace ombrel::util {

namespace {

QMutex clockLock;
Clock::Source clockSource;

} // namespace

QDateTime Clock::currentDateTime()
{
    Source source;
    {
        QMutexLocker lock(&clockLock);
        source = clockSource;
    }
    return source ? source() : QDateTime::currentDateTime();
}

void Clock::setForTesting(Source source)
{
    QMutexLocker lock(&clockLock);
    clockSource = std::move(source);
}

} // namespace ombrel::util
