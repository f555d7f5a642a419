#pragma once

#include "ldap/LDAPEntry.h"
#include "ldap/LDAPSearchConstraints.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>

namespace ombrel::ldap {
class LDAPConnection;
class LDAPSearchResults;
}

namespace ombrel::progressmonitor {

// Reads the source entries of a copy in the order of its walk, with the attributes the copy
// takes. The entries below one container come from a single one-level search of that
// container, started when the walk reaches its first entry and read on as the walk goes,
// instead of one read per entry: a subtree costs a request per container, not one per entry.
// An entry that no stream delivers (gone since the walk listed it, left out by a server
// limit, a stream that failed) is read on its own, so its failure is the one a read of that
// entry gives. The searches run under the constraints given (the subtree walk's: aliases not
// dereferenced, ManageDsaIT), as the reads do.
// Each search asks for pages of kPageSize entries and the next page only when the walk has
// taken the last one: while the copy waits for its adds, the session's library reads on
// whatever a search has sent, so without pages a container of 100,000 entries would be held
// whole in memory. A server that keeps one paged search per connection ends the outer one
// when a container below starts its own; its remaining entries are then read one by one.
class CopySourceReader
{
public:
    static constexpr int kPageSize = 500;

    // `listed`: the DNs of the walk (as the server spelled them); entries of a stream with
    // another DN are dropped as they come. The session and `listed` outlive the reader.
    CopySourceReader(ldap::LDAPConnection &session, ldap::LDAPSearchConstraints constraints, QStringList attributes,
                     const QSet<QString> &listed);
    // Abandons the searches still running.
    ~CopySourceReader();
    CopySourceReader(const CopySourceReader &) = delete;
    CopySourceReader &operator=(const CopySourceReader &) = delete;

    // The entry at dn. `containerDn`: the container whose one-level search delivers it; empty
    // for an entry read on its own (a selected entry). Throws what a read of dn throws.
    ldap::LDAPEntry read(const QString &dn, const QString &containerDn);

private:
    // One container's search; `results` is null once it has ended. Entries it delivered
    // before the walk asked for them wait in `early`.
    struct Stream
    {
        std::unique_ptr<ldap::LDAPSearchResults> results;
        QHash<QString, ldap::LDAPEntry> early;
    };

    // The search of one page of containerDn's entries from `cookie` on; null when it could
    // not be started.
    std::unique_ptr<ldap::LDAPSearchResults> searchPage(const QString &containerDn, const QByteArray &cookie);

    std::optional<ldap::LDAPEntry> fromStream(const QString &dn, const QString &containerDn);

    ldap::LDAPConnection &m_session;
    const ldap::LDAPSearchConstraints m_constraints;
    const QStringList m_attributes;
    const QSet<QString> &m_listed;
    std::unordered_map<QString, Stream> m_streams;  // by container DN
};

} // namespace ombrel::progressmonitor
