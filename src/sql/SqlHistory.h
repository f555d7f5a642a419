#pragma once

#include <QString>

namespace ombrel::sql {

// Records a statement in the SQL history: the time as "HH:mm", the connection, the text
// (password values masked by the store), "<found> item(s) displayed" and "Working".
void recordSqlHistory(const QString &sqlText, int found, const QString &connectionName);

} // namespace ombrel::sql
