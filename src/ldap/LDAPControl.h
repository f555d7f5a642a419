#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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
};

using LDAPControls = QList<LDAPControl>;

} // namespace ombrel::ldap
