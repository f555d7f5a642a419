#include "LDAPSearchResults.h"

#include "LDAPHandle.h"
#include "LDAPPagedResultsControl.h"
#include "UiThreadGuard.h"
#include "ValueBlock.h"

#include <ldap.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace ombrel::ldap {

QByteArrayView ValueList::rawAt(qsizetype i) const
{
    const struct berval &v = static_cast<const struct berval *>(m_raw)[i];
    return QByteArrayView(v.bv_val, qsizetype(v.bv_len));
}

QList<QByteArray> ValueList::toList() const
{
    QList<QByteArray> bytes;
    bytes.reserve(m_count);
    if (m_count == 1) {
        bytes.append(at(0).toByteArray());
    } else if (m_count > 1) {
        // Copies of them all in one block.
        qsizetype size = 0;
        for (qsizetype i = 0; i < m_count; ++i)
            size += at(i).size() + 1;
        ByteBlock block(size);
        for (qsizetype i = 0; i < m_count; ++i) {
            const QByteArrayView v = at(i);
            bytes.append(block.copy(v.data(), v.size()));
        }
    }
    return bytes;
}

void LDAPSearchResults::MessageFree::operator()(LDAPMessage *message) const
{
    ldap_msgfree(message);
}

// Decodes the entries of one search. A server sends the same attribute names in entry after
// entry, mostly in the same order: each distinct name is made text once and the entries share
// that text. Values are copied once out of the message, those of one attribute into one block.
class EntryDecoder
{
public:
    // Hands each attribute of the entry to `visit` with its values in the message; returns
    // the DN.
    QString visit(LDAP *ld, LDAPMessage *msg, const AttributeVisitor &visit)
    {
        BerElement *ber = nullptr;
        struct berval dn = {0, nullptr};
        if (ldap_get_dn_ber(ld, msg, &ber, &dn) != LDAP_SUCCESS)
            throw LDAPException(LDAPException::DECODING_ERROR);
        const std::unique_ptr<BerElement, BerFree> berOwner(ber);
        QString text = QString::fromUtf8(dn.bv_val, qsizetype(dn.bv_len));
        qsizetype attributes = 0;
        struct berval name;
        struct berval *values = nullptr;
        for (int rc = ldap_get_attribute_ber(ld, msg, ber, &name, &values); rc == LDAP_SUCCESS;
             rc = ldap_get_attribute_ber(ld, msg, ber, &name, &values)) {
            const std::unique_ptr<struct berval, ValuesFree> valuesOwner(values);
            values = nullptr;
            if (!name.bv_val)
                break;
            qsizetype count = 0;
            for (const struct berval *v = valuesOwner.get(); v && v->bv_val; ++v)
                ++count;
            visit(attributeName(name), ValueList(valuesOwner.get(), count));
            ++attributes;
        }
        m_lastAttributeCount = attributes;
        return text;
    }

    // The entry with its values copied out of the message.
    LDAPEntry decode(LDAP *ld, LDAPMessage *msg)
    {
        QList<LDAPAttribute> attributes;
        attributes.reserve(m_lastAttributeCount);
        QString dn = visit(ld, msg, [&attributes](const QString &name, const ValueList &values) {
            attributes.append(LDAPAttribute(name, values.toList()));
        });
        return LDAPEntry(std::move(dn), std::move(attributes));
    }

private:
    struct BerFree
    {
        void operator()(BerElement *ber) const { ber_free(ber, 0); }
    };
    struct ValuesFree
    {
        void operator()(struct berval *values) const { ber_memfree(values); }
    };

    // The text of an attribute name, decoded on its first appearance in this search.
    QString attributeName(const struct berval &raw)
    {
        const qsizetype length = qsizetype(raw.bv_len);
        // The name after the one found last is the likely one.
        const size_t count = m_names.size();
        for (size_t i = 0; i < count; ++i) {
            const size_t at = (m_nextName + i) % count;
            const QByteArray &known = m_names[at].bytes;
            if (known.size() == length && std::memcmp(known.constData(), raw.bv_val, size_t(length)) == 0) {
                m_nextName = at + 1;
                return m_names[at].text;
            }
        }
        QString text = QString::fromUtf8(raw.bv_val, length);
        // A search that keeps meeting new names (ranged values, say) stops remembering them.
        if (count < kMaxNames) {
            m_names.push_back({QByteArray(raw.bv_val, length), text});
            m_nextName = count + 1;
        }
        return text;
    }

    static constexpr size_t kMaxNames = 64;
    struct Name
    {
        QByteArray bytes;
        QString text;
    };
    std::vector<Name> m_names;
    size_t m_nextName = 0;
    qsizetype m_lastAttributeCount = 0;
};


LDAPSearchResults::LDAPSearchResults(std::shared_ptr<LDAPHandle> handle, int msgid,
                                     RequestDeadline deadline, quint64 cancelEpoch)
    : m_handle(std::move(handle)), m_msgid(msgid), m_deadline(deadline), m_cancelEpoch(cancelEpoch),
      m_decoder(std::make_unique<EntryDecoder>())
{
}

LDAPSearchResults::~LDAPSearchResults()
{
    if (!m_done)
        abandon();
}

void LDAPSearchResults::abandon()
{
    if (m_referred)
        m_referred->abandon();
    if (m_done)
        return;
    m_done = true;
    m_handle->abandon(m_msgid);
}

bool LDAPSearchResults::hasMore()
{
    for (;;) {
        if (m_pendingMessage || m_pendingError)
            return true;
        if (m_referred) {
            if (m_referred->hasMore())
                return true;
            m_referred.reset();
        }
        if (m_done)
            return false;
        fetch();
    }
}

void LDAPSearchResults::follow(const QStringList &urls)
{
    try {
        m_referred = m_follower(urls);
    } catch (const LDAPException &e) {
        m_pendingError = e;
    }
}

bool LDAPSearchResults::takePending(LDAPMessage **message)
{
    if (!hasMore())
        throw LDAPException(LDAPException::NO_RESULTS_RETURNED);
    if (m_pendingError) {
        const LDAPException e = *m_pendingError;
        m_pendingError.reset();
        throw e;
    }
    *message = m_pendingMessage.release();
    return *message != nullptr;  // else hasMore() found the referred search with something to hand out
}

LDAPEntry LDAPSearchResults::next()
{
    LDAPMessage *raw = nullptr;
    if (!takePending(&raw)) {
        LDAPEntry entry = m_referred->next();
        ++m_count;
        return entry;
    }
    const std::unique_ptr<LDAPMessage, MessageFree> msg(raw);
    QMutexLocker lock(&m_handle->mutex);
    m_handle->throwIfClosedLocked();
    LDAPEntry entry = m_decoder->decode(m_handle->ld, msg.get());
    ++m_count;
    return entry;
}

QString LDAPSearchResults::nextInPlace(const AttributeVisitor &visit)
{
    LDAPMessage *raw = nullptr;
    if (!takePending(&raw)) {
        QString dn = m_referred->nextInPlace(visit);
        ++m_count;
        return dn;
    }
    const std::unique_ptr<LDAPMessage, MessageFree> msg(raw);
    QMutexLocker lock(&m_handle->mutex);
    m_handle->throwIfClosedLocked();
    QString dn = m_decoder->visit(m_handle->ld, msg.get(), visit);
    ++m_count;
    return dn;
}

namespace {
std::atomic<quint64> lateEndCount{0};
}

quint64 LDAPSearchResults::lateEnds()
{
    return lateEndCount.load(std::memory_order_relaxed);
}

void LDAPSearchResults::notePageRequestLocked(LDAPHandle &handle, const LDAPControls &controls)
{
    if (!handle.pageEnd)
        return;
    for (const LDAPControl &control : controls) {
        // The request control's value is the sequence of the page size and the cookie: the
        // cookie is its last octets.
        if (control.oid != QLatin1String(LDAPPagedResultsControl::OID) || !control.value.endsWith(handle.pageEnd->cookie))
            continue;
        if (Clock::now() - handle.pageEnd->arrived > std::chrono::milliseconds(lateEndMs))
            lateEndCount.fetch_add(1, std::memory_order_relaxed);
        handle.pageEnd.reset();
        return;
    }
}

void LDAPSearchResults::fetch()
{
    UiThreadGuard::check("LDAPSearchResults::fetch");
    LDAPMessage *msg = nullptr;
    try {
        msg = m_handle->waitFor(m_msgid, false, m_deadline, m_cancelEpoch);
    } catch (const LDAPException &e) {
        m_done = true;
        m_pendingError = e;
        return;
    }
    const int type = ldap_msgtype(msg);
    if (type == LDAP_RES_SEARCH_ENTRY) {
        m_pendingMessage.reset(msg);
        return;
    }
    if (type == LDAP_RES_SEARCH_REFERENCE) {
        char **refs = nullptr;
        {
            QMutexLocker lock(&m_handle->mutex);
            if (!m_handle->ld) {
                ldap_msgfree(msg);
                m_done = true;
                m_pendingError = LDAPException::withMessage(LDAPException::CONNECT_ERROR,
                                                            QStringLiteral("Connection closed"));
                return;
            }
            ldap_parse_reference(m_handle->ld, msg, &refs, nullptr, 0);
        }
        QStringList urls;
        for (char **r = refs; r && *r; ++r)
            urls.append(QString::fromUtf8(*r));
        ber_memvfree(reinterpret_cast<void **>(refs));
        ldap_msgfree(msg);
        if (m_follower)
            follow(urls);
        else
            m_pendingError = LDAPException(LDAPException::REFERRAL, urls.join(QLatin1Char(' ')));
        return;
    }
    // The final result of the search.
    // Its controls are kept also when it failed (a size limit still ends a page).
    m_done = true;
    try {
        int code = 0;
        QString serverMessage;
        QString matchedDn;
        QStringList referrals;
        const auto arrived = Clock::now();
        m_responseControls = m_handle->parseResult(msg, false, &code, &serverMessage, &matchedDn,
                                                   &referrals);
        // A page's end that names a next page: the time the next page's request goes out is
        // measured from here (see lateEnds).
        if (const auto paged = LDAPPagedResultsControl::findResponse(m_responseControls);
            paged && !paged->cookie.isEmpty()) {
            QMutexLocker lock(&m_handle->mutex);
            m_handle->pageEnd = LDAPHandle::PageEnd{arrived, paged->cookie};
        }
        if (code == LDAP_REFERRAL && !referrals.isEmpty() && m_follower) {
            follow(referrals);  // the base itself lies on another server
            return;
        }
        if (code != LDAP_SUCCESS) {
            if (code == LDAP_REFERRAL && !referrals.isEmpty())
                serverMessage = referrals.join(QLatin1Char(' '));
            m_pendingError = LDAPException(LDAPException::fromLibldapCode(code), serverMessage,
                                           matchedDn);
        }
    } catch (const LDAPException &e) {
        m_pendingError = e;
    }
}

} // namespace ombrel::ldap
