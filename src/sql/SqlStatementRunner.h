#pragma once

#include "messagebox/Messages.h"
#include "sql/SqlText.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPException;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::sql {

class JndiLdapConnection;

// The statement runner of one connection tab: every statement the tab runs (its SQL pane, the
// Reports menu, the tree's report menu, "Show in Spreadsheet Layout") comes through runSql,
// which checks it, takes its scope word, and dispatches it by its first word. A SELECT becomes
// a request for a result tab or a report tab; an INSERT is carried out on the tab's engine
// connection; DELETE and UPDATE (UPDATEADD, UPDATEREPLACE) go to their confirmation step.
//
// Everything here runs on the UI thread, on the browser it was made for (never the tab in
// front); the directory work it carries out itself goes through the waitForWork port, so that
// no statement waits for the server on the UI thread. What it opens or shows goes through
// Ports, which the windows fill in and tests script; a port left empty falls back as its
// comment says.
class SqlStatementRunner
{
public:
    // A SELECT to show: where, what and how. The control OIDs are those of the statement's
    // "add ldapcontrols(...)" clause as written, report markers included (the first marker
    // chooses the report variant); whoever searches sends only the OIDs that are no marker.
    struct SelectRequest
    {
        QString title;
        QString statement;        // the text as run: scope word and final semicolon removed
        QString typed;            // the statement as typed: what History keeps
        int scope = 2;            // 0 base, 1 one level, 2 subtree
        QString scopeWord;        // "objectScope", "oneLevelScope" or "subTreeScope"
        QString base;
        QString filter;
        QStringList attributes;
        // The statement's own columns for a result tab's table; absent for "*".
        std::optional<QStringList> tableAttributes;
        int sizeLimit = 0;        // 0: none
        QStringList controlOids;
        bool count = false;       // the column list asks for count(*)
        bool refreshAll = false;  // false: the first run into a new tab
        // A report-layout statement (the caller's flag or a layout-forcing marker): the tab
        // hides its search base and its search-base, column and refresh buttons.
        bool reportLayout = false;
    };

    // A DELETE or UPDATE that its confirmation step lists and applies.
    struct ChangeRequest
    {
        // The statement's body as its reader read it (scope word and controls clause taken out),
        // date keywords outside quotes normalised, UPDATEADD/UPDATEREPLACE as "Update".
        QString statement;
        QString typed;            // the statement as typed: what History keeps
        int scope = 2;
        QString scopeWord;
        // Whether the statement ended with its scope word (else the pane's scope is used): a
        // DELETE without WHERE applies only a written one.
        bool scopeWritten = false;
        int sizeLimit = 0;
        // The modification of an update: 0 values added (UPDATEADD), 2 replaced (UPDATE),
        // 5 UPDATEREPLACE; -1 for a delete.
        int kind = -1;
    };

    using Severity = messagebox::Messages::Severity;

    struct Ports
    {
        // The SQL pane's statement when none is given: its selected text, or its whole text
        // (then selected). Empty or absent: nothing runs.
        std::function<QString()> editorStatement;
        // The pane's scope buttons, for a statement without a scope word: 1 for One Level,
        // 0 for Base Only, 2 otherwise. Absent: 2.
        std::function<int()> paneScope;
        // A SELECT for a report tab (the spreadsheet layout).
        std::function<void(const SelectRequest &)> openReport;
        // A SELECT for a search result tab (the tree-table layout).
        std::function<void(const SelectRequest &)> openSearchResults;
        // A SELECT whose column list asks for count(*), whichever layout it would have: the
        // count alone, shown in its box; no tab. Absent: `unavailable` names the command.
        std::function<void(const SelectRequest &)> count;
        // The confirmation steps. Absent: `unavailable` names the command, nothing changes.
        std::function<void(const ChangeRequest &)> runDelete;
        std::function<void(const ChangeRequest &)> runUpdate;
        // A message box with one OK button. Absent: the registered Messages port.
        std::function<void(Severity, const QString &title, const QString &text)> message;
        // A command whose window was not set up (a fault of the program's set-up, never a
        // state the user reaches). Absent: a message box naming the command.
        std::function<void(const QString &command)> unavailable;
        // A failure while a statement runs; `entry` is the entry the statement wrote, when it
        // names one (an INSERT's new entry), else empty. Absent: the browser's error display
        // with "Error Occured" and "SQL Error".
        std::function<void(const std::exception &, const QString &entry)> error;
        // The wait cursor on (true) and off again (false) around engine work that runs at once.
        std::function<void(bool)> waitCursor;
        // Directory work of a statement that the runner carries out itself (an INSERT's add),
        // run as a job behind a progress window titled `title` with `message` and Cancel, so
        // that the window keeps answering however long the server takes. True when the work
        // ran to its end, false when the user cancelled (then nothing more is said or
        // recorded); a failure of the work is thrown again on the calling thread. Absent: the
        // work runs at once on the calling thread, under the wait cursor.
        std::function<bool(const QString &title, const QString &message, std::function<void()> work)> waitForWork;
    };

    SqlStatementRunner(std::shared_ptr<browser::OmbrelBrowser> browser, Ports ports);
    ~SqlStatementRunner();
    SqlStatementRunner(const SqlStatementRunner &) = delete;
    SqlStatementRunner &operator=(const SqlStatementRunner &) = delete;

    Ports &ports() { return m_ports; }

    // Runs a statement (null or empty: the pane's). `title` names a result tab; `reports`
    // marks a predefined report, `reportLayout` asks for the spreadsheet layout. A text that
    // holds several statements, each starting on a line of its own after a blank line
    // (several entries shown at once), runs them one after the other.
    void runSql(const QString &statement, const QString &title, bool reports, bool reportLayout);

    // The scope number of the last statement run (-1 before any), and whether the last
    // SELECT used the report layout.
    int scope() const { return m_scope; }
    bool reportLayouForSQL() const { return m_reportLayouForSQL; }

    // The tab's engine connection, made over the browser's session on first use and kept;
    // made again when its session is gone. Null when the browser has no session.
    JndiLdapConnection *createConnection();
    JndiLdapConnection *createConnectionForce();

    // A message box through the message port (one OK button).
    void showMessage(Severity severity, const QString &title, const QString &text);

    // ---- statement routines ----
    // The first text the expression matches, or a null QString.
    static QString find(const QString &expression, const QString &text);
    // "objectScope", "oneLevelScope", "subTreeScope" for 0, 1, 2.
    static QString scopeWordOf(int scope);
    // Every "count(*)" (the word count then "(*)") removed.
    static QString replaceCountAsterickFromSql(const QString &statement);
    // The OIDs without one sort marker: the first of "1.2.940.113558", "1.2.940.113559"
    // present; else "1.2.940.113569" when "1.2.940.113568" is absent; else "1.2.940.113568".
    static std::optional<QStringList> removeSortControls(const std::optional<QStringList> &oids);
    // Whether the text names a report marker that forces the report layout.
    static bool forcesReportLayout(const QString &text);
    // The statements of a text: one, or several where a line that starts with a statement
    // word follows a blank line.
    static QStringList splitStatements(const QString &text);

    // Why a SELECT's search base cannot be searched, naming the DN and the FROM clause: not a
    // DN, or (with a schema) an RDN attribute type the schema does not know. Empty when fine;
    // an empty base and "RootDSE" are fine.
    static QString searchBaseProblem(const QString &base, singletons::SchemaSingleton *schema);
    // A SELECT's failure at its search base, worded as searchBaseProblem words the base: for a
    // base that does not exist, the base of the FROM clause and the server's matched DN (the
    // part of it that does exist, when the server names one). Empty for other failures, which
    // keep the server's words.
    static QString searchBaseFailure(const QString &base, const ldap::LDAPException &failure);

    // Message texts (titles and messages) the runner shows.
    static const QString groupByNotAllowed;    // "Group by Not allowed"
    static const QString havingNotAllowed;     // "Having Not allowed"
    static const QString operationNotAllowed;  // "Operation Not Allowed"
    static const QString unableToRun;          // "Unable to Run"
    static const QString unknownStatement;     // "SQL Statement should start with ..."
    static const QString insertTitle;          // "Insert Record"
    static const QString insertDone;           // "1 Record is Added!!"
    static const QString insertLogged;         // "Successfully added " before the DN in the log
    static const QString insertWaitTitle;      // "SQL Insert", the INSERT's progress window
    static const QString insertWaitMessage;    // "Adding the entry..."

private:
    void runOne(const QString &text, bool given, const QString &title, bool reports, bool reportLayout);
    void runSelect(const SqlText::Statement &read, bool given, const QString &title, bool reports, bool reportLayout);
    // `typed`: the statement as the user wrote it, which History keeps.
    void runSqlInsert(const QString &text, const QString &typed);
    void runChange(ChangeRequest request, const QString &command);
    void commandUnavailable(const QString &command);
    void showError(const std::exception &failure, const QString &entry = QString());
    void setWaitCursor(bool on);
    int maxResults() const;

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    Ports m_ports;
    std::unique_ptr<JndiLdapConnection> m_jdbcConnection;
    int m_scope = -1;
    bool m_reportLayouForSQL = false;
};

} // namespace ombrel::sql
