#include "FilterStrings.h"

#include "ldap/FilterValue.h"

namespace ombrel::search {

using ldap::FilterValue;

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

// How the positive form of a caption (without "Not ") puts attribute and value together:
// "(" attribute operator before value after ")".
struct Shape
{
    const char *caption;
    const char *op;
    const char *before;
    const char *after;
    enum Value { Wildcards, Plain, Unused } value;
};

constexpr Shape shapes[] = {
    {"Begining With", "=", "", "*", Shape::Wildcards},
    {"Containing", "=", "*", "*", Shape::Wildcards},
    {"Equal To", "=", "", "", Shape::Wildcards},
    {"Ending in", "=", "*", "", Shape::Wildcards},
    {"Greater Than or Equal to", ">=", "", "", Shape::Plain},
    {"Less Than or Equal to", "<=", "", "", Shape::Plain},
    {"Present", "=", "*", "", Shape::Unused},
    {"Similar To", "~=", "", "", Shape::Plain},
};

// The shape of a known caption and whether it is negated; nullptr for an unknown caption.
const Shape *shapeOf(const QString &caption, bool *negated)
{
    if (!FilterStrings::conditionCaptions.contains(caption))
        return nullptr;
    *negated = caption.startsWith(QLatin1String("Not "));
    const QString positive = *negated ? caption.mid(4) : caption;
    for (const Shape &shape : shapes)
        if (positive == QLatin1String(shape.caption))
            return &shape;
    return nullptr;
}

QString component(const Shape &shape, bool negated, const QString &attribute, const QString &assertion)
{
    const QString item = QLatin1Char('(') + attribute + QLatin1String(shape.op) + assertion + QLatin1Char(')');
    return negated ? QLatin1String("(!") + item + QLatin1Char(')') : item;
}

} // namespace

QString FilterStrings::createFilterString(const QString &caption, const QString &attribute, const QString &value)
{
    bool negated = false;
    const Shape *shape = shapeOf(caption, &negated);
    if (!shape)
        return QStringLiteral("");
    const QString v = shape->value == Shape::Unused ? QString() : value;
    return component(*shape, negated, attribute, QLatin1String(shape->before) + v + QLatin1String(shape->after));
}

FilterStrings::Composed FilterStrings::composeTyped(const QString &caption, const QString &attribute,
                                                    const QString &typedValue)
{
    bool negated = false;
    const Shape *shape = shapeOf(caption, &negated);
    if (!shape)
        return {QStringLiteral(""), {}};
    QString assertion;
    switch (shape->value) {
    case Shape::Wildcards:
        if (QLatin1String(shape->before) == QLatin1String("*") && QLatin1String(shape->after) == QLatin1String("*")
            && typedValue.isEmpty())
            return {{}, QStringLiteral("The condition \"%1\" on %2 needs a value.").arg(caption, attribute)};
        assertion = FilterValue::withWildcards(QLatin1String(shape->before) + typedValue + QLatin1String(shape->after));
        break;
    case Shape::Plain:
        assertion = FilterValue::escape(typedValue);
        break;
    case Shape::Unused:
        assertion = QStringLiteral("*");
        break;
    }
    return {component(*shape, negated, attribute, assertion), {}};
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

} // namespace ombrel::search
