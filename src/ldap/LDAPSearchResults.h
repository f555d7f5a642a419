#pragma once

#include "LDAPControl.h"
#include "LDAPEntry.h"
#include "LDAPException.h"
#include "RequestDeadline.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct ldapmsg;  // libldap's message (LDAPMessage)

namespace ombrel::ldap {

class EntryDecoder;
class LDAPHandle;

// The values of one attribute where they lie: in the server's message as it arrived, or in
// the attribute of an entry already decoded (an entry of a referred search, a value list
// completed from ranges). Valid only during the call that hands them out.
class ValueList
{
public:
    explicit ValueList(const QList<QByteArray> &values) : m_bytes(values.constData()), m_count(values.size()) {}
    qsizetype size() const { return m_count; }
    QByteArrayView at(qsizetype i) const { return m_raw ? rawAt(i) : QByteArrayView(m_bytes[i]); }
    // Copies of the values that outlive the call (those of one attribute in one block).
    QList<QByteArray> toList() const;

private:
    friend class EntryDecoder;
    ValueList(const void *raw, qsizetype count) : m_raw(raw), m_count(count) {}
    QByteArrayView rawAt(qsizetype i) const;

    const void *m_raw = nullptr;
    const QByteArray *m_bytes = nullptr;
    qsizetype m_count = 0;
};

// Handed each attribute of an entry in turn by LDAPSearchResults::nextInPlace.
using AttributeVisitor = std::function<void(const QString &name, const ValueList &values)>;

// The entries of one running search, read from the server one at a time as the caller asks
// for them. A referral that the search comes across, and the search's own failure (size
// limit, time limit ...), are thrown by next() at the place in the stream where they arrived.
// A search that follows referrals streams the entries of each referred search at the place
// of its referral instead; a referral that cannot be followed is thrown as before.
class LDAPSearchResults
{
public:
    using Clock = std::chrono::steady_clock;
    // Starts the search of a referral (its URLs); throws an LDAPException when it cannot.
    using ReferralFollower = std::function<std::unique_ptr<LDAPSearchResults>(const QStringList &urls)>;

    // `cancelEpoch`: the handle's cancel epoch when the search was sent; a cancel after it
    // ends the stream with 88.
    LDAPSearchResults(std::shared_ptr<LDAPHandle> handle, int msgid, RequestDeadline deadline,
                      quint64 cancelEpoch);
    ~LDAPSearchResults();
    LDAPSearchResults(const LDAPSearchResults &) = delete;
    LDAPSearchResults &operator=(const LDAPSearchResults &) = delete;

    // Whether next() has an entry, a referral or a failure to hand out.
    bool hasMore();
    LDAPEntry next();
    // The same entry read in place: its attributes handed to `visit` one by one with their
    // values as they lie in the message, nothing copied (a reader that turns many values
    // into something else of its own at once). Returns the entry's DN; throws as next().
    // The session is held meanwhile: `visit` must not use it.
    QString nextInPlace(const AttributeVisitor &visit);
    // Entries handed out so far.
    int getCount() const { return m_count; }
    // Whether the search's final result has come in: an error next() threw then was the
    // search's own end, not one met for a single result (a search reference).
    bool isDone() const { return m_done; }
    // Controls of the final result (e.g. the paged-results cookie); empty before the end.
    const LDAPControls &getResponseControls() const { return m_responseControls; }
    // Stops the search at the server and locally.
    void abandon();

    // How many next-page requests of this process's paged searches went out longer than
    // `lateEndMs` after the end of the page before had come in: time the client lost between
    // a page and the next request, its own doing (a pause of the server before it sends a
    // page's end is not counted). Benchmarks count them.
    static constexpr int lateEndMs = 20;
    static quint64 lateEnds();
    // Called with the handle's mutex held right after a search request went out with these
    // controls: a paged-results control asking for the page after the handle's last page end
    // is a next-page request, late or in time.
    static void notePageRequestLocked(LDAPHandle &handle, const LDAPControls &controls);

    // Follows the referrals of this search with the given function.
    void setReferralFollower(ReferralFollower follower) { m_follower = std::move(follower); }
    // Keeps an object (the session of a referred search) alive as long as these results.
    void keepAlive(std::shared_ptr<void> object) { m_keepAlive = std::move(object); }

private:
    void fetch();
    void follow(const QStringList &urls);
    // The pending entry or failure as next() hands it out: true and the message to decode
    // (taken from m_pendingMessage), or false when the referred search has the next entry.
    bool takePending(::ldapmsg **message);

    struct MessageFree
    {
        void operator()(::ldapmsg *message) const;
    };

    std::shared_ptr<LDAPHandle> m_handle;
    int m_msgid;
    RequestDeadline m_deadline;
    quint64 m_cancelEpoch;
    bool m_done = false;
    int m_count = 0;
    // The entry that arrived last, decoded when it is handed out.
    std::unique_ptr<::ldapmsg, MessageFree> m_pendingMessage;
    std::optional<LDAPException> m_pendingError;
    LDAPControls m_responseControls;
    ReferralFollower m_follower;
    std::unique_ptr<LDAPSearchResults> m_referred;  // the referred search being streamed
    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<EntryDecoder> m_decoder;
};

} // namespace ombrel::ldap
