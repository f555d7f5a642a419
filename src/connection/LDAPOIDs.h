#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ombrel::connection {

// The program's catalogue of LDAP syntaxes, controls and extended operations: 141 rows of
// kind ("s", "c" or "e"), description, syntax name, OID and source document.
class LDAPOIDs
{
public:
    static constexpr int rowCount = 141;
    static constexpr int OIDTypeIndex = 0;
    static constexpr int OIDDescrIndex = 1;
    static constexpr int OIDNameIndex = 2;
    static constexpr int OIDValueIndex = 3;
    static constexpr int OIDRefIndex = 4;

    static const QList<QStringList> &NamesAndOIDs();
    // The first row whose OID equals the text (letter case ignored) and whose description is
    // not empty.
    static std::optional<int> getOidInfo(const QString &oid);
};

} // namespace ombrel::connection
