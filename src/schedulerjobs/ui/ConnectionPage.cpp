/*
 * Shows and edits the host, port, protocol, SSL and referral settings of a connection definition,
 * and can try them out against the server. The constructor fills the widgets from the definition,
 * and canFlipToNextPage writes them back once the required fields have text. A connection test
 * works on a definition of its own, so testing alone changes nothing in the edited one. m_running
 * and m_monitor track the one test that may be under way, and editing a tested setting clears the
 * result shown.
 */
#include "ConnectionPage.h"

#include "connection/ConnectionDO.h"
#include "connection/ui/ButtonOperation.h"
#include "messagebox/Messages.h"
#include "progressmonitor/Job.h"
#include "progressmonitor/TestConnectionOperation.h"
#include "progressmonitor/ui/WidgetResultButton.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "preferences/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace ombrel::schedulerjobs::ui {

ConnectionPage::ConnectionPage(std::shared_ptr<connection::ConnectionDO> definition)
    : ScheduleWizardPage(QStringLiteral("ConnectionPage"), QStringLiteral("Connection Parameters"),
                         QStringLiteral("Please click 'Next' to continue")),
      hostName(new QComboBox), port(new QComboBox), protocol(new QComboBox),
      enableReferralsButton(new QCheckBox(QStringLiteral("Enable Referrals"))),
      useSSL(new QCheckBox(QStringLiteral("Use SSL/TLS"))),
      testConnectionButton(new QPushButton(QStringLiteral("Test Connection"))), connectionDO(std::move(definition)),
      m_bar(new QProgressBar), m_testReason(new QLabel)
{
    auto *frame = new QGroupBox(QStringLiteral("Host Parameters"));
    auto *grid = new QGridLayout(frame);
    // The protocol offers its two versions only; host and port take typed text.
    for (QComboBox *box : {hostName, port})
        box->setEditable(true);
    hostName->setObjectName(QStringLiteral("hostName"));
    port->setObjectName(QStringLiteral("port"));
    protocol->setObjectName(QStringLiteral("protocol"));
    testConnectionButton->setObjectName(QStringLiteral("testConnectionButton"));
    testConnectionButton->setFlat(true);
    hostName->setMinimumWidth(355);
    grid->addWidget(new QLabel(QStringLiteral("Hostname:")), 0, 0);
    grid->addWidget(hostName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Port:")), 1, 0);
    grid->addWidget(port, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Protocol:")), 1, 2);
    grid->addWidget(protocol, 1, 3);
    grid->addWidget(enableReferralsButton, 2, 1);
    grid->addWidget(useSSL, 2, 2);
    grid->addWidget(testConnectionButton, 2, 3);
    content()->addWidget(frame);
    m_bar->setVisible(false);
    content()->addWidget(m_bar);
    m_testReason->setObjectName(QStringLiteral("testConnectionReason"));
    m_testReason->setWordWrap(true);
    m_testReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_testReason->hide();
    content()->addWidget(m_testReason);
    content()->addStretch(1);

    // Adding items to an empty box selects the first one. A page without a definition thus starts
    // with the first remembered host, "LDAP v3" and port 389.
    hostName->addItems(singletons::ReadWriteFileSingleton::preferences().hostNames);
    protocol->addItems({QStringLiteral("LDAP v3"), QStringLiteral("LDAP v2")});
    port->addItems({QStringLiteral("389"), QStringLiteral("636")});
    if (connectionDO) {
        // A stored protocol that is not in the list gives -1, and the box stays on "LDAP v3";
        // "LDAP v2" gives index 1.
        if (const int index = protocol->findText(connectionDO->getProtocol()); index >= 0)
            protocol->setCurrentIndex(index);
        // Sets the text and not an index, so a port or host outside the list is shown as stored.
        // An empty stored value also replaces the preselected entry.
        port->setEditText(connectionDO->getPort());
        hostName->setEditText(connectionDO->getHostName());
        useSSL->setChecked(connectionDO->isSsl());
        enableReferralsButton->setChecked(connectionDO->isEnableReferals());
    }
    // Connected only after the fields are filled, so that loading the definition does not set off
    // the handlers.
    for (QComboBox *box : {hostName, port}) {
        connect(box, &QComboBox::editTextChanged, this, [this] { resetTestCaption(); });
    }
    connect(protocol, &QComboBox::currentTextChanged, this, [this] { resetTestCaption(); });
    connect(useSSL, &QCheckBox::clicked, this, [this] { resetTestCaption(); });
    connect(enableReferralsButton, &QCheckBox::clicked, this, [this] { updateButtons(); });
    connect(testConnectionButton, &QPushButton::clicked, this, [this] { testConnection(); });
}

ConnectionPage::~ConnectionPage()
{
    // m_monitor stays set after a test has ended, so m_running decides whether there is still
    // something to cancel.
    if (m_monitor && m_running)
        m_monitor->cancel();
}

// Both a check and a commit: a successful call stores the widgets' values in the definition. The
// first empty field decides the message, in the order host, port, protocol.
bool ConnectionPage::canFlipToNextPage()
{
    if (hostName->currentText().isEmpty()) {
        updateStatus(QStringLiteral("Hostname must be specified"));
        return false;
    }
    if (port->currentText().isEmpty()) {
        updateStatus(QStringLiteral("Port must be specified"));
        return false;
    }
    if (protocol->currentText().isEmpty()) {
        updateStatus(QStringLiteral("Protocol must be specified."));
        return false;
    }
    // Reached only when all three texts are present, so a refused page leaves the definition as it
    // was.
    connectionDO->setProtocol(protocol->currentText());
    connectionDO->setPort(port->currentText());
    connectionDO->setHostName(hostName->currentText());
    connectionDO->setSsl(useSSL->isChecked());
    connectionDO->setEnableReferals(enableReferralsButton->isChecked());
    // Clears the message that an earlier refused call left.
    updateStatus(QString());
    return true;
}

// A shown test result holds only for the settings it was made with, so an edit takes back the
// caption, the tooltip and the reason text.
void ConnectionPage::resetTestCaption()
{
    testConnectionButton->setText(QStringLiteral("Test Connection"));
    testConnectionButton->setToolTip(QString());
    m_testReason->clear();
    m_testReason->hide();
    updateButtons();
}

void ConnectionPage::testConnection()
{
    // The button, the bar and m_monitor serve a single test, so a second one must wait for the
    // first to end.
    if (m_running)
        return;
    // Copied now because the field stays editable during the test. The completion callback below
    // must record the host that was tested, not the one typed since.
    const QString host = hostName->currentText();
    if (host.isEmpty()) {
        messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                                QStringLiteral("Please enter Hostname (Server Name)"),
                                                QStringLiteral("Hostname (Server Name) must be specified"));
        return;
    }
    // A definition for the test only; the test always reaches the server (an open tab to the
    // same host says nothing about the port typed here).
    auto definition = std::make_shared<connection::ConnectionDO>();
    definition->setProtocol(protocol->currentText());
    definition->setPort(port->currentText());
    definition->setHostName(host);
    definition->setSsl(useSSL->isChecked());
    definition->setEnableReferals(enableReferralsButton->isChecked());
    // This limit and the timeout belong to the test alone and never reach the edited definition.
    definition->setEntryCountLimit(QStringLiteral("1"));
    definition->setTimeout(QStringLiteral("20"));
    testConnectionButton->setIcon(QIcon());
    testConnectionButton->setText(QStringLiteral("Testing, Please wait.."));
    auto result = std::make_shared<progressmonitor::WidgetResultButton>(testConnectionButton, m_testReason);
    // The operation gets only a bare pointer to the result object. The job's function below
    // captures the shared pointer as well, which keeps the object alive as long as the function
    // exists.
    auto operation = std::make_shared<progressmonitor::TestConnectionOperation>(definition, result.get());
    const auto job = progressmonitor::Job::fromFunction(
        operation->name(), [operation, result](progressmonitor::JobMonitor &monitor) { operation->run(monitor); });
    // Set before the start, so that the callback's reset to false is the last word however soon it
    // runs.
    m_running = true;
    m_monitor = connection::ui::ButtonOperation::start(this, {testConnectionButton, m_bar, nullptr}, job, [this, host] {
        m_running = false;
        // The callback is told no outcome, so the host joins the list whether or not the server
        // answered. Case counts here: "dc1" and "DC1" become two entries.
        if (hostName->findText(host, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            // Changing the edit text would emit editTextChanged, and resetTestCaption would then
            // wipe the result of this test.
            const QSignalBlocker block(hostName);
            // The first item added to an empty list becomes the current one and replaces the typed
            // text. If "dc1" was tested and "dc2" typed meanwhile, the field must still show "dc2"
            // afterwards.
            const QString shown = hostName->currentText();
            hostName->addItem(host);
            hostName->setEditText(shown);
        }
        singletons::ReadWriteFileSingleton::sethostNames(host);
    });
}

} // namespace ombrel::schedulerjobs::ui
