/*
 * Builds one history row from a statement's text and outcome and passes it to the shared history
 * store.
 */
#include "SqlHistory.h"

#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/HistoryDO.h"
#include "sql/SqlTimeContext.h"

namespace ombrel::sql {

void recordSqlHistory(const QString &sqlText, int found, const QString &connectionName, bool cancelled)
{
    QString name = connectionName;
    // A given name wins; otherwise the current browser's is used, and with no browser the name
    // stays empty.
    if (name.isEmpty()) {
        if (const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser())
            name = browser->connectionName();
    }
    const QString time = SqlTimeContext::current().now().toString(QStringLiteral("HH:mm"));
    QString results = QString::number(found) + QStringLiteral(" item(s) displayed");
    // The count stays in front: 3 entries give "3 item(s) displayed (cancelled)".
    if (cancelled)
        results += QStringLiteral(" (cancelled)");
    singletons::ReadWriteFileSingleton::addToSqlHistory(HistoryDO(
        time, name, sqlText.trimmed(), results, cancelled ? QStringLiteral("Cancelled") : QStringLiteral("Working")));
}

} // namespace ombrel::sql
