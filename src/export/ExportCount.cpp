/*
 * Adds up the entries of one base after another, asking for each page with the constraints
 * ExportJob uses, but lets a directory error on any base end the whole count.
 */
#include "ExportCount.h"

#include "SearchEntries.h"

#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"

namespace ombrel::export_ {

qint64 ExportCount::run(ldap::LDAPConnection &session, ExportSearch search, bool eDirectory,
                        const std::atomic<bool> *cancel, qint64 *counted)
{
    qint64 local = 0;
    // Bound to the caller's variable when given, so the entries counted so far survive an
    // exception, which returns no value.
    qint64 &count = counted ? *counted : local;
    count = 0;
    // "1.1" is LDAP's request for no attributes; an empty list would ask for all user attributes.
    search.attributes = {QStringLiteral("1.1")};
    search.entryCountLimit = QStringLiteral("0");
    QStringList bases;
    if (search.searchesNamingContexts()) {
        for (const auto &item : editors::add::util::CreateAttributeList::ChildListForRootDSE(session))
            bases << item.getDn();
    } else {
        // The base has a value here, since searchesNamingContexts() is true for an absent one.
        bases << *search.base;
    }
    const int pageSize = ExportSearch::pageSize(eDirectory);
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    for (const QString &base : std::as_const(bases)) {
        QByteArray cookie;
        do {
            const ldap::LDAPSearchConstraints constraints = search.pageConstraints(pageSize, cookie);
            auto results = session.search(base, search.scope, search.filter, search.attributes, false, &constraints);
            while (results->hasMore()) {
                if (cancelled()) {
                    results->abandon();
                    return count;
                }
                if (SearchEntries::next(*results))
                    ++count;
            }
            // Cleared first so that a reply without a paging control ends the loop instead of
            // repeating the old cookie.
            cookie.clear();
            if (pageSize > 0)
                if (const auto response = ldap::LDAPPagedResultsControl::findResponse(results->getResponseControls()))
                    cookie = response->cookie;
        } while (!cookie.isEmpty());
    }
    return count;
}

} // namespace ombrel::export_
