#include "ExportJob.h"

#include "SearchEntries.h"

#include "connection/ConnectionDO.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPHandle.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "progressmonitor/JobMonitor.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/PageObject.h"
#include "util/AtomicFileWriter.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>

namespace ombrel::export_ {

bool ExportSearch::mayHoldPasswords() const
{
    if (attributes.isEmpty())
        return true;
    const QStringList secret = singletons::ReadWriteFileSingleton::passwordAttributes();
    for (const QString &attribute : attributes) {
        const QString name = attribute.trimmed().section(QLatin1Char(';'), 0, 0);
        if (name.isEmpty() || name == QLatin1String("*") || secret.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

util::AtomicFileWriter::Options ExportJob::fileOptions() const
{
    return util::AtomicFileWriter::Options{.createFolders = true, .ownerOnly = m_search.mayHoldPasswords()};
}

bool ExportSearch::searchesNamingContexts() const
{
    return !base || base->isEmpty() || *base == QLatin1String("RootDSE");
}

int ExportSearch::limit() const
{
    bool ok = false;
    const int n = entryCountLimit.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

ExportSearch ExportSearch::fromConnectionDO(const connection::ConnectionDO &definition)
{
    ExportSearch s;
    s.base = definition.getBaseDn();
    s.scope = definition.getSearchScope();
    if (!definition.getFilter().isEmpty())
        s.filter = definition.getFilter();
    s.attributes = definition.getSearchAttributes().value_or(QStringList());
    s.entryCountLimit = definition.getEntryCountLimit();
    return s;
}

ExportSearch ExportSearch::fromPageObject(const sql::PageObject &page, const QString &entryCountLimit,
                                          const QStringList &controlOids, bool unattended)
{
    ExportSearch s;
    s.base = page.getSearchBase();
    s.scope = page.getSearchScope();
    s.filter = page.getFilter();
    s.attributes = page.getSearchAttribs();
    s.entryCountLimit = entryCountLimit;
    // A statement sends its controls on every road, as the window sends them: a saved task
    // that left them out would count and export other entries than the window lists. A
    // saved task also sends the show-deleted control for "isDeleted=" when the statement
    // does not name it already. "RootDSE" is every naming context here too, as the SQL
    // pane and its count read it, whatever base DN the connection has.
    s.controlOids = controlOids;
    if (unattended && page.getFilter().contains(QLatin1String("isDeleted="))
        && !controlOids.contains(QLatin1String(ExportJob::SHOW_DELETED_OID)))
        s.showDeleted = true;
    return s;
}

ExportJob::ExportJob(const QString &title, const QString &fileName, const ExportSearch &search,
                     const ExportSource &source)
    : m_title(title), m_fileName(fileName), m_search(search), m_source(source)
{
}

QString ExportJob::directoryError() const
{
    QMutexLocker lock(&m_mutex);
    return m_directoryError;
}

int ExportJob::directoryErrorCode() const
{
    QMutexLocker lock(&m_mutex);
    return m_directoryErrorCode;
}

void ExportJob::finalizing()
{
    if (m_listener.finalizing)
        m_listener.finalizing();
}

util::OmbrelException ExportJob::lostEntries(const util::AtomicFileWriter::Failure &failure, int notWritten) const
{
    const QString lost = notWritten == 1 ? QStringLiteral("1 entry was not written")
                                         : QStringLiteral("%1 entries were not written").arg(notWritten);
    const QString target = QFileInfo::exists(m_fileName) ? QStringLiteral("the old file was left as it was")
                                                         : QStringLiteral("no file was created");
    const QString text = QStringLiteral("%1. %2; %3.").arg(failure.message(), lost, target);
    return util::OmbrelException(text, text);
}

namespace {

// A search ended because the server or the path to it went away, not by the server's answer.
bool isLostConnection(const ldap::LDAPException &e)
{
    const int code = e.getResultCode();
    return code == ldap::LDAPException::SERVER_DOWN || code == ldap::LDAPException::CONNECT_ERROR
           || ldap::LDAPHandle::isSilentServer(e);
}

// A limit ended the search before its end (the server's size, time or administrative limit, or
// the time limit of the search itself): what came before it is a true part of the answer, and
// the file says how far it got.
bool isLimit(int code)
{
    return code == ldap::LDAPException::SIZE_LIMIT_EXCEEDED || code == ldap::LDAPException::TIME_LIMIT_EXCEEDED
           || code == ldap::LDAPException::ADMIN_LIMIT_EXCEEDED || code == ldap::LDAPException::TIMEOUT;
}

// The failure of a search the server refused: its result code, and as its message the code's
// text followed by the server's own reason when it gave one ("Invalid DN Syntax: invalid DN").
ldap::LDAPException searchRefused(const ldap::LDAPException &cause)
{
    const QString reason = cause.getLDAPErrorMessage().trimmed();
    if (reason.isEmpty() || reason == cause.message())
        return cause;
    return ldap::LDAPException::withMessage(cause.getResultCode(), cause.message() + QStringLiteral(": ") + reason,
                                            cause.getLDAPErrorMessage());
}

} // namespace

ldap::LDAPException ExportJob::connectionLost(const ldap::LDAPException &cause) const
{
    if (ldap::LDAPHandle::isSilentServer(cause))
        return cause;
    const int n = m_count.load();
    const QString server = m_source.session ? QStringLiteral("%1:%2").arg(m_source.session->getHost()).arg(m_source.session->getPort())
                                            : m_source.connectionName;
    const QString received = n == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(n);
    return ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR,
                                            QStringLiteral("The connection to %1 was lost after %2.").arg(server, received),
                                            cause.getLDAPErrorMessage());
}

int ExportSearch::pageSize(bool eDirectory)
{
    return !eDirectory && singletons::ReadWriteFileSingleton::getLdapPagedResultControlFlag()
               ? singletons::ReadWriteFileSingleton::getPageSizeLimit()
               : 0;
}

ldap::LDAPSearchConstraints ExportSearch::pageConstraints(int pageSize, const QByteArray &cookie) const
{
    ldap::LDAPSearchConstraints constraints;
    constraints.maxResults = limit();
    constraints.referralFollowing = false;
    constraints.dereference = ldap::LDAPSearchConstraints::DEREF_NEVER;
    for (const QString &oid : controlOids)
        constraints.controls.append(ldap::LDAPControl{oid, true, {}});
    if (showDeleted)
        constraints.controls.append(ldap::LDAPControl{QString::fromLatin1(ExportJob::SHOW_DELETED_OID), true, {}});
    if (pageSize > 0)
        constraints.controls.append(ldap::LDAPPagedResultsControl(pageSize, cookie).toControl());
    return constraints;
}

void ExportJob::reportMaximum(int maximum)
{
    if (m_listener.maximum && !(m_monitor && m_monitor->isCanceled()))
        m_listener.maximum(maximum);
}

void ExportJob::endPage()
{
    try {
        pageEnd();
    } catch (const util::AtomicFileWriter::Failure &failure) {
        // As for write(): nothing read so far reaches the file.
        throw lostEntries(failure, m_count);
    }
}

void ExportJob::run(progressmonitor::JobMonitor &monitor)
{
    if (!m_source.session)
        throw ldap::LDAPException(91, QStringLiteral("The connection is closed"));
    m_monitor = &monitor;
    const auto forgetMonitor = qScopeGuard([this] { m_monitor = nullptr; });
    open();
    try {
        QStringList bases;
        if (m_search.searchesNamingContexts()) {
            if (readsNamingContexts())
                for (const auto &item : editors::add::util::CreateAttributeList::ChildListForRootDSE(*m_source.session))
                    bases << item.getDn();
        } else {
            bases << *m_search.base;
        }
        if (m_listener.started)
            m_listener.started(10 + 2 * int(m_search.searchesNamingContexts() ? bases.size() : 0));
        for (const QString &base : std::as_const(bases))
            if (!searchBase(base, monitor))
                break;
        if (monitor.isCanceled()) {
            discard();
            return;
        }
        // A page that a directory error broke off still reaches the file.
        try {
            endPage();
        } catch (const ldap::LDAPException &e) {
            QMutexLocker lock(&m_mutex);
            if (m_directoryErrorCode == 0) {
                m_directoryError = e.message();
                m_directoryErrorCode = e.getResultCode();
            }
        }
        finalizing();
        try {
            commit();
        } catch (const util::AtomicFileWriter::Failure &failure) {
            throw lostEntries(failure, m_count);
        }
        m_created = true;
    } catch (...) {
        discard();
        throw;
    }
}

bool ExportJob::searchBase(const QString &base, progressmonitor::JobMonitor &monitor)
{
    ldap::LDAPConnection &session = *m_source.session;
    const int pageSize = ExportSearch::pageSize(m_source.eDirectory);
    QByteArray cookie;
    // A cancel breaks off the wait for the server; the loop then sees the flag.
    auto registration = monitor.onCancel([session = m_source.session] { session->cancel(); });
    bool firstPage = true;
    do {
        if (monitor.isCanceled())
            return false;
        const ldap::LDAPSearchConstraints constraints = m_search.pageConstraints(pageSize, cookie);
        std::unique_ptr<ldap::LDAPSearchResults> results;
        try {
            results = session.search(base, m_search.scope, m_search.filter, m_search.attributes, false, &constraints);
            while (results->hasMore()) {
                if (monitor.isCanceled()) {
                    results->abandon();
                    return false;
                }
                const std::optional<ldap::LDAPEntry> entry = SearchEntries::next(*results);
                if (!entry)
                    continue;
                try {
                    write(*entry);
                } catch (const util::AtomicFileWriter::Failure &failure) {
                    // The file cannot take more: stop at once, nothing read so far reaches it.
                    throw lostEntries(failure, m_count + 1);
                }
                const int n = ++m_count;
                if (n % 300 == 1 && m_listener.progress)
                    m_listener.progress(QStringLiteral("Processing Entry #%1 : %2").arg(n).arg(entry->getDN()));
            }
            endPage();
        } catch (const ldap::LDAPException &e) {
            if (monitor.isCanceled())
                return false;
            const int code = e.getResultCode();
            if (firstPage && (code == ldap::LDAPException::NO_SUCH_OBJECT
                              || code == ldap::LDAPException::UNAVAILABLE_CRITICAL_EXTENSION))
                return true;
            // What came before a lost connection is a part of the answer of unknown size.
            if (isLostConnection(e) && failsOnBrokenSearch())
                throw connectionLost(e);
            // The entry count limit the user set was reached: the export is what was asked.
            if (code == ldap::LDAPException::SIZE_LIMIT_EXCEEDED && m_search.limit() > 0 && m_count >= m_search.limit()) {
                m_stoppedAtEntryCountLimit = true;
                return false;
            }
            // A search the server refused (no right to read there, a base it cannot parse)
            // is no answer at all, whatever it sent before.
            if (!isLimit(code) && !isLostConnection(e) && failsOnBrokenSearch())
                throw searchRefused(e);
            QMutexLocker lock(&m_mutex);
            m_directoryError = e.message();
            m_directoryErrorCode = code;
            return false;
        }
        firstPage = false;
        cookie.clear();
        if (pageSize > 0)
            if (const auto response = ldap::LDAPPagedResultsControl::findResponse(results->getResponseControls()))
                cookie = response->cookie;
    } while (!cookie.isEmpty());
    return true;
}

} // namespace ombrel::export_
