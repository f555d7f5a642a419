/*
 * Encodes a list of sort keys with the BER functions of liblber into the value of a server-side
 * sort request control.
 */
#include "LDAPSortControl.h"

#include <lber.h>

namespace ombrel::sql {

ldap::LDAPControl LDAPSortControl::toControl() const
{
    // SortKeyList ::= SEQUENCE OF SEQUENCE { attributeType, [0] orderingRule OPTIONAL,
    //                                       [1] reverseOrder BOOLEAN DEFAULT FALSE }
    ldap::LDAPControl control;
    control.oid = QString::fromLatin1(OID);
    control.critical = m_critical;
    BerElement *ber = ber_alloc_t(LBER_USE_DER);
    if (!ber)
        return control;
    bool ok = ber_printf(ber, "{") != -1;
    for (const LDAPSortKey &key : m_keys) {
        const QByteArray attribute = key.attribute.toUtf8();
        ok = ok && ber_printf(ber, "{s", attribute.constData()) != -1;
        if (!key.matchingRule.isEmpty()) {
            const QByteArray rule = key.matchingRule.toUtf8();
            // The "t" format replaces the tag of the element that follows, here with context tag
            // 0.
            ok = ok && ber_printf(ber, "ts", ber_tag_t(0x80), rule.constData()) != -1;
        }
        // False is the default, and DER leaves default values out, so only true is written.
        if (key.reverse)
            ok = ok && ber_printf(ber, "tb", ber_tag_t(0x81), ber_int_t(1)) != -1;
        ok = ok && ber_printf(ber, "}") != -1;
    }
    ok = ok && ber_printf(ber, "}") != -1;
    struct berval value = {0, nullptr};
    // The 0 makes value point into the buffer of ber, so the bytes must be copied before ber_free.
    // If a step failed, the control keeps no encoded value.
    if (ok && ber_flatten2(ber, &value, 0) != -1)
        control.value = QByteArray(value.bv_val, qsizetype(value.bv_len));
    ber_free(ber, 1);
    return control;
}

} // namespace ombrel::sql
