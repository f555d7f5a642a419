/*
 * Encodes and decodes the value of the paged-results control with liblber, copying each result
 * into Qt types before the BER memory behind it is freed.
 */
#include "LDAPPagedResultsControl.h"

#include <ldap.h>

namespace ombrel::ldap {

LDAPPagedResultsControl::LDAPPagedResultsControl(int size, const QByteArray &cookie, bool critical)
    : m_size(size), m_cookie(cookie), m_critical(critical)
{
}

LDAPControl LDAPPagedResultsControl::toControl() const
{
    // BER: SEQUENCE { size INTEGER, cookie OCTET STRING }
    BerElement *ber = ber_alloc_t(LBER_USE_DER);
    // A failed allocation or encoding still returns the OID and criticality, with the value left
    // unset.
    LDAPControl control;
    control.oid = QString::fromLatin1(OID);
    control.critical = m_critical;
    if (!ber)
        return control;
    // The cookie travels as pointer and length, so zero bytes in it survive. Size 100 with an
    // empty cookie encodes as 30 05 02 01 64 04 00.
    struct berval cookie = {ber_len_t(m_cookie.size()), const_cast<char *>(m_cookie.constData())};
    struct berval value = {0, nullptr};
    if (ber_printf(ber, "{iO}", ber_int_t(m_size), &cookie) != -1 && ber_flatten2(ber, &value, 0) != -1)
        control.value = QByteArray(value.bv_val, qsizetype(value.bv_len));
    ber_free(ber, 1);
    return control;
}

// The first control with the OID decides; an absent control and an undecodable one both give
// nullopt.
std::optional<LDAPPagedResultsControl::Response>
LDAPPagedResultsControl::findResponse(const LDAPControls &controls)
{
    for (const LDAPControl &c : controls) {
        if (c.oid != QLatin1String(OID))
            continue;
        struct berval value = {ber_len_t(c.value.size()), const_cast<char *>(c.value.constData())};
        BerElement *ber = ber_init(&value);
        if (!ber)
            return std::nullopt;
        ber_int_t size = 0;
        struct berval cookie = {0, nullptr};
        const ber_tag_t tag = ber_scanf(ber, "{io}", &size, &cookie);
        ber_free(ber, 1);
        if (tag == LBER_ERROR)
            return std::nullopt;
        Response response;
        response.size = size;
        response.cookie = QByteArray(cookie.bv_val, qsizetype(cookie.bv_len));
        // The "o" format allocated these bytes separately from ber, so they need their own free.
        ber_memfree(cookie.bv_val);
        return response;
    }
    return std::nullopt;
}

} // namespace ombrel::ldap
