#pragma once

#include "browser/OmbrelAttribute.h"
#include "util/CommonUtil.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::export_::reports {

// Active Directory keeps the time of a user's last logon per domain controller. A report of
// it runs once on every controller of the tab, each on a session of its own, and the rows of
// all controllers are merged per DN: for each attribute the largest value (newest) or the
// smallest (oldest) wins; an attribute with several values keeps every value any controller
// had. The tab's own session and definition are never touched.
class LastLogonMerge
{
public:
    using Rows = util::CommonUtil::ReportRows;
    using SessionPtr = std::shared_ptr<ldap::LDAPConnection>;

    enum class Mode { Newest, Oldest };
    // The not-logged-on filters applied after the merge.
    enum class DayFilter { None, Days7, Days30, Days60, Days90, Days120, Days150, Days180, NeverLoggedIn };

    // What one search read: the rows and whether the server stopped it at the size limit
    // (the rows read until then are kept).
    struct SearchResult
    {
        Rows rows;
        bool sizeLimitExceeded = false;
    };
    // The report's search (under its base, or over every naming context) on one session.
    using Search = std::function<SearchResult(const SessionPtr &session)>;
    // A bound session to one controller; throws ldap::LDAPException (91: not reachable).
    using OpenSession = std::function<SessionPtr(const QString &controller)>;
    // The tab's live session, re-established first when it has none; empty when that fails.
    using TabSession = std::function<SessionPtr()>;
    // Refreshes the display bytes of an attribute whose value the merge changed.
    using DisplayRefresh = std::function<void(browser::OmbrelAttribute &attribute)>;

    struct Request
    {
        Mode mode = Mode::Newest;
        // The tab's controller list: element 0 is the caption "--Domain Controllers--". With
        // fewer than two controllers the report runs once on the tab's own session.
        std::optional<QStringList> controllers;
        Search search;
        OpenSession openSession;
        TabSession tabSession;
        DisplayRefresh refreshDisplay;
        const std::atomic<bool> *cancel = nullptr;
        // Before each controller: its index in the list and its name.
        std::function<void(int index, const QString &controller)> connecting;
        // A text for the main window's status line, in red.
        std::function<void(const QString &text)> statusError;
    };

    struct Outcome
    {
        Rows rows;                   // merged, numbered 1, 2, 3 ...
        QStringList notResponding;   // controllers that could not be reached (91) in this run
        QStringList failed;          // "<controller>: <failure>" of every controller left out
        std::optional<QString> reason;  // why the report is empty: no controller answered
        bool cancelled = false;
        bool sizeLimitExceeded = false;
    };

    // Runs the report on every controller in list order and merges the rows. A controller
    // that cannot be reached, refuses the bind or fails the search is left out and named
    // (status line and Outcome); the others are merged. Cancel ends the loop before the next
    // controller; the controllers read so far are merged. A failure that is no directory
    // failure closes the controller's session and propagates. On the plain path (fewer than
    // two controllers) a directory failure propagates as for any report.
    static Outcome run(const Request &request);

    // Merge of the rows so far (none before the first controller) with the next
    // controller's rows: first the rows of `next` whose DN `merged` lacks, in their order,
    // then one row per row of `merged`, in its order.
    static Rows returnComparedList(Mode mode, const std::optional<Rows> &merged, const Rows &next,
                                   const DisplayRefresh &refreshDisplay = {});
    // Numbers the rows 1, 2, 3 ... (in place).
    static void renumber(Rows &rows);
    // The rows the filter keeps, renumbered from 1 (all of them for DayFilter::None).
    static Rows applyDayFilter(const Rows &rows, DayFilter filter);

    // Sessions per controller made from a copy of the tab's definition with the controller
    // as host; the tab's definition is never changed.
    static OpenSession sessionsFrom(std::shared_ptr<const connection::ConnectionDO> definition);
    // The display rule for a connection: a time attribute shows its value's date text.
    static DisplayRefresh dateDisplayFor(const QString &connectionName);
};

} // namespace ombrel::export_::reports
