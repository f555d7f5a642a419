#include "AddNewAttributeLists.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "singletons/SchemaSingleton.h"

namespace ombrel::editors::add {

using browser::OmbrelAttribute;
using ldap::LDAPAttribute;
using ldap::LDAPModification;

namespace {

void appendOnce(QStringList &list, const QString &name)
{
    if (!list.contains(name, Qt::CaseInsensitive))
        list.append(name);
}

bool isOperational(const browser::OmbrelBrowser &browser, const QString &name)
{
    return browser.getAttributeType(name).compare(QLatin1String("Operational"), Qt::CaseInsensitive) == 0;
}

} // namespace

const QStringList AddNewAttributeLists::binaryEditors = {
    QStringLiteral("Password Editor"), QStringLiteral("Certificate Editor"), QStringLiteral("AD GUID Editor"),
    QStringLiteral("AD SID Editor"),   QStringLiteral("File/Hex Dialog"),    QStringLiteral("Image Editor"),
};

std::optional<QStringList> AddNewAttributeLists::filterList(const std::optional<QStringList> &items,
                                                            const QString &text)
{
    if (!items)
        return std::nullopt;
    QStringList kept;
    for (const QString &item : *items) {
        if (item.toLower().startsWith(text) || item.toUpper().startsWith(text))
            kept.append(item);
    }
    return kept;
}

AddNewAttributeLists::Split AddNewAttributeLists::createObjectList(singletons::SchemaSingleton &schema,
                                                                   const Rows &attributeArray,
                                                                   const std::optional<QStringList> &selectedList)
{
    QStringList classes;
    Split split;
    for (const OmbrelAttribute &row : attributeArray) {
        if (row.value && !row.value->isEmpty())
            appendOnce(split.held, row.attribute);
        if (row.attribute.compare(QLatin1String("objectclass"), Qt::CaseInsensitive) == 0 && row.value) {
            classes.append(*row.value);
            classes.append(schema.getSuperClassList(*row.value));
        }
    }
    QStringList allowed;
    for (const QString &c : std::as_const(classes)) {
        for (const QString &a : schema.getObjectClassAttributes(c, QStringLiteral("Optional")))
            appendOnce(allowed, a);
        for (const QString &a : schema.getObjectClassAttributes(c, QStringLiteral("Required")))
            appendOnce(allowed, a);
    }

    for (const QString &name : selectedList.value_or(QStringList())) {
        if (allowed.contains(name, Qt::CaseInsensitive))
            appendOnce(split.notInNewList, name);
        else
            split.notInBeforeList.append(name);
    }
    if (split.notInBeforeList.isEmpty())
        return split;
    QList<AttributeObjectClassDO> records;
    for (const QString &name : std::as_const(split.notInBeforeList)) {
        AttributeObjectClassDO record(name, schema.getObjectClassNameForAttributes(name));
        if (!records.contains(record))
            records.append(record);
    }
    split.records = records;
    return split;
}

OmbrelAttribute AddNewAttributeLists::newRow(const browser::OmbrelBrowser &browser, const QString &name)
{
    return OmbrelAttribute(name, std::nullopt, true, browser.getAttributeType(name), std::nullopt, 0, false, false);
}

AddNewAttributeLists::Rows AddNewAttributeLists::createFinalPage2List(const browser::OmbrelBrowser &browser,
                                                                      const QStringList &notInNewList)
{
    Rows rows;
    for (const QString &name : notInNewList)
        rows.append(newRow(browser, name));
    return rows;
}

AddNewAttributeLists::Rows AddNewAttributeLists::createFinalList(const browser::OmbrelBrowser &browser,
                                                                 singletons::SchemaSingleton &schema,
                                                                 const QStringList &confirmedClasses,
                                                                 const Split &split,
                                                                 const std::optional<QStringList> &selectedList,
                                                                 bool keepOperational)
{
    QStringList names;
    const QStringList chosen = selectedList.value_or(QStringList());
    for (const QString &c : confirmedClasses) {
        if (c.isEmpty())
            continue;
        for (const QString &a : schema.getObjectClassAttributes(c, QStringLiteral("Required"))) {
            if (!split.held.contains(a, Qt::CaseInsensitive) || chosen.contains(a, Qt::CaseInsensitive))
                appendOnce(names, a);
        }
    }
    for (const QString &a : split.notInNewList)
        appendOnce(names, a);
    for (const QString &a : split.notInBeforeList)
        appendOnce(names, a);

    Rows rows;
    for (const QString &name : std::as_const(names)) {
        if (keepOperational || !isOperational(browser, name))
            rows.append(newRow(browser, name));
    }
    for (const QString &name : chosen) {
        const bool carried = std::any_of(rows.cbegin(), rows.cend(),
                                         [&](const OmbrelAttribute &row) { return row.attribute == name; });
        if (!carried && (keepOperational || !isOperational(browser, name)))
            rows.append(newRow(browser, name));
    }
    return rows;
}

QList<LDAPModification> AddNewAttributeLists::createModList(const browser::OmbrelBrowser &browser,
                                                            const QStringList &confirmedClasses, const Rows &rows)
{
    QList<LDAPModification> modList;
    QStringList added;
    for (const QString &c : confirmedClasses) {
        if (c.isEmpty() || added.contains(c, Qt::CaseInsensitive))
            continue;
        added.append(c);
        modList.append(LDAPModification(LDAPModification::ADD, LDAPAttribute(QStringLiteral("objectclass"), c)));
    }
    QString missing;
    for (const OmbrelAttribute &row : rows) {
        if (!row.value || row.value->isEmpty()) {
            missing += QStringLiteral("\n Please provide value for attribute:") + row.attribute;
            continue;
        }
        const QString editor = browser.getValueEditors(row.attribute, browser.connectionName());
        // A byte editor sets the row's bytes and its text together; should the bytes be missing,
        // the text is all there is to send.
        const QByteArray bytes = binaryEditors.contains(editor) && row.binaryValue ? *row.binaryValue
                                                                                  : row.value->toUtf8();
        modList.append(LDAPModification(LDAPModification::ADD, LDAPAttribute(row.attribute, QList<QByteArray>{bytes})));
    }
    if (!missing.isEmpty())
        throw ldap::LDAPException::withMessage(ldap::LDAPException::CONSTRAINT_VIOLATION, missing, QString());
    return modList;
}

} // namespace ombrel::editors::add
