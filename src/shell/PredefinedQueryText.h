#pragma once

#include "util/dos/SQLQueryDO.h"

#include <QString>

namespace ombrel::shell {

// Turns an entry of the built-in report and predefined-search catalogue into the statement
// text for a connection: its search base from the connection's saved bases (or its base DN),
// its attribute list from the connection's report columns or attribute list.
class PredefinedQueryText
{
public:
    // The connection the text is built for: its name (the key of its settings) and the base
    // DN of its definition (may be empty).
    struct Connection
    {
        QString name;
        QString baseDn;
    };

    static QString searchBase(const util::dos::SQLQueryDO &entry, bool forReports, const Connection &connection);
    static QString attributeList(const util::dos::SQLQueryDO &entry, bool forReports, const Connection &connection);
    // first part + attributes + third part + " " + base + " " + last part.
    static QString createSQLToSearch(const util::dos::SQLQueryDO &entry, bool forReports, const Connection &connection);
    // The entry's report statement up to its "where", followed by the user's text from its
    // last "where", a blank and "subTreeScope". "where" counts only in lower case and as a
    // word of its own; in the statement it is looked for only after the search base, so a
    // DN such as "ou=Nowhere,dc=x" never cuts it. When either text has no "where", the
    // user's text comes back unchanged (and a warning is logged).
    static QString returnStringForQuery(const util::dos::SQLQueryDO &entry, const QString &userText,
                                        const Connection &connection);
    // The index of the last (or first, from `from`) "where" standing as a word; -1 for none.
    static qsizetype lastWhere(const QString &text);
    static qsizetype firstWhere(const QString &text, qsizetype from);
};

} // namespace ombrel::shell
