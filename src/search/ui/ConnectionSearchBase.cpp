#include "ConnectionSearchBase.h"

#include "SearchResultTab.h"

#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "PickerLevels.h"
#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"
#include "util/UiThread.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

namespace {
constexpr int searchDnRole = Qt::UserRole;
constexpr int searchReadRole = Qt::UserRole + 1;
} // namespace

ConnectionSearchBase::ConnectionSearchBase(QLineEdit *bindDnField, QWidget *parent,
                                           std::shared_ptr<connection::ConnectionDO> connectionDO,
                                           std::shared_ptr<ldap::LDAPConnection> conn)
    : QDialog(parent)
    , m_field(bindDnField)
    , m_connectionDO(std::move(connectionDO))
    , m_conn(std::move(conn))
{
    setWindowTitle(QStringLiteral("Please Select a Bind DN"));
    setSizeGripEnabled(true);
    resize(498, 540);
    bool ok = false;
    const int limit = m_connectionDO ? m_connectionDO->getEntryCountLimit().trimmed().toInt(&ok) : 0;
    if (ok && limit >= 0)
        m_sizeLimit = limit;

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Select a Bind DN"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *message = new QLabel(QStringLiteral(
        "The entries are populated using anonymous authentication, if the ldap server you are connecting to does not "
        "allow anonymous users to view directory entries you may not see any entries here."));
    message->setWordWrap(true);
    layout->addWidget(message);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Please select an entry:")));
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

    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Without a chosen entry there is nothing to hand back: the window stays open.
        if (!m_textData)
            return;
        if (m_field)
            m_field->setText(*m_textData);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(refresh, &QAction::triggered, this, &ConnectionSearchBase::initializeTree);
    connect(collapse, &QAction::triggered, this, &ConnectionSearchBase::initializeTree);
    connect(up, &QAction::triggered, this, [this] {
        const auto selected = m_tree->selectedItems();
        if (!selected.isEmpty() && selected.first()->parent()) {
            const QSignalBlocker blocker(m_tree);
            m_tree->clearSelection();
            selected.first()->parent()->setSelected(true);
            m_tree->scrollToItem(selected.first()->parent());
        }
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, &ConnectionSearchBase::expand);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto selected = m_tree->selectedItems();
        if (!selected.isEmpty())
            m_textData = selected.first()->data(0, searchDnRole).toString();
    });
    initializeTree();
}

ConnectionSearchBase::~ConnectionSearchBase()
{
    release();
}

void ConnectionSearchBase::release()
{
    if (m_conn) {
        // The disconnect runs on a worker with a time limit, so closing never hangs.
        shell::OmbrelMainApp::closeConnection(m_conn);
        m_conn.reset();
    }
    m_browser.reset();
}

void ConnectionSearchBase::done(int result)
{
    release();
    QDialog::done(result);
}

QTreeWidgetItem *ConnectionSearchBase::makeItem(QTreeWidgetItem *parent, const QString &dn, const QString &text)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(m_tree, {text});
    item->setData(0, searchDnRole, dn);
    item->setData(0, searchReadRole, false);
    new QTreeWidgetItem(item);
    return item;
}

void ConnectionSearchBase::initializeTree()
{
    m_tree->clear();
    const QString base = m_connectionDO ? m_connectionDO->getBaseDn() : QString();
    QTreeWidgetItem *root = makeItem(nullptr, base.isEmpty() ? QStringLiteral("RootDSE") : base,
                                     base.isEmpty() ? QStringLiteral("RootDSE") : base);
    root->setExpanded(true);
}

void ConnectionSearchBase::expand(QTreeWidgetItem *item)
{
    if (item->data(0, searchReadRole).toBool() || !m_conn)
        return;
    item->setData(0, searchReadRole, true);
    const QString dn = item->data(0, searchDnRole).toString();
    // The reads go through the tab's level reader, over a browser of the anonymous session
    // that belongs to this window alone.
    if (!m_browser)
        m_browser = std::make_shared<browser::OmbrelBrowser>(m_connectionDO, m_conn, false, true);
    ++m_loading;
    PickerLevels::read(this, m_browser, dn, m_sizeLimit, [this, item, dn](const browser::LevelReader::Result &result) {
        --m_loading;
        bool alive = false;
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            alive = alive || *it == item;
        if (!alive)
            return;
        qDeleteAll(item->takeChildren());
        for (const util::misc::LdapItem &child : result.items) {
            QTreeWidgetItem *made = makeItem(item, child.getDn(), PickerLevels::itemText(dn, child.getDn()));
            if (child.getHasChild() && child.getHasChild()->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                qDeleteAll(made->takeChildren());
                made->setData(0, searchReadRole, true);
            }
        }
        PickerLevels::showOutcome(result, item, dn, m_status);
    });
}

} // namespace ombrel::search::ui
