#pragma once

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPModification.h"

#include <QList>
#include <QMutex>
#include <QStringList>

#include <memory>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::add {

// The working state of "Add/Remove objectClass" apart from its widgets: the entry's classes
// before the change, the two class lists as the user moved them, and the modification list
// that follows from them. The dialog and the windowless removal (the attribute table's Delete
// on objectClass values) both use it.
//
// The request it builds holds, in this order: the objectClass additions, the objectClass
// deletions, then either the deletions of attributes that only the removed classes allowed
// (first page) or the additions of the values the new classes require (second page), and last
// the caller's own pending modifications.
class ObjectClassModifications
{
public:
    using Rows = QList<browser::OmbrelAttribute>;
    using Modifications = QList<ldap::LDAPModification>;

    ObjectClassModifications(std::shared_ptr<browser::OmbrelBrowser> browser, Rows attributeArray);

    // Fills the lists from the entry: list1 every class of the schema the entry does not have
    // (schema order), list2 and beforeList the entry's objectClass values (row order).
    void fillFromEntry();
    // Moves classes to the selected list (">>") or back to the available one ("<<"); a
    // class the source list does not hold is skipped. Rebuilds the modification list and
    // tells whether values are now missing (the second page is needed).
    bool moveToSelected(const QStringList &classes);
    bool moveToAvailable(const QStringList &classes);

    // Rebuilds addList, removeList and modList (additions then deletions of objectClass
    // values) from the two lists; the attribute deletions of an earlier Submit are forgotten.
    void setOKButton();
    // The required attributes that the resulting classes leave without a value (never
    // "objectClass", nor "nTSecurityDescriptor" unless kept), sorted; also fills
    // allRequiredAttributeList.
    Rows prepareNewAttributeList(bool keepSecurityDescriptor = false);
    // Appends a DELETE of every attribute with a value that the removed class allows (its own
    // and inherited, optional before required) and no remaining class allows; once each.
    void removeObjectClass(const QString &className);

    // The request of the first page's Submit: the class changes and the deletions of
    // attributes that only removed classes allowed, then the pending modifications.
    Modifications firstPageRequest(const Modifications &pending = {});
    // The request of the second page's Submit with the rows as the user filled them. The first
    // row without what its editor needs fails the whole Submit with result code 19, the message
    // "Please provide a value for the attribute: <name>" and the server message
    // "Attribute:<name> cannot have null value".
    Modifications secondPageRequest(const Rows &rows, const Modifications &pending = {});

    const std::shared_ptr<browser::OmbrelBrowser> &browser() const { return m_browser; }
    const Rows &attributeArray() const { return m_attributeArray; }

    QStringList beforeList;
    QStringList list1;  // available classes
    QStringList list2;  // selected classes
    QStringList addList;
    QStringList removeList;
    Modifications modList;
    QStringList allRequiredAttributeList;
    QStringList alreadyRemoveList;  // attributes the request deletes with removed classes
    Rows latestAttributeArray;
    bool showNext = false;

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    Rows m_attributeArray;
    QMutex m_removeLock;
};

} // namespace ombrel::editors::add
