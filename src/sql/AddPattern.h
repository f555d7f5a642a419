#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace ombrel::sql {

// One add pattern of a table definition: the column list that selects it, the upper-cased
// attribute names an INSERT through it never writes, and the object class written when the
// INSERT names none.
class AddPattern
{
public:
    AddPattern() = default;
    AddPattern(const QString &addPattern, const QSet<QString> &notToAdd, const std::optional<QString> &defaultOC)
        : addPattern(addPattern), notToAdd(notToAdd), defaultOC(defaultOC)
    {
    }

    QString getAddPattern() const { return addPattern; }
    QSet<QString> getNotToAdd() const { return notToAdd; }
    std::optional<QString> getDefaultOC() const { return defaultOC; }

private:
    QString addPattern;
    QSet<QString> notToAdd;
    std::optional<QString> defaultOC;
};

} // namespace ombrel::sql
