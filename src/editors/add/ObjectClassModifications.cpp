#include "ObjectClassModifications.h"

#include "AddNewAttributeLists.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <algorithm>

namespace ombrel::editors::add {

using browser::OmbrelAttribute;
using ldap::LDAPAttribute;
using ldap::LDAPModification;
using singletons::ReadWriteFileSingleton;

namespace {

const QString kObjectClass = QStringLiteral("objectclass");

bool isObjectClass(const QString &name)
{
    return name.compare(kObjectClass, Qt::CaseInsensitive) == 0;
}

void appendClassOnce(QStringList &list, const QString &name)
{
    if (!list.contains(name, Qt::CaseInsensitive))
        list.append(name);
}

void removeIgnoringCase(QStringList &list, const QString &name)
{
    list.removeIf([&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

ObjectClassModifications::ObjectClassModifications(std::shared_ptr<browser::OmbrelBrowser> browser,
                                                   Rows attributeArray)
    : m_browser(std::move(browser)), m_attributeArray(std::move(attributeArray))
{
}

void ObjectClassModifications::fillFromEntry()
{
    beforeList.clear();
    list2.clear();
    list1.clear();
    if (const auto schema = m_browser->getSchemaSingleton())
        list1 = schema->getObjectClassList();
    for (const OmbrelAttribute &row : std::as_const(m_attributeArray)) {
        if (!isObjectClass(row.attribute))
            continue;
        const QString value = row.value.value_or(QString());
        list2.append(value);
        beforeList.append(value);
        if (row.value)
            list1.removeOne(value);
    }
    setOKButton();
    // The dialog opens offering Submit; moving a class decides whether values are missing.
    prepareNewAttributeList();
    showNext = false;
}

bool ObjectClassModifications::moveToSelected(const QStringList &classes)
{
    for (const QString &c : classes) {
        if (!list1.removeOne(c))
            continue;
        list2.append(c);
        setOKButton();
    }
    showNext = !prepareNewAttributeList().isEmpty();
    return showNext;
}

bool ObjectClassModifications::moveToAvailable(const QStringList &classes)
{
    for (const QString &c : classes) {
        if (!list2.removeOne(c))
            continue;
        list1.append(c);
        setOKButton();
    }
    showNext = !prepareNewAttributeList().isEmpty();
    return showNext;
}

void ObjectClassModifications::setOKButton()
{
    removeList.clear();
    modList.clear();
    addList.clear();
    {
        // A rebuilt list holds no attribute deletion, so none is remembered as made.
        QMutexLocker lock(&m_removeLock);
        alreadyRemoveList.clear();
    }
    for (const QString &c : std::as_const(list2)) {
        if (beforeList.contains(c))
            continue;
        addList.append(c);
        modList.append(LDAPModification(LDAPModification::ADD, LDAPAttribute(kObjectClass, c)));
    }
    for (const QString &c : std::as_const(beforeList)) {
        if (!list2.contains(c))
            removeList.append(c);
    }
    for (const QString &c : std::as_const(removeList))
        modList.append(LDAPModification(LDAPModification::DELETE, LDAPAttribute(kObjectClass, c)));
}

ObjectClassModifications::Rows ObjectClassModifications::prepareNewAttributeList(bool keepSecurityDescriptor)
{
    allRequiredAttributeList.clear();
    const auto schema = m_browser->getSchemaSingleton();
    if (!schema)
        return {};

    QStringList classes;
    for (const QString &c : std::as_const(beforeList)) {
        if (!removeList.contains(c, Qt::CaseInsensitive))
            classes.append(c);
    }
    classes.append(addList);
    QStringList resulting;
    for (const QString &c : std::as_const(classes)) {
        appendClassOnce(resulting, c);
        for (const QString &super : schema->getSuperClassList(c))
            appendClassOnce(resulting, super);
    }
    QStringList required;
    for (const QString &c : std::as_const(resulting)) {
        for (const QString &a : schema->getObjectClassAttributes(c, QStringLiteral("Optional")))
            appendClassOnce(allRequiredAttributeList, a);
        for (const QString &a : schema->getObjectClassAttributes(c, QStringLiteral("Required"))) {
            if (required.contains(a, Qt::CaseInsensitive))
                continue;
            required.append(a);
            appendClassOnce(allRequiredAttributeList, a);
        }
    }

    Rows result;
    for (const OmbrelAttribute &row : std::as_const(m_attributeArray)) {
        if (row.value && !row.value->isEmpty())
            removeIgnoringCase(required, row.attribute);
    }
    for (const OmbrelAttribute &row : std::as_const(m_attributeArray)) {
        if (!isObjectClass(row.attributeType) && row.required) {
            result.append(row);
            removeIgnoringCase(required, row.attribute);
        }
    }
    const QString connectionName = m_browser->connectionName();
    for (const QString &name : std::as_const(required)) {
        if (isObjectClass(name))
            continue;
        const QString syntax = schema->getAttributeSyntax(name).value_or(QString());
        QString type = ReadWriteFileSingleton::getAttributeDescription(syntax, name, connectionName);
        if (type.toLower().contains(QLatin1String("string")) || type.isEmpty())
            type = ReadWriteFileSingleton::getAttributeDescription(syntax, QStringLiteral("unknownType"), connectionName);
        result.append(OmbrelAttribute(name, std::nullopt, true, type, std::nullopt, 0));
    }
    // The security descriptor is the server's to set; objectClass is what the first page edits.
    result.removeIf([keepSecurityDescriptor](const OmbrelAttribute &row) {
        return (row.value && !row.value->isEmpty())
               || (!keepSecurityDescriptor
                   && row.attribute.compare(QLatin1String("nTSecurityDescriptor"), Qt::CaseInsensitive) == 0)
               || isObjectClass(row.attribute);
    });
    std::stable_sort(result.begin(), result.end());
    latestAttributeArray = result;
    return result;
}

void ObjectClassModifications::removeObjectClass(const QString &className)
{
    const auto schema = m_browser->getSchemaSingleton();
    if (!schema)
        return;
    for (const QString &kind : {QStringLiteral("Optional"), QStringLiteral("Required")}) {
        for (const QString &a : schema->getObjectClassAllAttributes(className, kind)) {
            if (allRequiredAttributeList.contains(a, Qt::CaseInsensitive))
                continue;  // a remaining class allows it
            const auto row = std::find_if(m_attributeArray.cbegin(), m_attributeArray.cend(), [&](const OmbrelAttribute &r) {
                return r.attribute.compare(a, Qt::CaseInsensitive) == 0;
            });
            if (row == m_attributeArray.cend() || !row->value || row->value->isEmpty())
                continue;
            QMutexLocker lock(&m_removeLock);
            if (alreadyRemoveList.contains(a, Qt::CaseInsensitive))
                continue;
            modList.append(LDAPModification(LDAPModification::DELETE, LDAPAttribute(a)));
            alreadyRemoveList.append(a);
        }
    }
}

ObjectClassModifications::Modifications ObjectClassModifications::firstPageRequest(const Modifications &pending)
{
    // Built afresh on every Submit, so that a Submit after a failed one carries the deletions
    // again, each once.
    setOKButton();
    prepareNewAttributeList();
    for (const QString &c : std::as_const(removeList))
        removeObjectClass(c);
    modList.append(pending);
    return modList;
}

ObjectClassModifications::Modifications ObjectClassModifications::secondPageRequest(const Rows &rows,
                                                                                    const Modifications &pending)
{
    Modifications adds;
    for (const OmbrelAttribute &row : rows) {
        const QString editor = m_browser->getValueEditors(row.attribute, m_browser->connectionName());
        QByteArray bytes;
        bool present = false;
        if (AddNewAttributeLists::binaryEditors.contains(editor)) {
            present = row.binaryValue.has_value();
            bytes = row.binaryValue.value_or(QByteArray());
        } else {
            present = row.value && !row.value->isEmpty();
            bytes = row.value.value_or(QString()).toUtf8();
        }
        if (!present)
            throw ldap::LDAPException::withMessage(
                ldap::LDAPException::CONSTRAINT_VIOLATION,
                QStringLiteral("Please provide a value for the attribute: ") + row.attribute,
                QStringLiteral("Attribute:") + row.attribute + QStringLiteral(" cannot have null value"));
        adds.append(LDAPModification(LDAPModification::ADD, LDAPAttribute(row.attribute, QList<QByteArray>{bytes})));
    }
    // The additions of an earlier Submit are replaced, not repeated.
    setOKButton();
    modList.append(adds);
    modList.append(pending);
    return modList;
}

} // namespace ombrel::editors::add
