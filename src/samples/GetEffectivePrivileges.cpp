#include "GetEffectivePrivileges.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "samples/SampleSettings.h"

#include <QTextStream>

#include <lber.h>

namespace ombrel::samples {

namespace {

struct RightsRow
{
    qint64 bit;
    const char *name;
    const char *end;
};

const RightsRow kEntryRights[] = {
    {0x01, "BrowseEntry", "; "}, {0x02, "AddEntry", "; "},   {0x04, "DeleteEntry", "; "},
    {0x08, "RenameEntry", "; "}, {0x10, "Supervisor", "; "}, {0x40, "Inherit_ctl", "."},
};
const RightsRow kAttributeRights[] = {
    {0x01, "CompareAttributes", "; "}, {0x02, "ReadAttributes", "; "}, {0x04, "Write/Add/DeleteAttributes", "; "},
    {0x08, "Add/DeleteSelf", "; "},    {0x20, "Supervisor", "."},
};

QByteArray berOctetString(const QByteArray &bytes)
{
    QByteArray out;
    out.append(char(0x04));
    const qsizetype n = bytes.size();
    if (n < 0x80) {
        out.append(char(n));
    } else {
        QByteArray length;
        for (qsizetype rest = n; rest > 0; rest >>= 8)
            length.prepend(char(rest & 0xFF));
        out.append(char(0x80 | length.size()));
        out.append(length);
    }
    out.append(bytes);
    return out;
}

void getEffectivePrivilegesUsage(QTextStream &err)
{
    err << "Usage:   ombrel --sample GetEffectivePrivileges <host Name> <port number> <login dn> \n"
        << "         <password> <object dn> <trustee dn>\n"
        << "Example: ombrel --sample GetEffectivePrivileges ldap.example.test 389 cn=admin,o=example -\n"
        << "         \"cn=printer,o=example\" \"cn=jdoe,o=example\"" << Qt::endl;
}

} // namespace

QByteArray GetEffectivePrivileges::requestValue(const QString &objectDn, const QString &trusteeDn,
                                                const QString &attributeName)
{
    return berOctetString(objectDn.toUtf8()) + berOctetString(trusteeDn.toUtf8()) + berOctetString(attributeName.toUtf8());
}

QString GetEffectivePrivileges::rightsLine(const QString &attributeName, qint64 privileges)
{
    const bool entry = attributeName.compare(QLatin1String("[Entry Rights]"), Qt::CaseInsensitive) == 0;
    QString line;
    const auto append = [&](const auto &table) {
        for (const RightsRow &row : table)
            line += QLatin1String(row.name) + QStringLiteral(": ")
                    + ((privileges & row.bit) ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1String(row.end);
    };
    if (entry)
        append(kEntryRights);
    else
        append(kAttributeRights);
    return line;
}

void GetEffectivePrivileges::PrintRights(QTextStream &out, const QString &attributeName, qint64 privileges)
{
    out << rightsLine(attributeName, privileges) << Qt::endl;
}

int GetEffectivePrivileges::main(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 6) {
        getEffectivePrivilegesUsage(err);
        return 1;
    }
    bool portOk = false;
    const int port = arguments.at(1).toInt(&portOk);
    if (!portOk) {
        err << "Error: the port must be a whole number" << Qt::endl;
        return 1;
    }
    const QString objectDn = arguments.at(4);
    const QString trusteeDn = arguments.at(5);
    const QString attributeName = QStringLiteral("acl");
    try {
        ldap::LDAPConnection connection;
        connection.connect(arguments.at(0), port);
        connection.bind(3, arguments.at(2), SampleSettings::passwordArgument(arguments.at(3)).toUtf8());
        const auto response = connection.extendedOperation(QString::fromLatin1(requestOid),
                                                           requestValue(objectDn, trusteeDn, attributeName));
        // The response value is the privilege bits as a BER integer.
        ber_int_t privileges = 0;
        struct berval value = {ber_len_t(response.value.size()), const_cast<char *>(response.value.constData())};
        BerElement *ber = ber_init(&value);
        const bool decoded = ber && ber_scanf(ber, "i", &privileges) != LBER_ERROR;
        if (ber)
            ber_free(ber, 1);
        if (!decoded)
            return 0;
        QString rightsName = attributeName;
        if (attributeName.compare(QLatin1String("[Entry Rights]"), Qt::CaseInsensitive) == 0)
            rightsName = QStringLiteral("object rights");
        else if (attributeName.compare(QLatin1String("[All Attributes Rights]"), Qt::CaseInsensitive) == 0)
            rightsName = QStringLiteral("attribute rights");
        out << "\"" << trusteeDn << "\" has the following rights on \"" << objectDn << "\"s '" << rightsName << "':"
            << Qt::endl;
        PrintRights(out, attributeName, privileges);
        connection.disconnect();
    } catch (const ldap::LDAPException &) {
        // The program ends without a message on a directory error, as it always did.
    }
    return 0;
}

} // namespace ombrel::samples
