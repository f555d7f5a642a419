#pragma once

#include "sql/Node.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ombrel::sql {

// Turns the text after WHERE into an LDAP filter (RFC 4515 string form).
//
// Hand-written in three steps: a quote-aware tokenizer cuts the text into keywords
// (AND, OR, NOT, IS, NULL), parentheses and condition texts; each condition becomes one
// filter item (quotes, LIKE and "%", aliases, "!=", relative time values); an operator-
// precedence pass (NOT binds tighter than AND, AND tighter than OR, parentheses group)
// builds the Node tree that is written out. Keywords count only as whole words outside
// quotes, followed by a blank or a parenthesis, so "cn='Smith and Jones'" is one condition.
// Parentheses inside a quoted value are escaped (\28, \29) so that they stay part of it.
// "{n}" placeholders of parameters pass through as part of a value.
class SqlToLdap
{
public:
    using AliasMap = QMap<QString, QString>;

    SqlToLdap();

    // The filter of a WHERE text; aliases (alias -> attribute) apply to "=", LIKE and IS
    // conditions. Throws SQLException with the engine's messages.
    QString convertToLdap(const QString &where, const std::optional<AliasMap> &aliases) const;
    // The tokens of a WHERE text, conditions already turned into filter items.
    QStringList inOrder(const QString &where, const std::optional<AliasMap> &aliases) const;
    // The filter item of one condition text, without its outer parentheses.
    static QString transformToFilter(const QString &condition, const std::optional<AliasMap> &aliases);
    // A condition with a relative time value resolved ("whenCreated >= currenttimestamp -5
    // days" -> "whenCreated>=20240310102030.0+0100"); other conditions unchanged.
    static QString checkForTimeStampAttribute(const QString &condition);

    // Where the finished filter is shown ("SQLLDAP Filter:" + filter on the main window's
    // status line, password values masked); none by default. Failures of the listener are
    // ignored.
    using StatusListener = std::function<void(const QString &text)>;
    static void setStatusListener(StatusListener listener);

    // The message of a WHERE whose parentheses do not pair up, followed by the WHERE text.
    static inline const QString unbalancedWhere = QStringLiteral("Unbalanced parentheses in WHERE clause: ");

    static inline const QStringList operators = {QStringLiteral("!="), QStringLiteral(">="), QStringLiteral("<="),
                                                 QStringLiteral("~="), QStringLiteral("=")};

private:
    QMap<QString, int> order;
};

} // namespace ombrel::sql
