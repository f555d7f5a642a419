/*
 * Reads a server's monitoring entry in two stages and returns rows plus a message line. The first
 * stage lists each value of the given DN and watches for the OpenLDAP mark; only that mark starts
 * the second stage, which walks a fixed table of DNs on the same session. An LDAP failure in the
 * first stage ends the read without rows, while one in the second is logged and the next DN is
 * tried. After both stages, the failed flag and the message follow from the number of rows
 * gathered.
 */
#include "MonitorRead.h"

#include "ldap/LDAPConnection.h"
#include "util/GTTimestamp.h"

#include <QLoggingCategory>

namespace ombrel::search {

namespace {

Q_LOGGING_CATEGORY(lcMonitor, "ombrel.monitor")

const QString objectClassFilter = QStringLiteral("(objectclass=*)");

} // namespace

const QList<MonitorRead::FixedEntry> &MonitorRead::openLdapEntries()
{
    // Built once, on the first call. The table's order is the order of the rows shown, and its
    // last field selects timeText for the value. The entries hold bare pointers, so new ones must
    // point to string literals or other text that lives as long as the program.
    static const QList<FixedEntry> entries = {
        {"cn=Start,cn=Time,cn=Monitor", "startTime", "monitorTimestamp", true},
        {"cn=Current,cn=Time,cn=Monitor", "currentTime", "monitorTimestamp", true},
        {"cn=Bytes,cn=Statistics,cn=Monitor", "bytessent", "monitorCounter", false},
        {"cn=Entries,cn=Statistics,cn=Monitor", "entriessent", "monitorCounter", false},
        {"cn=PDU,cn=Statistics,cn=Monitor", "pdus", "monitorCounter", false},
        {"cn=Referrals,cn=Statistics,cn=Monitor", "referrals", "monitorCounter", false},
        {"cn=Read,cn=Waiters,cn=Monitor", "readWaiters", "monitorCounter", false},
        {"cn=Write,cn=Waiters,cn=Monitor", "writeWaiters", "monitorCounter", false},
        {"cn=Total,cn=Connections,cn=Monitor", "totalConnections", "monitorCounter", false},
        {"cn=Current,cn=Connections,cn=Monitor", "currentConnections", "monitorCounter", false},
        {"cn=Operations,cn=Monitor", "operations", "monitorOpCompleted", false},
        {"cn=Bind,cn=Operations,cn=Monitor", "binds", "monitorOpCompleted", false},
        {"cn=Unbind,cn=Operations,cn=Monitor", "unBinds", "monitorOpCompleted", false},
        {"cn=Add,cn=Operations,cn=Monitor", "adds", "monitorOpCompleted", false},
        {"cn=Delete,cn=Operations,cn=Monitor", "deletes", "monitorOpCompleted", false},
        {"cn=Modify,cn=Operations,cn=Monitor", "mods", "monitorOpCompleted", false},
        {"cn=Modrdn,cn=Operations,cn=Monitor", "modrdns", "monitorOpCompleted", false},
        {"cn=Search,cn=Operations,cn=Monitor", "searches", "monitorOpCompleted", false},
        {"cn=Abandon,cn=Operations,cn=Monitor", "abandon", "monitorOpCompleted", false},
    };
    return entries;
}

QString MonitorRead::timeText(const QString &value)
{
    // The raw value stays in front, so a text that cannot be read as a time is still visible:
    // "abc" becomes "abc (null)".
    return value + QStringLiteral(" (") + util::GTTimestamp::getDisplayDate(value).value_or(QStringLiteral("null"))
           + QStringLiteral(")");
}

QString MonitorRead::countMessage(int rows)
{
    // The number is that of rows, one per value, so an attribute with three values adds three to
    // it.
    if (rows > 0)
        return QStringLiteral("The monitor search returns %1 attribute(s) of the server, To refresh click the "
                              "refresh button")
            .arg(rows);
    return QStringLiteral("The monitor search returns 0 attribute(s) of the server, Please provide the correct value "
                          "of Monitor DN and try again. Please check your server documentation for correct monitor DN");
}

MonitorRead::Outcome MonitorRead::read(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &monitorDn)
{
    Outcome outcome;
    bool openLdap = false;
    try {
        // Thrown inside the try so that a missing session takes the same path as a server failure:
        // logged, worded and returned without rows.
        if (!session)
            throw ldap::LDAPException(91);
        // Scope 0 reads the entry itself and nothing below it. "*" asks for the user attributes
        // and "+" for the operational ones, which "*" alone does not bring; OpenLDAP keeps its
        // monitor values among the latter.
        auto results = session->search(monitorDn, 0, objectClassFilter, {QStringLiteral("*"), QStringLiteral("+")},
                                       false);
        while (results->hasMore()) {
            const ldap::LDAPEntry entry = results->next();
            for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet())
                for (const QString &value : attribute.getStringValueArray()) {
                    outcome.rows << Row{attribute.getName(), value};
                    // Both the attribute name and the prefix are compared case-sensitively. One
                    // matching value is enough, and later values do not reset the flag.
                    if (attribute.getName() == QLatin1String("monitoredInfo") && value.startsWith(QLatin1String("OpenLDAP")))
                        openLdap = true;
                }
        }
    } catch (const ldap::LDAPException &e) {
        qCWarning(lcMonitor, "Reading the monitor entry %s failed: %s", qPrintable(monitorDn), qPrintable(e.getMessage()));
        outcome.failed = true;
        outcome.message = QStringLiteral("Error Occured: ") + e.getMessage()
                          + QStringLiteral(" --- Please provide the correct value of Monitor DN and try again. ")
                          + QStringLiteral("\n") + QStringLiteral(" Not all servers provide")
                          + QStringLiteral(" monitoring information, Please check your server documentation for more details.");
        // Values read before the failure are dropped, so a failed outcome never shows half an
        // entry.
        outcome.rows.clear();
        return outcome;
    }
    if (openLdap) {
        for (const FixedEntry &fixed : openLdapEntries()) {
            // The try sits inside the loop because a server need not offer each of these entries:
            // a missing one must not cost the others. Rows already taken from an entry stay if its
            // reading fails midway.
            try {
                auto results = session->search(QString::fromLatin1(fixed.dn), 0, objectClassFilter,
                                               {QString::fromLatin1(fixed.attribute)}, false);
                while (results->hasMore()) {
                    const ldap::LDAPEntry entry = results->next();
                    // The row carries the table's label, not the server's attribute name, since
                    // many of these entries answer with the same monitorCounter or
                    // monitorOpCompleted.
                    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet())
                        for (const QString &value : attribute.getStringValueArray())
                            outcome.rows << Row{QString::fromLatin1(fixed.label), fixed.time ? timeText(value) : value};
                }
            } catch (const ldap::LDAPException &e) {
                qCWarning(lcMonitor, "Reading %s failed: %s", fixed.dn, qPrintable(e.getMessage()));
            }
        }
    }
    // A read that raised no error but brought no value counts as failed too, and countMessage(0)
    // then gives the hint about the DN.
    outcome.failed = outcome.rows.isEmpty();
    outcome.message = countMessage(outcome.rows.size());
    return outcome;
}

} // namespace ombrel::search
