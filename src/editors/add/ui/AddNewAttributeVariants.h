#pragma once

#include "editors/add/AddNewAttributeLists.h"

#include <QDialog>

#include <memory>
#include <optional>

class QTableView;
class QTableWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::add::ui {

// Window classes of the add-attribute feature that no command opens. They are kept working as
// far as they go; the live dialog is AddNewAttributeDialog.

// The live dialog's operations without its pages: the window opens empty (620 x 580).
// createFinalList keeps operational attributes here.
class AddNewAttribute1 : public QDialog
{
    Q_OBJECT
public:
    using Rows = AddNewAttributeLists::Rows;
    AddNewAttribute1(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, Rows attributeArray, QString dn);

    static std::optional<QStringList> filterList(const std::optional<QStringList> &items, const QString &text)
    {
        return AddNewAttributeLists::filterList(items, text);
    }
    AddNewAttributeLists::Split createObjectList();
    Rows createFinalPage2List();
    Rows createFinalList(const QStringList &confirmedClasses);
    // Builds modList (throws the LDAPException of missing values).
    void createModList(const QStringList &confirmedClasses, const Rows &rows);
    // Sends modList as one modify on the tab's session (nothing for an empty list).
    void commitChanges();

    std::optional<QStringList> selectedList;
    QList<ldap::LDAPModification> modList;

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    Rows m_attributeArray;
    QString m_currentDn;
    AddNewAttributeLists::Split m_split;
};

// An empty window titled "SWT Application" (572 x 574), opened at construction.
class AddNewAttribute2 : public QDialog
{
    Q_OBJECT
public:
    explicit AddNewAttribute2(QWidget *parent);
};

// A mock-up of the live dialog's third page, titled "SWT Application" (479 x 466); built but
// not opened. It reads no schema and sends nothing.
class AddNewAttribute3 : public QDialog
{
    Q_OBJECT
public:
    AddNewAttribute3(QWidget *parent, QTableView *tableViewer, const browser::OmbrelAttribute &ombrelAttribute);
    void page3();

private:
    QTableView *m_tableViewer;
    browser::OmbrelAttribute m_ombrelAttribute;
};

} // namespace ombrel::editors::add::ui
