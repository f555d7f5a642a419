#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextStream;

namespace ombrel::samples {

// Asks an eDirectory server which rights one entry (the trustee) holds on another, through its
// get-effective-privileges extended operation, and prints them as words. Arguments: host, port,
// login DN, password ("-": read from standard input), object DN, trustee DN.
class GetEffectivePrivileges
{
public:
    static constexpr const char *requestOid = "2.16.840.1.113719.1.27.100.33";

    // The request value: the object DN, the trustee DN and the attribute name as BER octet
    // strings (UTF-8), one after the other.
    static QByteArray requestValue(const QString &objectDn, const QString &trusteeDn, const QString &attributeName);
    // The rights line of the privilege bits: the entry table for "[Entry Rights]" (any case),
    // the attribute table otherwise.
    static QString rightsLine(const QString &attributeName, qint64 privileges);
    static void PrintRights(QTextStream &out, const QString &attributeName, qint64 privileges);

    static int main(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace ombrel::samples
