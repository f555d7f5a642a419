#pragma once

#include <QMetaType>
#include <QString>

namespace ombrel::certhelpers {

// One row of a key store's certificate list: the alias.
class CertificateDO
{
public:
    CertificateDO() = default;
    explicit CertificateDO(const QString &name)
        : name(name)
    {
    }

    QString getName() const { return name; }

    bool operator==(const CertificateDO &other) const = default;

    QString name;
};

} // namespace ombrel::certhelpers

Q_DECLARE_METATYPE(ombrel::certhelpers::CertificateDO)
