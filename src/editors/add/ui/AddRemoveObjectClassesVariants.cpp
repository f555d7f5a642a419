#include "AddRemoveObjectClassesVariants.h"

#include "AttributeValueTable.h"
#include "DialogPlacement.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "progressmonitor/ui/WaitWithProgress.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrel::editors::add::ui {

namespace {

void prepareWindow(QDialog *window, const QString &instruction, QVBoxLayout *&column)
{
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(QStringLiteral("Add/Remove objectClass"));
    setEditionWindowIcon(window);
    window->resize(556, 600);
    column = new QVBoxLayout(window);
    auto *heading = new QLabel(QStringLiteral("ObjectClasses"), window);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    auto *text = new QLabel(instruction, window);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *line = new QFrame(window);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
}

void sendModify(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn,
                const ObjectClassModifications::Modifications &modList)
{
    const auto session = browser->getConn();
    if (!session)
        throw ldap::LDAPException(ldap::LDAPException::CONNECT_ERROR);
    // The connection's open views that show the entry read it again.
    if (progressmonitor::waitWithProgress(
            QApplication::activeWindow(), QStringLiteral("SWT Application"), QStringLiteral("Saving ") + dn,
            [session, dn, modList](progressmonitor::JobMonitor &) { session->modify(dn, modList); }))
        browser->announceWrites({.modified = {dn}});
}

} // namespace

AddRemoveObjectClasses1::AddRemoveObjectClasses1(QWidget *parent, ObjectClassModifications::Rows attributeArray,
                                                 std::shared_ptr<browser::OmbrelBrowser> browser, QString dn)
    : QDialog(parent), m_browser(browser), m_dn(std::move(dn)), m_state(browser, std::move(attributeArray))
{
    QVBoxLayout *column = nullptr;
    prepareWindow(this,
                  QStringLiteral("In order to add, select and move the object classes to right. \n"
                                 "To Remove select and move them to left"),
                  column);
    auto *grid = new QGridLayout;
    m_list = new QListWidget(this);
    m_list_2 = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list_2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *right = new QPushButton(QStringLiteral(">>"), this);
    auto *left = new QPushButton(QStringLiteral("<<"), this);
    m_leftButton = left;
    grid->addWidget(m_list, 0, 0, 2, 1);
    grid->addWidget(right, 0, 1);
    grid->addWidget(left, 1, 1);
    grid->addWidget(m_list_2, 0, 2, 2, 1);
    column->addLayout(grid, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    m_okButton = new QPushButton(QStringLiteral("   Submit   "), this);
    auto *cancel = new QPushButton(QStringLiteral("   Cancel   "), this);
    bar->addWidget(m_okButton);
    bar->addWidget(cancel);
    column->addLayout(bar);

    m_state.fillFromEntry();
    m_list->addItems(m_state.list1);
    m_list_2->addItems(m_state.list2);
    connect(right, &QPushButton::clicked, this, [this] { move(m_list, m_list_2, true); });
    connect(left, &QPushButton::clicked, this, [this] { move(m_list_2, m_list, false); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        if (m_state.showNext) {
            layout()->activate();  // no page follows
            return;
        }
        commitChanges(true);
    });
    centreOnPrimaryMonitor(this);
}

void AddRemoveObjectClasses1::move(QListWidget *from, QListWidget *to, bool toSelected)
{
    QStringList names;
    for (QListWidgetItem *item : from->selectedItems())
        names.append(item->text());
    for (const QString &name : std::as_const(names)) {
        const auto found = from->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            delete found.first();
        to->addItem(name);
    }
    if (toSelected)
        m_state.moveToSelected(names);
    else
        m_state.moveToAvailable(names);
    m_okButton->setText(m_state.showNext ? QStringLiteral("Next >>") : QStringLiteral("Submit"));
}

int AddRemoveObjectClasses1::commitChanges(bool merge)
{
    if (merge)
        m_state.firstPageRequest();
    return int(m_state.modList.size());
}

void AddRemoveObjectClasses1::commitChanges()
{
    sendModify(m_browser, m_dn, m_state.modList);
}

void AddRemoveObjectClasses1::close()
{
    QDialog::close();
}

AddRemoveObjectClasses2::AddRemoveObjectClasses2(QWidget *parent, ObjectClassModifications::Rows attributeArray,
                                                 std::shared_ptr<browser::OmbrelBrowser> browser, QString dn)
    : QDialog(parent), m_browser(browser), m_dn(std::move(dn)), m_state(browser, std::move(attributeArray))
{
    QVBoxLayout *column = nullptr;
    prepareWindow(this, QStringLiteral("Please provide values for the following required attribute(s):"), column);
    m_table = new QTableView(this);
    column->addWidget(m_table, 1);
    AttributeValueTable::createMainTable(m_table, m_browser, {QStringLiteral("Attribute Type"), false, 9});
    m_state.fillFromEntry();
    AttributeValueTable::setRows(m_table, m_state.prepareNewAttributeList(true));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    auto *back = new QPushButton(QStringLiteral("   << Back   "), this);
    m_submitButton = new QPushButton(QStringLiteral("   Submit   "), this);
    m_cancelButton = new QPushButton(QStringLiteral("   Cancel   "), this);
    bar->addWidget(back);
    bar->addWidget(m_submitButton);
    bar->addWidget(m_cancelButton);
    column->addLayout(bar);
    connect(back, &QPushButton::clicked, this, [this] { layout()->activate(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { close(); });
    connect(m_submitButton, &QPushButton::clicked, this, [this] { commitChanges(true); });
    centreOnPrimaryMonitor(this);
}

int AddRemoveObjectClasses2::commitChanges(bool merge)
{
    if (merge) {
        const AttributeValueModel *model = AttributeValueTable::modelOf(m_table);
        try {
            m_state.secondPageRequest(model ? model->rows() : ObjectClassModifications::Rows());
        } catch (const ldap::LDAPException &) {
            // The variant reports nothing: the list stays as it was.
        }
    }
    return int(m_state.modList.size());
}

void AddRemoveObjectClasses2::commitChanges()
{
    sendModify(m_browser, m_dn, m_state.modList);
}

} // namespace ombrel::editors::add::ui
