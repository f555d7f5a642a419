#include "valueeditor/NumberText.h"

#include <limits>

namespace ombrel::valueeditor {

namespace {

// The magnitude may reach 2^63 for a negative text, so it is read unsigned.
bool readDigits(const QString &text, bool &negative, quint64 &magnitude)
{
    int at = 0;
    negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        at = 1;
    if (at >= text.size())
        return false;
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    magnitude = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const quint64 digit = quint64(c.unicode() - '0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

} // namespace

std::optional<qint64> NumberText::toInt64(const QString &text)
{
    bool negative = false;
    quint64 magnitude = 0;
    if (!readDigits(text, negative, magnitude))
        return std::nullopt;
    if (negative)
        return magnitude == quint64(std::numeric_limits<qint64>::max()) + 1 ? std::numeric_limits<qint64>::min()
                                                                            : -qint64(magnitude);
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<qint32> NumberText::toInt32(const QString &text)
{
    const auto wide = toInt64(text);
    if (!wide || *wide < std::numeric_limits<qint32>::min() || *wide > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*wide);
}

bool NumberText::isInteger(const QString &text)
{
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (start >= text.size())
        return false;
    for (qsizetype at = start; at < text.size(); ++at) {
        if (text.at(at) < QLatin1Char('0') || text.at(at) > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace ombrel::valueeditor
