#pragma once

#include "LDAPControl.h"
#include "LDAPEntry.h"
#include "LDAPException.h"

#include <chrono>
#include <memory>
#include <optional>

namespace ombrel::ldap {

class LDAPHandle;

// The entries of one running search, read from the server one at a time as the caller asks
// for them. A referral that the search comes across, and the search's own failure (size
// limit, time limit ...), are thrown by next() at the place in the stream where they arrived.
class LDAPSearchResults
{
public:
    using Clock = std::chrono::steady_clock;

    LDAPSearchResults(std::shared_ptr<LDAPHandle> handle, int msgid, Clock::time_point deadline);
    ~LDAPSearchResults();
    LDAPSearchResults(const LDAPSearchResults &) = delete;
    LDAPSearchResults &operator=(const LDAPSearchResults &) = delete;

    // Whether next() has an entry, a referral or a failure to hand out.
    bool hasMore();
    LDAPEntry next();
    // Entries handed out so far.
    int getCount() const { return m_count; }
    // Controls of the final result (e.g. the paged-results cookie); empty before the end.
    const LDAPControls &getResponseControls() const { return m_responseControls; }
    // Stops the search at the server and locally.
    void abandon();

private:
    void fetch();

    std::shared_ptr<LDAPHandle> m_handle;
    int m_msgid;
    Clock::time_point m_deadline;
    bool m_done = false;
    int m_count = 0;
    std::optional<LDAPEntry> m_pendingEntry;
    std::optional<LDAPException> m_pendingError;
    LDAPControls m_responseControls;
};

} // namespace ombrel::ldap
