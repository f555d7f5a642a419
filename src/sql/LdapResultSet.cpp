#include "LdapResultSet.h"

#include "sql/SQLException.h"
#include "sql/UnpackResults.h"

#include <stdexcept>

namespace ombrel::sql {

LdapResultSet::LdapResultSet(JndiLdapConnection *con, JdbcLdapStatement *statement, UnpackResults *unpack,
                             const QString &baseDN)
    : con(con), statement(statement), unpack(unpack), baseDN(baseDN)
{
}

int LdapResultSet::count() const
{
    return unpack->droppedRows() + int(unpack->getRows().size());
}

bool LdapResultSet::moveTo(int position)
{
    pos = position;
    onRow = pos >= 0 && unpack->moveNext(pos);
    return onRow;
}

void LdapResultSet::readAll()
{
    // last and afterLast mean the end of the result, not of the rows read so far.
    while (unpack->moveNext(count())) {
    }
}

bool LdapResultSet::last()
{
    readAll();
    return moveTo(count() - 1);
}

void LdapResultSet::afterLast()
{
    readAll();
    moveTo(count());
}

bool LdapResultSet::isLast() const
{
    return count() == pos + 1;
}

bool LdapResultSet::isAfterLast() const
{
    return pos >= count();
}

QString LdapResultSet::read(int slot)
{
    const QString *value = unpack->getRows()[size_t(pos - unpack->droppedRows())].value(slot);
    m_wasNull = value == nullptr;
    return m_wasNull ? QString() : *value;
}

QString LdapResultSet::getString(int column)
{
    if (!onRow)
        throw SQLException(QStringLiteral("Invalid row position"));
    if (column < 1 || column > unpack->getFieldCount())
        throw SQLException(QStringLiteral("Field ") + QString::number(column) + QStringLiteral(" Does not Exist"));
    return read(unpack->fieldSlot(column - 1));
}

QString LdapResultSet::getString(const QString &name)
{
    if (!onRow)
        throw SQLException(QStringLiteral("Invalid row position"));
    return read(unpack->slotOf(name));
}

int LdapResultSet::getInt(int column)
{
    bool ok = false;
    const int n = getString(column).toInt(&ok);
    if (!ok)
        throw std::invalid_argument("not a number");
    return n;
}

qint64 LdapResultSet::getLong(int column)
{
    bool ok = false;
    const qint64 n = getString(column).toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("not a number");
    return n;
}

int LdapResultSet::findColumn(const QString &name) const
{
    return int(unpack->getFieldNames().indexOf(name)) + 1;
}

int LdapResultSet::getColumnCount() const
{
    return unpack->getFieldCount();
}

QString LdapResultSet::getColumnName(int column) const
{
    return unpack->getFieldNames().value(column - 1);
}

int LdapResultSet::getColumnType(int column) const
{
    return unpack->getFieldTypes().value(column - 1);
}

QString LdapResultSet::getColumnTypeName(int column) const
{
    switch (getColumnType(column)) {
    case 4: return QStringLiteral("INTEGER");
    case 8: return QStringLiteral("DOUBLE");
    case 12: return QStringLiteral("VARCHAR");
    case 91: return QStringLiteral("DATE");
    case 92: return QStringLiteral("TIME");
    case 93: return QStringLiteral("TIMESTAMP");
    default: throw SQLException(QStringLiteral("Illegal Type"));
    }
}

} // namespace ombrel::sql
