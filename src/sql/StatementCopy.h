#pragma once

#include "browser/OmbrelAttribute.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ombrel::sql {

// The statements of the entry tree's "Copy Select/Update/Insert/Delete Statement" commands:
// texts of the SQL dialect for one entry, which the user pastes into the SQL pane. The DN is
// written as every statement writer writes it (StatementDN), so the pane reads it back whole.
class StatementCopy
{
public:
    enum class Kind { Select, Update, Insert, Delete };
    // What decides the value form of a row besides its text and type.
    struct Context
    {
        // Whether the attribute's value shows as a description of its bytes (a binary editor,
        // a password, SID or GUID editor ...).
        std::function<bool(const QString &attribute)> binaryEditor;
        // Attribute names left out of Update and Insert (the connection's operational
        // attributes), compared ignoring case.
        QStringList leftOut;
    };

    // "\nbasescope\n\n", "\nonelevelscope\n\n", "\nsubtreescope\n\n" for 0, 1, 2.
    static QString scopeEnding(int scope);

    // "SELECT * FROM " / "DELETE FROM " + DN + scope ending. The Select names every attribute
    // ("*"), so that the pane runs it; the Delete's scope word says what goes (the entry, its
    // children, or the entry with its subtree).
    static QString select(const QString &dn, int scope);
    static QString remove(const QString &dn, int scope);
    // "UPDATE " + DN + " SET " and one "\n" + name + "=" + value form per row with a value,
    // separated by ",", then the scope ending.
    static QString update(const QString &dn, const QList<browser::OmbrelAttribute> &rows, int scope,
                          const Context &context);
    // "INSERT into " + DN + " ", then "\n(" + names + ")" and " \n VALUES(" + values + ")" when
    // any row has a value, then "\n". No scope ending.
    static QString insert(const QString &dn, const QList<browser::OmbrelAttribute> &rows, const Context &context);

    // The text after "=" (or in the VALUES list) for a row: "Base64Encoded('...')" of the raw
    // value bytes for a row whose text only describes its value (context.binaryEditor, or the
    // text "{Binary Data}"), and of the text's UTF-8 bytes for a value that is not plain
    // printable ASCII, starts with " ", ":" or "<", ends with " " or holds an apostrophe or a
    // backslash; otherwise the value bare for "Integer"/"Counter" rows (case ignored) and
    // between apostrophes for the others.
    static QString valueForm(const browser::OmbrelAttribute &row, const Context &context);
    // Whether a text is written as it is (the plain test above).
    static bool isPlain(const QString &value);
};

} // namespace ombrel::sql
