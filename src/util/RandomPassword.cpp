#include "RandomPassword.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace ombrel::util {

namespace {

void checkLength(int n)
{
    if (n < 0)
        throw std::invalid_argument("negative length of a random text");
}

// The system generator draws from the kernel's cryptographic source and is thread-safe.
QChar drawn(char first, int count)
{
    return QLatin1Char(char(first + int(QRandomGenerator::system()->bounded(count))));
}

} // namespace

QString RandomPassword::getPasswordAlpha(int n)
{
    checkLength(n);
    QString text;
    text.reserve(n);
    for (int i = 0; i < n; ++i) {
        switch (QRandomGenerator::system()->bounded(3)) {
        case 0: text.append(drawn('0', 10)); break;
        case 1: text.append(drawn('a', 26)); break;
        default: text.append(drawn('A', 26)); break;
        }
    }
    return text;
}

QString RandomPassword::getRandomNumber(int n)
{
    checkLength(n);
    QString text;
    text.reserve(n);
    for (int i = 0; i < n; ++i)
        text.append(drawn('0', 10));
    return text;
}

} // namespace ombrel::util
