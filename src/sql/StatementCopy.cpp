/*
 * Writes the SQL text of a statement for one directory entry, from its DN, its attribute rows and
 * a scope number. The DN goes through StatementDN::written, and select, remove and update end with
 * the scope word that scopeEnding picks, while insert has none. update and insert drop rows that
 * have no value or that the context leaves out, and hand the others to valueForm. That method
 * settles between a bare number, quoted text and a Base64Encoded call, with isPlain deciding what
 * may stay readable. Nothing is kept between calls.
 */
#include "sql/StatementCopy.h"

#include "sql/SqlText.h"
#include "sql/StatementDN.h"

#include <QRegularExpression>

namespace ombrel::sql {

using browser::OmbrelAttribute;

namespace {

bool leftOut(const OmbrelAttribute &row, const StatementCopy::Context &context)
{
    return context.leftOut.contains(row.getAttribute(), Qt::CaseInsensitive);
}

bool hasValue(const OmbrelAttribute &row)
{
    // Judged by the text alone: an absent and an empty text both count as no value, whatever bytes
    // the row holds.
    return row.getValue() && !row.getValue()->isEmpty();
}

} // namespace

QString StatementCopy::scopeEnding(int scope)
{
    switch (scope) {
    case 0:
        return QStringLiteral("\nbasescope\n\n");
    case 1:
        return QStringLiteral("\nonelevelscope\n\n");
    // Every number other than 0 and 1 ends as a subtree statement.
    default:
        return QStringLiteral("\nsubtreescope\n\n");
    }
}

QString StatementCopy::select(const QString &dn, int scope)
{
    return QStringLiteral("SELECT * FROM ") + StatementDN::written(dn) + scopeEnding(scope);
}

QString StatementCopy::remove(const QString &dn, int scope)
{
    return QStringLiteral("DELETE FROM ") + StatementDN::written(dn) + scopeEnding(scope);
}

bool StatementCopy::isPlain(const QString &value)
{
    // Returning here also keeps front() and back() below from being called on an empty string.
    if (value.isEmpty())
        return true;
    for (const QChar c : value) {
        // Tabs, line breaks and non-ASCII letters fail, so "Müller" is written as Base64.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    if (!SqlText::standsInQuotes(value))
        return false;
    const QChar first = value.front();
    // Only the edges matter here: " x", ":x" and "x " fail, "a b" and "a:b" pass this test.
    return first != QLatin1Char(' ') && first != QLatin1Char(':') && first != QLatin1Char('<')
           && value.back() != QLatin1Char(' ');
}

QString StatementCopy::valueForm(const OmbrelAttribute &row, const Context &context)
{
    const QString value = row.getValue().value_or(QString());
    const auto base64 = [](const QByteArray &bytes) {
        return QStringLiteral("Base64Encoded('") + QString::fromLatin1(bytes.toBase64()) + QStringLiteral("')");
    };
    // A row whose text only describes its value (a binary attribute, a password, bytes that
    // are no text) carries the value in its bytes.
    const bool described = (context.binaryEditor && context.binaryEditor(row.getAttribute()))
                           || value == QLatin1String("{Binary Data}");
    // Bytes 01 02 shown as "{Binary Data}" become Base64Encoded('AQI=').
    if (described && row.getBinaryValue())
        return base64(*row.getBinaryValue());
    // Otherwise the text is the value (the bytes of a text row may hold a readable date).
    if (described || !isPlain(value))
        return base64(value.toUtf8());
    // A number stands bare; any other text in quotes, where no word of the dialect is read.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    // Type and digits must both fit: 42 is bare for an Integer but '42' for other types. isPlain
    // has already excluded a line break, which "$" would tolerate at the end.
    if ((row.getAttributeType().compare(QLatin1String("Integer"), Qt::CaseInsensitive) == 0
         || row.getAttributeType().compare(QLatin1String("Counter"), Qt::CaseInsensitive) == 0)
        && number.match(value).hasMatch())
        return value;
    // Nothing is escaped here; a value that SqlText::standsInQuotes rejects has already left as
    // Base64.
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString StatementCopy::update(const QString &dn, const QList<OmbrelAttribute> &rows, int scope, const Context &context)
{
    QStringList assignments;
    for (const OmbrelAttribute &row : rows) {
        // An attribute with two rows gives two assignments, each on its own line.
        if (hasValue(row) && !leftOut(row, context))
            assignments << QLatin1Char('\n') + row.getAttribute() + QLatin1Char('=') + valueForm(row, context);
    }
    return QStringLiteral("UPDATE ") + StatementDN::written(dn) + QStringLiteral(" SET ")
           + assignments.join(QLatin1Char(',')) + scopeEnding(scope);
}

QString StatementCopy::insert(const QString &dn, const QList<OmbrelAttribute> &rows, const Context &context)
{
    QStringList names;
    QStringList values;
    for (const OmbrelAttribute &row : rows) {
        if (!hasValue(row) || leftOut(row, context))
            continue;
        // Both lists grow together after the skip, so the nth name keeps matching the nth value.
        names << row.getAttribute();
        values << valueForm(row, context);
    }
    QString text = QStringLiteral("INSERT into ") + StatementDN::written(dn) + QLatin1Char(' ');
    if (!names.isEmpty())
        text += QStringLiteral("\n(") + names.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!values.isEmpty())
        text += QStringLiteral(" \n VALUES(") + values.join(QLatin1Char(',')) + QLatin1Char(')');
    return text + QLatin1Char('\n');
}

} // namespace ombrel::sql
