#pragma once

#include <QString>

#include <optional>

namespace ombrel::sql {

// One attribute name with one value, as a statement writes it. The upper-cased name is made
// once, from the name given to the constructor. A bare name (an attribute to remove in an
// UPDATE ENTRY delete clause) has no value.
class Pair
{
public:
    Pair() = default;
    Pair(const QString &name, const std::optional<QString> &value, bool quoted = false)
        : name(name), value(value), nameUcase(name.toUpper()), quoted(quoted)
    {
    }

    QString getName() const { return name; }
    void setName(const QString &n) { name = n; }
    // The value; empty for a bare name.
    QString getValue() const { return value.value_or(QString()); }
    bool hasValue() const { return value.has_value(); }
    void setValue(const QString &v) { value = v; }
    QString getNameUpperCase() const { return nameUcase; }
    // Whether the statement wrote the value in quotes: then it is text exactly as written.
    bool isQuoted() const { return quoted; }

    // The same attribute and value; how the statement wrote the value is no part of it.
    bool operator==(const Pair &other) const { return name == other.name && value == other.value; }

private:
    QString name;
    std::optional<QString> value;
    QString nameUcase;
    bool quoted = false;
};

} // namespace ombrel::sql
