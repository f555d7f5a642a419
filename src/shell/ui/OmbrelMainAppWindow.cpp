#include "OmbrelMainAppWindow.h"

#include "BrowserTabFrame.h"
#include "CommandRegistry.h"
#include "HelpLinks.h"
#include "NotBuiltYet.h"
#include "OmbrelAdminReportsSplashWindow.h"
#include "WelcomeTab.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "messagebox/ui/ApplicationExitDialog.h"
#include "preferences/Preferences.h"
#include "progressmonitor/ui/CreateTestConnectionWindow.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "util/ui/BorderLayout.h"
#include "util/ui/IconCache.h"
#include "util/ui/SWTResourceManager.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace ombrel::shell::ui {

using singletons::ReadWriteFileSingleton;
using util::ui::SWTResourceManager;

namespace {

const QString anchor = QStringLiteral("ombrel::shell::OmbrelMainApp");
QPointer<OmbrelMainAppWindow> g_instance;

QIcon image(const QString &path)
{
    return QIcon(SWTResourceManager::getImage(anchor, path));
}

void setBackground(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Runs a UI handler so that no exception leaves it: a failure is written to the error
// output and shown to the user.
template<typename F>
void guarded(QWidget *parent, F fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        qCWarning(util::lcMessage).noquote() << e.what();
        QMessageBox::warning(parent, QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
}

} // namespace

OmbrelMainAppWindow::OmbrelMainAppWindow(const QString &title, OmbrelAdminReportsSplashWindow *splash)
    : m_splash(splash)
{
    g_instance = this;
    setObjectName(QStringLiteral("OmbrelMainAppWindow"));
    OmbrelMainApp::setEditionTitle(title);
    qCInfo(util::lcMessage).noquote() << "OS Name is :" << OmbrelMainApp::osName();
    createActions();
    setWindowIcon(QIcon(SWTResourceManager::getImage(anchor, StaticVersion::windowIconPath)));
    ReadWriteFileSingleton::instance();
    util::ui::IconCache::instance().initResources();
    setWindowTitle(shellHeading);
    createMenus();
    createContents();
}

OmbrelMainAppWindow::~OmbrelMainAppWindow()
{
    // Destroyed without a close (tests, the end of the program): release without asking.
    if (!m_released)
        confirmAndRelease(false);
}

OmbrelMainAppWindow *OmbrelMainAppWindow::instance()
{
    return g_instance;
}

QAction *OmbrelMainAppWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void OmbrelMainAppWindow::createActions()
{
    const auto make = [this](const QString &name, const QString &text, const QString &imagePath,
                             const QKeySequence &key, bool connectionDependent, std::function<void()> run) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        if (!imagePath.isEmpty())
            a->setIcon(image(imagePath));
        if (!key.isEmpty())
            a->setShortcut(key);
        // A command registered by the package that builds it wins over the window's own.
        connect(a, &QAction::triggered, this, [this, name, run] {
            guarded(this, [&] {
                if (!runRegisteredCommand(name, *this))
                    run();
            });
        });
        if (connectionDependent)
            m_connectionActions << a;
        return a;
    };
    const auto notBuilt = [this](const QString &command) {
        return [this, command] { showNotInThisBuildYet(this, command); };
    };
    make(QStringLiteral("newConnectionAction"), QStringLiteral("New Connection"),
         QStringLiteral("images/NewWindow_16x16.gif"), QKeySequence(QStringLiteral("Ctrl+N")), false,
         notBuilt(QStringLiteral("New Connection")));
    make(QStringLiteral("openConnectionAction"), QStringLiteral("Open Connection"),
         QStringLiteral("images/Icon_OpenFolder_16x16.gif"), QKeySequence(QStringLiteral("Ctrl+O")), false,
         [this] { openConnectionDialog(); });
    make(QStringLiteral("pagesetAction"), QStringLiteral("Page Setup"), QString(), {}, true,
         notBuilt(QStringLiteral("Page Setup")));
    make(QStringLiteral("printPreviewAction"), QStringLiteral("Print Preview"), QString(),
         QKeySequence(QStringLiteral("Ctrl+Shift+P")), true, notBuilt(QStringLiteral("Print Preview")));
    make(QStringLiteral("printAction"), QStringLiteral("Print"), QStringLiteral("images/Print_16x16.gif"),
         QKeySequence(QStringLiteral("Ctrl+P")), true, notBuilt(QStringLiteral("Print")))
        ->setEnabled(false);
    make(QStringLiteral("reconnectAction"), QStringLiteral("Reconnect"), QString(), {}, true,
         notBuilt(QStringLiteral("Reconnect")));
    make(QStringLiteral("closeCurrentConnectionAction"), QStringLiteral("Close Current Connection"), QString(), {},
         true, [this] { closeSelectedConnectionTab(); });
    make(QStringLiteral("closeAllConnectionAction"), QStringLiteral("Close All Connections"), QString(), {}, true,
         [this] { closeAllConnections(); });
    make(QStringLiteral("searchAction_1"), QStringLiteral("Search"), QString(), QKeySequence(QStringLiteral("Ctrl+F")),
         true, notBuilt(QStringLiteral("Search")));
    m_backwardAction = make(QStringLiteral("backwardAction"), QStringLiteral("Back"), QString(), {}, true,
                            notBuilt(QStringLiteral("Back")));
    m_forwardAction = make(QStringLiteral("forwardAction"), QStringLiteral("Forward"), QString(), {}, true,
                           notBuilt(QStringLiteral("Forward")));
    make(QStringLiteral("exitAction"), QStringLiteral("Exit"), QString(), QKeySequence(QStringLiteral("Ctrl+Q")),
         false, [this] { close(); });
    make(QStringLiteral("welcomeAction"), QStringLiteral("Welcome"), QString(), {}, false,
         [this] { showWelcomeTab(); });
    make(QStringLiteral("helpAction_2"), QStringLiteral("&Help"), QString(), QKeySequence(QStringLiteral("F1")), false,
         [this] { HelpLinks::openHelpUrl(QStringLiteral("1hh.htm"), this); });
}

void OmbrelMainAppWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    for (const char *name : {"newConnectionAction", "openConnectionAction", "", "pagesetAction", "printPreviewAction",
                             "printAction", "", "reconnectAction", "", "closeCurrentConnectionAction",
                             "closeAllConnectionAction", "", "exitAction"}) {
        if (!*name)
            file->addSeparator();
        else
            file->addAction(action(QLatin1String(name)));
    }
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(action(QStringLiteral("welcomeAction")));
    help->addAction(action(QStringLiteral("helpAction_2")));
}

QWidget *OmbrelMainAppWindow::createStatusBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("statusBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(7, 2, 5, 2);
    row->setSpacing(5);
    m_leftLabel = new QLineEdit;
    m_leftLabel->setObjectName(QStringLiteral("leftLabel"));
    m_leftLabel->setReadOnly(true);
    m_leftLabel->setFrame(false);
    row->addWidget(m_leftLabel, 29);
    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setFixedWidth(23);
    row->addWidget(m_label);
    m_middleLeft = new QLabel;
    m_middleLeft->setObjectName(QStringLiteral("middleLeft"));
    row->addWidget(m_middleLeft, 40);
    m_middleLabel = new QLabel;
    m_middleLabel->setObjectName(QStringLiteral("middleLabel"));
    m_middleLabel->setFixedWidth(107);
    row->addWidget(m_middleLabel);
    m_rightLabel = new QLabel;
    m_rightLabel->setObjectName(QStringLiteral("rightLabel"));
    m_rightLabel->setFixedWidth(172);
    row->addWidget(m_rightLabel);
    row->addSpacing(25);

    auto *tools = new QToolBar;
    tools->setObjectName(QStringLiteral("statusToolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setIconSize(QSize(14, 14));
    const auto item = [tools](const QString &name, const QString &tip) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setEnabled(false);
        tools->addWidget(b);
        return b;
    };
    m_sslToolItem = item(QStringLiteral("sslToolItem"), QStringLiteral("SSL"));
    connect(m_sslToolItem, &QToolButton::clicked, this,
            [this] { showNotInThisBuildYet(this, QStringLiteral("View Certificate")); });
    item(QStringLiteral("emptyToolItem"), QString());
    QToolButton *messages = item(QStringLiteral("messagesToolItem"), QStringLiteral("Messages"));
    connect(messages, &QToolButton::clicked, this, [this] {
        if (BrowserTabFrame *frame = currentFrame()) {
            frame->setBottomHidden(false);
            frame->createErrorLogTab();
            m_showBottomPaneToolItem->setEnabled(true);
        }
    });
    item(QStringLiteral("connectionsToolItem"), QStringLiteral("List of Connections"));
    tools->addSeparator();
    m_showBottomPaneToolItem = new QToolButton;
    m_showBottomPaneToolItem->setObjectName(QStringLiteral("showBottomPaneToolItem"));
    m_showBottomPaneToolItem->setAutoRaise(true);
    m_showBottomPaneToolItem->setToolTip(QStringLiteral("Show Bottom Tabs"));
    m_showBottomPaneToolItem->setIcon(image(QStringLiteral("images/ShowBottomPane_14x14.gif")));
    connect(m_showBottomPaneToolItem, &QToolButton::clicked, this, [this] { guarded(this, [this] { showHideBottomWindow(); }); });
    tools->addWidget(m_showBottomPaneToolItem);
    row->addWidget(tools);
    return bar;
}

void OmbrelMainAppWindow::createContents()
{
    ReadWriteFileSingleton::setInstallationLocation();
    auto *top = new QWidget;
    auto *border = new util::ui::BorderLayout(top);
    composite_1 = new QWidget;
    composite_1->setObjectName(QStringLiteral("composite_1"));
    auto *workLayout = new util::ui::BorderLayout(composite_1);
    tabFolder_2 = new QTabWidget;
    tabFolder_2->setObjectName(QStringLiteral("tabFolder_2"));
    tabFolder_2->setTabsClosable(true);
    tabFolder_2->setDocumentMode(false);
    tabFolder_2->setMovable(false);
    workLayout->addWidget(tabFolder_2, util::ui::BorderLayout::CENTER);
    border->addWidget(composite_1, util::ui::BorderLayout::CENTER);
    border->addWidget(createStatusBar(), util::ui::BorderLayout::SOUTH);
    setCentralWidget(top);
    setTabOrder(composite_1, top->findChild<QWidget *>(QStringLiteral("statusBar")));

    connect(tabFolder_2, &QTabWidget::tabCloseRequested, this, [this](int index) { guarded(this, [&] { closeTab(index); }); });
    connect(tabFolder_2, &QTabWidget::currentChanged, this, [this](int index) {
        guarded(this, [&] {
            resetLabels();
            cTabItemSelection(index);
        });
    });
    createTabFolderMenu();
    chooseStartPage();
    enablePrintAndOthers(false);
}

void OmbrelMainAppWindow::createTabFolderMenu()
{
    if (OmbrelMainApp::macOSPlatform())
        return;
    tabFolder_2->tabBar()->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto add = [this](const QString &text, const QString &imagePath, std::function<void()> run) {
        auto *a = new QAction(text, tabFolder_2->tabBar());
        a->setObjectName(text);
        if (!imagePath.isEmpty())
            a->setIcon(image(imagePath));
        connect(a, &QAction::triggered, this, [this, run] { guarded(this, run); });
        tabFolder_2->tabBar()->addAction(a);
        m_connectionActions << a;
    };
    const auto separator = [this] {
        auto *s = new QAction(tabFolder_2->tabBar());
        s->setSeparator(true);
        tabFolder_2->tabBar()->addAction(s);
    };
    add(QStringLiteral("Close This Connection"), QString(), [this] { closeSelectedConnectionTab(); });
    separator();
    add(QStringLiteral("Close All Connections"), QString(), [this] { closeAllConnections(); });
    separator();
    add(QStringLiteral("Reconnect..."), QString(), [this] { showNotInThisBuildYet(this, QStringLiteral("Reconnect...")); });
    separator();
    add(QStringLiteral("Select Operational Attributes to Display"), QStringLiteral("images/operational_16x16.gif"),
        [this] { showNotInThisBuildYet(this, QStringLiteral("Select Operational Attributes to Display")); });
    separator();
    add(QStringLiteral("Connection Properties..."), QString(),
        [this] { showNotInThisBuildYet(this, QStringLiteral("Connection Properties...")); });
}

void OmbrelMainAppWindow::chooseStartPage()
{
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    // First match wins: Welcome, else the Open Connection dialog, else the wizard.
    if (p.showWelcomeScreen) {
        showWelcomeTab();
        return;
    }
    showNoConnectionState();
    if (p.showConnectionDialog)
        QTimer::singleShot(0, this, [this] { openConnectionDialog(); });
    else if (p.showNewConnectionWizard)
        QTimer::singleShot(0, this, [this] { showNotInThisBuildYet(this, QStringLiteral("New Connection")); });
}

void OmbrelMainAppWindow::showNoConnectionState()
{
    tabFolder_2->hide();
    setBackground(composite_1, SWTResourceManager::getColor(128, 128, 128));
}

void OmbrelMainAppWindow::showWelcomeTab()
{
    if (m_welcomeTab) {
        tabFolder_2->setCurrentWidget(m_welcomeTab);
        return;
    }
    m_welcomeTab = new WelcomeTab;
    connect(m_welcomeTab, &WelcomeTab::testConnectionRequested, this,
            [this](bool ssl) { guarded(this, [&] { openTestConnection(ssl); }); });
    connect(m_welcomeTab, &WelcomeTab::openConnectionRequested, this, [this] { openConnectionDialog(); });
    const auto notBuilt = [this](const QString &command) {
        return [this, command] { showNotInThisBuildYet(this, command); };
    };
    connect(m_welcomeTab, &WelcomeTab::newConnectionRequested, this, notBuilt(QStringLiteral("Create a new Connection")));
    connect(m_welcomeTab, &WelcomeTab::productHomeRequested, this, notBuilt(QStringLiteral("Product Home")));
    connect(m_welcomeTab, &WelcomeTab::supportRequested, this, notBuilt(QStringLiteral("Get Support")));
    connect(m_welcomeTab, &WelcomeTab::onlineHelpRequested, this, notBuilt(QStringLiteral("Online Help")));
    connect(m_welcomeTab, &WelcomeTab::optionsRequested, this, notBuilt(QStringLiteral("Options")));
    connect(m_welcomeTab, &WelcomeTab::connectToDomainRequested, this,
            notBuilt(QStringLiteral("Connect to Active Directory® or Domain Directory")));
    connect(m_welcomeTab, &WelcomeTab::configureTestServerRequested, this,
            notBuilt(QStringLiteral("Test server settings")));
    const int index = tabFolder_2->addTab(m_welcomeTab, WelcomeTab::tabText);
    tabFolder_2->show();
    setBackground(composite_1, palette().color(QPalette::Window));
    tabFolder_2->setCurrentIndex(index);
}

void OmbrelMainAppWindow::open()
{
    const QString dontMaximise = ReadWriteFileSingleton::preferences().string_variable_8;
    if (dontMaximise.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        showNormal();
    else
        showMaximized();
    // The splash goes once the window shows, so that the program never has no window.
    if (m_splash) {
        m_splash->close();
    }
}

void OmbrelMainAppWindow::resetLabels()
{
    m_leftLabel->setText(QString());
    m_middleLabel->setText(QString());
    m_rightLabel->setText(QString());
}

BrowserTabFrame *OmbrelMainAppWindow::currentFrame() const
{
    return qobject_cast<BrowserTabFrame *>(tabFolder_2->currentWidget());
}

BrowserTabFrame *OmbrelMainAppWindow::frameOf(const std::shared_ptr<browser::OmbrelBrowser> &browser) const
{
    for (int i = 0; i < tabFolder_2->count(); ++i) {
        auto *frame = qobject_cast<BrowserTabFrame *>(tabFolder_2->widget(i));
        if (frame && frame->browser() == browser)
            return frame;
    }
    return nullptr;
}

void OmbrelMainAppWindow::cTabItemSelection(int index)
{
    if (index < 0 || index >= tabFolder_2->count())
        return;
    for (int i = 0; i < tabFolder_2->count(); ++i)
        tabFolder_2->setTabIcon(i, image(QStringLiteral("images/LdapTopEmpty_16x16.gif")));
    tabFolder_2->setTabIcon(index, image(QStringLiteral("images/LdapTop_16x16.gif")));

    const auto browser = OmbrelMainApp::findBrowser(tabFolder_2->tabText(index));
    if (!browser)
        return;
    OmbrelMainApp::setCurrentOmbrelBrowser(browser);
    const auto d = browser->getConnectionDO();
    OmbrelMainApp::updateMaximumText(d ? d->getEntryCountLimit() : QStringLiteral("1000"));
    m_label->setPixmap(SWTResourceManager::getImage(anchor, QStringLiteral("images/User_14x14.gif")));
    // An anonymous connection says so, never the DN of the tab shown before.
    const QString bindDN = d ? d->getBindDN() : QString();
    m_middleLeft->setText(bindDN.isEmpty() ? QStringLiteral("Anonymous") : bindDN);
    const bool tls = !browser->cert().isEmpty();
    m_sslToolItem->setEnabled(tls);
    m_sslToolItem->setIcon(tls ? image(QStringLiteral("images/Lock_14x14.gif")) : QIcon());
    m_leftLabel->setText(QString());
    const BrowserTabFrame *frame = qobject_cast<BrowserTabFrame *>(tabFolder_2->widget(index));
    const bool both = frame && frame->errorConsoleShown && frame->connectionsConsoleShown;
    m_showBottomPaneToolItem->setIcon(image(both ? QStringLiteral("images/HideBottomPane_14x14.gif")
                                                 : QStringLiteral("images/ShowBottomPane_14x14.gif")));
}

int OmbrelMainAppWindow::openBrowserTab(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    if (BrowserTabFrame *existing = frameOf(browser)) {
        const int index = tabFolder_2->indexOf(existing);
        tabFolder_2->setCurrentIndex(index);
        cTabItemSelection(index);
        return index;
    }
    auto *frame = new BrowserTabFrame(browser);
    const int index = tabFolder_2->addTab(frame, browser->connectionName());
    tabFolder_2->show();
    setBackground(composite_1, palette().color(QPalette::Window));
    enablePrintAndOthers(true);
    tabFolder_2->setCurrentIndex(index);
    cTabItemSelection(index);
    return index;
}

bool OmbrelMainAppWindow::compareConnectionExists(const QString &name)
{
    for (int i = 0; i < tabFolder_2->count(); ++i) {
        if (tabFolder_2->tabText(i) == name) {
            tabFolder_2->setCurrentIndex(i);
            cTabItemSelection(i);
            return true;
        }
    }
    return false;
}

void OmbrelMainAppWindow::closeTab(int index)
{
    if (index < 0 || index >= tabFolder_2->count())
        return;
    QWidget *tab = tabFolder_2->widget(index);
    auto *frame = qobject_cast<BrowserTabFrame *>(tab);
    const QString name = tabFolder_2->tabText(index);
    // Only a connection's own tab takes its browser out (a Welcome tab has none).
    std::shared_ptr<browser::OmbrelBrowser> browser;
    if (frame) {
        if (!frame->browser()->cert().isEmpty()) {
            m_sslToolItem->setEnabled(false);
            m_sslToolItem->setIcon(QIcon());
        }
        frame->closeLogFile();
        browser = OmbrelMainApp::removeBrowser(name);
    }
    OmbrelMainApp::removeFromBackwardList(tab);
    OmbrelMainApp::removeFromForwardList(tab);
    if (OmbrelMainApp::backwardList().isEmpty())
        m_backwardAction->setEnabled(false);
    if (OmbrelMainApp::forwardList().isEmpty())
        m_forwardAction->setEnabled(false);
    OmbrelMainApp::clearCurrentHistory();
    m_label->setPixmap(QPixmap());
    m_middleLeft->setText(QString());
    resetLabels();
    // Removing the tab selects a neighbour, whose browser becomes the current one.
    tabFolder_2->removeTab(index);
    tab->deleteLater();
    if (OmbrelMainApp::browserList().isEmpty()) {
        enablePrintAndOthers(false);
        m_label->setPixmap(QPixmap());
        m_middleLeft->setText(QString());
        resetLabels();
        if (tabFolder_2->count() == 0)
            showNoConnectionState();
    }
}

void OmbrelMainAppWindow::closeSelectedConnectionTab()
{
    closeTab(tabFolder_2->currentIndex());
}

void OmbrelMainAppWindow::closeAllConnections()
{
    for (int i = tabFolder_2->count() - 1; i >= 0; --i)
        closeTab(i);
}

void OmbrelMainAppWindow::enablePrintAndOthers(bool enabled)
{
    for (QAction *a : std::as_const(m_connectionActions))
        a->setEnabled(enabled);
    m_showBottomPaneToolItem->setEnabled(enabled);
    if (enabled) {
        // Back and Forward follow their lists.
        m_backwardAction->setEnabled(!OmbrelMainApp::backwardList().isEmpty());
        m_forwardAction->setEnabled(!OmbrelMainApp::forwardList().isEmpty());
    }
}

void OmbrelMainAppWindow::showHideBottomWindow()
{
    BrowserTabFrame *frame = currentFrame();
    if (!frame)
        return;
    if (frame->connectionsConsoleShown || frame->errorConsoleShown) {
        frame->setBottomHidden(true);
        if (frame->errorConsoleShown)
            frame->createErrorLogTab();
        if (frame->connectionsConsoleShown)
            frame->createConnectionsTab(true);
        frame->errorConsoleShown = false;
        frame->connectionsConsoleShown = false;
        m_showBottomPaneToolItem->setIcon(image(QStringLiteral("images/ShowBottomPane_14x14.gif")));
        m_showBottomPaneToolItem->setToolTip(QStringLiteral("Show Bottom Tabs"));
    } else {
        frame->setBottomHidden(false);
        frame->createErrorLogTab();
        frame->createConnectionsTab(true);
        frame->bottomFolder()->setCurrentIndex(0);
        frame->errorConsoleShown = true;
        frame->connectionsConsoleShown = true;
        m_showBottomPaneToolItem->setIcon(image(QStringLiteral("images/HideBottomPane_14x14.gif")));
        m_showBottomPaneToolItem->setToolTip(QStringLiteral("Hide Bottom Tabs"));
    }
}

void OmbrelMainAppWindow::openConnectionDialog()
{
    if (m_connectionDialogOpenFlag)
        return;
    m_connectionDialogOpenFlag = true;
    const auto reset = qScopeGuard([this] { m_connectionDialogOpenFlag = false; });
    if (!runRegisteredCommand(QStringLiteral("openConnectionAction"), *this))
        showNotInThisBuildYet(this, QStringLiteral("Open Connection"));
}

void OmbrelMainAppWindow::openTestConnection(bool ssl)
{
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    const QString host = ssl ? p.testServer2HostName : p.testServer1HostName;
    const QString port = ssl ? p.testServer2Port : p.testServer1Port;
    // A tab of that name is brought to the front instead of connecting again.
    if (compareConnectionExists(QStringLiteral("public Server - ") + host + QLatin1Char(':') + port))
        return;
    auto *window = new progressmonitor::ui::CreateTestConnectionWindow(this, host, port, ssl);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &progressmonitor::ui::CreateTestConnectionWindow::connected, this,
            [this](const std::shared_ptr<browser::OmbrelBrowser> &browser) { openBrowserTab(browser); });
    window->open();
    window->start();
}

void OmbrelMainAppWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmAndRelease(true)) {
        event->ignore();
        return;
    }
    event->accept();
}

bool OmbrelMainAppWindow::confirmAndRelease(bool ask)
{
    if (m_released)
        return true;
    const bool open = !OmbrelMainApp::browserList().isEmpty();
    if (ask && open && ReadWriteFileSingleton::preferences().showConfirmExit) {
        messagebox::ui::ApplicationExitDialog dialog(this);
        if (dialog.exec() != 0)
            return false;
    }
    m_released = true;
    ReadWriteFileSingleton::serializePreferences();
    for (const auto &browser : OmbrelMainApp::browserList()) {
        if (BrowserTabFrame *frame = frameOf(browser))
            frame->closeLogFile();
        if (const auto conn = browser->getConn())
            OmbrelMainApp::closeConnection(conn);
    }
    OmbrelMainApp::reset();
    SWTResourceManager::dispose();
    util::ui::IconCache::instance().freeResources();
    return true;
}

} // namespace ombrel::shell::ui
