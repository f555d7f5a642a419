#include "AttributeModifications.h"

namespace ombrel::valueeditor {

using browser::OmbrelAttribute;
using ldap::LDAPAttribute;
using ldap::LDAPModification;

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
    static const QStringList kNames = {
        QStringLiteral("Password Editor"), QStringLiteral("Certificate Editor"), QStringLiteral("AD GUID Editor"),
        QStringLiteral("AD SID Editor"),   QStringLiteral("File/Hex Dialog"),    QStringLiteral("Image Editor"),
        QStringLiteral("Boolean Editor")};
    return kNames.contains(editorName);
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
                                                          bool byteEditor)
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
    return {LDAPModification(LDAPModification::DELETE, LDAPAttribute(oldRow.attribute, QList<QByteArray>{*oldBytes})),
            LDAPModification(LDAPModification::ADD, newPart)};
}

QList<LDAPModification> AttributeModifications::forEdit(const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow,
                                                        bool byteEditor)
{
    const std::optional<QByteArray> oldBytes = valueBytes(oldRow, byteEditor);
    if (!oldBytes || oldBytes->isEmpty())
        return forAdd(newRow, byteEditor);
    if (oldRow.attribute == newRow.attribute && oldBytes == valueBytes(newRow, byteEditor))
        return {};
    return forModify(oldRow, newRow, byteEditor);
}

DeletePlan AttributeModifications::forDelete(const QList<OmbrelAttribute> &rows,
                                             const std::function<bool(const QString &attribute)> &isByteEditorAttribute)
{
    DeletePlan plan;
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
            plan.modifications.append(LDAPModification(LDAPModification::DELETE, LDAPAttribute(row.attribute)));
            continue;
        }
        const std::optional<QByteArray> bytes
            = valueBytes(row, isByteEditorAttribute ? isByteEditorAttribute(row.attribute) : false);
        if (bytes)
            plan.modifications.append(
                LDAPModification(LDAPModification::DELETE, LDAPAttribute(row.attribute, QList<QByteArray>{*bytes})));
    }
    return plan;
}

} // namespace ombrel::valueeditor
