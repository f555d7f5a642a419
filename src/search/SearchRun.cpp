/*
 * Runs a search request on the caller's session and hands LDAP failures back as a code and text
 * instead of throwing them. run replaces an empty base by the server's naming contexts where it
 * can, then searches the bases one after another under one common size limit. reaches answers by
 * DN alone whether an entry lies within such a search, so its reading of base and scope has to
 * stay in step with run.
 */
#include "SearchRun.h"

#include "export/reports/ReportMarkers.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/EntryDnRewriter.h"

namespace ombrel::search {

QStringList SearchRun::sendableControls(const QStringList &oids)
{
    return export_::reports::ReportMarkers::stripMarkers(oids);
}

bool SearchRun::reaches(const QString &base, int scope, const QString &dn)
{
    using progressmonitor::EntryDnRewriter;
    if (dn.trimmed().isEmpty())
        return false;
    const QString text = base.trimmed();
    // Mirrors run: a wider scope on this base covers the naming contexts, while base scope reads
    // only the root DSE.
    if (text.isEmpty() || text.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0)
        return scope != 0;
    switch (scope) {
    case 0:
        return EntryDnRewriter::sameDn(dn, text);
    case 1:
        // The base itself is not reached at one level. For base "ou=a,dc=x", "cn=b,ou=a,dc=x"
        // matches by its parent, but "cn=c,cn=b,ou=a,dc=x" does not.
        return EntryDnRewriter::sameDn(EntryDnRewriter::parentDn(dn), text);
    default:
        return EntryDnRewriter::isSameOrBelow(dn, text);
    }
}

QString SearchRun::failureText(const ldap::LDAPException &failure)
{
    QString text = failure.getMessage();
    // The server's words are added only when the message does not already contain them, so the
    // user does not read them twice.
    if (!failure.getLDAPErrorMessage().isEmpty() && !text.contains(failure.getLDAPErrorMessage()))
        text += QStringLiteral(": ") + failure.getLDAPErrorMessage();
    return text;
}

SearchRun::Outcome SearchRun::run(const std::shared_ptr<ldap::LDAPConnection> &session, const Request &request,
                                  const std::atomic<bool> *cancel)
{
    Outcome outcome;
    if (!session) {
        outcome.resultCode = 91;
        outcome.error = QStringLiteral("The connection is closed.");
        return outcome;
    }
    ldap::LDAPSearchConstraints constraints = session->getSearchConstraints();
    constraints.maxResults = request.sizeLimit;
    // Each search owns its controls: the session's settings may carry another search's
    // paged-results cookie.
    constraints.controls.clear();
    for (const QString &oid : sendableControls(request.controlOids))
        constraints.controls << ldap::LDAPControl{oid, false, {}};
    // An empty base below the root DSE means every naming context of the server.
    // "RootDSE" is how the windows show that base.
    const bool rootDse = request.base.isEmpty() || request.base.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0;
    QStringList bases{rootDse ? QString() : request.base};
    // Base scope keeps the empty base, because there the root DSE itself is wanted. If the
    // attribute is absent or the read fails, the list still holds the single empty base.
    if (rootDse && request.scope != 0) {
        try {
            const ldap::LDAPEntry root = session->read(QString(), {QStringLiteral("namingContexts")});
            if (const ldap::LDAPAttribute *contexts = root.getAttribute(QStringLiteral("namingContexts")))
                bases = contexts->getStringValueArray();
        } catch (const ldap::LDAPException &) {
            // No readable root DSE: search the empty base as given.
        }
    }
    try {
        for (const QString &base : std::as_const(bases)) {
            // The limit spans all bases: with 1000 allowed and 400 found, the next base is asked
            // for 600. Stopping here when nothing remains is essential, since a remainder of 0
            // would mean no limit.
            if (request.sizeLimit > 0 && outcome.entries.size() >= request.sizeLimit)
                break;
            if (request.sizeLimit > 0)
                constraints.maxResults = request.sizeLimit - outcome.entries.size();
            auto results = session->search(base, request.scope, request.filter, request.attributes, false,
                                           &constraints);
            while (results->hasMore()) {
                // The flag is looked at once per entry, after hasMore returns. Entries gathered so
                // far stay in the outcome.
                if (cancel && cancel->load()) {
                    results->abandon();
                    outcome.cancelled = true;
                    return outcome;
                }
                try {
                    outcome.entries << results->next();
                } catch (const ldap::LDAPException &e) {
                    // Reaching the limit arrives as an exception but is a normal end: resultCode
                    // stays 0. This break leaves only the inner loop; the check after it ends the
                    // loop over the bases.
                    if (e.getResultCode() == ldap::LDAPException::SIZE_LIMIT_EXCEEDED) {
                        outcome.sizeLimitExceeded = true;
                        break;
                    }
                    // A referral the session does not follow is not an entry; go on.
                    if (e.getResultCode() == 10)
                        continue;
                    // Other failures go to the outer catch, which ends the whole run but keeps the
                    // entries already read.
                    throw;
                }
            }
            if (outcome.sizeLimitExceeded)
                break;
        }
    } catch (const ldap::LDAPException &e) {
        outcome.resultCode = e.getResultCode();
        outcome.error = failureText(e);
    }
    return outcome;
}

} // namespace ombrel::search
