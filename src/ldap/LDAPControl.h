#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace ombrel::ldap {

// One LDAP control as sent to or received from a server: OID, criticality, BER value.
struct LDAPControl
{
    QString oid;
    bool critical = false;
    QByteArray value;  // empty: no value

    QString getID() const { return oid; }
    bool isCritical() const { return critical; }
    QByteArray getValue() const { return value; }

    // ManageDsaIT: alias and referral objects are handled as the entries they are, never
    // followed or returned as referrals. Not critical: a server that does not know it
    // handles the request as it would without it.
    static constexpr const char *MANAGE_DSA_IT_OID = "2.16.840.1.113730.3.4.2";
    static LDAPControl manageDsaIT() { return {QString::fromLatin1(MANAGE_DSA_IT_OID), false, {}}; }
};

using LDAPControls = QList<LDAPControl>;

// The controls of a change (add, modify, rename, delete) to an entry the program found or was
// named: `controls` with ManageDsaIT added unless they hold it. The server then changes an
// alias or referral object itself, and the session never follows a referral answer to an
// entry nobody named.
inline LDAPControls writeControls(LDAPControls controls = {})
{
    for (const LDAPControl &control : std::as_const(controls)) {
        if (control.oid == QLatin1String(LDAPControl::MANAGE_DSA_IT_OID))
            return controls;
    }
    controls.append(LDAPControl::manageDsaIT());
    return controls;
}

} // namespace ombrel::ldap
