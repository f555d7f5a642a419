#include "CopySourceReader.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"

namespace ombrel::progressmonitor {

CopySourceReader::CopySourceReader(ldap::LDAPConnection &session, ldap::LDAPSearchConstraints constraints,
                                   QStringList attributes, const QSet<QString> &listed)
    : m_session(session), m_constraints(std::move(constraints)), m_attributes(std::move(attributes)), m_listed(listed)
{
}

CopySourceReader::~CopySourceReader() = default;

ldap::LDAPEntry CopySourceReader::read(const QString &dn, const QString &containerDn)
{
    if (!containerDn.isEmpty()) {
        if (auto entry = fromStream(dn, containerDn))
            return std::move(*entry);
    }
    return m_session.read(dn, m_attributes, &m_constraints);
}

std::optional<ldap::LDAPEntry> CopySourceReader::fromStream(const QString &dn, const QString &containerDn)
{
    auto it = m_streams.find(containerDn);
    if (it == m_streams.end()) {
        Stream stream;
        // Not started: each entry of the container is read on its own, failing as it fails.
        stream.results = searchPage(containerDn, {});
        it = m_streams.emplace(containerDn, std::move(stream)).first;
    }
    Stream &stream = it->second;
    if (const auto early = stream.early.find(dn); early != stream.early.end()) {
        ldap::LDAPEntry entry = std::move(early.value());
        stream.early.erase(early);
        return entry;
    }
    while (stream.results) {
        try {
            if (!stream.results->hasMore()) {
                // The page is done: the next one, when the server says there is one.
                const auto paged = ldap::LDAPPagedResultsControl::findResponse(stream.results->getResponseControls());
                stream.results.reset();
                if (paged && !paged->cookie.isEmpty())
                    stream.results = searchPage(containerDn, paged->cookie);
                continue;
            }
            ldap::LDAPEntry entry = stream.results->next();
            if (entry.getDN() == dn)
                return entry;
            if (m_listed.contains(entry.getDN()))
                stream.early.insert(entry.getDN(), std::move(entry));
        } catch (const ldap::LDAPException &) {
            // A stream that failed (a server limit, a referral, a lost session, Cancel) is
            // dropped; the entries it did not deliver are read on their own.
            stream.results.reset();
        }
    }
    return std::nullopt;
}

std::unique_ptr<ldap::LDAPSearchResults> CopySourceReader::searchPage(const QString &containerDn,
                                                                      const QByteArray &cookie)
{
    ldap::LDAPSearchConstraints constraints = m_constraints;
    constraints.controls.append(ldap::LDAPPagedResultsControl(kPageSize, cookie).toControl());
    try {
        return m_session.search(containerDn, ldap::LDAPConnection::SCOPE_ONE, QStringLiteral("(objectClass=*)"),
                                m_attributes, false, &constraints);
    } catch (const ldap::LDAPException &) {
        return nullptr;
    }
}

} // namespace ombrel::progressmonitor
