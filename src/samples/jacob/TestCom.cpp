/*
 * Turns the logged-on user's DNS domain into a base DN, builds the source and target names from it
 * and requests one move, reporting failures through the error stream and the return value.
 */
#include "TestCom.h"

#include "jacob/WinFunctions.h"

#include <QStringList>
#include <QTextStream>

namespace ombrel::samples::jacob {

QString TestCom::domainDn(const QString &dnsDomain)
{
    QStringList parts;
    // Empty labels are skipped, so a trailing dot adds no bare "DC=": "example.test." still gives
    // two parts. An empty domain gives an empty string.
    for (const QString &label : dnsDomain.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        parts.append(QStringLiteral("DC=") + label);
    return parts.join(QLatin1Char(','));
}

int TestCom::main(QTextStream &out, QTextStream &err)
{
    Q_UNUSED(out);
    // The domain lookup is inside the try as well, so a std::exception from it also ends in status
    // 1.
    try {
        const std::optional<QString> domain = ombrel::jacob::WinFunctions::getDomainName();
        if (!domain) {
            err << "Not logged on to a domain (no Kerberos ticket): nothing to move." << Qt::endl;
            return 1;
        }
        const QString base = domainDn(*domain);
        ombrel::jacob::WinFunctions::moveEntry(QStringLiteral("CN=Users,") + base,
                                               QStringLiteral("CN=test21,CN=alabama,") + base, QStringLiteral("CN=user12"));
    } catch (const std::exception &e) {
        err << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace ombrel::samples::jacob
