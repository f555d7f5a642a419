#include "AttributeModifications.h"

#include "ldap/LDAPSchema.h"

#include <QHash>

#include <algorithm>

namespace ombrel::valueeditor {

using browser::OmbrelAttribute;
using ldap::LDAPAttribute;
using ldap::LDAPModification;

namespace {

// The editors that show and write a value's bytes themselves.
const QStringList &bytesEditors()
{
    static const QStringList kNames = {QStringLiteral("Password Editor"), QStringLiteral("Certificate Editor"),
                                       QStringLiteral("AD GUID Editor"),  QStringLiteral("AD SID Editor"),
                                       QStringLiteral("File/Hex Dialog"), QStringLiteral("Image Editor")};
    return kNames;
}

} // namespace

ModificationTitles ModificationTitles::modifying()
{
    return {QStringLiteral("Modifying Attribute"), QStringLiteral("Modifying Attribute, please wait...."),
            QStringLiteral("Error occured while modifying attribute(s)")};
}

ModificationTitles ModificationTitles::deleting()
{
    return {QStringLiteral("Deleting Attribute(s)"), QStringLiteral("Deleting Attribute(s), please wait...."),
            QStringLiteral("Error occured while deleting attribute(s)")};
}

bool AttributeModifications::isByteEditor(const QString &editorName)
{
    return bytesEditors().contains(editorName) || editorName == QLatin1String("Boolean Editor");
}

QString AttributeModifications::editorForRow(const QString &attributeEditor, const OmbrelAttribute &row)
{
    if (row.binaryValue && !row.binaryValue->isValidUtf8() && !bytesEditors().contains(attributeEditor))
        return QStringLiteral("File/Hex Dialog");
    return attributeEditor;
}

bool AttributeModifications::clearsValue(const QString &editorName, const OmbrelAttribute &oldRow,
                                         const OmbrelAttribute &newRow)
{
    static const QStringList kHexDialogs = {QStringLiteral("File/Hex Dialog"), QStringLiteral("AD SID Editor"),
                                            QStringLiteral("AD GUID Editor")};
    return kHexDialogs.contains(editorName) && oldRow.binaryValue && !newRow.binaryValue && !oldRow.newValue;
}

bool AttributeModifications::lacksEqualityRule(const ldap::LDAPSchema &schema, const QString &attribute)
{
    const bool schemaNamesRules = std::any_of(schema.attributeTypes().cbegin(), schema.attributeTypes().cend(),
                                              [](const ldap::LDAPSchema::AttributeType &t) { return !t.equality.isEmpty(); });
    if (!schemaNamesRules)
        return false;
    const ldap::LDAPSchema::AttributeType *type = schema.getAttributeSchema(attribute.section(QLatin1Char(';'), 0, 0));
    if (!type)
        return false;
    // An attribute without a rule of its own takes its superior's; the chain is short, the
    // bound only guards against a schema whose superiors loop.
    for (int depth = 0; type && depth < 32; ++depth) {
        if (!type->equality.isEmpty())
            return false;
        type = type->superior.isEmpty() ? nullptr : schema.getAttributeSchema(type->superior);
    }
    return true;
}

std::optional<QByteArray> AttributeModifications::valueBytes(const OmbrelAttribute &row, bool byteEditor)
{
    if (byteEditor)
        return row.binaryValue;
    if (!row.value)
        return std::nullopt;
    return row.value->toUtf8();
}

QList<LDAPModification> AttributeModifications::forAdd(const OmbrelAttribute &newRow, bool byteEditor)
{
    const std::optional<QByteArray> bytes = valueBytes(newRow, byteEditor);
    if (newRow.attribute.isEmpty() || !bytes)
        return {};
    return {LDAPModification(LDAPModification::ADD, LDAPAttribute(newRow.attribute, QList<QByteArray>{*bytes}))};
}

QList<LDAPModification> AttributeModifications::forModify(const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow,
                                                          bool byteEditor,
                                                          const std::optional<QList<QByteArray>> &storedValues)
{
    const std::optional<QByteArray> newBytes = valueBytes(newRow, byteEditor);
    if (newRow.attribute.isEmpty() || !newBytes)
        return {};
    const LDAPAttribute newPart(newRow.attribute, QList<QByteArray>{*newBytes});
    if (!oldRow.multiple)
        return {LDAPModification(LDAPModification::REPLACE, newPart)};
    const std::optional<QByteArray> oldBytes = valueBytes(oldRow, byteEditor);
    if (!oldBytes)
        return {};
    if (storedValues && oldRow.attribute == newRow.attribute) {
        QList<QByteArray> values = *storedValues;
        const qsizetype at = values.indexOf(*oldBytes);
        // A value the table does not hold goes the usual way, so the server's answer tells.
        if (at >= 0) {
            values[at] = *newBytes;
            return {LDAPModification(LDAPModification::REPLACE, LDAPAttribute(newRow.attribute, values))};
        }
    }
    return {LDAPModification(LDAPModification::DELETE, LDAPAttribute(oldRow.attribute, QList<QByteArray>{*oldBytes})),
            LDAPModification(LDAPModification::ADD, newPart)};
}

QList<LDAPModification> AttributeModifications::forEdit(const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow,
                                                        bool byteEditor,
                                                        const std::optional<QList<QByteArray>> &storedValues)
{
    const std::optional<QByteArray> oldBytes = valueBytes(oldRow, byteEditor);
    if (!oldBytes || oldBytes->isEmpty())
        return forAdd(newRow, byteEditor);
    if (oldRow.attribute == newRow.attribute && oldBytes == valueBytes(newRow, byteEditor))
        return {};
    return forModify(oldRow, newRow, byteEditor, storedValues);
}

DeletePlan AttributeModifications::forDelete(const QList<OmbrelAttribute> &rows, const ValueFacts &facts)
{
    DeletePlan plan;
    // The list in order: a modification, or the place of the one REPLACE of an attribute
    // without an equality rule (by its lower-case name), made once all its rows are seen.
    struct Step
    {
        std::optional<LDAPModification> modification;
        QString replaceKey;
    };
    QList<Step> steps;
    QHash<QString, std::pair<QString, QList<QByteArray>>> remaining;
    for (int i = 0; i < rows.size(); ++i) {
        const OmbrelAttribute &row = rows.at(i);
        if (row.newValue) {
            plan.tableOnlyRows.append(i);
            continue;
        }
        if (row.attribute.compare(QLatin1String("objectClass"), Qt::CaseInsensitive) == 0 && row.value
            && !row.value->isEmpty()) {
            plan.objectClassesToRemove.append(*row.value);
            continue;
        }
        if (row.attribute.isEmpty())
            continue;
        if (!row.multiple) {
            steps.append({LDAPModification(LDAPModification::DELETE, LDAPAttribute(row.attribute)), {}});
            continue;
        }
        const std::optional<QByteArray> bytes
            = valueBytes(row, facts.isByteEditorRow ? facts.isByteEditorRow(row) : false);
        if (!bytes)
            continue;
        const QString key = row.attribute.toLower();
        if (!remaining.contains(key) && facts.valuesWithoutEquality) {
            const std::optional<QList<QByteArray>> stored = facts.valuesWithoutEquality(row.attribute);
            if (stored && stored->contains(*bytes)) {
                remaining.insert(key, {row.attribute, *stored});
                steps.append({std::nullopt, key});
            }
        }
        if (auto it = remaining.find(key); it != remaining.end() && it->second.contains(*bytes)) {
            it->second.removeOne(*bytes);
            continue;
        }
        // A value the table does not hold goes the usual way, so the server's answer tells.
        steps.append(
            {LDAPModification(LDAPModification::DELETE, LDAPAttribute(row.attribute, QList<QByteArray>{*bytes})), {}});
    }
    for (const Step &step : std::as_const(steps)) {
        if (step.modification) {
            plan.modifications.append(*step.modification);
            continue;
        }
        const auto &[name, values] = remaining.value(step.replaceKey);
        // With no value left the attribute goes as a whole, which needs no matching either.
        plan.modifications.append(values.isEmpty()
                                      ? LDAPModification(LDAPModification::DELETE, LDAPAttribute(name))
                                      : LDAPModification(LDAPModification::REPLACE, LDAPAttribute(name, values)));
    }
    return plan;
}

} // namespace ombrel::valueeditor
