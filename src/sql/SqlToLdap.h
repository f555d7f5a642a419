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
// Hand-written in three steps: the text is cut into keywords (AND, OR, NOT, IS, NULL),
// parentheses and condition texts, outside the quoted values that the statement tokenizer
// (SqlTokens) finds; each condition becomes one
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

    // `connectionName`: the connection whose statements this translator reads; its tab's
    // schema and server kind decide how time words are written (empty: a run without a tab).
    explicit SqlToLdap(const QString &connectionName = QString());
    QString connectionName() const { return m_connectionName; }
    void setConnectionName(const QString &name) { m_connectionName = name; }

    // The filter of a WHERE text; aliases (alias -> attribute) apply to "=", LIKE and IS
    // conditions. Throws SQLException with the engine's messages.
    QString convertToLdap(const QString &where, const std::optional<AliasMap> &aliases) const;
    // The tokens of a WHERE text, conditions already turned into filter items.
    QStringList inOrder(const QString &where, const std::optional<AliasMap> &aliases) const;
    // The filter item of one condition text, without its outer parentheses.
    static QString transformToFilter(const QString &condition, const std::optional<AliasMap> &aliases,
                                     const QString &connectionName);
    // A condition with a relative time value resolved for the connection's attribute
    // ("whenCreated >= currenttimestamp -5 days" -> "whenCreated>=20240310092030.0Z");
    // other conditions unchanged.
    static QString checkForTimeStampAttribute(const QString &condition, const QString &connectionName);

    // Where the finished filter is shown ("SQLLDAP Filter:" + filter on the main window's
    // status line, password values masked); none by default. Failures of the listener are
    // ignored.
    using StatusListener = std::function<void(const QString &text)>;
    static void setStatusListener(StatusListener listener);

    // The message of a WHERE whose parentheses do not pair up, followed by the WHERE text.
    // Why one condition of a WHERE (as it goes into the filter) would be refused by the
    // directory: it holds no comparison, or a backslash in it escapes nothing a filter knows;
    // empty when it can be sent.
    static QString conditionRefusal(const QString &condition, const QString &where);
    static inline const QString unbalancedWhere = QStringLiteral("Unbalanced parentheses in WHERE clause: ");

    static inline const QStringList operators = {QStringLiteral("!="), QStringLiteral(">="), QStringLiteral("<="),
                                                 QStringLiteral("~="), QStringLiteral("=")};

private:
    QMap<QString, int> order;
    QString m_connectionName;
};

} // namespace ombrel::sql
