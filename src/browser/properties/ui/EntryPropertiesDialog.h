#pragma once

#include "browser/OmbrelAttribute.h"
#include "browser/properties/EntryPropertiesDO.h"
#include "browser/properties/util/EntryPropertiesFacts.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

#include <memory>
#include <optional>

class QLineEdit;
class QTabWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::browser::properties::ui {

// "Entry Properties - <DN>": the "General" tab with facts about one entry that the attribute
// table does not show at a glance (time stamps, creator and modifier, size, subentries, the
// counts of required, optional and present attributes, its LDAP URL). It works on the rows
// and counts its opener hands over and sends nothing to the directory. The property tabs that
// follow "General" are chosen by the kind of directory and the entry's type (propertyTabs).
class EntryPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    struct Entry
    {
        QString dn;
        QList<OmbrelAttribute> attributeArray;
        QString entryType;
        int subEntries = 0;  // a count, or one of EntryPropertiesFacts' codes
        std::optional<QString> primaryGroupId;
        util::EntryPropertiesFacts::Counts counts;
        // What the property tabs refresh on the tab the window was opened for: its view of
        // the current entry, and the entry's tree item (none without one).
        std::function<void()> refreshView;
        std::function<void(const QString &entryType)> refreshTreeItem;
    };

    EntryPropertiesDialog(QWidget *parent, Entry entry, std::shared_ptr<OmbrelBrowser> browser);

    const EntryPropertiesDO &entryPropertiesDO() const { return m_record; }
    // The property tabs that follow "General" for this entry (class names, in order).
    QStringList propertyTabs() const { return m_propertyTabs; }
    QTabWidget *tabFolder() const { return m_tabFolder; }
    // The text of the General tab's field that follows the caption ("Entry Size:" ...); the
    // URL field's whole text for "URL:".
    QString fieldText(const QString &caption) const;

private:
    void createEntryPropertiesDO();
    void addPropertyTabs();
    QWidget *createGeneralTab();

    Entry m_entry;
    std::shared_ptr<OmbrelBrowser> m_browser;
    EntryPropertiesDO m_record;
    QStringList m_propertyTabs;
    QTabWidget *m_tabFolder = nullptr;
    QList<std::pair<QString, QLineEdit *>> m_fields;
};

} // namespace ombrel::browser::properties::ui
