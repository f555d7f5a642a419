#include "certhelpers/CertificateDetailsDO.h"

namespace ombrel::certhelpers {

const QString CertificateDetailsDO::ALL_FIELDS = QStringLiteral("<All>");
const QString CertificateDetailsDO::VERSION1 = QStringLiteral("Version 1 Fields Only");
const QString CertificateDetailsDO::CRITICAL_EXTENSIONS_ONLY = QStringLiteral("Critical Extensions Only");
const QString CertificateDetailsDO::EXTENSIONS_ONLY = QStringLiteral("Extensions Only");
const QString CertificateDetailsDO::PROPERTIES_ONLY = QStringLiteral("Properties Only");

CertificateDetailsDO::CertificateDetailsDO(const QString &name, const QString &value, const QString &type)
    : name(name)
    , value(value)
    , type(type)
    , details(value)
{
}

CertificateDetailsDO::CertificateDetailsDO(const QString &name, const QString &value, const QString &type,
                                           const QString &details)
    : name(name)
    , value(value)
    , type(type)
    , details(details)
{
}

} // namespace ombrel::certhelpers
