#pragma once

#include <QMetaType>
#include <QString>

namespace ombrel::certhelpers {

// One row of the certificate viewer's Details table: label, shown value and group, and the
// whole value. The table shows `value`, which for an extension is the first line of its text;
// the text area below the table shows `details`, all of it.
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
    // details is the value itself.
    CertificateDetailsDO(const QString &name, const QString &value, const QString &type);
    CertificateDetailsDO(const QString &name, const QString &value, const QString &type, const QString &details);

    QString getName() const { return name; }
    QString getValue() const { return value; }
    QString getType() const { return type; }
    QString getDetails() const { return details; }

    bool operator==(const CertificateDetailsDO &other) const = default;

    QString name;
    QString value;
    QString type;
    QString details;
};

} // namespace ombrel::certhelpers

Q_DECLARE_METATYPE(ombrel::certhelpers::CertificateDetailsDO)
