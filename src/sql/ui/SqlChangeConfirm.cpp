/*
 * Carries an UPDATE or DELETE from the statement to the user's confirmation. A job builds its own
 * engine connection on the tab's session, collects the affected entries and leaves them in a
 * shared result. Once the wait has succeeded, that result is either reported as empty or handed to
 * the confirmation dialog, whose log lines go back to the tab.
 */
#include "SqlChangeConfirm.h"

#include "SqlRunnerWindows.h"
#include "SqlUpdateReturnDialog.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "sql/JdbcLdapDelete.h"
#include "sql/JdbcLdapUpdate.h"
#include "sql/JndiLdapConnection.h"

namespace ombrel::sql::ui {

void confirmSqlChange(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                      const SqlStatementRunner::ChangeRequest &change)
{
    // Checked before the job is built, so a closed connection reaches the caller as an exception
    // and no progress window appears.
    if (!browser->getConn())
        throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR, QStringLiteral("The connection is closed"));
    const QString name = browser->connectionName();
    // The entries the statement changes are found as a job; the window answers meanwhile.
    auto found = std::make_shared<PendingChanges>();
    // The job holds its own copies of the request and name and shares ownership of the tab,
    // session and result, so nothing it uses depends on this function's locals.
    const auto find = [browser, session = browser->getConn(), change, name, found](progressmonitor::JobMonitor &) {
        JndiLdapConnection engine(session);
        engine.setScope(SqlStatementRunner::scopeWordOf(change.scope));
        if (const auto definition = browser->getConnectionDO())
            engine.setBaseDN(definition->getBaseDn());
        engine.setConnectionName(name);
        // A negative kind stands for DELETE; any other value is passed on to the UPDATE. The same
        // test picks the progress title below.
        if (change.kind < 0) {
            JdbcLdapDelete statement;
            statement.init(&engine, change.statement);
            if (change.scopeWritten)
                statement.applyScopeWord(change.scope);
            statement.executeUpdate(change.scope, change.typed, change.sizeLimit, false);
            *found = statement.getDelete().getPending();
        } else {
            JdbcLdapUpdate statement;
            statement.init(&engine, change.statement);
            statement.executeUpdate(change.scope, change.typed, change.sizeLimit, change.kind,
                                    false, name);
            *found = statement.getUpdate().getPending();
        }
    };
    // On a false return the result is not read, so a search that did not complete is never
    // mistaken for one that found nothing.
    if (!progressmonitor::waitWithProgress(
            parent, change.kind < 0 ? QStringLiteral("SQL Delete") : QStringLiteral("SQL Update"),
            QStringLiteral("Searching for the entries to change..."), find))
        return;
    const PendingChanges pending = *found;
    if (pending.isEmpty()) {
        // A typo and finished work must not look alike: nothing matched is said.
        showRunnerMessage(parent, SqlStatementRunner::Severity::Information, noRecordTitle, noRecordText);
        return;
    }
    // The log callback holds the tab weakly: the open dialog does not keep a closed tab alive, and
    // its lines are dropped once the tab is gone.
    const std::weak_ptr<browser::OmbrelBrowser> weak = browser;
    SqlUpdateReturnDialog dialog(pending, [weak](const QString &lines) {
        // Every line of the operation log carries the time and the bind DN in front.
        if (const auto b = weak.lock(); b && b->logListener()) {
            const QString prefix = b->logListener()->getPrefixString();
            QString prefixed;
            // Blank lines are skipped: with prefix "P ", the text "a\n\nb" is published as "P a\nP
            // b\n", in one message.
            for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                prefixed += prefix + line + QLatin1Char('\n');
            b->logListener()->publishMessage(prefixed);
        }
    }, parent);
    dialog.exec();
}

} // namespace ombrel::sql::ui
