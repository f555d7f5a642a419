#include "TestCompareTimeFields.h"

#include <QTextStream>

namespace ombrel::samples {

namespace {

bool compareTimeIsAbsent(const std::optional<QString> &text)
{
    return !text || text->isEmpty() || *text == QLatin1String("null");
}

std::optional<qint64> compareTimeNumber(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

QString TestCompareTimeFields::compare(QTextStream &out, const std::optional<QString> &first,
                                       const std::optional<QString> &second)
{
    QString latest;
    const auto a = compareTimeNumber(first);
    const auto b = compareTimeNumber(second);
    if (a && b) {
        latest = QString::number(std::max(*a, *b));
    } else if (compareTimeIsAbsent(first)) {
        latest = second.value_or(QStringLiteral("null"));
    } else if (compareTimeIsAbsent(second)) {
        latest = *first;
    } else if (*second == QLatin1String("0") && *first != QLatin1String("0")) {
        latest = *first;
    } else if (*first == QLatin1String("0") && *second != QLatin1String("0")) {
        latest = *second;
    } else {
        latest = QString::compare(*first, *second, Qt::CaseSensitive) <= 0 ? *first : *second;
    }
    out << "The latest is : " << latest << Qt::endl;
    return latest;
}

int TestCompareTimeFields::main(QTextStream &out)
{
    const QString when = QStringLiteral("9/9/2011 9:59:38 AM");
    compare(out, when, when);
    return 0;
}

} // namespace ombrel::samples
