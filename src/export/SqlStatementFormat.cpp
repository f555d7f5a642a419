#include "SqlStatementFormat.h"

#include "export/LDIFWriter.h"
#include "sql/SqlText.h"
#include "sql/StatementDN.h"

#include <algorithm>

namespace ombrel::export_ {

namespace {

const QString HYPHENS = QStringLiteral("//") + QString(128, QLatin1Char('-'));

struct Row
{
    QString attribute;
    QString value;
    QByteArray binaryValue;
    bool required = false;
};

bool binaryEditor(const QString &editor)
{
    static const QStringList editors{QStringLiteral("Password Editor"), QStringLiteral("Certificate Editor"),
                                     QStringLiteral("AD GUID Editor"),  QStringLiteral("AD SID Editor"),
                                     QStringLiteral("File/Hex Dialog"), QStringLiteral("Image Editor")};
    return editors.contains(editor);
}

// 'text' or Base64Encoded('...'), as the value allows.
QString valueText(const Row &row, const SqlStatementFormat::EditorOf &editorOf)
{
    const QByteArray utf8 = row.value.toUtf8();
    const bool plain = !binaryEditor(editorOf ? editorOf(row.attribute) : QString()) && LDIFWriter::isLDIFSafe(utf8)
                       && LDIFWriter::isPrintable(utf8) && sql::SqlText::standsInQuotes(row.value);
    if (plain)
        return QLatin1Char('\'') + row.value + QLatin1Char('\'');
    return QStringLiteral("Base64Encoded('") + QString::fromLatin1(row.binaryValue.toBase64()) + QStringLiteral("')");
}

QList<Row> rowsOf(const ldap::LDAPEntry &entry, const SqlStatementFormat::RequiredOf &requiredOf)
{
    QStringList required;
    if (const ldap::LDAPAttribute *classes = entry.getAttribute(QStringLiteral("objectClass")))
        for (const QString &objectClass : classes->getStringValueArray())
            if (requiredOf)
                required += requiredOf(objectClass);
    QList<Row> rows;
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        const QString name = attribute.getName().toLower();
        const bool isRequired = std::any_of(required.cbegin(), required.cend(), [&](const QString &r) {
            return r.compare(name, Qt::CaseInsensitive) == 0;
        });
        for (const QByteArray &value : attribute.getByteValueArray())
            rows.append({name, QString::fromUtf8(value), value, isRequired});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.required != b.required)
            return a.required;
        if (a.value.isEmpty() != b.value.isEmpty())
            return !a.value.isEmpty();
        const int ci = a.attribute.compare(b.attribute, Qt::CaseInsensitive);
        if (ci != 0)
            return ci < 0;
        return a.attribute < b.attribute;
    });
    return rows;
}

bool written(const Row &row)
{
    if (row.value.isEmpty())
        return false;
    const QStringList &excluded = SqlStatementFormat::operationalAttr();
    return std::none_of(excluded.cbegin(), excluded.cend(), [&](const QString &name) {
        return name.compare(row.attribute, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

const QStringList &SqlStatementFormat::operationalAttr()
{
    static const QStringList names{QStringLiteral("createTimeStamp"), QStringLiteral("creatorsName"),
                                   QStringLiteral("entryFlags"),      QStringLiteral("federationBoundary"),
                                   QStringLiteral("localEntryID"),    QStringLiteral("modifiersName"),
                                   QStringLiteral("modifyTimeStamp"), QStringLiteral("structuralObjectClass"),
                                   QStringLiteral("subordinateCount"), QStringLiteral("subschemaSubentry")};
    return names;
}

QString SqlStatementFormat::header(Kind kind)
{
    QStringList lines;
    switch (kind) {
    case Kind::Insert:
        lines << QStringLiteral("//When importing an insert statement file, please make sure that each insert statement must end with a semicolon(;)")
              << QStringLiteral("//If you have exported a file as insert statements using Velmiron's tool, all the records already ends with semicolon(;)");
        break;
    case Kind::Delete:
        lines << QStringLiteral("//When running a delete statement file, please make sure that each delete statement must end with basescope;")
              << QStringLiteral("//If you have exported a file as delete statements using Velmiron's tool, all the records already ends with basescope;");
        break;
    case Kind::Update:
        lines << QStringLiteral("//Warning : Before running Update Statements, please make sure you totally understand the difference between Update, UpdateReplace and UpdateAdd Statements.")
              << QStringLiteral("//Please refer to help for more information - Search for 'update replace' in the help and click on the Diff b/w Update ... topic")
              << QStringLiteral("//In short with update statements you must provide all values of multi attribute in update statement or it will replace it with new single value")
              << QStringLiteral("//For example if attribute 'description' has two values 'test1' and 'test2' and you only want to update test1 with new value test2222, you write an ")
              << QStringLiteral("//Update statement as: UPDATE ou=MemberGroupA,o=stooges SET description='test2222',description='test2' basescope;")
              << QString()
              << QStringLiteral("//Following are some of the scenarios where you will find Update statement file export and import usefull")
              << QStringLiteral("//1. You want to assign one attribute value to another attribute - in that case export the records with the old attribute, after export, globally replace the attribute name to new attribute and run the file.")
              << QStringLiteral("//2. You want to slightly change the attribute value to a different value - for example from  old prefix work.station to  old prefix workstation, in that case export the records with the attribute, after export globally replace '.' character with empty string and run the file")
              << QString()
              << QStringLiteral("//When importing an update statement file, please make sure that each update statement has a scope of basescope and statement must ends with a semicolon (;) ")
              << QStringLiteral("//If you have exported a file as update statements using Velmiron's tool, all the records already ends with basescope;");
        break;
    }
    lines << HYPHENS << QString() << QString() << QString();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool SqlStatementFormat::setsAValue(const ldap::LDAPEntry &entry)
{
    const QList<ldap::LDAPAttribute> &attributes = entry.getAttributeSet();
    return std::any_of(attributes.cbegin(), attributes.cend(), [](const ldap::LDAPAttribute &attribute) {
        const QList<QByteArray> values = attribute.getByteValueArray();
        return std::any_of(values.cbegin(), values.cend(), [&](const QByteArray &value) {
            return written(Row{attribute.getName(), QString::fromUtf8(value), value});
        });
    });
}

QString SqlStatementFormat::statement(Kind kind, const ldap::LDAPEntry &entry, const EditorOf &editorOf,
                                      const RequiredOf &requiredOf)
{
    const QString dn = sql::StatementDN::written(entry.getDN());
    const QList<Row> rows = kind == Kind::Delete ? QList<Row>() : rowsOf(entry, requiredOf);
    if (kind != Kind::Delete && rows.isEmpty())
        return QString();
    QString text;
    switch (kind) {
    case Kind::Delete:
        text = QStringLiteral("Delete from ") + dn + QStringLiteral(" basescope;\n\n");
        break;
    case Kind::Insert: {
        text = QStringLiteral("INSERT into ") + dn + QLatin1Char(' ');
        QStringList names;
        QStringList values;
        for (const Row &row : rows)
            if (written(row)) {
                names << row.attribute;
                values << valueText(row, editorOf);
            }
        if (!names.isEmpty())
            text += QStringLiteral("\n(") + names.join(QLatin1Char(',')) + QStringLiteral(") \n VALUES(")
                    + values.join(QLatin1Char(',')) + QLatin1Char(')');
        text += QStringLiteral(";\n\n");
        break;
    }
    case Kind::Update: {
        text = QStringLiteral("UPDATE ") + dn + QStringLiteral(" SET ");
        QStringList items;
        for (const Row &row : rows)
            if (written(row))
                items << row.attribute + QLatin1Char('=') + valueText(row, editorOf);
        if (!items.isEmpty())
            text += QLatin1Char('\n') + items.join(QStringLiteral(",\n"));
        text += QStringLiteral("\nbasescope;\n\n");
        break;
    }
    }
    return text + QLatin1Char('\n');
}

} // namespace ombrel::export_
