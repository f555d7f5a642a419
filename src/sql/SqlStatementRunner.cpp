#include "SqlStatementRunner.h"

#include "export/reports/ReportMarkers.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPException.h"
#include "search/StatementSearch.h"
#include "shell/OmbrelMainApp.h"
#include "log/LogListener.h"
#include "sql/JdbcLdapInsert.h"
#include "sql/JndiLdapConnection.h"
#include "sql/SQLException.h"
#include "sql/SqlHistory.h"
#include "sql/SqlText.h"
#include "sql/SqlTokens.h"

#include "singletons/SchemaSingleton.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <ldap.h>

namespace ombrel::sql {

namespace {

// The report markers that force the report layout of a SELECT: those of the merge over all
// domain controllers (newest, oldest and the not-logged-on filters), from the program's one
// marker table.
const QStringList &layoutForcingMarkers()
{
    static const QStringList markers = [] {
        QStringList out;
        for (const export_::reports::ReportMarker &m : export_::reports::ReportMarkers::table()) {
            if (m.flags.mergesControllers())
                out.append(QLatin1String(m.oid));
        }
        return out;
    }();
    return markers;
}

} // namespace

QString SqlStatementRunner::searchBaseProblem(const QString &base, singletons::SchemaSingleton *schema)
{
    if (base.isEmpty() || base.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0)
        return {};
    const QString message = QStringLiteral("Invalid DN Syntax: invalid DN \"%1\" in the FROM clause").arg(base);
    const QByteArray utf8 = base.toUtf8();
    ::LDAPDN parsed = nullptr;
    if (utf8.contains('\0') || ldap_str2dn(utf8.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS) {
        // The engine takes the FROM text as it stands: quotes around it are part of the DN.
        const bool quoted = base.size() > 1 && (base.front() == QLatin1Char('\'') || base.front() == QLatin1Char('"'))
                            && base.back() == base.front();
        return quoted ? message + QStringLiteral(": a search base is written without quotes") : message;
    }
    const auto release = qScopeGuard([parsed] { ldap_dnfree(parsed); });
    if (!schema || schema->getAttributeList().isEmpty())
        return {};
    // The server refuses a DN whose attribute types its schema does not know, with no word of
    // which DN: say it here, where the statement is known. OIDs and "#"-values pass.
    for (int r = 0; parsed && parsed[r]; ++r) {
        for (int a = 0; parsed[r][a]; ++a) {
            const QString type = QString::fromUtf8(parsed[r][a]->la_attr.bv_val, qsizetype(parsed[r][a]->la_attr.bv_len));
            if (!type.isEmpty() && !type.front().isDigit() && !schema->checkAttributeExist(type))
                return message + QStringLiteral(": the attribute type \"%1\" is unknown").arg(type);
        }
    }
    return {};
}

QString SqlStatementRunner::searchBaseFailure(const QString &base, const ldap::LDAPException &failure)
{
    if (failure.getResultCode() != ldap::LDAPException::NO_SUCH_OBJECT)
        return {};
    QString text = QStringLiteral("%1: the base \"%2\" in the FROM clause does not exist")
                       .arg(ldap::LDAPException::resultCodeToString(failure.getResultCode()), base);
    if (!failure.getMatchedDN().isEmpty())
        text += QStringLiteral(" (matched: \"%1\")").arg(failure.getMatchedDN());
    return text;
}

const QString SqlStatementRunner::groupByNotAllowed = QStringLiteral("Group by Not allowed");
const QString SqlStatementRunner::havingNotAllowed = QStringLiteral("Having Not allowed");
const QString SqlStatementRunner::operationNotAllowed = QStringLiteral("Operation Not Allowed");
const QString SqlStatementRunner::unableToRun = QStringLiteral("Unable to Run");
const QString SqlStatementRunner::unknownStatement =
    QStringLiteral("SQL Statement should start with Select, Update, Insert or Delete");
const QString SqlStatementRunner::insertTitle = QStringLiteral("Insert Record");
const QString SqlStatementRunner::insertDone = QStringLiteral("1 Record is Added!!");
const QString SqlStatementRunner::insertLogged = QStringLiteral("Successfully added ");
const QString SqlStatementRunner::insertWaitTitle = QStringLiteral("SQL Insert");
const QString SqlStatementRunner::insertWaitMessage = QStringLiteral("Adding the entry...");

SqlStatementRunner::SqlStatementRunner(std::shared_ptr<browser::OmbrelBrowser> browser, Ports ports)
    : m_browser(std::move(browser)), m_ports(std::move(ports))
{
}

SqlStatementRunner::~SqlStatementRunner() = default;

// ---- statement routines ----

QString SqlStatementRunner::find(const QString &expression, const QString &text)
{
    const QRegularExpressionMatch match = QRegularExpression(expression).match(text);
    return match.hasMatch() ? match.captured(0) : QString();
}

QString SqlStatementRunner::scopeWordOf(int scope)
{
    switch (scope) {
    case 0:
        return QStringLiteral("objectScope");
    case 1:
        return QStringLiteral("oneLevelScope");
    default:
        return QStringLiteral("subTreeScope");
    }
}

QString SqlStatementRunner::replaceCountAsterickFromSql(const QString &statement)
{
    QString text = statement;
    text.remove(QRegularExpression(QStringLiteral("\\bcount\\(\\*\\)"), QRegularExpression::CaseInsensitiveOption));
    return text;
}

std::optional<QStringList> SqlStatementRunner::removeSortControls(const std::optional<QStringList> &oids)
{
    if (!oids)
        return std::nullopt;
    QStringList list = *oids;
    const QString baseMarker = QStringLiteral("1.2.940.113558");
    const QString oneLevelMarker = QStringLiteral("1.2.940.113559");
    const QString sortMarker = QStringLiteral("1.2.940.113568");
    const QString otherSortMarker = QStringLiteral("1.2.940.113569");
    if (list.contains(baseMarker))
        list.removeOne(baseMarker);
    else if (list.contains(oneLevelMarker))
        list.removeOne(oneLevelMarker);
    else if (!list.contains(sortMarker))
        list.removeOne(otherSortMarker);
    else
        list.removeOne(sortMarker);
    return list;
}

bool SqlStatementRunner::forcesReportLayout(const QString &text)
{
    // A marker is an identifier of the controls clause: the same digits in a quoted value
    // are text.
    const SqlText::Statement read = SqlText::readStatement(text);
    if (!read.identifiers)
        return false;
    for (const QString &marker : layoutForcingMarkers()) {
        if (read.identifiers->contains(marker))
            return true;
    }
    return false;
}

QStringList SqlStatementRunner::splitStatements(const QString &text)
{
    static const QRegularExpression statementStart(QStringLiteral("^\\s*(select|delete|update\\w*|insert)\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QStringList pieces;
    QString current;
    bool afterBlank = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty()) {
            afterBlank = true;
        } else {
            // A blank line inside a quoted value is part of that value: no statement starts there.
            if (afterBlank && !current.trimmed().isEmpty() && statementStart.match(line).hasMatch()
                && !SqlTokens(current).unclosed()) {
                pieces << current;
                current.clear();
            }
            afterBlank = false;
        }
        current += line;
        if (i + 1 < lines.size())
            current += QLatin1Char('\n');
    }
    if (pieces.isEmpty())
        return {text};
    if (!current.trimmed().isEmpty())
        pieces << current;
    return pieces;
}

// ---- the engine connection ----

JndiLdapConnection *SqlStatementRunner::createConnection()
{
    const auto session = m_browser ? m_browser->getConn() : nullptr;
    // A reconnect gives the browser a new session: the old engine connection is no use then.
    if (m_jdbcConnection && (m_jdbcConnection->getConnection() != session || m_jdbcConnection->isClosed()))
        m_jdbcConnection.reset();
    if (!m_jdbcConnection && m_browser)
        m_jdbcConnection = JndiLdapConnection::createConnection(*m_browser);
    if (m_jdbcConnection)
        m_jdbcConnection->setScope(QStringLiteral("subTreeScope"));
    return m_jdbcConnection.get();
}

JndiLdapConnection *SqlStatementRunner::createConnectionForce()
{
    m_jdbcConnection.reset();
    return createConnection();
}

// ---- running ----

void SqlStatementRunner::runSql(const QString &statement, const QString &title, bool reports, bool reportLayout)
{
    const bool given = !statement.isEmpty();
    QString text = statement;
    if (!given) {
        text = m_ports.editorStatement ? m_ports.editorStatement() : QString();
        if (text.isEmpty())
            return;
    }
    for (const QString &piece : splitStatements(text))
        runOne(piece, given, title, reports, reportLayout);
}

void SqlStatementRunner::runOne(const QString &statement, bool given, const QString &title, bool reports,
                                bool reportLayout)
{
    try {
        // One reading of the statement feeds its run, its question's count and its history.
        const SqlText::Statement read = SqlText::readStatement(statement);
        // Text the grammar cannot read (two statements, text after a quoted value, two
        // scopes) and a change with text after its controls clause (a WHERE among it would be
        // lost) are refused before anything is counted or sent.
        if (const QString refusal = SqlText::refusalOf(read); !refusal.isEmpty())
            throw SQLException(refusal);
        m_scope = read.scope;
        const QString text = read.text;
        if (forcesReportLayout(statement))
            reportLayout = true;
        // Clause words count outside quotes only: a value "Group by department" is text.
        if (SqlText::hasClauseWord(text, QStringLiteral("group by"))) {
            showMessage(Severity::Error, operationNotAllowed, groupByNotAllowed);
            return;
        }
        if (SqlText::hasClauseWord(text, QStringLiteral("having"))) {
            showMessage(Severity::Error, operationNotAllowed, havingNotAllowed);
            return;
        }
        if (m_scope < 0 || m_scope > 2) {
            const int pane = m_ports.paneScope ? m_ports.paneScope() : 2;
            m_scope = pane == 0 || pane == 1 ? pane : 2;
        }
        const QString scopeWord = scopeWordOf(m_scope);

        // Only the statement's first word is rewritten: a value that holds the word stays.
        const auto leadingWord = [](const char *word) {
            return QRegularExpression(QStringLiteral("^\\s*") + QLatin1String(word),
                                      QRegularExpression::CaseInsensitiveOption);
        };
        const auto change = [&](const char *kindWord, int kind) {
            QString body = SqlText::timeWordsInLowerCase(text);
            if (kindWord)
                body.replace(leadingWord(kindWord), QStringLiteral("Update"));
            ChangeRequest request{body, read.typed, m_scope, scopeWord, read.scope >= 0, maxResults(), kind};
            runChange(request, kind < 0 ? QStringLiteral("SQL Delete") : QStringLiteral("SQL Update"));
        };
        if (read.kind == QLatin1String("select")) {
            runSelect(read, given, title, reports, reportLayout);
        } else if (read.kind == QLatin1String("delete")) {
            change(nullptr, -1);
        } else if (read.kind == QLatin1String("updateadd")) {
            change("updateadd", 0);
        } else if (read.kind == QLatin1String("updatereplace")) {
            change("updatereplace", 5);
        } else if (read.kind == QLatin1String("update")) {
            change(nullptr, 2);
        } else if (read.kind == QLatin1String("insert")) {
            runSqlInsert(text, read.typed);
        } else {
            showMessage(Severity::Error, unableToRun, unknownStatement);
        }
    } catch (const std::exception &failure) {
        showError(failure);
    }
}

void SqlStatementRunner::runSelect(const SqlText::Statement &read, bool given, const QString &title, bool reports,
                                   bool reportLayout)
{
    const bool toReport = (reports && given) || reportLayout;
    int sizeLimit = 0;
    if (toReport || given) {
        const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
        sizeLimit = definition ? connection::OmbrelConnection::parseDecimalInteger(definition->getEntryCountLimit(),
                                                                                  "entry count limit")
                               : 0;
    } else {
        sizeLimit = maxResults();
    }
    const auto session = m_browser ? m_browser->getConn() : nullptr;
    // The search reads the statement as typed with the same reader: its controls clause too.
    const search::StatementSearch::Prepared prepared =
        search::StatementSearch::prepare(session, read.typed, m_scope, sizeLimit,
                                         m_browser ? m_browser->connectionName() : QString());
    if (!prepared.error.isEmpty())
        throw SQLException(prepared.error);
    const QString baseProblem = searchBaseProblem(
        prepared.request.base, m_browser ? m_browser->getSchemaSingleton().get() : nullptr);
    if (!baseProblem.isEmpty())
        throw SQLException(baseProblem);

    SelectRequest request;
    request.title = given ? title : QStringLiteral("SQL Search Results");
    // A result or report tab runs and exports the statement again: its controls go with it.
    request.statement = read.controls.isEmpty() ? read.text : read.text + QLatin1Char(' ') + read.controls;
    request.typed = read.typed;
    request.scope = prepared.request.scope;
    request.scopeWord = scopeWordOf(prepared.request.scope);
    request.base = prepared.request.base;
    request.filter = prepared.request.filter;
    request.attributes = prepared.request.attributes;
    request.tableAttributes = prepared.request.tableAttributes;
    request.sizeLimit = sizeLimit;
    request.controlOids = prepared.request.controlOids;
    request.count = prepared.count;

    if (reports && given) {
        m_reportLayouForSQL = false;
        request.reportLayout = false;
    } else if (reportLayout) {
        m_reportLayouForSQL = true;
        request.reportLayout = true;
    } else {
        m_reportLayouForSQL = false;
    }
    if (request.count) {
        // A count is a count on every road: a report or a result tab alike shows the number
        // alone, never a tab of entries cut at the entry limit.
        if (m_ports.count)
            m_ports.count(request);
        else
            commandUnavailable(QStringLiteral("SQL count(*)"));
    } else if (toReport) {
        if (m_ports.openReport)
            m_ports.openReport(request);
        else
            commandUnavailable(QStringLiteral("Reports"));
    } else if (m_ports.openSearchResults) {
        m_ports.openSearchResults(request);
    }
}

void SqlStatementRunner::runSqlInsert(const QString &text, const QString &typed)
{
    // An engine connection of the insert's own over the tab's session: the add runs on a
    // worker, which shares nothing with the runner that a later statement could change.
    std::shared_ptr<JndiLdapConnection> engine;
    if (m_browser)
        engine = JndiLdapConnection::createConnection(*m_browser);
    if (!engine)
        throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR, QStringLiteral("The connection is closed"));
    // Parsed here: a statement the engine refuses is told before any wait.
    auto insert = std::make_shared<JdbcLdapInsert>();
    insert->init(engine.get(), text);
    const auto add = [engine, insert] { insert->executeUpdate(); };
    const QString added = JndiLdapConnection::getRealBase(*insert);
    // A refused add is told naming the entry it was for.
    try {
        if (m_ports.waitForWork) {
            if (!m_ports.waitForWork(insertWaitTitle, insertWaitMessage, add))
                return;
        } else {
            setWaitCursor(true);
            const auto cursor = qScopeGuard([this] { setWaitCursor(false); });
            add();
        }
    } catch (const std::exception &failure) {
        showError(failure, added);
        return;
    }
    // The level that got the new entry reads again in every open view of the connection, so
    // the entry shows under its parent at once.
    if (m_browser) {
        const qsizetype comma = ldap::LDAPDN::firstRdnSeparator(added);
        if (comma >= 0)
            m_browser->announceWrites({.changedLevels = {added.mid(comma + 1).trimmed()}});
        // The new entry is in the operation log as the entries of an update or a delete are.
        if (log::LogListener *log = m_browser->logListener())
            log->publishMessage(log->getPrefixString() + insertLogged + added + QLatin1Char('\n'));
    }
    showMessage(Severity::Information, insertTitle, insertDone);
    recordSqlHistory(typed, 1, m_browser ? m_browser->connectionName() : QString());
}

void SqlStatementRunner::runChange(ChangeRequest request, const QString &command)
{
    const auto &port = request.kind < 0 ? m_ports.runDelete : m_ports.runUpdate;
    if (port) {
        port(request);
        return;
    }
    commandUnavailable(command);
}

void SqlStatementRunner::commandUnavailable(const QString &command)
{
    if (m_ports.unavailable)
        m_ports.unavailable(command);
    else
        showMessage(Severity::Error, QStringLiteral("Error Occured"),
                    QStringLiteral("\"%1\" could not be started: its window was not set up when the program started.")
                        .arg(command));
}

int SqlStatementRunner::maxResults() const
{
    return connection::OmbrelConnection::parseDecimalInteger(shell::OmbrelMainApp::maxResultsText(), "maximum results");
}

void SqlStatementRunner::showMessage(Severity severity, const QString &title, const QString &text)
{
    if (m_ports.message)
        m_ports.message(severity, title, text);
    else
        messagebox::Messages::current()->notify(severity, title, text);
}

void SqlStatementRunner::showError(const std::exception &failure, const QString &entry)
{
    if (m_ports.error)
        m_ports.error(failure, entry);
    else if (m_browser)
        m_browser->displayError(failure, QStringLiteral("Error Occured"), QStringLiteral("SQL Error"));
}

void SqlStatementRunner::setWaitCursor(bool on)
{
    if (m_ports.waitCursor)
        m_ports.waitCursor(on);
}

} // namespace ombrel::sql
