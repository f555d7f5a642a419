#include "Search.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "samples/SampleSettings.h"
#include "util/encrypter/Base64.h"

#include <QTextStream>

namespace ombrel::samples {

int Search::main(const QStringList &arguments, QTextStream &out)
{
    if (arguments.size() != 5) {
        out << "Usage:   ombrel --sample Search <host name> <login dn> <password> <search base>\n"
            << "         <search filter>\n"
            << "Example: ombrel --sample Search ldap.example.test \"cn=admin,dc=example,dc=test\" - \"dc=example,dc=test\"\n"
            << "         \"(objectclass=*)\"" << Qt::endl;
        return 0;
    }
    const auto host = SampleSettings::hostAndPort(arguments.at(0), 389);
    if (!host) {
        out << "Error: the port after the host name must be a number from 1 to 65535" << Qt::endl;
        return 1;
    }
    try {
        ldap::LDAPConnection connection;
        connection.connect(host->host, host->port);
        connection.bind(3, arguments.at(1), SampleSettings::passwordArgument(arguments.at(2)).toUtf8());
        auto results = connection.search(arguments.at(3), 0, arguments.at(4), {QStringLiteral("*"), QStringLiteral("+")},
                                         false);
        while (results->hasMore()) {
            try {
                const ldap::LDAPEntry entry = results->next();
                out << '\n' << entry.getDN() << '\n' << "  Attributes: " << '\n';
                for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
                    out << "    " << attribute.getName() << '\n';
                    for (const QByteArray &value : attribute.getByteValueArray()) {
                        out << "      "
                            << (util::encrypter::Base64::isLDIFSafe(value) ? QString::fromUtf8(value)
                                                                           : util::encrypter::Base64::encode(value))
                            << '\n';
                    }
                }
                out.flush();
            } catch (const ldap::LDAPException &e) {
                out << "Error: " << e.toString() << Qt::endl;
                if (e.getResultCode() == ldap::LDAPException::TIMEOUT
                    || e.getResultCode() == ldap::LDAPException::CONNECT_ERROR)
                    break;
            }
        }
        connection.disconnect();
    } catch (const ldap::LDAPException &e) {
        out << "Error: " << e.toString() << Qt::endl;
    }
    return 0;
}

} // namespace ombrel::samples
