#include "SqlImportExecutor.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/UnansweredRequest.h"
#include "ldap/LDAPException.h"
#include "sql/JdbcLdapDelete.h"
#include "sql/JdbcLdapInsert.h"
#include "sql/JdbcLdapUpdate.h"
#include "sql/JndiLdapConnection.h"
#include "sql/SQLNamingException.h"
#include "sql/SqlText.h"
#include "util/OmbrelException.h"

#include <QRegularExpression>

#include <algorithm>

namespace ombrel::export_ {

namespace {

// A statement the import refuses before anything is sent: worded as the program's own
// refusal, never as a server's reply.
ldap::LDAPException refusal(const QString &text)
{
    return ldap::LDAPException::refusedByProgram(text);
}

// Throws the refusal when the statement's parsed base (INSERT: the new entry's DN) is blank,
// which the engine would otherwise complete to the connection's base DN.
void requireDn(const QString &base, int lineNumber)
{
    if (base.trimmed().isEmpty())
        throw refusal(SqlImportExecutor::noDnMessage(lineNumber));
}

ldap::LDAPException noRecord()
{
    // A search was sent and found nothing: the reply keeps the form callers know.
    return ldap::LDAPException::withMessage(1, QStringLiteral("No record found please check sql statement"),
                                            QStringLiteral("No record found error"));
}

// Whether a changing statement names a scope that reaches below the entry it names, in any
// place the engine reads one: the scope word (at the end, or before a controls clause, read as
// every road reads it), the name between DELETE and FROM, the name before an UPDATE's base.
// The word inside a value or a base is text and no refusal.
bool reachesBelow(const sql::SqlText::Statement &read)
{
    const auto below = [](int scope) { return scope == 1 || scope == 2; };
    if (below(read.scope) || below(read.scopeBeforeControls))
        return true;
    static const QRegularExpression updateKind(QStringLiteral("^\\s*update(add|replace)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString update = read.text;
    update.replace(updateKind, QStringLiteral("update"));
    return below(sql::SqlText::scopeOfName(sql::JdbcLdapDelete::writtenScope(read.text)))
           || below(sql::SqlText::scopeOfName(sql::JdbcLdapUpdate::writtenScope(update)));
}

} // namespace

QString SqlImportExecutor::noDnMessage(int lineNumber)
{
    const QString text = QStringLiteral("No DN given: a statement from a file must name the entries it changes");
    return lineNumber > 0 ? QStringLiteral("Line %1: ").arg(lineNumber) + text : text;
}

QString SqlImportExecutor::runSqlFromFile(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                          const QString &statement, int lineNumber, FileLines lines,
                                          QString *sentFor)
{
    if (statement.isEmpty())
        return {};
    if (!lines.ended) {
        throw refusal(QStringLiteral("Lines %1 to %2 of the file were not run: the file ends inside this statement. "
                                     "End an INSERT with \";\", an UPDATE or DELETE with a scope word and \";\" "
                                     "(\"basescope;\"): %3")
                          .arg(lines.first)
                          .arg(std::max(lines.last, lines.first))
                          .arg(statement.trimmed()));
    }
    // The statement's one record: its kind, scope words and body, values as quoted.
    const sql::SqlText::Statement read = sql::SqlText::readStatement(statement);
    const QString kind = read.kind;
    const bool update = kind.startsWith(QLatin1String("update"));
    // Two statements that the file reader took for one (the first ended with ";" but no scope
    // word): nothing of them runs, and the refusal names their lines.
    // Two statements on one line (joined at a scope word's ";") get the grammar's own refusal.
    if (read.joinedAt >= 0 && lines.first > 0 && lines.last > lines.first) {
        throw refusal(QStringLiteral("Lines %1 to %2 of the file were read as one statement: a statement there ends "
                                     "with \";\" but no scope word, so the next one ran into it. Nothing of them was "
                                     "run; end each UPDATE and DELETE with \"basescope;\". %3")
                          .arg(lines.first)
                          .arg(std::max(lines.last, lines.first))
                          .arg(read.refusal));
    }
    // Text the grammar cannot read, and text after the controls clause (a WHERE there would
    // be lost), are refused before anything is sent.
    if (const QString refused = sql::SqlText::refusalOf(read); !refused.isEmpty())
        throw refusal(refused);
    if ((update || kind == QLatin1String("delete")) && reachesBelow(read))
        throw refusal(QStringLiteral("Only basescope is allowed"));
    QString text = read.text;
    // Clause words count outside quotes only: a value "We are having lunch" is text.
    if (sql::SqlText::hasClauseWord(text, QStringLiteral("group by")))
        throw refusal(QStringLiteral("Group by Not allowed"));
    if (sql::SqlText::hasClauseWord(text, QStringLiteral("having")))
        throw refusal(QStringLiteral("Having Not allowed"));
    // Only a select written in lower case gets its own refusal; other spellings get the one
    // that names the statements allowed.
    if (text.startsWith(QLatin1String("select")))
        throw refusal(QStringLiteral("Select statements not allowed"));
    text = sql::SqlText::timeWordsInLowerCase(text);
    if (!update && kind != QLatin1String("insert") && kind != QLatin1String("delete"))
        throw refusal(QStringLiteral("Only Update, Delete, Insert Statements allowed"));
    if (!browser)
        throw ldap::LDAPException::withMessage(1, QStringLiteral("The connection is closed"));
    // The request the statement sends for its entry, named when its answer never comes.
    QString request;
    // A failure whose request went out and got no answer: neither done nor refused, thrown
    // still marked, with the text that says so.
    const auto unanswered = [&](const ldap::LDAPException &failure) {
        const QString text = ldap::unansweredText(failure, browser->getConn().get(), request);
        ldap::LDAPException told = ldap::LDAPException::withMessage(failure.getResultCode(), text, text);
        told.markUnanswered();
        return told;
    };
    try {
        auto engine = sql::JndiLdapConnection::createConnection(*browser);
        if (!engine)
            throw ldap::LDAPException(91, QStringLiteral("The connection is closed"));
        if (update) {
            int code = 2;
            if (kind.startsWith(QLatin1String("updateadd"))) {
                text.replace(QRegularExpression(QStringLiteral("^\\s*UpdateAdd"), QRegularExpression::CaseInsensitiveOption),
                             QStringLiteral("Update"));
                code = 0;
            } else if (kind.startsWith(QLatin1String("updatereplace"))) {
                text.replace(QRegularExpression(QStringLiteral("^\\s*UpdateReplace"),
                                                QRegularExpression::CaseInsensitiveOption),
                             QStringLiteral("Update"));
                code = 5;
            }
            sql::JdbcLdapUpdate update;
            update.init(engine.get(), text);
            requireDn(update.getStatementBase(), lineNumber);
            request = QStringLiteral("the modify of ") + sql::JndiLdapConnection::getRealBase(update);
            if (sentFor)
                *sentFor = sql::JndiLdapConnection::getRealBase(update);
            if (update.executeUpdate(0, read.typed, 0, code, true, browser->connectionName()) <= 0)
                throw noRecord();
            return sql::JndiLdapConnection::getRealBase(update);
        } else if (kind.startsWith(QLatin1String("insert"))) {
            sql::JdbcLdapInsert insert;
            insert.init(engine.get(), text);
            requireDn(insert.getSqlStore().getDistinguishedName(), lineNumber);
            request = QStringLiteral("the add of ") + sql::JndiLdapConnection::getRealBase(insert);
            if (sentFor)
                *sentFor = sql::JndiLdapConnection::getRealBase(insert);
            insert.executeUpdate();
            return sql::JndiLdapConnection::getRealBase(insert);
        } else {
            sql::JdbcLdapDelete del;
            del.init(engine.get(), text);
            requireDn(del.getStatementBase(), lineNumber);
            request = QStringLiteral("the delete of ") + sql::JndiLdapConnection::getRealBase(del);
            if (sentFor)
                *sentFor = sql::JndiLdapConnection::getRealBase(del);
            if (del.executeUpdate(0, read.typed, 0, true) <= 0)
                throw noRecord();
            return sql::JndiLdapConnection::getRealBase(del);
        }
    } catch (const sql::SQLNamingException &e) {
        // A refusal by the directory reaches the caller as the server gave it: its result
        // code (68, 66, 50 ...), message and matched DN. An UPDATE or DELETE of an entry that
        // does not exist finds no record.
        if (const auto &server = e.getNamingException()) {
            if (server->isUnanswered() && !request.isEmpty())
                throw unanswered(*server);
            if (server->getResultCode() == ldap::LDAPException::NO_SUCH_OBJECT
                && kind != QLatin1String("insert"))
                throw noRecord();
            throw *server;
        }
        const QString message = util::messageOf(e);
        throw ldap::LDAPException::withMessage(1, message, message);
    } catch (const ldap::LDAPException &e) {
        if (e.isUnanswered() && !request.isEmpty())
            throw unanswered(e);
        if (e.getResultCode() == ldap::LDAPException::NO_SUCH_OBJECT && kind != QLatin1String("insert"))
            throw noRecord();
        throw;
    } catch (const sql::SQLException &e) {
        // The engine refused the text (its syntax, a value word, a time attribute) before
        // anything was sent.
        throw refusal(e.getMessage());
    } catch (const std::exception &e) {
        const QString message = util::messageOf(e);
        throw ldap::LDAPException::withMessage(1, message, message);
    }
}

} // namespace ombrel::export_
