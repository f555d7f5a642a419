#pragma once

#include <QMetaType>
#include <QString>

namespace ombrel::certhelpers {

// One row of the certificate viewer's Details table: label, shown value and group.
class CertificateDetailsDO
{
public:
    // The groups; the same texts are the choices of the viewer's "Show:" list.
    static const QString ALL_FIELDS;                // "<All>"
    static const QString VERSION1;                  // "Version 1 Fields Only"
    static const QString CRITICAL_EXTENSIONS_ONLY;  // "Critical Extensions Only"
    static const QString EXTENSIONS_ONLY;           // "Extensions Only"
    static const QString PROPERTIES_ONLY;           // "Properties Only"

    CertificateDetailsDO() = default;
    CertificateDetailsDO(const QString &name, const QString &value, const QString &type);

    QString getName() const { return name; }
    QString getValue() const { return value; }
    QString getType() const { return type; }

    bool operator==(const CertificateDetailsDO &other) const = default;

    QString name;
    QString value;
    QString type;
};

} // namespace ombrel::certhelpers

Q_DECLARE_METATYPE(ombrel::certhelpers::CertificateDetailsDO)
