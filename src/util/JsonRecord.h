#pragma once

#include "SettingsFormatException.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace ombrel::util {

// Where a value sits in a settings, history or task file, for the messages of a damaged
// file: the record's place ("connections.dat: connectionsVector[2]") and the field's name.
class JsonPlace
{
public:
    JsonPlace(const QString &where, const QString &name) : m_where(where), m_name(name) {}

    QString where() const { return m_where; }
    QString name() const { return m_name; }
    // The place of a record nested in this field, as its own fields report it.
    QString inner() const { return m_where + QStringLiteral(": ") + m_name; }
    JsonPlace element(qsizetype index) const;
    JsonPlace entry(const QString &key) const;

    // Throws SettingsFormatException: "<where>: the field "<name>" is not <expected>."
    [[noreturn]] void fail(const QString &expected) const;

private:
    QString m_where;
    QString m_name;
};

// Whether a file must hold a field. Every field that files of format version 1 were
// written with is required: a file that lacks one is damaged (a changed byte in a field
// name must not make the value vanish silently). A field added later is optional: files
// written before it lack it, and it then keeps the value a new record has.
enum class Presence { Required, Optional };

// How one type of value is stored. Every codec has write(value) and read(json, place); read
// throws SettingsFormatException (through place.fail) for a value of the wrong type.
template<typename T, typename Enable = void>
struct JsonCodec;

template<typename R>
class JsonFields;

// A record type that stores itself by a field table: `static const JsonFields<R> &jsonFields()`.
template<typename R>
concept JsonStoredRecord = requires { { R::jsonFields() } -> std::same_as<const JsonFields<R> &>; };

// The field table of one record: each stored field named once, with its member and whether
// files must hold it. One generic writer and one generic reader serve every record, so a
// field can never be written under one name and read under another, or written and not read.
//
// Reading starts from a new record (its initial values), sets every field the file holds,
// fails for a required field that the file lacks or any field of the wrong type, and
// ignores fields that the program does not know.
template<typename R>
class JsonFields
{
public:
    struct Field
    {
        // A plain field: the member's value, stored by the codec of its type.
        template<typename T>
        Field(const char *name, T R::*member, Presence presence = Presence::Required)
            : name(name), presence(presence),
              write([member](const R &record) { return JsonCodec<T>::write(record.*member); }),
              read([member](R &record, const QJsonValue &value, const JsonPlace &place) {
                  record.*member = JsonCodec<T>::read(value, place);
              })
        {
        }
        // A field whose stored form the record decides itself (a password kept protected).
        Field(const char *name, std::function<QJsonValue(const R &)> write,
              std::function<void(R &, const QJsonValue &, const JsonPlace &)> read,
              Presence presence = Presence::Required)
            : name(name), presence(presence), write(std::move(write)), read(std::move(read))
        {
        }

        const char *name;
        Presence presence;
        std::function<QJsonValue(const R &)> write;
        std::function<void(R &, const QJsonValue &, const JsonPlace &)> read;
    };

    // afterRead runs once all fields are set (to drop what a record must not keep).
    JsonFields(std::initializer_list<Field> fields, std::function<void(R &)> afterRead = {})
        : m_fields(fields), m_afterRead(std::move(afterRead))
    {
    }

    QJsonObject write(const R &record) const
    {
        QJsonObject object;
        for (const Field &f : m_fields)
            object.insert(QLatin1String(f.name), f.write(record));
        return object;
    }

    void read(R &record, const QJsonObject &object, const QString &where) const
    {
        for (const Field &f : m_fields) {
            const QString name = QLatin1String(f.name);
            const JsonPlace place(where, name);
            const auto it = object.constFind(name);
            if (it == object.constEnd()) {
                if (f.presence == Presence::Required)
                    throw SettingsFormatException(
                        QStringLiteral("%1: the field \"%2\" is missing.").arg(where, name));
                continue;
            }
            f.read(record, it.value(), place);
        }
        if (m_afterRead)
            m_afterRead(record);
    }

    QStringList names() const
    {
        QStringList out;
        for (const Field &f : m_fields)
            out.append(QLatin1String(f.name));
        return out;
    }
    QStringList requiredNames() const
    {
        QStringList out;
        for (const Field &f : m_fields) {
            if (f.presence == Presence::Required)
                out.append(QLatin1String(f.name));
        }
        return out;
    }

private:
    std::vector<Field> m_fields;
    std::function<void(R &)> m_afterRead;
};

// The whole record as stored, and a record read from its stored form.
template<JsonStoredRecord R>
QJsonObject writeRecord(const R &record)
{
    return R::jsonFields().write(record);
}

template<JsonStoredRecord R>
void readRecord(R &record, const QJsonObject &object, const QString &where)
{
    R::jsonFields().read(record, object, where);
}

// ---- codecs ----------------------------------------------------------------------------

// A text; a null text is written as JSON null so that absent and empty stay apart.
template<>
struct JsonCodec<QString>
{
    static QString expected() { return QStringLiteral("a text"); }
    static QJsonValue write(const QString &text);
    static QString read(const QJsonValue &value, const JsonPlace &place);
};

template<>
struct JsonCodec<bool>
{
    static QString expected() { return QStringLiteral("true or false"); }
    static QJsonValue write(bool v) { return v; }
    static bool read(const QJsonValue &value, const JsonPlace &place);
};

template<>
struct JsonCodec<int>
{
    static QString expected() { return QStringLiteral("a whole number"); }
    static QJsonValue write(int v) { return v; }
    static int read(const QJsonValue &value, const JsonPlace &place);
};

// Three whole numbers 0 to 255: red, green, blue.
template<>
struct JsonCodec<QColor>
{
    static QString expected() { return QStringLiteral("an RGB value"); }
    static QJsonValue write(const QColor &c) { return QJsonArray{c.red(), c.green(), c.blue()}; }
    static QColor read(const QJsonValue &value, const JsonPlace &place);
};

// Kept as it is: lists the program stores but never reads.
template<>
struct JsonCodec<QJsonArray>
{
    static QString expected() { return QStringLiteral("a list"); }
    static QJsonValue write(const QJsonArray &v) { return v; }
    static QJsonArray read(const QJsonValue &value, const JsonPlace &place);
};

// May be absent as a whole: nothing is JSON null.
template<typename T>
struct JsonCodec<std::optional<T>>
{
    static QString expected() { return JsonCodec<T>::expected(); }
    static QJsonValue write(const std::optional<T> &v)
    {
        return v ? JsonCodec<T>::write(*v) : QJsonValue(QJsonValue::Null);
    }
    static std::optional<T> read(const QJsonValue &value, const JsonPlace &place)
    {
        if (value.isNull() || value.isUndefined())
            return std::nullopt;
        return JsonCodec<T>::read(value, place);
    }
};

// A list; JSON null reads as an empty list.
template<typename T>
struct JsonCodec<QList<T>>
{
    static QString expected()
    {
        if constexpr (std::is_same_v<T, QString>)
            return QStringLiteral("a list of texts");
        else
            return QStringLiteral("a list");
    }
    static QJsonValue write(const QList<T> &list)
    {
        QJsonArray array;
        for (const T &element : list)
            array.append(JsonCodec<T>::write(element));
        return array;
    }
    static QList<T> read(const QJsonValue &value, const JsonPlace &place)
    {
        if (value.isNull())
            return {};
        if (!value.isArray())
            place.fail(expected());
        const QJsonArray array = value.toArray();
        QList<T> out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            out.append(JsonCodec<T>::read(array.at(i), place.element(i)));
        return out;
    }
};

// A map keyed by text; JSON null reads as an empty map.
template<typename T>
struct JsonCodec<QHash<QString, T>>
{
    static QString expected() { return QStringLiteral("a map"); }
    static QJsonValue write(const QHash<QString, T> &map)
    {
        QJsonObject object;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), JsonCodec<T>::write(it.value()));
        return object;
    }
    static QHash<QString, T> read(const QJsonValue &value, const JsonPlace &place)
    {
        if (value.isNull())
            return {};
        if (!value.isObject())
            place.fail(expected());
        const QJsonObject object = value.toObject();
        QHash<QString, T> out;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            out.insert(it.key(), JsonCodec<T>::read(it.value(), place.entry(it.key())));
        return out;
    }
};

// A record held by value.
template<JsonStoredRecord R>
struct JsonCodec<R>
{
    static QString expected() { return QStringLiteral("a record"); }
    static QJsonValue write(const R &record) { return writeRecord(record); }
    static R read(const QJsonValue &value, const JsonPlace &place)
    {
        if (!value.isObject())
            place.fail(expected());
        R record;
        readRecord(record, value.toObject(), place.inner());
        return record;
    }
};

// A shared record; no record is JSON null.
template<JsonStoredRecord R>
struct JsonCodec<std::shared_ptr<R>>
{
    static QString expected() { return QStringLiteral("a record"); }
    static QJsonValue write(const std::shared_ptr<R> &record)
    {
        return record ? QJsonValue(writeRecord(*record)) : QJsonValue(QJsonValue::Null);
    }
    static std::shared_ptr<R> read(const QJsonValue &value, const JsonPlace &place)
    {
        if (value.isNull())
            return nullptr;
        if (!value.isObject())
            place.fail(expected());
        auto record = std::make_shared<R>();
        readRecord(*record, value.toObject(), place.inner());
        return record;
    }
};

} // namespace ombrel::util
