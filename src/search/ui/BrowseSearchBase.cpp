#include "BrowseSearchBase.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/FilterValue.h"
#include "search/SearchRun.h"
#include "PickerLevels.h"
#include "shell/OmbrelMainApp.h"
#include "shell/QuickSearch.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/UiThread.h"
#include "valueeditor/ui/DNDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

using singletons::ReadWriteFileSingleton;

namespace {

constexpr int dnRole = Qt::UserRole;
constexpr int readRole = Qt::UserRole + 1;


int treeLimit()
{
    bool ok = false;
    const int limit = shell::OmbrelMainApp::maxResultsText().trimmed().toInt(&ok);
    return ok && limit >= 0 ? limit : 1000;
}

} // namespace

BrowseSearchBase::BrowseSearchBase(QComboBox *searchBase, QWidget *parent,
                                   const std::shared_ptr<browser::OmbrelBrowser> &browser, bool multiSelection)
    : QDialog(parent)
    , m_browser(browser)
    , m_searchBase(searchBase)
{
    setWindowTitle(QStringLiteral("Browse Directory Tree"));
    setSizeGripEnabled(true);
    resize(459, 473);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Search:")));
    m_lookFor = new QComboBox;
    m_lookFor->setEditable(true);
    m_lookFor->addItems(browser && browser->checkIfActiveDirectory() ? shell::OmbrelMainApp::quickSearchAD
                                                                     : shell::OmbrelMainApp::quickSearch);
    m_lookFor->setCurrentIndex(0);
    row->addWidget(m_lookFor, 1);
    m_operationButton = new QToolButton;
    m_operationButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_operationButton->setIcon(QIcon(QStringLiteral(":/images/Equal_9x9.gif")));
    m_operationButton->setText(QStringLiteral("="));
    auto *menu = new QMenu(m_operationButton);
    for (const char *op : {"=", "!=", ">=", "<=", "~="})
        menu->addAction(QString::fromLatin1(op), this, [this, op] { setOperation(QString::fromLatin1(op)); });
    m_operationButton->setMenu(menu);
    row->addWidget(m_operationButton);
    m_searchIn = new QLineEdit(QStringLiteral("*"));
    row->addWidget(m_searchIn, 1);
    auto *find = new QPushButton(QStringLiteral("Find Now"));
    find->setAutoDefault(false);
    row->addWidget(find);
    layout->addLayout(row);

    auto *second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("Please select entry:")));
    second->addStretch();
    auto *bar = new QToolBar;
    QAction *refresh = bar->addAction(QIcon(QStringLiteral(":/images/Referesh_16x16.gif")), QStringLiteral("Refresh"));
    QAction *collapse = bar->addAction(QIcon(QStringLiteral(":/images/ColpseAll_16x16.gif")), QStringLiteral("Collapse All"));
    collapse->setToolTip(QStringLiteral("Collapse All"));
    QAction *up = bar->addAction(QIcon(QStringLiteral(":/images/Upl_16x16.gif")), QStringLiteral("Up"));
    up->setToolTip(QStringLiteral("Up"));
    second->addWidget(bar);
    layout->addLayout(second);

    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    layout->addWidget(m_tree, 1);
    m_status = new QLabel;
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &BrowseSearchBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(find, &QPushButton::clicked, this, &BrowseSearchBase::findNow);
    connect(refresh, &QAction::triggered, this, &BrowseSearchBase::firstFill);
    connect(collapse, &QAction::triggered, this, &BrowseSearchBase::firstFill);
    connect(up, &QAction::triggered, this, [this] {
        const auto selected = m_tree->selectedItems();
        if (!selected.isEmpty() && selected.first()->parent()) {
            const QSignalBlocker blocker(m_tree);
            m_tree->clearSelection();
            selected.first()->parent()->setSelected(true);
            m_tree->scrollToItem(selected.first()->parent());
        }
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, &BrowseSearchBase::expand);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto selected = m_tree->selectedItems();
        if (selected.isEmpty())
            return;
        m_dnList.clear();
        for (QTreeWidgetItem *item : selected)
            m_dnList << item->data(0, dnRole).toString();
        m_textData = m_dnList.last();
    });
    firstFill();
}

QTreeWidgetItem *BrowseSearchBase::makeItem(QTreeWidgetItem *parent, const QString &dn, const QString &text)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(m_tree, {text});
    item->setData(0, dnRole, dn);
    item->setData(0, readRole, false);
    // An expandable item not yet read carries one empty child.
    new QTreeWidgetItem(item);
    return item;
}

void BrowseSearchBase::firstFill()
{
    m_tree->clear();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    const QString base = definition ? definition->getBaseDn() : QString();
    QTreeWidgetItem *root = makeItem(nullptr, base, base.isEmpty() ? QStringLiteral("RootDSE") : base);
    root->setExpanded(true);
}

void BrowseSearchBase::expand(QTreeWidgetItem *item)
{
    if (item->data(0, readRole).toBool())
        return;
    item->setData(0, readRole, true);
    fillChildren(item, item->data(0, dnRole).toString());
}

void BrowseSearchBase::fillChildren(QTreeWidgetItem *item, const QString &dn)
{
    if (!m_browser)
        return;
    ++m_loading;
    QPointer<QTreeWidget> tree(m_tree);
    PickerLevels::read(this, m_browser, dn, treeLimit(), [this, tree, item, dn](const browser::LevelReader::Result &result) {
        --m_loading;
        // The item may be gone (Refresh) by now: find it by walking the tree.
        bool alive = false;
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            alive = alive || *it == item;
        if (!tree || !alive)
            return;
        qDeleteAll(item->takeChildren());
        for (const util::misc::LdapItem &child : result.items) {
            QTreeWidgetItem *made = makeItem(item, child.getDn(), PickerLevels::itemText(dn, child.getDn()));
            // A leaf (the server says it has no children) shows no expander.
            if (child.getHasChild() && child.getHasChild()->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                qDeleteAll(made->takeChildren());
                made->setData(0, readRole, true);
            }
        }
        PickerLevels::showOutcome(result, item, dn, m_status);
    });
}

void BrowseSearchBase::setOperation(const QString &operation)
{
    static const QHash<QString, QString> images = {{"=", "Equal_9x9.gif"},
                                                   {"!=", "Not_Equal_9x9.gif"},
                                                   {">=", "Greater_Equal_9x9.gif"},
                                                   {"<=", "Less_Equal_9x9.gif"},
                                                   {"~=", "Sum_Equal_9x9.gif"}};
    m_operation = images.contains(operation) ? operation : QStringLiteral("=");
    m_operationButton->setText(m_operation);
    m_operationButton->setIcon(QIcon(QStringLiteral(":/images/") + images.value(m_operation)));
}

QString BrowseSearchBase::searchRowFilter() const
{
    return shell::QuickSearch::buildFilter(m_lookFor->currentText(), m_operation, m_searchIn->text());
}

void BrowseSearchBase::findNow()
{
    if (!ldap::FilterValue::isAttributeDescription(m_lookFor->currentText())) {
        m_status->setText(QStringLiteral("Please enter an attribute name to search for"));
        return;
    }
    m_searchFilter = searchRowFilter();
    const auto definition = m_browser ? m_browser->getConnectionDO() : nullptr;
    SearchRun::Request request;
    request.base = definition ? definition->getBaseDn() : QString();
    request.scope = 2;
    request.filter = m_searchFilter;
    request.attributes = {QStringLiteral("1.1")};
    request.sizeLimit = treeLimit();
    auto session = m_browser ? m_browser->getConn() : nullptr;
    auto *root = new QTreeWidgetItem(m_tree, {QStringLiteral("Search Results")});
    root->setData(0, dnRole, QString());
    root->setData(0, readRole, true);
    ++m_loading;
    QPointer<QTreeWidget> tree(m_tree);
    util::runThenCallback(
        this, [session, request] { return SearchRun::run(session, request); },
        [this, tree, root](SearchRun::Outcome outcome) {
            --m_loading;
            bool alive = false;
            for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
                alive = alive || *it == root;
            if (!tree || !alive)
                return;
            for (const ldap::LDAPEntry &entry : outcome.entries)
                makeItem(root, entry.getDN(), entry.getDN());
            if (outcome.sizeLimitExceeded)
                m_status->setText(QStringLiteral("Size Limit Exceeded"));
            else if (!outcome.error.isEmpty())
                m_status->setText(outcome.error);
            m_tree->clearSelection();
            root->setSelected(true);
            m_tree->scrollToItem(root);
            root->setExpanded(true);
        });
}

void BrowseSearchBase::accept()
{
    if (!m_textData)
        return;
    const QString name = m_browser ? m_browser->connectionName() : QString();
    const auto &map = ReadWriteFileSingleton::preferences().connectionSpecificMap;
    if (m_searchBase && map.contains(name)) {
        m_searchBase->clear();
        m_searchBase->addItems(ReadWriteFileSingleton::getSearchBase(name));
    }
    if (m_searchBase)
        m_searchBase->setCurrentText(*m_textData);
    ReadWriteFileSingleton::saveSearchBase(name, *m_textData);
    QDialog::accept();
}

void BrowseSearchBase::registerAsDnBrowser()
{
    valueeditor::ui::DNDialog::setBrowseHandler([](QWidget *dialog, QComboBox *target) {
        BrowseSearchBase picker(target, dialog, shell::OmbrelMainApp::currentOmbrelBrowser());
        picker.exec();
    });
}

} // namespace ombrel::search::ui
