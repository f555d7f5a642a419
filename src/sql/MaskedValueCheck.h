#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::sql {

class SqlTokens;

// The program shows a password as "********" wherever a statement is shown again: History,
// the operation log and the Messages pane, the SQL Import window, error texts. A statement
// that holds that mask as the value of a password attribute comes from such a copy, and the
// mask is no password: written, it would lock the user out. Every road that runs a statement
// (the pane, SQL Import, a saved task, an export) refuses it before anything is counted or
// sent, naming the attribute.
//
// A value counts as the mask where the statement gives a password attribute a value: in an
// "attribute=value" pair outside quotes (SET lists, WHERE conditions, filters, the commands
// of UPDATE ENTRY; any comparison sign or LIKE; attribute options such as ";binary"), and in
// an INSERT's VALUES list at the place of a password column. The value is the mask alone,
// quoted with either quote or unquoted. The mask inside another value is text.
class MaskedValueCheck
{
public:
    // The password attributes (as written) whose value is the mask, in the order they stand.
    static QStringList maskedAttributes(const SqlTokens &tokens, const QStringList &passwordAttributes);
    // The refusal naming the first such attribute, with the program's password attributes
    // (the built-in ones and those bound to a password editor); empty when there is none.
    static QString refusalOf(const SqlTokens &tokens);
    static QString refusalOf(const QString &statement);
    // The refusal's text for that attribute.
    static QString message(const QString &attribute);
};

} // namespace ombrel::sql
