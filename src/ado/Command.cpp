#include "Command.h"

#include "Connection.h"
#include "DirectoryObjects.h"
#include "Recordset.h"

namespace ombrel::ado {

Command::Command() : Dispatch(objects::create(QStringLiteral("ADODB.Command"))) {}

void Command::setActiveConnection(const Connection &connection)
{
    put(QStringLiteral("ActiveConnection"), QVariant::fromValue(connection.object()));
}
void Command::setCommandType(int type) { put(QStringLiteral("CommandType"), type); }
int Command::getCommandType() const { return get(QStringLiteral("CommandType")).toInt(); }
void Command::setCommandText(const QString &text) { put(QStringLiteral("CommandText"), text); }
QString Command::getCommandText() const { return get(QStringLiteral("CommandText")).toString(); }

Recordset Command::Execute()
{
    Dispatch result(call(QStringLiteral("Execute"), {QVariant()}).value<std::shared_ptr<AutomationObject>>());
    return Recordset(result);
}

void Command::Cancel() { call(QStringLiteral("Cancel")); }
bool Command::getPrepared() const { return get(QStringLiteral("Prepared")).toBool(); }
void Command::setPrepared(bool prepared) { put(QStringLiteral("Prepared"), prepared); }

} // namespace ombrel::ado
