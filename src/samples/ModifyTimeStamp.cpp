#include "ModifyTimeStamp.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPModification.h"
#include "samples/SampleSettings.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

namespace ombrel::samples {

namespace {

const QString kPasswordExpirationTime = QStringLiteral("passwordExpirationTime");

std::optional<QDateTime> modifyTimeStampParse(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})Z"));
    const QRegularExpressionMatch m = pattern.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

void modifyTimeStampUsage(QTextStream &err)
{
    err << "Usage:   ombrel --sample ModifyTimeStamp <host Name> <port number> <login dn> <password>\n"
        << "         <user dn> <day extension>\n"
        << "Example: ombrel --sample ModifyTimeStamp ldap.example.test 389 \"cn=admin,dc=example,dc=test\" -\n"
        << "         \"cn=jdoe,ou=people,dc=example,dc=test\" 90" << Qt::endl;
}

} // namespace

std::optional<QString> ModifyTimeStamp::GetTime(QTextStream &out, ldap::LDAPConnection &connection, const QString &dn)
{
    try {
        const ldap::LDAPEntry entry = connection.read(dn, {kPasswordExpirationTime});
        const ldap::LDAPAttribute *attribute = entry.getAttribute(kPasswordExpirationTime);
        if (!attribute || attribute->getStringValueArray().isEmpty())
            return std::nullopt;
        return attribute->getStringValueArray().first();
    } catch (const ldap::LDAPException &e) {
        out << "Failed to read: " << dn << '\n' << "Error: " << e.toString() << Qt::endl;
        return std::nullopt;
    }
}

std::optional<QString> ModifyTimeStamp::extendTime(const QString &value, int days)
{
    const auto when = modifyTimeStampParse(value);
    if (!when)
        return std::nullopt;
    return when->addDays(days).toString(QStringLiteral("yyyyMMddHHmmss'Z'"));
}

void ModifyTimeStamp::printTime(QTextStream &out, const QString &value)
{
    const auto when = modifyTimeStampParse(value);
    if (!when) {
        out << '\n' << "Error: Unparseable date: \"" << value << "\"" << Qt::endl;
        return;
    }
    // The digits of the stored value, shown as they are (not moved into the local zone).
    const QDateTime shown(when->date(), when->time());
    out << QString(40, QLatin1Char(' ')) << QLocale::c().toString(shown, QStringLiteral("MMMM d, yyyy h:mm:ss AP"))
        << " (UTC)" << Qt::endl;
}

int ModifyTimeStamp::main(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 6) {
        modifyTimeStampUsage(err);
        return 1;
    }
    bool portOk = false;
    bool daysOk = false;
    const int port = arguments.at(1).toInt(&portOk);
    const int days = arguments.at(5).toInt(&daysOk);
    if (!portOk || !daysOk) {
        err << "Error: the port and the day extension must be whole numbers" << Qt::endl;
        return 1;
    }
    const QString host = arguments.at(0);
    const QString loginDn = arguments.at(2);
    const QString password = SampleSettings::passwordArgument(arguments.at(3));
    const QString userDn = arguments.at(4);
    ldap::LDAPConnection connection;
    try {
        connection.connect(host, port);
        connection.bind(3, loginDn, password.toUtf8());
        out << '\n' << "    Entry DN: " << userDn << '\n' << "    Day Extension: " << days << Qt::endl;
        const std::optional<QString> value = GetTime(out, connection, userDn);
        if (!value) {
            out << '\n' << "    passwordExpirationTime was not initialized." << Qt::endl;
            connection.disconnect();
            return 0;
        }
        out << "        Current passwordExpirationTime: " << *value << " (UTC)" << Qt::endl;
        printTime(out, *value);
        const std::optional<QString> extended = extendTime(*value, days);
        if (!extended) {
            err << "Error: \"" << *value << "\" is not a time of the form yyyyMMddHHmmssZ" << Qt::endl;
            connection.disconnect();
            return 1;
        }
        out << '\n' << "        Modifying passwordExpirationTime ..." << Qt::endl;
        connection.modify(userDn, {ldap::LDAPModification(ldap::LDAPModification::REPLACE,
                                                           ldap::LDAPAttribute(kPasswordExpirationTime, *extended))});
        out << "        Successfully modified  passwordExpiratioTime." << Qt::endl;
        if (const std::optional<QString> now = GetTime(out, connection, userDn)) {
            out << '\n' << "        New     passwordExpirationTime: " << *now << " (UTC)" << Qt::endl;
            printTime(out, *now);
        } else {
            out << '\n' << "    Failed to get passwordExpirationTime value." << Qt::endl;
        }
        connection.disconnect();
        return 0;
    } catch (const ldap::LDAPException &e) {
        err << "ModifyTimeStamp example failed" << '\n' << "Error: " << e.toString() << Qt::endl;
        return 1;
    }
}

} // namespace ombrel::samples
