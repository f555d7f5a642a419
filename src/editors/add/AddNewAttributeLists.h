#pragma once

#include "AttributeObjectClassDO.h"

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPModification.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::editors::add {

// The list rules of "Add New Attributes", apart from its widgets: the filter of the two name
// lists, the split of the chosen names into those the entry's classes allow and those that
// need a class, the value rows of the second and third pages, and the modification list.
// Names of attributes and classes are compared ignoring letter case unless said otherwise.
class AddNewAttributeLists
{
public:
    using Rows = QList<browser::OmbrelAttribute>;

    // The value editors whose cell works on the row's bytes; their value is sent as bytes.
    static const QStringList binaryEditors;

    // The items of `items`, in order, whose lower-case or upper-case form begins with the typed
    // text (the typed text itself is not case-folded: "sam" and "SAM" find "sAMAccountName",
    // "sAM" does not). Absent items give absent (the list is left as it is).
    static std::optional<QStringList> filterList(const std::optional<QStringList> &items, const QString &text);

    // The chosen names split by the entry's present classes and their superclasses.
    struct Split
    {
        QStringList notInNewList;     // allowed already, in choice order, each once
        QStringList notInBeforeList;  // not allowed, in choice order
        // One record per name of notInBeforeList with its candidate classes; absent when every
        // chosen name is allowed (the values-only page follows).
        std::optional<QList<AttributeObjectClassDO>> records;
        // The names the entry already holds a value of.
        QStringList held;
    };
    static Split createObjectList(singletons::SchemaSingleton &schema, const Rows &attributeArray,
                                  const std::optional<QStringList> &selectedList);

    // A new, empty, required value row for the name, typed by the browser.
    static browser::OmbrelAttribute newRow(const browser::OmbrelBrowser &browser, const QString &name);
    // The rows of the values-only page: one per allowed name.
    static Rows createFinalPage2List(const browser::OmbrelBrowser &browser, const QStringList &notInNewList);
    // The rows of the classes-and-values page: the required attributes of the confirmed
    // classes that the entry does not hold yet, then the allowed names, then the names that
    // need a class, each once (a value the entry holds, added again, would fail the whole
    // modify with "Attribute Or Value Exists"; a name the user chose stays); operational
    // attributes dropped (unless keepOperational); a chosen name that no row carries under
    // exactly its spelling is appended.
    static Rows createFinalList(const browser::OmbrelBrowser &browser, singletons::SchemaSingleton &schema,
                                const QStringList &confirmedClasses, const Split &split,
                                const std::optional<QStringList> &selectedList, bool keepOperational = false);

    // The request of a Submit: one ADD of "objectclass" per distinct confirmed class, then one
    // ADD per value row. Rows without a value make it fail with result code 19 and the text
    // "\n Please provide value for attribute:<name>" per such row, and nothing is sent.
    static QList<ldap::LDAPModification> createModList(const browser::OmbrelBrowser &browser,
                                                       const QStringList &confirmedClasses, const Rows &rows);
};

} // namespace ombrel::editors::add
