/*
 * Turns a SELECT statement into a search request, and counts what a request finds. prepare takes
 * the controls, the scope word and the count column out of the statement first, so that the SQL
 * classes parse a plain SELECT, and then copies the parsed search into the request. Refusals, SQL
 * errors and LDAP errors come back as text in the results, so callers have to look at the error
 * before using the rest.
 */
#include "StatementSearch.h"

#include "QueryParameters.h"

#include "export/ExportCount.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"

#include "sql/JdbcLdapSelect.h"
#include "sql/JndiLdapConnection.h"
#include "sql/PageObject.h"
#include "sql/SQLException.h"
#include "sql/SqlText.h"

#include <QRegularExpression>

namespace ombrel::search {

StatementSearch::Prepared StatementSearch::prepare(const std::shared_ptr<ldap::LDAPConnection> &session,
                                                   const QString &statement, int scope, int sizeLimit,
                                                   const QString &connectionName)
{
    Prepared prepared;
    // Only the identifiers are used from this split; the text to parse comes from readStatement,
    // which is given the full statement as well.
    const QueryParameters::Controls controls = QueryParameters::splitControls(statement);
    prepared.request.controlOids = controls.oids;
    // The scope word (at the end, or before the controls clause) read as every road reads it.
    const sql::SqlText::Statement read = sql::SqlText::readStatement(statement);
    QString text = read.text.trimmed();
    // A refused statement never reaches the SQL classes; only the control identifiers are filled
    // in by then.
    if (!read.refusal.isEmpty()) {
        prepared.error = read.refusal;
        return prepared;
    }
    // A scope word in the statement wins over the caller's scope; a negative value means it has
    // none.
    if (read.scope >= 0)
        scope = read.scope;
    // The count column is read outside quotes only: a quoted value holding "(*)" is text.
    if (const auto count = sql::SqlText::countColumn(text)) {
        prepared.count = true;
        // The pair is a position and a length in this trimmed text, so nothing may change the text
        // between the lookup and the replacement. The star leaves an ordinary column list for the
        // parser, and the count flag remembers what was asked.
        text.replace(count->first, count->second, QStringLiteral(" * "));
    }
    try {
        sql::JndiLdapConnection connection(session);
        connection.setConnectionName(connectionName);
        // Values other than 0 and 1 are treated as subtree. The settings are made before init
        // passes the connection to the select.
        connection.setScope(scope == 0 ? QStringLiteral("objectScope")
                            : scope == 1 ? QStringLiteral("oneLevelScope")
                                         : QStringLiteral("subTreeScope"));
        sql::JdbcLdapSelect select;
        select.init(&connection, text);
        const sql::PageObject page = select.executeQueryExport(scope, sizeLimit);
        prepared.request.base = page.getSearchBase();
        prepared.request.scope = page.getSearchScope();
        prepared.request.filter = page.getFilter();
        prepared.request.attributes = page.getSearchAttribs();
        prepared.request.sizeLimit = sizeLimit;
        // An empty list or a "*" among the columns collapses to "*" alone and leaves
        // tableAttributes absent: "cn, *" asks for "*", while "cn, mail" fills both lists with the
        // two names.
        if (prepared.request.attributes.isEmpty() || prepared.request.attributes.contains(QStringLiteral("*")))
            prepared.request.attributes = {QStringLiteral("*")};
        else
            prepared.request.tableAttributes = prepared.request.attributes;
    } catch (const sql::SQLException &e) {
        // When parsing throws, base, scope, filter and attributes have not been assigned yet.
        prepared.error = e.getMessage();
    }
    return prepared;
}

StatementSearch::Counted StatementSearch::count(const std::shared_ptr<ldap::LDAPConnection> &session,
                                                const SearchRun::Request &request, bool eDirectory,
                                                const std::atomic<bool> *cancel)
{
    Counted counted;
    // Has to come before the count, which dereferences the session. The wording is the one
    // SearchRun::run uses.
    if (!session) {
        counted.resultCode = ldap::LDAPException::CONNECT_ERROR;
        counted.error = QStringLiteral("The connection is closed.");
        return counted;
    }
    export_::ExportSearch search;
    search.base = request.base;
    search.scope = request.scope;
    search.filter = request.filter;
    // This road does not pass through SearchRun::run, so the report markers must be removed here
    // too. The request's size limit and attributes are not handed on.
    search.controlOids = SearchRun::sendableControls(request.controlOids);
    try {
        counted.count = export_::ExportCount::run(*session, search, eDirectory, cancel);
    } catch (const ldap::LDAPException &e) {
        counted.resultCode = e.getResultCode();
        counted.error = SearchRun::failureText(e);
    }
    return counted;
}

QString StatementSearch::countText(qint64 count)
{
    // The seven trailing spaces belong to the text: 42 gives "Total item(s) found: 42" followed by
    // them.
    return QStringLiteral("Total item(s) found: ") + QString::number(count) + QStringLiteral("       ");
}

} // namespace ombrel::search
