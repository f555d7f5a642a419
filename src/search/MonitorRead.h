#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::search {

// One read of a server's monitoring entry, as the "Server Monitor" window shows it: every
// value of the monitor DN's attributes, then, for an OpenLDAP server (its "monitoredInfo"
// starts with "OpenLDAP"), one row per value of the nineteen fixed entries of the OpenLDAP
// monitor tree. Blocking: run it on a worker.
class MonitorRead
{
public:
    struct Row
    {
        QString attributeName;
        QString value;
    };
    struct Outcome
    {
        QList<Row> rows;
        bool failed = false;
        QString message;   // the message line: the count message or the error
    };
    struct FixedEntry
    {
        const char *dn;
        const char *label;
        const char *attribute;
        bool time;
    };
    static const QList<FixedEntry> &openLdapEntries();

    static Outcome read(const std::shared_ptr<ldap::LDAPConnection> &session, const QString &monitorDn);
    // A time row's text: the value, a space, and the date in the display format in
    // parentheses ("null" when the value is no generalized time).
    static QString timeText(const QString &value);
    static QString countMessage(int rows);
};

} // namespace ombrel::search
