/*
 * Builds one set of connection controls for two uses, the wizard and the properties dialog, and
 * m_mode decides which extras and checks are active. Edits run through dialogChanged(), which
 * works out the messages and completeness and then tells the wizard. Test and fetch copy the
 * fields into a temporary definition and hand a job to ButtonOperation; a callback brings the
 * result back into the widgets. Both share m_running, so one has to end before the other can
 * start.
 */
#include "ConnectionWizardPage1.h"

#include "ButtonOperation.h"

#include "connection/ConnectionDO.h"
#include "connection/ConnectionNames.h"
#include "messagebox/Messages.h"
#include "messagebox/ui/SSLPortChangeDialog.h"
#include "preferences/Preferences.h"
#include "progressmonitor/BaseDNOperation.h"
#include "progressmonitor/TestConnectionOperation.h"
#include "progressmonitor/ui/WidgetResultButton.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/SWTResourceManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace ombrel::connection::ui {

namespace {

// Hands the keyboard back to the field the user went to the first time the watched window
// is activated without the user's doing (a platform that activates every window it shows).
class FocusStaysBehind : public QObject
{
public:
    // The parent owns the filter, so it goes away together with the watched window.
    FocusStaysBehind(QObject *parent, QPointer<QWidget> field) : QObject(parent), m_field(std::move(field)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Answers just the first activation; if the user activates the window later, it keeps the
        // activation.
        if (event->type() == QEvent::WindowActivate && !m_done) {
            m_done = true;
            if (QWidget *field = m_field.data()) {
                QWidget *back = field->window();
                // Queued so that the activation under way is finished before it is reversed. With
                // the field as context, Qt drops the call if the field is destroyed first.
                QMetaObject::invokeMethod(
                    field,
                    [field, back] {
                        back->activateWindow();
                        field->setFocus(Qt::OtherFocusReason);
                    },
                    Qt::QueuedConnection);
            }
        }
        // The filter only watches: the event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    // Turns null when the field is deleted, and then no focus is handed back.
    QPointer<QWidget> m_field;
    bool m_done = false;
};

} // namespace

using singletons::ReadWriteFileSingleton;

namespace {

// NoInsert keeps Return from adding typed text to the list; entries come from code alone, such as
// the host added after a test.
QComboBox *editableCombo()
{
    auto *c = new QComboBox;
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Only the two protocol versions mean anything: the box offers them and takes no typed text.
QComboBox *protocolChoice()
{
    auto *c = new QComboBox;
    c->addItems({QStringLiteral("LDAP v3"), QStringLiteral("LDAP v2")});
    return c;
}

// Empty entries in the saved list are skipped, so the name checks get real names only.
QStringList savedNames()
{
    QStringList names;
    for (const auto &c : ReadWriteFileSingleton::getConnectionList())
        if (c)
            names << c->getConnectionName();
    return names;
}

} // namespace

// Most controls are made without a parent and are adopted when the layouts take them. Signals are
// connected after the host list is filled, so filling it doesn't start the checks.
ConnectionWizardPage1::ConnectionWizardPage1(Mode mode, QWidget *parent)
    : QWizardPage(parent),
      m_mode(mode),
      connectionName(new QLineEdit),
      hostName(editableCombo()),
      port(editableCombo()),
      protocol(protocolChoice()),
      baseDn(editableCombo()),
      useSSL(new QCheckBox(QStringLiteral("Use SSL/TLS"))),
      fetchDnsButton(new QPushButton(QStringLiteral("Fetch Base DNs"))),
      testConnectionButton(new QPushButton(QStringLiteral("Test Connection"))),
      // A child from the start: the properties dialog never puts it in the layout.
      messageLabel(new QLabel(this)),
      testConnectionReason(new QLabel), progressLabel(new QLabel),
      progressBar(new QProgressBar)
{
    setObjectName(QStringLiteral("New Connection"));
    setTitle(QStringLiteral("New Connection"));
    setSubTitle(QStringLiteral("Click Next to continue.."));
    setPixmap(QWizard::LogoPixmap,
              util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::connection"),
                                                     QStringLiteral("images/NewConnection.png")));
    connectionName->setObjectName(QStringLiteral("connectionName"));
    hostName->setObjectName(QStringLiteral("hostName"));
    port->setObjectName(QStringLiteral("port"));
    protocol->setObjectName(QStringLiteral("protocol"));
    baseDn->setObjectName(QStringLiteral("baseDn"));
    useSSL->setObjectName(QStringLiteral("useSSL"));
    fetchDnsButton->setObjectName(QStringLiteral("fetchDnsButton"));
    testConnectionButton->setObjectName(QStringLiteral("testConnectionButton"));
    fetchDnsButton->setFlat(true);
    testConnectionButton->setFlat(true);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    testConnectionReason->setObjectName(QStringLiteral("testConnectionReason"));
    testConnectionReason->setWordWrap(true);
    testConnectionReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    testConnectionReason->hide();
    progressLabel->setObjectName(QStringLiteral("progressLabel"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->hide();
    progressLabel->hide();

    auto *grid = new QGridLayout(this);
    // The row advances with the last widget of a line, so a line left out leaves no gap: the
    // connection name is in row 1 below the wizard's message, but in row 0 in the properties
    // dialog.
    int row = 0;
    if (m_mode == Mode::Wizard)
        grid->addWidget(messageLabel, row++, 0, 1, 2);
    else
        messageLabel->hide();
    grid->addWidget(new QLabel(QStringLiteral("Connection Name:")), row, 0);
    grid->addWidget(connectionName, row++, 1);

    auto *group = new QGroupBox(QStringLiteral("Host Parameters"));
    auto *g = new QGridLayout(group);
    g->setContentsMargins(10, 10, 10, 10);
    int r = 0;
    const QColor hintColour = palette().color(QPalette::Highlight);
    const auto hint = [&](const QString &text) {
        auto *l = new QLabel(text);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, hintColour);
        l->setPalette(p);
        return l;
    };
    if (m_mode == Mode::Wizard) {
        lblEnterServerName = hint(QStringLiteral("Enter Server Name or IP Address in the Hostname field"));
        g->addWidget(lblEnterServerName, r++, 1, 1, 3);
    }
    g->addWidget(new QLabel(QStringLiteral("Hostname:")), r, 0);
    g->addWidget(hostName, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Port:")), r, 0);
    g->addWidget(port, r, 1);
    auto *protocolLabel = new QLabel(QStringLiteral("Protocol:"));
    protocolLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(protocolLabel, r, 2);
    g->addWidget(protocol, r++, 3);
    if (m_mode == Mode::Wizard) {
        lblLeaveBaseDn = hint(QStringLiteral("Base DN is Optional. To target all OUs leave the base DN blank (Most "
                                             "Common)                 "));
        g->addWidget(lblLeaveBaseDn, r++, 1, 1, 3);
    }
    g->addWidget(new QLabel(QStringLiteral("Base DN:")), r, 0);
    g->addWidget(baseDn, r++, 1, 1, 3);
    g->addWidget(fetchDnsButton, r, 1);
    g->addWidget(testConnectionButton, r++, 3);
    grid->addWidget(group, row++, 0, 1, 2);
    grid->addWidget(useSSL, row++, 0, 1, 2);
    grid->addWidget(testConnectionReason, row++, 0, 1, 2);
    grid->addWidget(progressLabel, row++, 0, 1, 2);
    grid->addWidget(progressBar, row++, 0, 1, 2);
    // The empty row after the last one takes up spare height, which keeps the controls together at
    // the top.
    grid->setRowStretch(row, 1);

    if (m_mode == Mode::Wizard) {
        // Filling an empty combo box selects its first entry, so the selection and text are
        // cleared again; otherwise the page would open with a host from the history.
        hostName->addItems(ReadWriteFileSingleton::gethostNames());
        hostName->setCurrentIndex(-1);
        hostName->clearEditText();
    }

    // The check runs before the signal, so a listener that asks for the messages or completeness
    // gets the new state.
    connect(connectionName, &QLineEdit::textChanged, this, [this] {
        dialogChanged();
        Q_EMIT fieldsChanged();
    });
    // A changed server value makes the last test or fetch result out of date, so the wizard puts
    // the captions back. A changed connection name doesn't affect the result and leaves them
    // alone.
    const auto serverChanged = [this] {
        dialogChanged();
        if (m_mode == Mode::Wizard)
            resetCaptions();
        Q_EMIT fieldsChanged();
    };
    for (QComboBox *c : {hostName, port})
        connect(c, &QComboBox::editTextChanged, this, serverChanged);
    connect(protocol, &QComboBox::currentTextChanged, this, serverChanged);
    // No fieldsChanged here, because the base DN is not among the values the check reads.
    connect(baseDn, &QComboBox::editTextChanged, this, [this] { dialogChanged(); });
    if (m_mode == Mode::Wizard) {
        // The TLS tip waits for a whole port: it opens once the field is left (or Return
        // pressed) or a port is chosen from the list, never while digits are typed, which
        // its window would take. It opens after the focus has moved on.
        const auto tipLater = [this] {
            QMetaObject::invokeMethod(
                this, [this] { showPortTip(); }, Qt::QueuedConnection);
        };
        // Choosing from the list and then leaving the field can queue the tip twice; tipDisplayed
        // lets only one through.
        connect(port->lineEdit(), &QLineEdit::editingFinished, this, tipLater);
        connect(port, &QComboBox::activated, this, tipLater);
    }
    connect(fetchDnsButton, &QPushButton::clicked, this, [this] { fetchBaseDns(); });
    connect(testConnectionButton, &QPushButton::clicked, this, [this] { testConnection(); });

    // The defaults are set with signals blocked, so the first check has to be called by hand.
    setDefaultValues();
    dialogChanged();
}

ConnectionWizardPage1::~ConnectionWizardPage1()
{
    // Asks a running job to stop; it doesn't wait for the job to end.
    cancelOperation();
}

void ConnectionWizardPage1::setDefaultValues()
{
    // Without the blockers, clearing and refilling the port would run the check on half-set
    // values. A caller therefore runs dialogChanged() afterwards, as the constructor does.
    const QSignalBlocker blockProtocol(protocol);
    const QSignalBlocker blockPort(port);
    protocol->setCurrentIndex(0);  // "LDAP v3"
    // Clearing first keeps a repeated call from listing 389 and 636 twice.
    port->clear();
    port->addItems({QStringLiteral("389"), QStringLiteral("636")});
    port->setEditText(QStringLiteral("389"));
    // The properties dialog keeps the name that is in the field; only a new connection gets a
    // proposed one.
    if (m_mode == Mode::Wizard) {
        const QSignalBlocker blockName(connectionName);
        connectionName->setText(ConnectionNames::proposeNewConnectionName(savedNames()));
    }
}

bool ConnectionWizardPage1::isComplete() const
{
    // In the properties dialog dialogChanged() returns early and m_complete stays false, so the
    // mode has to answer here.
    return m_mode == Mode::Properties || m_complete;
}

void ConnectionWizardPage1::dialogChanged()
{
    if (m_mode != Mode::Wizard)
        return;
    // The old state is kept so that the guard, which runs on every return below, can signal a real
    // change only. QWizard reacts to completeChanged by asking isComplete() again and updating its
    // buttons.
    const bool wasComplete = m_complete;
    const auto finish = qScopeGuard([this, wasComplete] {
        showMessages();
        if (wasComplete != m_complete)
            Q_EMIT completeChanged();
    });
    const ConnectionNames::Check check = ConnectionNames::checkPage(
        {connectionName->text(), hostName->currentText(), port->currentText(), protocol->currentText()}, savedNames());
    if (check.ok()) {
        m_errorMessage.clear();
        m_message.clear();
        m_complete = true;
        return;
    }
    m_complete = false;
    // The plain message is left as it was: showMessages() puts the error in front of it.
    if (check.isError) {
        m_errorMessage = check.message;
        return;
    }
    // A missing name keeps an error shown before; the other missing values clear it.
    if (check.message != QLatin1String("Connection Name must be specified"))
        m_errorMessage.clear();
    // If an error was kept for a missing name, this text is stored but stays hidden behind that
    // error until a later check clears it.
    m_message = check.message;
}

void ConnectionWizardPage1::showPortTip()
{
    // Not once the wizard has closed (a Finish that took the focus from the port).
    if (m_mode != Mode::Wizard || tipDisplayed || !window()->isVisible()
        || !ReadWriteFileSingleton::preferences().showSSLTip
        || !ConnectionNames::portTipDue(port->currentText(), useSSL->isChecked()))
        return;
    // Set before the window opens and not reset when it closes, so later calls end at the test
    // above.
    tipDisplayed = true;
    // The tip opens after the user has moved on to another field and may already be typing
    // there: it shows beside the wizard without taking the keyboard, and its buttons answer
    // the mouse. A platform that activates every new window anyway gets the activation back
    // at once, to the field the user went to, so no key typed meanwhile is lost.
    const QPointer<QWidget> wentTo = QApplication::focusWidget();
    // Nothing here keeps the pointer: the tip deletes itself when closed, or goes with the wizard
    // window that is its parent.
    auto *tip = new messagebox::ui::SSLPortChangeDialog(window());
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->setWindowModality(Qt::NonModal);
    tip->setAttribute(Qt::WA_ShowWithoutActivating);
    // Changing window flags hides a window in Qt, so this has to come before show().
    tip->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // Installed before show(), since showing the tip can bring the very activation the filter
    // waits for.
    tip->installEventFilter(new FocusStaysBehind(tip, wentTo));
    tip->show();
}

void ConnectionWizardPage1::showMessages()
{
    // An error wins over the plain message. Both are kept, so the plain one is there again as soon
    // as the error is cleared.
    const bool error = !m_errorMessage.isEmpty();
    messageLabel->setText(error ? m_errorMessage : m_message);
    messageLabel->setStyleSheet(error ? QStringLiteral("color: red") : QString());
}

// Removes the last result, which belonged to the server values before the edit. The reason label
// is hidden as well as emptied so that it takes no room in the layout.
void ConnectionWizardPage1::resetCaptions()
{
    testConnectionButton->setText(QStringLiteral("Test Connection"));
    testConnectionButton->setToolTip(QString());
    testConnectionReason->clear();
    testConnectionReason->hide();
    fetchDnsButton->setText(QStringLiteral("Fetch Base DNs"));
}

// Copies the fields on the UI thread, so the worker gets plain values and needs no widget. The
// entry limit depends on the caller: 100 for a fetch, 1 for a test.
std::shared_ptr<ConnectionDO> ConnectionWizardPage1::temporaryDefinition(const QString &entryCountLimit) const
{
    auto d = std::make_shared<ConnectionDO>();
    d->setBaseDn(baseDn->currentText());
    d->setProtocol(protocol->currentText());
    d->setPort(port->currentText());
    d->setHostName(hostName->currentText());
    d->setConnectionName(connectionName->text());
    d->setSsl(useSSL->isChecked());
    d->setTimeout(temporaryTimeout);
    d->setEntryCountLimit(entryCountLimit);
    return d;
}

// Not a plain query: when the host is empty it also shows the error, so it is asked only when a
// run is really about to start.
bool ConnectionWizardPage1::hostMissing()
{
    if (!hostName->currentText().isEmpty())
        return false;
    messagebox::Messages::current()->notify(messagebox::Messages::Severity::Error,
                                            QStringLiteral("Please enter Hostname (Server Name)"),
                                            QStringLiteral("Hostname (Server Name) must be specified"));
    return true;
}

void ConnectionWizardPage1::fetchBaseDns()
{
    if (m_running || (m_mode == Mode::Wizard && hostMissing()))
        return;
    // The definition must be taken before the box is cleared, or it would always carry an empty
    // base DN.
    const auto definition = temporaryDefinition(QStringLiteral("100"));
    baseDn->clear();
    auto result = std::make_shared<progressmonitor::WidgetResultButton>(fetchDnsButton);
    auto operation = std::make_shared<progressmonitor::BaseDNOperation>(definition, result.get());
    // The properties dialog offers the naming contexts as the server lists them and selects
    // the first: the server's own main context (on Active Directory the domain, where the
    // sorted list would start with the configuration partition). The wizard sorts them.
    if (m_mode == Mode::Properties)
        operation->order = progressmonitor::BaseDNOperation::NamingContextOrder::AsServerReturned;
    // The operation holds only a raw pointer to the result object, so the job's function captures
    // both and keeps the result alive as long as the operation can run.
    const auto job = progressmonitor::Job::fromFunction(
        operation->name(), [operation, result](progressmonitor::JobMonitor &monitor) { operation->run(monitor); });
    // Set before the start, so that the reset in the callback is the later of the two.
    m_running = true;
    m_monitor = ButtonOperation::start(this, {fetchDnsButton, progressBar, progressLabel}, job, [this, operation] {
        m_running = false;
        // Without a list there is nothing to offer, and the box is left as it is.
        if (!operation->baseDNList)
            return;
        for (const auto &item : *operation->baseDNList)
            baseDn->addItem(item.dn);
        if (baseDn->count() > 0)
            baseDn->setCurrentIndex(0);
    });
}

void ConnectionWizardPage1::testConnection()
{
    if (m_running)
        return;
    if (m_mode == Mode::Wizard && hostMissing())
        return;
    const auto definition = temporaryDefinition(QStringLiteral("1"));
    testConnectionButton->setIcon(QIcon());
    testConnectionButton->setText(QStringLiteral("Testing, Please wait.."));
    if (definition->getHostName().isEmpty())
        return;
    auto result = std::make_shared<progressmonitor::WidgetResultButton>(testConnectionButton, testConnectionReason);
    auto operation = std::make_shared<progressmonitor::TestConnectionOperation>(definition, result.get());
    const auto job = progressmonitor::Job::fromFunction(
        operation->name(), [operation, result](progressmonitor::JobMonitor &monitor) { operation->run(monitor); });
    // Remembered now, because the user can edit the field while the test runs; the history must
    // get the host that was tested.
    const QString host = definition->getHostName();
    m_running = true;
    m_monitor = ButtonOperation::start(this, {testConnectionButton, progressBar, progressLabel}, job, [this, host] {
        m_running = false;
        // Comes before the early return below, so the reason gets its room for hosts already
        // listed too.
        makeRoomForReason();
        // A host tested for the first time joins the drop-down and heads the history.
        if (hostName->findText(host, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            return;
        // Adding the host and restoring the text would otherwise count as a server change, and in
        // the wizard resetCaptions() would wipe the result just shown.
        const QSignalBlocker block(hostName);
        // Adding to an empty list selects the new entry and overwrites the field, so the text the
        // user sees is saved and put back.
        const QString shown = hostName->currentText();
        hostName->addItem(host);
        hostName->setEditText(shown);
        ReadWriteFileSingleton::sethostNames(host);
    });
}

void ConnectionWizardPage1::makeRoomForReason()
{
    // The reason's lines come below the fields: the window grows by what they need instead of
    // squeezing the fields above them (the window was sized before the reason was there).
    if (testConnectionReason->isHidden() || !layout())
        return;
    // Wrapped labels need more height the narrower the page is, so the height is asked for the
    // present width when the layout supports that.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalMinimumSize().height();
    if (needed <= height())
        return;
    QWidget *top = window();
    // The window grows by the page's shortfall, not to the page's height: a page of 400 that needs
    // 460 takes a window of 520 to 580. The width stays the same.
    top->resize(top->width(), top->height() + needed - height());
}

void ConnectionWizardPage1::cancelOperation()
{
    // The monitor is kept after a run ends, so m_running tells whether there is anything to
    // cancel. The flag itself is cleared by the run's callback, not here.
    if (m_monitor && m_running)
        m_monitor->cancel();
}

} // namespace ombrel::connection::ui
