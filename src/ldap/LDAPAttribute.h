#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace ombrel::ldap {

// One attribute of an entry: its name as the server spelled it and its values as bytes.
class LDAPAttribute
{
public:
    LDAPAttribute() = default;
    explicit LDAPAttribute(QString name, QList<QByteArray> values = {})
        : m_name(std::move(name)), m_values(std::move(values)) {}
    LDAPAttribute(QString name, const QString &value)
        : m_name(std::move(name)), m_values{value.toUtf8()} {}

    const QString &getName() const { return m_name; }
    // The name without options (";binary", ";range=0-1499").
    QString getBaseName() const;
    int size() const { return int(m_values.size()); }
    const QList<QByteArray> &getByteValueArray() const { return m_values; }
    QStringList getStringValueArray() const;
    // The first value as text (null when there is none).
    QString getStringValue() const;
    void addValue(QByteArray value) { m_values.append(std::move(value)); }
    void addValue(const QString &value) { m_values.append(value.toUtf8()); }

private:
    QString m_name;
    QList<QByteArray> m_values;
};

} // namespace ombrel::ldap
