/*
 * Holds three separate windows around adding attributes: one with working operations and no
 * controls, one empty, and one with a fixed page layout. The first works in steps that pass state
 * through its members: createObjectList() stores the split, the two list methods turn it into
 * value rows, createModList() fills modList and commitChanges() sends it. The caller sets
 * selectedList before the first step and hands the filled rows to createModList().
 */
#include "AddNewAttributeVariants.h"

#include "DialogPlacement.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/ui/WaitWithProgress.h"
#include "singletons/SchemaSingleton.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrel::editors::add::ui {

// Shows itself at the end of construction, so the caller need not open it. It is not deleted on
// closing; it lives until its parent or its owner deletes it.
AddNewAttribute1::AddNewAttribute1(QWidget *parent, std::shared_ptr<browser::OmbrelBrowser> browser, Rows attributeArray,
                                   QString dn)
    : QDialog(parent), m_browser(std::move(browser)), m_attributeArray(std::move(attributeArray)),
      m_currentDn(std::move(dn))
{
    setWindowModality(Qt::ApplicationModal);
    setEditionWindowIcon(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    setWindowTitle(QStringLiteral("Add New Attributes"));
    resize(620, 580);
    centreOnPrimaryMonitor(this);
    show();
}

// Computes the split from the entry's rows and selectedList, and keeps it for the two list methods
// below. Without a schema the previous split is returned, which is an empty one on the first call.
AddNewAttributeLists::Split AddNewAttribute1::createObjectList()
{
    if (const auto schema = m_browser->getSchemaSingleton())
        m_split = AddNewAttributeLists::createObjectList(*schema, m_attributeArray, selectedList);
    return m_split;
}

AddNewAttribute1::Rows AddNewAttribute1::createFinalPage2List()
{
    return AddNewAttributeLists::createFinalPage2List(*m_browser, m_split.notInNewList);
}

// Needs the split that createObjectList() stored. Without a schema it returns no rows.
AddNewAttribute1::Rows AddNewAttribute1::createFinalList(const QStringList &confirmedClasses)
{
    const auto schema = m_browser->getSchemaSingleton();
    if (!schema)
        return {};
    return AddNewAttributeLists::createFinalList(*m_browser, *schema, confirmedClasses, m_split, selectedList, true);
}

void AddNewAttribute1::createModList(const QStringList &confirmedClasses, const Rows &rows)
{
    // Emptied first because the call below can throw. modList is then empty and commitChanges()
    // has nothing to send, where otherwise it would still hold the changes of an earlier call.
    modList.clear();
    modList = AddNewAttributeLists::createModList(*m_browser, confirmedClasses, rows);
}

// An empty list returns before the session is looked at, so it raises no error even when there is
// no connection. With changes but no session, CONNECT_ERROR is thrown to the caller. The job works
// on copies of the DN and the list, and the entry is announced as modified only when
// waitWithProgress returns true.
void AddNewAttribute1::commitChanges()
{
    if (modList.isEmpty())
        return;
    const auto session = m_browser->getConn();
    if (!session)
        throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
    // The connection's open views that show the entry read it again.
    if (progressmonitor::waitWithProgress(this, windowTitle(), QStringLiteral("Saving ") + m_currentDn,
                                          [session, dn = m_currentDn, changes = modList](progressmonitor::JobMonitor &) {
                                              session->modify(dn, changes);
                                          }))
        m_browser->announceWrites({.modified = {m_currentDn}});
}

AddNewAttribute2::AddNewAttribute2(QWidget *parent) : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    setWindowTitle(QStringLiteral("SWT Application"));
    resize(572, 574);
    centreOnPrimaryMonitor(this);
    show();
}

// Keeps the table pointer without owning it and a copy of the attribute, then builds its page.
// Unlike the other two it does not show itself, so the caller has to.
AddNewAttribute3::AddNewAttribute3(QWidget *parent, QTableView *tableViewer, const browser::OmbrelAttribute &ombrelAttribute)
    : QDialog(parent), m_tableViewer(tableViewer), m_ombrelAttribute(ombrelAttribute)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("SWT Application"));
    resize(479, 466);
    page3();
}

// Installs the dialog's layout. A widget takes only one, and the constructor already calls this,
// so it is meant to run once per window.
void AddNewAttribute3::page3()
{
    auto *column = new QVBoxLayout(this);
    auto *classes = new QLabel(QStringLiteral("To add the attributes, following object classes will be added. Please "
                                              "confirm the object class for the attributes highlighted in Red"),
                               this);
    classes->setWordWrap(true);
    classes->setMinimumHeight(31);
    column->addWidget(classes);
    // Created without rows or columns, as is the table view below; both only take up their place
    // in the layout.
    auto *table = new QTableWidget(this);
    column->addWidget(table);
    auto *values = new QLabel(QStringLiteral("Please provide values for the following attributes, the following list "
                                             "includes the required attributes of the above object classes:"),
                              this);
    values->setWordWrap(true);
    column->addWidget(values);
    column->addWidget(new QTableView(this));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("<< Back"), this));
    buttons->addWidget(new QPushButton(QStringLiteral("Submit"), this));
    buttons->addWidget(new QPushButton(QStringLiteral("OK"), this));
    column->addLayout(buttons);
}

} // namespace ombrel::editors::add::ui
