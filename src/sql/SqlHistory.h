#pragma once

#include <QString>

namespace ombrel::sql {

// Records a statement in the SQL history: the time as "HH:mm", the connection, the text
// (password values masked by the store), "<found> item(s) displayed" and "Working". A search
// that the user cancelled is no working statement: it is recorded with the entries it showed,
// "<found> item(s) displayed (cancelled)" and the status "Cancelled".
void recordSqlHistory(const QString &sqlText, int found, const QString &connectionName, bool cancelled = false);

} // namespace ombrel::sql
