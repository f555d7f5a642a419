#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::util {

// Typed access to one record of a settings file. A field that is absent (or JSON null)
// reads as the empty value: a null QString, false, 0, nothing; a field of the wrong type
// throws SettingsFormatException naming the record and the field, so that a damaged file
// is never half-read and then overwritten. Fields that the program does not know are
// ignored. The static helpers write values in the same shapes.
class JsonRecord
{
public:
    JsonRecord(const QJsonObject &object, const QString &where);

    QString text(const QString &name) const;
    bool flag(const QString &name) const;
    int integer(const QString &name) const;
    // A list of texts; absent gives nullopt. Elements must be texts (null elements read as null).
    std::optional<QStringList> textList(const QString &name) const;
    std::optional<QJsonObject> object(const QString &name) const;
    std::optional<QJsonArray> array(const QString &name) const;

    // The record's own name for error messages (e.g. "connections.dat: connectionsVector[2]").
    QString where() const { return m_where; }
    [[noreturn]] void fail(const QString &name, const QString &expected) const;

    // A null text is written as JSON null, so that absent and empty stay apart.
    static QJsonValue textValue(const QString &text);
    static QJsonValue textListValue(const std::optional<QStringList> &list);
    static QJsonArray textArray(const QStringList &list);
    // Elements of a list of texts read from an array value (for nested lists).
    static QStringList textsOf(const QJsonArray &array, const QString &where);

private:
    QJsonValue value(const QString &name) const;

    QJsonObject m_object;
    QString m_where;
};

} // namespace ombrel::util
