/*
 * Builds the tree area that the directory pickers share and fills it one level at a time from
 * reads that report back through a callback. A derived picker supplies refill and expand, and
 * hands readLevel an item and a browser. The DN stored in the item says what to read, and the
 * callback then swaps the empty child for the entries or puts a new empty child back. addTreeArea
 * has to run before an item is made, because it creates the tree.
 */
#include "DirectoryPicker.h"

#include "PickerLevels.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPException.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

DirectoryPicker::DirectoryPicker(QWidget *parent)
    : QDialog(parent)
{
    setSizeGripEnabled(true);
}

DirectoryPicker::~DirectoryPicker()
{
    // The tree outlives this part of the picker (its children go with the widget): nothing it
    // signals from now on may reach the picker's own functions.
    if (m_tree)
        disconnect(m_tree, nullptr, this, nullptr);
}

// Only Cancel is wired here; the box is returned so that the derived picker can connect its
// accepted signal. The widgets are made without a parent and get one through the layout.
QDialogButtonBox *DirectoryPicker::addTreeArea(QVBoxLayout *layout, const QString &prompt)
{
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(prompt));
    header->addStretch();
    auto *bar = new QToolBar;
    QAction *refresh = bar->addAction(QIcon(QStringLiteral(":/images/Referesh_16x16.gif")), QStringLiteral("Refresh"));
    QAction *collapse = bar->addAction(QIcon(QStringLiteral(":/images/ColpseAll_16x16.gif")), QStringLiteral("Collapse All"));
    collapse->setToolTip(QStringLiteral("Collapse All"));
    QAction *up = bar->addAction(QIcon(QStringLiteral(":/images/Upl_16x16.gif")), QStringLiteral("Up"));
    up->setToolTip(QStringLiteral("Up"));
    header->addWidget(bar);
    layout->addLayout(header);

    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);
    m_status = new QLabel;
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(refresh, &QAction::triggered, this, [this] { refill(); });
    connect(collapse, &QAction::triggered, this, [this] { refill(); });
    connect(up, &QAction::triggered, this, [this] {
        const auto selected = m_tree->selectedItems();
        // A top-level item has no parent, so Up leaves the selection as it is. The blocker keeps
        // the tree from emitting itemSelectionChanged for the clearing and the new selection.
        if (!selected.isEmpty() && selected.first()->parent()) {
            const QSignalBlocker blocker(m_tree);
            m_tree->clearSelection();
            selected.first()->parent()->setSelected(true);
            m_tree->scrollToItem(selected.first()->parent());
        }
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { expand(item); });
    return buttons;
}

QTreeWidgetItem *DirectoryPicker::makeItem(QTreeWidgetItem *parent, const QString &dn, const QString &text)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(m_tree, {text});
    item->setData(0, dnRole, dn);
    item->setData(0, readRole, false);
    // An expandable item not yet read carries one empty child.
    new QTreeWidgetItem(item);
    return item;
}

// Compares addresses only and never dereferences the argument, so it can be asked about an item
// that has already been deleted.
bool DirectoryPicker::holds(const QTreeWidgetItem *item) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (*it == item)
            return true;
    }
    return false;
}

void DirectoryPicker::readLevel(QTreeWidgetItem *item, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                int maxResults)
{
    const QString dn = item->data(0, dnRole).toString();
    ++m_loading;
    const int showAfterMs = item->parent() ? PickerLevels::childShowAfterMs : PickerLevels::rootShowAfterMs;
    PickerLevels::read(this, browser, dn, maxResults, showAfterMs, [this, item, dn](const browser::LevelReader::Result &result) {
        // Counted down before the check below, so that a read whose item was dropped still ends
        // the loading state.
        --m_loading;
        // The item may be gone (Refresh) by now.
        if (!holds(item))
            return;
        const bool lost = result.failure && (result.failure->getResultCode() == ldap::LDAPException::CONNECT_ERROR
                                             || result.failure->getResultCode() == ldap::LDAPException::SERVER_DOWN);
        // A cancel after 40 entries goes to the other branch and shows those 40, while a cancel
        // after none lands here. A lost connection lands here even with entries. An empty level
        // read without cancel or failure also takes the other branch, which removes the empty
        // child and with it the expander.
        if (lost || (result.items.isEmpty() && (result.cancelled || result.failure))) {
            // Nothing read: the item keeps its expander and is read again when expanded again.
            item->setExpanded(false);
            item->setData(0, readRole, false);
            // takeChildren hands the children over to the caller, so they have to be deleted here.
            qDeleteAll(item->takeChildren());
            new QTreeWidgetItem(item);
        } else {
            qDeleteAll(item->takeChildren());
            for (const util::misc::LdapItem &child : result.items) {
                QTreeWidgetItem *made = makeItem(item, child.getDn(), PickerLevels::itemText(dn, child.getDn()));
                // A leaf (the server says it has no children) shows no expander.
                if (child.getHasChild() && child.getHasChild()->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                    // Marked as read because there is no level below it. When the server gives no
                    // answer about children, the entry keeps its empty child and can be expanded.
                    qDeleteAll(made->takeChildren());
                    made->setData(0, readRole, true);
                }
            }
        }
        PickerLevels::showOutcome(result, item, dn, m_status);
        if (result.failure)
            levelFailed(*result.failure);
    });
}

} // namespace ombrel::search::ui
