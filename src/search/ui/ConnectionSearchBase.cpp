/*
 * Picks a bind DN from a tree read over a session that belongs to this window. Items are read on
 * first expansion through a private browser built around that session, and OK copies the selected
 * DN into the caller's field. Closing the window gives up both the session and the browser.
 */
#include "ConnectionSearchBase.h"

#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "browser/OmbrelBrowser.h"
#include "shell/OmbrelMainApp.h"
#include "util/UiThread.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

ConnectionSearchBase::ConnectionSearchBase(QLineEdit *bindDnField, QWidget *parent,
                                           std::shared_ptr<connection::ConnectionDO> connectionDO,
                                           std::shared_ptr<ldap::LDAPConnection> conn)
    : DirectoryPicker(parent)
    , m_field(bindDnField)
    , m_connectionDO(std::move(connectionDO))
    , m_conn(std::move(conn))
{
    setWindowTitle(QStringLiteral("Please Select a Bind DN"));
    resize(498, 540);
    // ok stays false without a connection definition, so m_sizeLimit keeps its initial value then,
    // as it does for text that is no number or is negative.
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
    QDialogButtonBox *buttons = addTreeArea(layout, QStringLiteral("Please select an entry:"));

    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Without a chosen entry there is nothing to hand back: the window stays open.
        if (!m_textData)
            return;
        if (m_field)
            m_field->setText(*m_textData);
        accept();
    });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto selected = m_tree->selectedItems();
        // An emptied selection leaves the last chosen DN in place, so OK still returns it.
        if (!selected.isEmpty())
            m_textData = selected.first()->data(0, dnRole).toString();
    });
    refill();
}

// Covers a window destroyed without passing through done().
ConnectionSearchBase::~ConnectionSearchBase()
{
    release();
}

// Can be called repeatedly: done() and then the destructor both run it, and the reset pointer
// keeps the session from being closed twice.
void ConnectionSearchBase::release()
{
    if (m_conn) {
        // The disconnect runs on a worker with a time limit, so closing never hangs.
        shell::OmbrelMainApp::closeConnection(m_conn);
        m_conn.reset();
    }
    m_browser.reset();
}

// QDialog routes both accept() and reject() through done(), so the session is released however the
// dialog is finished.
void ConnectionSearchBase::done(int result)
{
    release();
    QDialog::done(result);
}

void ConnectionSearchBase::refill()
{
    m_tree->clear();
    const QString base = m_connectionDO ? m_connectionDO->getBaseDn() : QString();
    QTreeWidgetItem *root = makeItem(nullptr, base.isEmpty() ? QStringLiteral("RootDSE") : base,
                                     base.isEmpty() ? QStringLiteral("RootDSE") : base);
    root->setExpanded(true);
}

void ConnectionSearchBase::expand(QTreeWidgetItem *item)
{
    // Once release() has cleared m_conn, an expansion reads nothing. The item is not marked as
    // read in that case either.
    if (item->data(0, readRole).toBool() || !m_conn)
        return;
    item->setData(0, readRole, true);
    // The reads go through the tab's level reader, over a browser of the anonymous session
    // that belongs to this window alone.
    if (!m_browser)
        m_browser = std::make_shared<browser::OmbrelBrowser>(m_connectionDO, m_conn, false, true);
    // The browser is created at the first level read and reused for later ones.
    readLevel(item, m_browser, m_sizeLimit);
}

} // namespace ombrel::search::ui
