#include "FieldStore.h"

#include <QStringList>

namespace ombrel::sql {

namespace {

bool isNumber(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

bool readsAsParts(const QString &text, QChar separator)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != 3 || parts.at(0).isEmpty() || parts.at(2).isEmpty())
        return false;
    for (const QString &p : parts) {
        if (!isNumber(p))
            return false;
    }
    return true;
}

} // namespace

void FieldStore::determineType(const QString &value)
{
    if (determined || value.isEmpty())
        return;
    if (!value.at(0).isDigit() || value.at(0).unicode() > 127) {
        type = 12;
    } else {
        mightNumeric(value);
    }
    determined = true;
}

void FieldStore::mightNumeric(const QString &value)
{
    const qsizetype dash = value.indexOf(QLatin1Char('-'));
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (dash >= 0 || colon >= 0) {
        mightDateTime(value, dash, colon);
        return;
    }
    bool ok = false;
    if (value.contains(QLatin1Char('.'))) {
        value.toDouble(&ok);
        type = ok ? 8 : 12;
    } else {
        value.toLongLong(&ok);
        type = ok ? 4 : 12;
    }
}

void FieldStore::mightDateTime(const QString &value, qsizetype dash, qsizetype colon)
{
    if (dash >= 0 && (colon < 0 || dash > colon)) {
        type = readsAsParts(value, QLatin1Char('-')) ? 91 : 12;
    } else if (dash >= 0) {
        // yyyy-mm-dd hh:mm:ss[.fraction]
        const QStringList halves = value.split(QLatin1Char(' '));
        bool ok = halves.size() == 2 && readsAsParts(halves.at(0), QLatin1Char('-'));
        if (ok) {
            QString time = halves.at(1);
            const qsizetype dot = time.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                ok = isNumber(time.mid(dot + 1));
                time = time.left(dot);
            }
            ok = ok && readsAsParts(time, QLatin1Char(':'));
        }
        type = ok ? 93 : 12;
    } else {
        type = readsAsParts(value, QLatin1Char(':')) ? 92 : 12;
    }
}

} // namespace ombrel::sql
