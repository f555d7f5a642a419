#include "InitializeTreeEntryReportsProgress.h"

#include "browser/LevelReader.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/reports/ReportCells.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"
#include "messagebox/ErrorStatus.h"
#include "progressmonitor/JobMonitor.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/SqlHistory.h"
#include "sql/SqlStatementRunner.h"
#include "util/CommonUtil.h"
#include "util/LogCategories.h"
#include "util/OmbrelException.h"

#include <QMutexLocker>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace ombrel::export_::reports {

using ldap::LDAPException;

namespace {

// The step line changes only for the entries counted 0, 1, 51, 101 ..., so that a large
// report is not slowed down by the window.
bool showsProgressAt(int count)
{
    return count == 0 || count % 50 == 1;
}

// The entry types of a search's rows. Outside Active Directory and ADAM an entry's type
// follows from its object classes alone, and the entries of a report mostly share a few lists
// of them: the type of each list is worked out once. On those directories (the account flags
// take part) every entry is asked.
class ReportEntryTypes
{
public:
    explicit ReportEntryTypes(browser::OmbrelBrowser &browser) : m_browser(browser) {}

    QString of(const ldap::LDAPEntry &entry)
    {
        if (!m_byClasses) {
            // Asked at the first entry, where the browser would ask it anyway.
            m_byClasses = !m_browser.checkIfActiveDirectory() && !m_browser.checkIfADAMDirectory();
        }
        if (!*m_byClasses)
            return m_browser.getEntryType(entry);
        const ldap::LDAPAttribute *classes = entry.getAttribute(QLatin1String("objectclass"));
        if (!classes)
            return m_browser.getEntryType(entry);
        const QList<QByteArray> &values = classes->getByteValueArray();
        for (const Known &known : m_known) {
            if (known.classes == values)
                return known.type;
        }
        QString type = m_browser.getEntryType(entry);
        if (m_known.size() < kMaxKnown)
            m_known.append({values, type});
        return type;
    }

private:
    struct Known
    {
        QList<QByteArray> classes;
        QString type;
    };
    static constexpr qsizetype kMaxKnown = 32;
    browser::OmbrelBrowser &m_browser;
    std::optional<bool> m_byClasses;
    QList<Known> m_known;
};

// The rows of one search appended to the rows of the run so far.
void append(ReportRows &into, const ReportRows &part)
{
    into.rows.append(part.rows);
    into.columnCount = std::max(into.columnCount, part.columnCount);
    into.readErrors.append(part.readErrors);
}

} // namespace

QString InitializeTreeEntryReportsProgress::Result::sizeLimitMessage() const
{
    if (!sizeLimitExceeded)
        return QString();
    return QStringLiteral("Displaying first ") + QString::number(sizeLimitCount)
           + QStringLiteral(" Items - Size Limit Exceeded");
}

QStringList InitializeTreeEntryReportsProgress::Result::statusLines() const
{
    if (!statusErrors.isEmpty())
        return statusErrors;
    const QString limit = sizeLimitMessage();
    return limit.isEmpty() ? QStringList() : QStringList{limit};
}

InitializeTreeEntryReportsProgress::InitializeTreeEntryReportsProgress(std::shared_ptr<browser::OmbrelBrowser> browser,
                                                                       Request request)
    : m_browser(std::move(browser)), m_request(std::move(request))
{
    const ReportMarkers::Interpretation markers = ReportMarkers::removeSortControls(m_request.additionalControls);
    m_flags = markers.flags;
    m_additionalControls = markers.additionalControls;
}

InitializeTreeEntryReportsProgress::Result InitializeTreeEntryReportsProgress::result() const
{
    QMutexLocker lock(&m_mutex);
    return m_result;
}

int InitializeTreeEntryReportsProgress::progressMaximum() const
{
    if (m_flags.mergesControllers() && m_request.dcListForAD) {
        const int entries = int(m_request.dcListForAD->size());
        if (entries >= 2)
            return entries + 1;
    }
    return 5;
}

bool InitializeTreeEntryReportsProgress::cancelled() const
{
    return m_monitor && m_monitor->isCanceled();
}

void InitializeTreeEntryReportsProgress::bar(int position)
{
    if (m_listener.bar)
        m_listener.bar(position);
}

void InitializeTreeEntryReportsProgress::step(const QString &text)
{
    if (m_listener.step)
        m_listener.step(text);
}

LDAPException InitializeTreeEntryReportsProgress::namedAtBase(const LDAPException &e) const
{
    // A statement's base that does not exist is named, with the part of it the server found.
    if (m_request.originalSql.isEmpty() || isWholeDirectory(m_request.searchBase))
        return e;
    const QString named = sql::SqlStatementRunner::searchBaseFailure(m_request.searchBase, e);
    return named.isEmpty() ? e : LDAPException::withMessage(e.getResultCode(), named, e.getLDAPErrorMessage());
}

void InitializeTreeEntryReportsProgress::run(progressmonitor::JobMonitor &monitor)
{
    m_monitor = &monitor;
    m_cancelFlag = monitor.isCanceled();
    const progressmonitor::JobMonitor::CancelRegistration onCancel = monitor.onCancel([this] { m_cancelFlag = true; });
    Result result;
    try {
        ReportRows rows;
        if (m_flags.mergesControllers())
            rows = variantRows(&ReportVariants::merge);
        else if (m_flags.nestedMembership())
            rows = variantRows(&ReportVariants::nested);
        else
            rows = plainRows();
        result.rows = rows.rows;
        result.columnCount = rows.columnCount;
        result.readErrors = rows.readErrors;
        // Nothing found because the base itself is missing: the error names it.
        if (result.rows.isEmpty() && !result.readErrors.isEmpty()) {
            const LDAPException server = result.readErrors.first();
            result.readErrors.first() = namedAtBase(server);
            if (result.readErrors.first().getMessage() != server.getMessage())
                result.serverFailure = server;
        }
        result.statusErrors = rows.statusErrors;
        result.emptyReason = rows.emptyReason;
        result.reportingList = rows.reportingList;
        if (rows.sizeLimitAt) {
            result.sizeLimitExceeded = true;
            result.sizeLimitCount = *rows.sizeLimitAt;
        }
        result.cancelled = cancelled();
        // A run that ended normally, also after Cancel, is recorded with the rows it shows;
        // after Cancel as cancelled.
        sql::recordSqlHistory(m_request.originalSql, int(result.rows.size()), m_browser->connectionName(),
                              result.cancelled);
        if (m_listener.rendering)
            m_listener.rendering();
    } catch (const LDAPException &e) {
        result = Result();
        result.failure = namedAtBase(e);
        if (result.failure->getMessage() != e.getMessage())
            result.serverFailure = e;
    } catch (const std::exception &e) {
        result = Result();
        result.otherError = util::messageOf(e);
    } catch (...) {
        result = Result();
        result.otherError = QStringLiteral("Unknown error");
    }
    for (const LDAPException &e : std::as_const(result.readErrors))
        qCWarning(util::lcLdap).noquote() << "Report entry skipped:" << e.toString();
    m_monitor = nullptr;
    QMutexLocker lock(&m_mutex);
    m_result = result;
}

ReportRows InitializeTreeEntryReportsProgress::plainRows()
{
    if (isWholeDirectory(m_request.searchBase))
        return ChildListForNullParent(m_request.scope, m_request.searchFilter, m_request.attributes);
    return ChildListForReports({}, m_request.searchBase, m_request.scope, m_request.searchFilter,
                               m_request.attributes);
}

ReportRows InitializeTreeEntryReportsProgress::variantRows(Variant variant)
{
    ReportVariantRequest request;
    request.flags = m_flags;
    request.base = isWholeDirectory(m_request.searchBase) ? QString() : m_request.searchBase;
    request.scope = m_request.scope;
    request.filter = m_request.searchFilter;
    request.attributes = m_request.attributes;
    request.controllers = m_request.dcListForAD;
    ReportVariantContext context;
    context.browser = m_browser;
    context.search = [this](const std::shared_ptr<ldap::LDAPConnection> &session, const QString &base, int scope,
                            const QString &filter, const QStringList &attributes) {
        if (base.isEmpty())
            return ChildListForNullParent(scope, filter, attributes, false, session);
        return ChildListForReports(session, base, scope, filter, attributes);
    };
    context.cancel = &m_cancelFlag;
    context.setBar = [this](int position) { bar(position); };
    context.setBarMaximum = [this](int maximum) {
        if (m_listener.barMaximum)
            m_listener.barMaximum(maximum);
    };
    context.setStep = [this](const QString &text) { step(text); };
    return variant(request, context);
}

ReportRows InitializeTreeEntryReportsProgress::ChildListForReports(const std::shared_ptr<ldap::LDAPConnection> &session,
                                                                  const QString &base, int scope, const QString &filter,
                                                                  const QStringList &attributes, bool typesOnly)
{
    using singletons::ReadWriteFileSingleton;
    ReportRows out;
    const auto conn = session ? session : m_browser->sessionForWork();
    if (!conn)
        throw LDAPException::withMessage(LDAPException::CONNECT_ERROR, QStringLiteral("The connection is closed"));

    bool objectClassAsked = false;
    const QStringList requested = requestAttributes(attributes, &objectClassAsked);
    // Each search owns its paged-results control; eDirectory is never paged.
    const bool paged = !m_browser->checkIfEDirectory() && ReadWriteFileSingleton::getLdapPagedResultControlFlag();
    const int pageSize = ReadWriteFileSingleton::getPageSizeLimit();
    // No marker reaches the server, not even a second one that chose nothing.
    const QStringList sendable = ReportMarkers::stripMarkers(m_additionalControls.value_or(QStringList()));
    const std::optional<QStringList> oids = sendable.isEmpty() ? std::nullopt : std::optional(sendable);
    const bool activeDirectory = m_browser->checkIfActiveDirectory();
    const auto schema = m_browser->getSchemaSingleton();
    const int sizeLimit = m_request.sizeLimit;
    // The editor, type and date look-ups once per attribute name for the whole search.
    ReportCellBuilder cellBuilder(objectClassAsked, m_browser->connectionName(), schema.get());
    ReportEntryTypes entryTypes(*m_browser);

    // Cancel breaks off the wait for the server; the rows read so far stay.
    progressmonitor::JobMonitor::CancelRegistration onCancel;
    if (m_monitor)
        onCancel = m_monitor->onCancel([conn] { conn->cancel(); });

    QByteArray cookie;
    int count = 0;
    bool stop = false;
    do {
        if (cancelled())
            break;
        std::optional<ldap::LDAPControl> pagedControl;
        if (paged)
            pagedControl = ldap::LDAPPagedResultsControl(pageSize, cookie).toControl();
        const ldap::LDAPSearchConstraints constraints =
            browser::OmbrelBrowser::setConnectionConstraint(sizeLimit, oids, pagedControl);
        cookie.clear();
        auto results = conn->search(base, scope, filter, requested, typesOnly, &constraints);
        while (results->hasMore()) {
            if (cancelled()) {
                results->abandon();
                stop = true;
                break;
            }
            try {
                const ldap::LDAPEntry entry = results->next();
                if (sizeLimit > 0 && out.rows.size() >= sizeLimit) {
                    // More than the report asked for (a server that counts per page): the
                    // limit is the report's, whatever the server did.
                    out.sizeLimitAt = int(out.rows.size());
                    results->abandon();
                    stop = true;
                    break;
                }
                if (showsProgressAt(count)) {
                    bar(m_selection);
                    step(stepText(count, entry.getDN()));
                }
                ++count;
                ReportCells cells = cellBuilder.cellsOf(entry);
                out.columnCount = std::max(out.columnCount, int(cells.size()));
                out.rows.append(ReportsDO(entry.getDN(), std::move(cells), entryTypes.of(entry), m_rowNumber++));
            } catch (const LDAPException &e) {
                const int code = e.getResultCode();
                if (code == LDAPException::USER_CANCELLED && cancelled()) {
                    stop = true;
                    break;
                }
                if (code == LDAPException::SIZE_LIMIT_EXCEEDED) {
                    out.sizeLimitAt = int(out.rows.size());
                    stop = true;
                    break;
                }
                // A lost connection ends the report: the reconnect prompt, no rows.
                if (code == LDAPException::CONNECT_ERROR)
                    throw;
                // Referrals to other partitions and vanished objects are no news on Active
                // Directory; elsewhere the skipped entry or the early end is told.
                if (activeDirectory && (code == LDAPException::REFERRAL || code == LDAPException::NO_SUCH_OBJECT))
                    continue;
                // A search reference among the results (a referral object in the subtree):
                // skipped, written to the error output only. With following off nobody asked
                // for it; with following on, a referral that could not be followed (a server
                // out of reach, a refused bind) leaves out the entries it holds, not the
                // report. The search's own end with a referral (the base lies elsewhere) is
                // told as before.
                if (code == LDAPException::REFERRAL && !results->isDone()) {
                    qCWarning(util::lcLdap).noquote() << "Report search reference skipped:" << e.toString();
                    continue;
                }
                out.readErrors.append(e);
            }
        }
        if (!stop && paged) {
            if (const auto response = ldap::LDAPPagedResultsControl::findResponse(results->getResponseControls()))
                cookie = response->cookie;
        }
    } while (!stop && !cookie.isEmpty() && !cancelled());
    return out;
}

ReportRows InitializeTreeEntryReportsProgress::ChildListForNullParent(int scope, const QString &filter,
                                                                     const QStringList &attributes, bool typesOnly,
                                                                     const std::shared_ptr<ldap::LDAPConnection> &session)
{
    ReportRows out;
    // A report over the whole directory shows nothing on a connection that has its own base.
    const auto definition = m_browser->getConnectionDO();
    if (definition && !definition->getBaseDn().trimmed().isEmpty())
        return out;
    bool limited = false;
    for (const util::misc::LdapItem &context : ChildListForRootDSE()) {
        if (cancelled())
            break;
        const ReportRows part = ChildListForReports(session, context.dn, scope, filter, attributes, typesOnly);
        append(out, part);
        limited = limited || part.sizeLimitAt.has_value();
    }
    if (limited)
        out.sizeLimitAt = int(out.rows.size());
    return out;
}

QList<util::misc::LdapItem> InitializeTreeEntryReportsProgress::ChildListForRootDSE()
{
    browser::LevelReader reader(m_browser);
    progressmonitor::JobMonitor::CancelRegistration onCancel;
    if (m_monitor)
        onCancel = m_monitor->onCancel([&reader] { reader.cancel(); });
    const browser::LevelReader::Result read = reader.readNamingContexts(true, [this](int index, const QString &dn) {
        bar(m_selection);
        step(stepText(index, dn));
    });
    if (read.failure)
        throw *read.failure;
    for (const LDAPException &e : read.readErrors)
        qCWarning(util::lcLdap).noquote() << "Root DSE entry skipped:" << e.toString();
    return read.items;
}

QStringList InitializeTreeEntryReportsProgress::requestAttributes(const QStringList &attributes, bool *asked)
{
    const bool star = attributes.contains(QStringLiteral("*"));
    const bool objectClass = attributes.contains(QStringLiteral("objectclass"), Qt::CaseInsensitive);
    if (asked)
        *asked = star || objectClass;
    if (attributes.isEmpty() || star || objectClass)
        return attributes;
    // Every row needs the object classes for its entry type.
    return attributes + QStringList{QStringLiteral("objectclass")};
}

bool InitializeTreeEntryReportsProgress::isWholeDirectory(const QString &base)
{
    const QString text = base.trimmed();
    return text.isEmpty() || text.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0;
}

QString InitializeTreeEntryReportsProgress::tabTitle(const QString &oldTitle, int count, bool cancelled)
{
    return QStringLiteral("  ") + oldTitle + QStringLiteral(" (") + QString::number(count)
           + (cancelled ? QStringLiteral(", cancelled") : QString()) + QStringLiteral(")  ");
}

QString InitializeTreeEntryReportsProgress::stepText(int count, const QString &dn)
{
    return QStringLiteral("Reading Entry #: ") + QString::number(count) + QStringLiteral(" DN:") + dn;
}

void InitializeTreeEntryReportsProgress::displayError(const Result &result,
                                                      const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    log::LogListener *log = browser ? browser->logListener() : nullptr;
    const QString title = QStringLiteral("Error Occured");
    if (result.failure && result.serverFailure) {
        // The sentence that names the base once, as the message; the server's own failure as
        // the reason and details.
        qCWarning(util::lcShown).noquote() << title << result.failure->getMessage();
        if (log)
            messagebox::ErrorStatus::logError(*log, result.failure->getMessage());
        messagebox::ErrorStatus::report(title, *result.serverFailure, nullptr,
                                        messagebox::ErrorStatus::LostConnection::OfferReconnect,
                                        result.failure->getMessage());
    } else if (result.failure) {
        qCWarning(util::lcShown).noquote() << title << result.failure->toString();
        messagebox::ErrorStatus::report(title, *result.failure, log,
                                        messagebox::ErrorStatus::LostConnection::OfferReconnect);
    } else if (!result.otherError.isEmpty()) {
        qCWarning(util::lcShown).noquote() << title << result.otherError;
        messagebox::ErrorStatus::report(title, std::runtime_error(result.otherError.toStdString()), log);
    }
}

} // namespace ombrel::export_::reports
