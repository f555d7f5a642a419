#include "FilterStrings.h"

#include <QRegularExpression>

namespace ombrel::search {

const QStringList FilterStrings::joinWords = {QStringLiteral("And"), QStringLiteral("Or")};

const QStringList FilterStrings::conditionCaptions = {
    QStringLiteral("Begining With"),
    QStringLiteral("Not Begining With"),
    QStringLiteral("Containing"),
    QStringLiteral("Not Containing"),
    QStringLiteral("Equal To"),
    QStringLiteral("Not Equal To"),
    QStringLiteral("Ending in"),
    QStringLiteral("Not Ending in"),
    QStringLiteral("Greater Than or Equal to"),
    QStringLiteral("Not Greater Than or Equal to"),
    QStringLiteral("Less Than or Equal to"),
    QStringLiteral("Not Less Than or Equal to"),
    QStringLiteral("Present"),
    QStringLiteral("Not Present"),
    QStringLiteral("Similar To"),
    QStringLiteral("Not Similar To"),
};

namespace {

// The positive form of a caption (without "Not "); empty for an unknown caption.
QString positive(const QString &caption, const QString &a, const QString &v)
{
    if (caption == QLatin1String("Begining With"))
        return "(" + a + "=" + v + "*)";
    if (caption == QLatin1String("Containing"))
        return "(" + a + "=*" + v + "*)";
    if (caption == QLatin1String("Equal To"))
        return "(" + a + "=" + v + ")";
    if (caption == QLatin1String("Ending in"))
        return "(" + a + "=*" + v + ")";
    if (caption == QLatin1String("Greater Than or Equal to"))
        return "(" + a + ">=" + v + ")";
    if (caption == QLatin1String("Less Than or Equal to"))
        return "(" + a + "<=" + v + ")";
    if (caption == QLatin1String("Present"))
        return "(" + a + "=*)";
    if (caption == QLatin1String("Similar To"))
        return "(" + a + "~=" + v + ")";
    return {};
}

} // namespace

QString FilterStrings::createFilterString(const QString &caption, const QString &attribute, const QString &value)
{
    if (!conditionCaptions.contains(caption))
        return QStringLiteral("");
    if (caption.startsWith(QLatin1String("Not ")))
        return "(!" + positive(caption.mid(4), attribute, value) + ")";
    return positive(caption, attribute, value);
}

QString FilterStrings::buildFilter(bool negate, const QString &joinWord, const QStringList &components)
{
    const QString op = joinWord == QLatin1String("Or") ? QStringLiteral("|") : QStringLiteral("&");
    QString out = negate ? "(!(" + op : "(" + op;
    for (const QString &c : components)
        if (!c.isEmpty())
            out += c;
    out += negate ? QStringLiteral("))") : QStringLiteral(")");
    return out;
}

QString FilterStrings::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '(': out += QLatin1String("\\28"); break;
        case ')': out += QLatin1String("\\29"); break;
        case '\\': out += QLatin1String("\\5c"); break;
        case 0: out += QLatin1String("\\00"); break;
        default: out += c;
        }
    }
    return out;
}

bool FilterStrings::isAttributeDescription(const QString &attribute)
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:[A-Za-z][A-Za-z0-9-]*|[0-9]+(?:\\.[0-9]+)*)(?:;[A-Za-z0-9-]+)*$"));
    return re.match(attribute).hasMatch();
}

} // namespace ombrel::search
