#pragma once

#include <QString>

namespace ombrel::editors::add {

// The DN of a new entry and the DN of the entry it is copied from.
class NewCopyEntryDO
{
public:
    NewCopyEntryDO(const QString &dn, const QString &copyEntryDn) : dn(dn), copyEntryDn(copyEntryDn) {}

    QString dn;
    QString copyEntryDn;
};

} // namespace ombrel::editors::add
