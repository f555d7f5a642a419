#include "JdbcLdapInsert.h"

#include "ldap/LDAPDN.h"
#include "sql/Insert.h"
#include "sql/JndiLdapConnection.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"

#include <QHash>

namespace ombrel::sql {

void JdbcLdapInsert::init(JndiLdapConnection *connection, const QString &text)
{
    con = connection;
    sql = text;
    fields.clear();
    vals.clear();
    offset.clear();
    fieldsMap.clear();
    SqlText::checkQuotes(text);
    const qsizetype intoAt = SqlText::findKeyword(text, QStringLiteral("insert into"));
    if (intoAt < 0)
        throw SQLException(QStringLiteral("Missing INSERT INTO"));
    const qsizetype start = intoAt + SqlText::keywordLength(text, QStringLiteral("insert into"), intoAt);
    const qsizetype columnsOpen = SqlText::indexOutsideQuotes(text, QLatin1Char('('), start);
    if (columnsOpen < 0)
        throw SQLException(QStringLiteral("Missing column list"));
    dn = text.mid(start, columnsOpen - start).trimmed();
    const qsizetype columnsClose = SqlText::indexOutsideQuotes(text, QLatin1Char(')'), columnsOpen);
    if (columnsClose < 0)
        throw SQLException(QStringLiteral("Missing ')' after the column list"));
    for (const QString &column : text.mid(columnsOpen + 1, columnsClose - columnsOpen - 1).split(QLatin1Char(','))) {
        if (!column.trimmed().isEmpty())
            fields << column.trimmed();
    }
    const qsizetype valuesAt = SqlText::findKeyword(text, QStringLiteral("values"), columnsClose + 1);
    if (valuesAt < 0)
        throw SQLException(QStringLiteral("Missing VALUES"));
    const qsizetype valuesOpen = SqlText::indexOutsideQuotes(text, QLatin1Char('('), valuesAt);
    const qsizetype valuesClose = text.lastIndexOf(QLatin1Char(')'));
    if (valuesOpen < 0 || valuesClose < valuesOpen)
        throw SQLException(QStringLiteral("Missing value list"));
    const QString valueList = text.mid(valuesOpen + 1, valuesClose - valuesOpen - 1);
    if (valueList.trimmed().isEmpty())
        throw SQLException(QStringLiteral("Empty value list in statement: ") + text.trimmed());
    const QStringList items = SqlText::explodeDN(valueList);
    if (items.size() > fields.size())
        throw SQLException(QStringLiteral("More values than columns"));
    for (int i = 0; i < items.size(); ++i) {
        const SqlText::Value read = SqlText::readValue(items.at(i));
        const QString value = read.text;
        const bool quoted = read.quoted;
        if (!quoted && value.isEmpty())
            throw SQLException(QStringLiteral("Missing value for column ") + fields.at(i));
        if (value.isEmpty())
            throw SQLException(SqlText::emptyValueMessage(fields.at(i), text));
        if (!quoted && value == QLatin1String("?"))
            offset << i;
        vals << value;
        fieldsMap << Pair(fields.at(i), value, quoted);
    }
    const auto table = con ? con->getTableDefs().value(dn) : nullptr;
    if (table) {
        // The add pattern that the columns lead to decides the new entry's DN, the
        // attributes never written and the default object class.
        const TableDef::PatternMap *level = &table->getAddPatterns();
        for (const QString &column : fields) {
            const auto it = level->constFind(column);
            if (it == level->constEnd() || !it.value())
                continue;
            if (const auto *next = std::get_if<TableDef::PatternMap>(&it.value()->value)) {
                level = next;
            } else {
                const AddPattern &pattern = std::get<AddPattern>(it.value()->value);
                dn = (pattern.getAddPattern().isNull() ? QStringLiteral("null") : pattern.getAddPattern())
                     + QLatin1Char(',') + table->getBase();
                dontAdd = pattern.getNotToAdd();
                defOC = pattern.getDefaultOC();
                break;
            }
        }
    }
    dnFields = SqlText::explodeDN(dn);
    makeArgs(0);

    store = SqlStore(text);
    store.setFields(fields);
    store.setDistinguishedName(dn);
    store.setArgs(int(vals.size()));
    store.setInsertFields(vals);
    store.setFieldOffset(offset);
    store.setDnFields(dnFields);
    store.setFieldsMap(fieldsMap);
    store.setDontAdd(dontAdd);
    store.setDefaultOC(defOC);
}

void JdbcLdapInsert::init(JndiLdapConnection *connection, const QString &text, const SqlStore &s)
{
    con = connection;
    sql = text;
    store = s;
    fields = s.getFields();
    dn = s.getDistinguishedName();
    offset = s.getFieldOffset();
    dnFields = s.getDnFields();
    dontAdd = s.getDontAdd();
    defOC = s.getDefOC();
    vals = s.getInsertFields();
    fieldsMap = s.getFieldsMap();
    makeArgs(0);
}

void JdbcLdapInsert::setValue(int position, const std::optional<QString> &value)
{
    if (position < 0 || position >= offset.size())
        throw SQLException(QString::number(position) + QStringLiteral(" out of bounds"));
    const int index = offset.at(position);
    vals[index] = value.value_or(QString());
    fieldsMap[index].setValue(value.value_or(QString()));
}

QString JdbcLdapInsert::getDistinguishedName() const
{
    QHash<QString, int> lastUsed;
    QStringList parts;
    for (const QString &component : dnFields) {
        if (component.contains(QLatin1Char('='))) {
            parts << component;
            continue;
        }
        const int after = lastUsed.value(component.toLower(), -1);
        QString value;
        for (int i = after + 1; i < fieldsMap.size(); ++i) {
            if (fieldsMap.at(i).getName().compare(component, Qt::CaseInsensitive) == 0) {
                value = fieldsMap.at(i).getValue();
                lastUsed.insert(component.toLower(), i);
                break;
            }
        }
        parts << component + QLatin1Char('=') + ldap::LDAPDN::escapeValue(value);
    }
    return parts.join(QLatin1Char(','));
}

std::optional<int> JdbcLdapInsert::executeUpdate()
{
    Insert::doInsertJldap(*this);
    return 1;
}

} // namespace ombrel::sql
