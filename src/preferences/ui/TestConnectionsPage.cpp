/*
 * Edits host and port of two test servers, with one lambda building the same block of controls for
 * each. The constructor copies the record into the fields, restoreDefaults() fills the fields
 * alone, and apply() writes all four values or none. The description label doubles as the place
 * for error messages.
 */
#include "TestConnectionsPage.h"

#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ombrel::preferences::ui {

using singletons::ReadWriteFileSingleton;

TestConnectionsPage::TestConnectionsPage(QWidget *parent)
    : PreferencePage(QStringLiteral("Test Connection"), paddedApply, parent)
{
    setObjectName(id());
    const Preferences &p = ReadWriteFileSingleton::preferences();
    m_description = new QLabel(description, this);
    m_description->setObjectName(QStringLiteral("descriptionLine"));
    body()->addWidget(m_description);

    auto *grid = new QGridLayout;
    int row = 0;
    // Host and port are references to member pointers, so each call fills the members it is given.
    // The shared row counter advances by three a call: heading, host and port take rows 0 to 2 for
    // the first server and 3 to 5 for the second.
    const auto server = [&](const QString &title, QLineEdit *&host, QComboBox *&port, const QString &hostText,
                             const QString &portText) {
        auto *heading = new QLabel(title, this);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, row++, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Hostname:"), this), row, 0);
        host = new QLineEdit(hostText, this);
        grid->addWidget(host, row++, 1);
        grid->addWidget(new QLabel(QStringLiteral("Port:"), this), row, 0);
        port = new QComboBox(this);
        // Has to come before setEditText(), which acts only on an editable box. The text in turn
        // is set after addItems(), because the first item added to an empty box becomes the
        // current text.
        port->setEditable(true);
        port->addItems({QStringLiteral("389"), QStringLiteral("636")});
        // The stored text shows even when it is not one of the items.
        port->setEditText(portText);
        grid->addWidget(port, row++, 1);
    };
    server(QStringLiteral("Test Server1 (Non-SSL)"), m_host1, m_port1, p.testServer1HostName, p.testServer1Port);
    server(QStringLiteral("Test Server2 (SSL)"), m_host2, m_port2, p.testServer2HostName, p.testServer2Port);
    m_host1->setObjectName(QStringLiteral("host1"));
    m_host2->setObjectName(QStringLiteral("host2"));
    grid->setColumnStretch(1, 1);
    body()->addLayout(grid);
    finish();
}

bool TestConnectionsPage::apply()
{
    // Returns false in every case, so a check can report and leave apply() in one statement.
    const auto refuse = [this](const QString &text) {
        m_description->setText(text);
        QPalette red = m_description->palette();
        red.setColor(QPalette::WindowText, util::ui::SWTResourceManager::getColor(255, 0, 0));
        m_description->setPalette(red);
        return false;
    };
    // Compared with the empty text exactly, without trimming.
    if (m_host1->text().isEmpty())
        return refuse(QStringLiteral("Please provide host name for test server1"));
    if (m_host2->text().isEmpty())
        return refuse(QStringLiteral("Please provide host name for test server2"));
    // Reached only with both hosts filled, so a refused second host leaves the first server's
    // values unstored as well.
    Preferences &p = ReadWriteFileSingleton::preferences();
    p.testServer1HostName = m_host1->text();
    p.testServer1Port = m_port1->currentText();
    p.testServer2HostName = m_host2->text();
    p.testServer2Port = m_port2->currentText();
    return true;
}

void TestConnectionsPage::restoreDefaults()
{
    m_host1->setText(Preferences::testServerHostName());
    m_port1->setEditText(QStringLiteral("389"));
    m_host2->setText(Preferences::testServerHostName());
    m_port2->setEditText(QStringLiteral("636"));
}

} // namespace ombrel::preferences::ui
