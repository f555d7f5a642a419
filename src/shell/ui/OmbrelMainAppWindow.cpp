/*
 * Builds and runs the main window, in which each open connection has a tab and the menus, tool
 * bars and status bar follow the tab in front. A triggered action goes first to a registered
 * command, then to the window's own table, then to a message. Selecting a connection tab makes its
 * browser the current one in OmbrelMainApp, which searches, menus and tool bars read. Building
 * must run actions, tool bars, menus and contents in that order, as the later steps use what the
 * earlier ones made. Closing asks at most once, then saves and releases the shared state a single
 * time.
 */
#include "OmbrelMainAppWindow.h"

#include "About.h"
#include "BrowserTabFrame.h"
#include "CatalogueMenus.h"
#include "CheckForUpgrades.h"
#include "FieldGuards.h"
#include "ViewPrinter.h"
#include "CommandRegistry.h"
#include "HelpLinks.h"
#include "CommandUnavailable.h"
#include "PageSetupDialog.h"
#include "PdfPageSetupDialog.h"
#include "TabViewPort.h"
#include "OmbrelAdminReportsSplashWindow.h"
#include "WelcomeTab.h"
#include "browser/OmbrelBrowser.h"
#include "cert/ui/KeystoreCommands.h"
#include "connection/ConnectionDO.h"
#include "messagebox/ui/ApplicationExitDialog.h"
#include "messagebox/ui/DialogAnswer.h"
#include "preferences/Preferences.h"
#include "progressmonitor/ui/CreateTestConnectionWindow.h"
#include "shell/ActionCatalogue.h"
#include "shell/HistoryNavigator.h"
#include "shell/MaximumTextNotifier.h"
#include "shell/OmbrelMainApp.h"
#include "shell/PredefinedQueryText.h"
#include "shell/PrintLayout.h"
#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "util/ui/BorderLayout.h"
#include "util/ui/IconCache.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/SteadyTabWidget.h"
#include "util/ui/UserText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QClipboard>
#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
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
#include <QTreeWidget>
#include <QStackedWidget>

namespace ombrel::shell::ui {

using singletons::ReadWriteFileSingleton;
using util::ui::SWTResourceManager;

namespace {

const QString ombrelMainAppWindowAnchor = QStringLiteral("ombrel::shell::OmbrelMainApp");
// A QPointer turns null by itself when the window is destroyed, so instance() gives null rather
// than a deleted window. The constructor sets it first, which lets code called during building
// reach the window.
QPointer<OmbrelMainAppWindow> g_instance;

QIcon image(const QString &path)
{
    return QIcon(SWTResourceManager::getImage(ombrelMainAppWindowAnchor, path));
}

// The stored switch of one tool bar.
bool &toolBarSetting(preferences::Preferences &p, const QString &switchName)
{
    // Maps each switch's action name to the Preferences field behind it, so reading and writing
    // share one lookup. The name must be one of these keys: value() gives a null member pointer
    // for any other, and p.* may not be applied to that. A new tool-bar switch therefore needs a
    // line here.
    static const QHash<QString, bool preferences::Preferences::*> fields{
        {"connectionShowNoShowAction", &preferences::Preferences::showConnectionToolBar},
        {"navigationlShowNoShowAction", &preferences::Preferences::showNavigationToolBar},
        {"sqlShowNoShowAction", &preferences::Preferences::showSQLToolBar},
        {"bindShowNoShowAction", &preferences::Preferences::showBindToolBar},
        {"exportShowNoShowAction", &preferences::Preferences::showExportToolBar},
        {"searchShowNoShowAction", &preferences::Preferences::showSearchToolBar},
        {"maxResultsShowNoShowAction", &preferences::Preferences::showMaxResultsToolBar},
    };
    return p.*fields.value(switchName);
}

bool toolBarSetting(const preferences::Preferences &p, const QString &switchName)
{
    return toolBarSetting(const_cast<preferences::Preferences &>(p), switchName);
}

void setBackground(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Runs a UI handler so that no exception leaves it: a failure is shown to the user.
template<typename F>
void guarded(QWidget *parent, F fn)
{
    // Exceptions must not travel through Qt's event loop, which calls these handlers, so they end
    // here with a log line and a box. The catch names std::exception: handlers must throw types
    // derived from it for their text to reach the user.
    try {
        fn();
    } catch (const std::exception &e) {
        qCWarning(util::lcShown).noquote() << e.what();
        QMessageBox::warning(parent, QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
}

} // namespace

// The title goes to OmbrelMainApp as the edition title, while the window's own caption is
// shellHeading. createActions comes first because tool bars and menus find their actions by object
// name; createContents comes last because it places the tool bars again and switches actions on
// and off. The splash is only remembered here; open() closes it.
OmbrelMainAppWindow::OmbrelMainAppWindow(const QString &title, OmbrelAdminReportsSplashWindow *splash)
    : m_splash(splash)
{
    g_instance = this;
    setObjectName(QStringLiteral("OmbrelMainAppWindow"));
    OmbrelMainApp::setEditionTitle(title);
    qCInfo(util::lcMessage).noquote() << "OS Name is :" << OmbrelMainApp::osName();
    createActions();
    createCoolBar();
    setWindowIcon(QIcon(SWTResourceManager::getImage(ombrelMainAppWindowAnchor, StaticVersion::windowIconPath)));
    ReadWriteFileSingleton::instance();
    util::ui::IconCache::instance().initResources();
    setWindowTitle(shellHeading);
    createMenus();
    createContents();
}

// confirmAndRelease still walks the tabs through frameOf here. That works because the child
// widgets live until the base class destructor, which runs after this body.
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

// Finds the action by object name at any depth below the window, which is why make() names every
// action it creates. An unknown name gives null; callers that use the result untested rely on
// createActions having made that action.
QAction *OmbrelMainAppWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void OmbrelMainAppWindow::createActions()
{
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    // Every action made here shares this handler, so the order of registered command, built-in
    // command and message holds for menus, tool bars and shortcuts alike. The object name is the
    // key in each step, and the action belongs to the window.
    const auto make = [this](const QString &name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        // A command registered by the package that builds it wins over the window's own.
        connect(a, &QAction::triggered, this, [this, name] {
            guarded(this, [&] {
                // Only the update check leaves the "closed after an update check" mark.
                if (name != QLatin1String("checkForUpdatesAction"))
                    OmbrelMainApp::checkUpdate = false;
                if (!runRegisteredCommand(name, *this))
                    runBuiltIn(name);
            });
        });
        return a;
    };
    for (const ActionEntry &entry : ActionCatalogue::actions()) {
        QAction *a = make(entry.name, entry.caption);
        // Tool bars show the caption without the key text behind the tab.
        a->setIconText(ActionCatalogue::commandName(entry.caption));
        if (!entry.toolTip.isEmpty())
            a->setToolTip(entry.toolTip);
        if (!entry.image.isEmpty())
            a->setIcon(image(entry.image));
        // The property records the catalogue's key text and binds nothing; the working shortcut
        // comes from boundAccelerator, and an empty answer leaves the action without one.
        // PortableText reads the same key names on every platform and in every language.
        a->setProperty("catalogueAccelerator", entry.accelerator);
        const QString key = ActionCatalogue::boundAccelerator(entry.name);
        if (!key.isEmpty())
            a->setShortcut(QKeySequence(key, QKeySequence::PortableText));
        if (entry.has(CheckBox)) {
            // setChecked emits toggled but not triggered, so showing the stored switch does not
            // run the command. A catalogue entry with CheckBox must have a field in
            // toolBarSetting.
            a->setCheckable(true);
            a->setChecked(toolBarSetting(p, entry.name));
        }
        if (entry.has(CreatedDisabled))
            a->setEnabled(false);
        if (entry.has(ConnectionDependent))
            m_connectionActions << a;
    }
    // The drop-down actions of the navigation bar and the actions of the quick-search and
    // domain-controller bars.
    m_backwardAction = make(QStringLiteral("backwardAction"), QStringLiteral("Backward"));
    m_backwardAction->setIcon(image(QStringLiteral("images/Back_16x16.gif")));
    m_forwardAction = make(QStringLiteral("forwardAction"), QStringLiteral("Forward"));
    m_forwardAction->setIcon(image(QStringLiteral("images/Forward_16x16.gif")));
    m_connectionActions << m_backwardAction << m_forwardAction;
    make(QStringLiteral("findNowAction"), QStringLiteral("Find Now"))->setToolTip(QStringLiteral("Click to Search"));
    make(QStringLiteral("clearAction"), QStringLiteral("Clear"))
        ->setToolTip(QStringLiteral("Click to Clear the search text box"));
    make(QStringLiteral("connectDomainControllerAction"), QStringLiteral("Connect.."))
        ->setToolTip(QStringLiteral("Click to connect to selected domain controller"));

    // Fallbacks by action name: runBuiltIn looks here when no registered command took the action,
    // or when the Welcome tab calls it directly. Two names can share one method, as backAction and
    // backwardAction both run stepBack.
    m_builtIn = {
        {"openConnectionAction", [this] { openConnectionDialog(); }},
        {"closeCurrentConnectionAction", [this] { closeSelectedConnectionTab(); }},
        {"closeAllConnectionAction", [this] { closeAllConnections(); }},
        {"exitAction", [this] { close(); }},
        {"welcomeAction", [this] { showWelcomeTab(); }},
        {"helpAction_2", [this] { HelpLinks::openHelpUrl(QStringLiteral("1hh.htm"), this); }},
        {"helpAction", [this] { HelpLinks::openHelpUrl(QStringLiteral("about.html"), this); }},
        {"helpAction_1", [this] { HelpLinks::openHelpUrl(QStringLiteral("1hh.htm"), this); }},
        {"printAction", [this] { showPrintPreview(true); }},
        {"printPreviewAction", [this] { showPrintPreview(false); }},
        {"pagesetAction", [this] { openPageSetup(); }},
        {"pdfPagesetAction", [this] { openPdfPageSetup(); }},
        {"aboutLdapExplorerAction", [this] { openAbout(); }},
        {"checkForUpdatesAction", [this] { openUpdate(); }},
        {"backAction", [this] { stepBack(); }},
        {"backwardAction", [this] { stepBack(); }},
        {"forwardAction_1", [this] { stepForward(); }},
        {"forwardAction", [this] { stepForward(); }},
        {"findNowAction", [this] { searchAndFind(); }},
        {"clearAction", [this] { m_searchInText->setText(QString()); }},
        {"manageServerCertificatesAction", [this] { cert::ui::KeystoreCommands::manageServerCertificates(this); }},
        {"manageClientCertificatesAction", [this] { cert::ui::KeystoreCommands::manageClientCertificates(this); }},
        {"managekeystoresAction", [] { cert::ui::KeystoreCommands::manageKeystores(); }},
    };
    // QAction flips a checkable action before it emits triggered, so isChecked already gives the
    // new state when the command runs. Commands inserted by the last loop replace an entry of the
    // same name, so a package's built-in command wins over those set above.
    for (const ToolBarSwitch &s : ActionCatalogue::toolBarSwitches()) {
        const QString name = s.name;
        m_builtIn.insert(name, [this, name] { toggleToolBar(name, action(name)->isChecked()); });
    }
    // The commands of the packages that build on the window (exports, Refresh, the entry, group,
    // new-entry and SQL commands, Preferences, the audit exports): added to CommandRegistry's
    // built-in list when the widget library loads.
    for (const auto &[name, command] : builtInCommands())
        m_builtIn.insert(name, [this, command = command] { command(*this); });
}

// A name in the table runs its command, a MenuHeader entry does nothing, and anything else ends in
// the unavailable message. The caption for that message comes from the catalogue, else from the
// action's text, else it is the name itself.
void OmbrelMainAppWindow::runBuiltIn(const QString &name)
{
    if (const auto it = m_builtIn.constFind(name); it != m_builtIn.cend()) {
        it.value()();
        return;
    }
    const ActionEntry *entry = ActionCatalogue::find(name);
    if (entry && entry->has(MenuHeader))
        return;
    const QString caption = entry ? entry->caption : (action(name) ? action(name)->text() : name);
    showCommandUnavailable(this, ActionCatalogue::commandName(caption));
}

// Builds each menu from the catalogue's item list, where "-" is a separator, ">New Entry" and
// ">ToolBars" open submenus and any other text is an action name. The items copyAction, -,
// >ToolBars would give one command, a line and a submenu. The actions must exist already, since
// action() gives null for an unknown name.
void OmbrelMainAppWindow::createMenus()
{
    for (const MenuEntry &entry : ActionCatalogue::menuBar()) {
        QMenu *m = menuBar()->addMenu(entry.title);
        m->setObjectName(entry.title);
        m_menus.insert(entry.title, m);
        for (const QString &item : entry.items) {
            if (item == QLatin1String("-")) {
                m->addSeparator();
            } else if (item == QLatin1String(">New Entry")) {
                // It starts empty, and refillNewEntryMenu fills it by server kind. That method
                // uses the pointer without a test, so the catalogue must list this item.
                m_newEntryMenu = m->addMenu(QStringLiteral("New Entry"));
                m_newEntryMenu->setObjectName(QStringLiteral("New Entry"));
            } else if (item == QLatin1String(">ToolBars")) {
                QMenu *bars = m->addMenu(QStringLiteral("ToolBars"));
                bars->setObjectName(QStringLiteral("ToolBars"));
                for (const ToolBarSwitch &s : ActionCatalogue::toolBarSwitches())
                    bars->addAction(action(s.name));
            } else {
                m->addAction(action(item));
            }
        }
    }
    // Keys of actions whose menus are refilled while the program runs stay bound to the
    // window, so that they work before and between the refills.
    addAction(action(QStringLiteral("copyAction")));
    for (const QString &name : ActionCatalogue::newEntryMenu(false) + ActionCatalogue::newEntryMenu(true))
        if (name != QLatin1String("-"))
            addAction(action(name));

    QMenu *edit = m_menus.value(QStringLiteral("Edit"));
    // aboutToShow fires before the popup appears, so the menu is filled afresh at each opening.
    // The release of an empty menu is queued because at this moment the popup has not yet been
    // tried; the queued call runs once control is back in the event loop.
    connect(edit, &QMenu::aboutToShow, this, [this, edit] {
        guarded(this, [&] { refillEditMenu(edit); });
        // Nothing to drop down (the Schema View's Edit menu is empty): the menu bar is let go
        // at once. A platform that shows no empty popup leaves the bar waiting for a menu that
        // never comes, and every later click on the title would do nothing.
        if (edit->isEmpty())
            QMetaObject::invokeMethod(this, [this, edit] { releaseEmptyMenu(edit); }, Qt::QueuedConnection);
    });
    QMenu *searches = m_menus.value(QStringLiteral("Predefined Searches"));
    connect(searches, &QMenu::aboutToShow, this,
            [this, searches] { guarded(this, [&] { fillCatalogueMenu(searches, false); }); });
    QMenu *reports = m_menus.value(QStringLiteral("Reports"));
    connect(reports, &QMenu::aboutToShow, this,
            [this, reports] { guarded(this, [&] { fillCatalogueMenu(reports, true); }); });
}

// Returns the bar without a parent; createContents adds it to a layout, which gives it one. The
// two stretch factors share the width that the fixed fields leave: with 690 pixels to divide, and
// neither held by its minimum size, the left field gets 29/69, or 290, and the identity field
// 40/69, or 400.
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
            [this] {
                guarded(this, [&] {
                    if (!runRegisteredCommand(QStringLiteral("sslToolItem"), *this))
                        showCommandUnavailable(this, QStringLiteral("View Certificate"));
                });
            });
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

// Signals are connected before the start page is chosen, because adding the Welcome tab can
// already emit currentChanged. The status bar must exist by then too, since the handlers write to
// its labels.
void OmbrelMainAppWindow::createContents()
{
    ReadWriteFileSingleton::setInstallationLocation();
    auto *top = new QWidget;
    auto *border = new util::ui::BorderLayout(top);
    composite_1 = new QWidget;
    composite_1->setObjectName(QStringLiteral("composite_1"));
    auto *workLayout = new util::ui::BorderLayout(composite_1);
    tabFolder_2 = new util::ui::SteadyTabWidget;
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
        // The order matters: the labels are cleared, then cTabItemSelection makes the tab's
        // browser current and fills them, then the SQL bar follows the tab's front view. Index -1,
        // sent when the last tab goes, passes through: the selection returns at once, and
        // setTopToolBarOfFront finds no frame and takes the SQL bar away.
        guarded(this, [&] {
            resetLabels();
            cTabItemSelection(index);
            setTopToolBarOfFront();
            // "n Items" follows the tab in front.
            if (BrowserTabFrame *frame = currentFrame(); frame && frame->browserView() && tabViewPort().showItemsStatus)
                tabViewPort().showItemsStatus(*frame->browserView());
        });
    });
    // createTabFolderMenu adds its commands to m_connectionActions, so enablePrintAndOthers has to
    // come after it for them to start disabled.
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
    // The tab menu's connection commands run what the connection package registers under
    // their captions.
    const auto registeredOrUnavailable = [this](const QString &caption) {
        return [this, caption] {
            if (!runRegisteredCommand(caption, *this))
                showCommandUnavailable(this, caption);
        };
    };
    add(QStringLiteral("Reconnect..."), QString(), registeredOrUnavailable(QStringLiteral("Reconnect...")));
    separator();
    add(QStringLiteral("Select Operational Attributes to Display"), QStringLiteral("images/operational_16x16.gif"),
        registeredOrUnavailable(QStringLiteral("Select Operational Attributes to Display")));
    separator();
    add(QStringLiteral("Connection Properties..."), QString(), registeredOrUnavailable(QStringLiteral("Connection Properties...")));
}

// Runs inside the constructor, so dialogs are put off with a zero timer, which fires only when the
// event loop is back in control. The timers name the window as context and lapse if it is
// destroyed first. With the Welcome screen off and both other switches on, only the Open
// Connection dialog comes; with all three off the empty window stays.
void OmbrelMainAppWindow::chooseStartPage()
{
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    // The offer to connect to the logged-on user's domain, once the window is built. The
    // program registers it; it shows nothing when the user is not in a domain.
    if (p.variable_6) {
        QTimer::singleShot(0, this, [this] {
            guarded(this, [&] { runRegisteredCommand(QStringLiteral("connectToDomainAtStartUp"), *this); });
        });
    }
    // First match wins: Welcome, else the Open Connection dialog, else the wizard.
    if (p.showWelcomeScreen) {
        showWelcomeTab();
        return;
    }
    showNoConnectionState();
    if (p.showConnectionDialog)
        QTimer::singleShot(0, this, [this] { openConnectionDialog(); });
    else if (p.showNewConnectionWizard)
        QTimer::singleShot(0, this, [this] {
            guarded(this, [&] {
                if (!runRegisteredCommand(QStringLiteral("newConnectionAction"), *this))
                    showCommandUnavailable(this, QStringLiteral("New Connection"));
            });
        });
}

void OmbrelMainAppWindow::showNoConnectionState()
{
    tabFolder_2->hide();
    setBackground(composite_1, SWTResourceManager::getColor(128, 128, 128));
}

// Picks one of three places: the inner tab folder of the current connection, a Welcome tab already
// in the main folder, or a new one there. In each folder an existing Welcome tab is brought
// forward instead of adding a second.
void OmbrelMainAppWindow::showWelcomeTab()
{
    const auto wire = [this](WelcomeTab *welcome) {
        connect(welcome, &WelcomeTab::testConnectionRequested, this,
                [this](bool ssl) { guarded(this, [&] { openTestConnection(ssl); }); });
        connect(welcome, &WelcomeTab::openConnectionRequested, this, [this] { openConnectionDialog(); });
        connect(welcome, &WelcomeTab::newConnectionRequested, this, [this] {
            guarded(this, [&] {
                if (!runRegisteredCommand(QStringLiteral("newConnectionAction"), *this))
                    showCommandUnavailable(this, QStringLiteral("Create a new Connection"));
            });
        });
        connect(welcome, &WelcomeTab::productHomeRequested, this, [this] { runBuiltIn(QStringLiteral("productHome")); });
        connect(welcome, &WelcomeTab::supportRequested, this, [this] { runBuiltIn(QStringLiteral("supportPage")); });
        connect(welcome, &WelcomeTab::onlineHelpRequested, this,
                [this] { HelpLinks::openHelpUrl(QStringLiteral("1hh.htm"), this); });
        connect(welcome, &WelcomeTab::optionsRequested, this, [this] { runBuiltIn(QStringLiteral("preferencesAction")); });
        connect(welcome, &WelcomeTab::connectToDomainRequested, this, [this] {
            showCommandUnavailable(this, QStringLiteral("Connect to Active Directory® or Domain Directory"));
        });
        connect(welcome, &WelcomeTab::configureTestServerRequested, this, [this] {
            runBuiltIn(QStringLiteral("configureTestServer"));
        });
    };
    // With a connection open, the connection's tab shows its own Welcome tab.
    if (BrowserTabFrame *frame = frameOf(OmbrelMainApp::currentOmbrelBrowser())) {
        if (QTabWidget *inner = frame->browserView() && tabViewPort().tabFolder ? tabViewPort().tabFolder(*frame->browserView())
                                                                                : nullptr) {
            for (int i = 0; i < inner->count(); ++i) {
                if (qobject_cast<WelcomeTab *>(inner->widget(i))) {
                    inner->setCurrentIndex(i);
                    return;
                }
            }
            auto *welcome = new WelcomeTab;
            wire(welcome);
            inner->setCurrentIndex(inner->addTab(welcome, WelcomeTab::tabText));
            return;
        }
    }
    // A Welcome tab that was closed is still waiting for its deletion: make a new one.
    if (m_welcomeTab && tabFolder_2->indexOf(m_welcomeTab) >= 0) {
        tabFolder_2->setCurrentWidget(m_welcomeTab);
        return;
    }
    m_welcomeTab = new WelcomeTab;
    wire(m_welcomeTab);
    const int index = tabFolder_2->addTab(m_welcomeTab, WelcomeTab::tabText);
    tabFolder_2->show();
    setBackground(composite_1, palette().color(QPalette::Window));
    tabFolder_2->setCurrentIndex(index);
}

// Shows the window at normal size only when the stored text is "true" in any letter case; an empty
// or other text, such as "false" or "1", gives a maximised window.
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

// Null when no tab is open or a Welcome tab is in front. Callers use this to tell whether a
// connection is in front, because selecting a Welcome tab does not change OmbrelMainApp's current
// browser.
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

void OmbrelMainAppWindow::showIdentity(const QString &boundDN)
{
    m_middleLeft->setText(boundDN.isEmpty() ? QStringLiteral("Anonymous") : boundDN);
}

// Brings everything around the tabs in line with the tab at index. It is also called directly
// after setCurrentIndex, because currentChanged is not sent when the tab was already in front, so
// it must bear being run twice for one selection.
void OmbrelMainAppWindow::cTabItemSelection(int index)
{
    if (index < 0 || index >= tabFolder_2->count())
        return;
    for (int i = 0; i < tabFolder_2->count(); ++i)
        tabFolder_2->setTabIcon(i, image(QStringLiteral("images/LdapTopEmpty_16x16.gif")));
    tabFolder_2->setTabIcon(index, image(QStringLiteral("images/LdapTop_16x16.gif")));

    // openBrowserTab stored the name through mnemonicSafe, so it is turned back before the lookup
    // by connection name. A tab whose text names no browser, such as a Welcome tab, leaves here
    // with the previous browser still current.
    const auto browser = OmbrelMainApp::findBrowser(util::ui::fromMnemonicSafe(tabFolder_2->tabText(index)));
    if (!browser)
        return;
    // Must come before the calls below: setResetForActiveDirectory and placeCoolBars ask
    // OmbrelMainApp for the current browser and would otherwise follow the tab shown before. A
    // connection without a definition gets the limit 1000.
    OmbrelMainApp::setCurrentOmbrelBrowser(browser);
    const auto d = browser->getConnectionDO();
    OmbrelMainApp::updateMaximumText(d ? d->getEntryCountLimit() : QStringLiteral("1000"));
    if (m_maxResults) {
        // The field shows the limit of the connection in front; showing it changes nothing.
        m_settingMaxResults = true;
        m_maxResults->setText(OmbrelMainApp::maxResultsText());
        m_settingMaxResults = false;
    }
    setResetForActiveDirectory();
    showNoShowCoolBars(true);
    if (const auto *front = qobject_cast<BrowserTabFrame *>(tabFolder_2->widget(index)))
        showDomainControllers(front->property("domainControllers").toStringList());
    m_label->setPixmap(SWTResourceManager::getImage(ombrelMainAppWindowAnchor, QStringLiteral("images/User_14x14.gif")));
    // The identity the tab's session is bound as; an anonymous session says so, never the
    // DN of the tab shown before.
    showIdentity(browser->boundDN());
    const bool tls = !browser->cert().isEmpty();
    m_sslToolItem->setEnabled(tls);
    m_sslToolItem->setIcon(tls ? image(QStringLiteral("images/Lock_14x14.gif")) : QIcon());
    m_leftLabel->setText(QString());
    const BrowserTabFrame *frame = qobject_cast<BrowserTabFrame *>(tabFolder_2->widget(index));
    const bool both = frame && frame->errorConsoleShown && frame->connectionsConsoleShown;
    m_showBottomPaneToolItem->setIcon(image(both ? QStringLiteral("images/HideBottomPane_14x14.gif")
                                                 : QStringLiteral("images/ShowBottomPane_14x14.gif")));
}

// Returns the index of the browser's tab, making one only when no tab holds it already.
// findBrowser must know the browser by its connection name, or cTabItemSelection stops after the
// icons and the status bar stays blank.
int OmbrelMainAppWindow::openBrowserTab(const std::shared_ptr<browser::OmbrelBrowser> &browser)
{
    if (BrowserTabFrame *existing = frameOf(browser)) {
        const int index = tabFolder_2->indexOf(existing);
        tabFolder_2->setCurrentIndex(index);
        cTabItemSelection(index);
        return index;
    }
    // The members of tabViewPort() are function slots that may be unset, so each is tested before
    // its call, here and in the other methods. Without them the tab still opens, only with fewer
    // links to its view.
    auto *frame = new BrowserTabFrame(browser);
    // An Active Directory tab reads its domain controllers in the background: the tab keeps
    // them, and the domain-controller bar shows them while that tab is in front.
    if (browser::ui::OmbrelBrowserView *view = frame->browserView(); view && tabViewPort().onDomainControllersRead) {
        tabViewPort().onDomainControllersRead(*view, this, [this, frame](const QStringList &controllers) {
            frame->setProperty("domainControllers", controllers);
            if (currentFrame() == frame)
                showDomainControllers(controllers);
        });
    }
    // The tab's views record the places the user reaches (an inner tab brought forward, a
    // schema entry selected): Back and Forward follow the lists as soon as they changed.
    // These connections are made after the view's own, so they run after its recording.
    if (browser::ui::OmbrelBrowserView *view = frame->browserView()) {
        if (QTabWidget *folder = tabViewPort().tabFolder ? tabViewPort().tabFolder(*view) : nullptr)
            connect(folder, &QTabWidget::currentChanged, this, [this] { updateHistoryActions(); });
        if (QTreeWidget *schema = tabViewPort().schemaTree ? tabViewPort().schemaTree(*view) : nullptr)
            connect(schema, &QTreeWidget::currentItemChanged, this, [this] { updateHistoryActions(); });
        // Entries chosen in the Table View's tree and in result trees.
        if (tabViewPort().onHistoryRecorded)
            tabViewPort().onHistoryRecorded(*view, this, [this] { updateHistoryActions(); });
    }
    // A certificate that arrives while the tab is open (a reconnect over TLS) lights or
    // clears the TLS item at once when that tab is in front.
    connect(browser.get(), &browser::OmbrelBrowser::certChanged, this, [this, frame](bool tls) {
        // The handlers on the browser's signals compare frame with the tab in front and do nothing
        // for a tab behind. Nothing is lost: cTabItemSelection reads the certificate, the identity
        // and the server kind afresh when that tab is selected.
        if (currentFrame() != frame)
            return;
        m_sslToolItem->setEnabled(tls);
        m_sslToolItem->setIcon(tls ? image(QStringLiteral("images/Lock_14x14.gif")) : QIcon());
    });
    // A rebind changes the identity of the session: the status bar names it at once when
    // that tab is in front.
    connect(browser.get(), &browser::OmbrelBrowser::boundDNChanged, this, [this, frame](const QString &dn) {
        if (currentFrame() == frame)
            showIdentity(dn);
    });
    // A rebind that could read the schema decides the server's kind anew: the menus and tool
    // bars of that kind replace the others when that tab is in front.
    connect(browser.get(), &browser::OmbrelBrowser::serverKindChanged, this, [this, frame] {
        if (currentFrame() != frame)
            return;
        setResetForActiveDirectory();
        placeCoolBars();
    });
    tabFolder_2->addTab(frame, util::ui::mnemonicSafe(browser->connectionName()));
    // The main window's Welcome tab gives way to the first connection tab (a connection tab
    // shows a Welcome tab of its own when asked).
    if (m_welcomeTab) {
        // The connection tab is already in the folder, so removing the Welcome tab does not empty
        // it. removeTab leaves the page alive; the history lists are cleared of it first, and
        // deleteLater waits for the event loop, as one of its own buttons may have started this
        // connect.
        QWidget *welcome = m_welcomeTab.data();
        if (const int at = tabFolder_2->indexOf(welcome); at >= 0)
            tabFolder_2->removeTab(at);
        OmbrelMainApp::removeFromBackwardList(welcome);
        OmbrelMainApp::removeFromForwardList(welcome);
        m_welcomeTab.clear();
        welcome->deleteLater();
    }
    // Read after the removal, which shifts the tabs: with Welcome at 0 and the new tab added at 1,
    // the new tab is now at 0.
    const int index = tabFolder_2->indexOf(frame);
    tabFolder_2->show();
    setBackground(composite_1, palette().color(QPalette::Window));
    enablePrintAndOthers(true);
    tabFolder_2->setCurrentIndex(index);
    cTabItemSelection(index);
    return index;
}

// Does more than compare: a tab whose name equals the given one, letter case included, is also
// brought to the front. The caller passes the plain name, as the mnemonic form of the tab text is
// undone first.
bool OmbrelMainAppWindow::compareConnectionExists(const QString &name)
{
    for (int i = 0; i < tabFolder_2->count(); ++i) {
        if (util::ui::fromMnemonicSafe(tabFolder_2->tabText(i)) == name) {
            tabFolder_2->setCurrentIndex(i);
            cTabItemSelection(i);
            return true;
        }
    }
    return false;
}

// Closes one tab in a fixed order: question, log file and browser, history, labels, then the tab
// itself. An index outside the folder, such as the -1 of an empty one, does nothing. With askSql
// false no question about unsaved SQL is put.
void OmbrelMainAppWindow::closeTab(int index, bool askSql)
{
    if (index < 0 || index >= tabFolder_2->count())
        return;
    QWidget *tab = tabFolder_2->widget(index);
    auto *frame = qobject_cast<BrowserTabFrame *>(tab);
    const QString name = util::ui::fromMnemonicSafe(tabFolder_2->tabText(index));
    // Only a connection's own tab takes its browser out (a Welcome tab has none).
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // Typed, unsaved SQL goes with the tab only when the user says so.
    if (askSql && frame && frame->browserView() && tabViewPort().mayDropSqlText
        && !tabViewPort().mayDropSqlText(*frame->browserView()))
        return;
    if (frame) {
        if (!frame->browser()->cert().isEmpty()) {
            m_sslToolItem->setEnabled(false);
            m_sslToolItem->setIcon(QIcon());
        }
        frame->closeLogFile();
        // Taking the browser out of the list before the tab goes lets the test for an empty list
        // below count without it. The local shared pointer keeps the browser alive until this
        // method returns.
        browser = OmbrelMainApp::removeBrowser(name);
    }
    OmbrelMainApp::removeFromBackwardList(tab);
    OmbrelMainApp::removeFromForwardList(tab);
    updateHistoryActions();
    OmbrelMainApp::clearCurrentHistory();
    // The labels must be cleared before removeTab: that call selects a neighbour, whose handler
    // fills them again. Clearing afterwards would wipe the neighbour's identity.
    m_label->setPixmap(QPixmap());
    m_middleLeft->setText(QString());
    resetLabels();
    // Removing the tab selects a neighbour, whose browser becomes the current one.
    tabFolder_2->removeTab(index);
    // removeTab leaves the page alive, and the request may come from a signal of one of its own
    // widgets, so it is deleted only when the event loop runs again.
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

// Asks once for all tabs, then closes them without asking again. It goes from the last index down
// because each removal shifts the tabs behind it: with three tabs the order is 2, 1, 0, and no
// index still to come changes.
void OmbrelMainAppWindow::closeAllConnections()
{
    if (!mayDropUnsavedSql(tabsWithUnsavedSql()))
        return;
    for (int i = tabFolder_2->count() - 1; i >= 0; --i)
        closeTab(i, false);
}

QStringList OmbrelMainAppWindow::tabsWithUnsavedSql() const
{
    QStringList names;
    if (!tabViewPort().holdsUnsavedSql)
        return names;
    for (int i = 0; i < tabFolder_2->count(); ++i) {
        auto *frame = qobject_cast<BrowserTabFrame *>(tabFolder_2->widget(i));
        if (frame && frame->browserView() && tabViewPort().holdsUnsavedSql(*frame->browserView()))
            names.append(util::ui::fromMnemonicSafe(tabFolder_2->tabText(i)));
    }
    return names;
}

// True means the tabs may go; an empty list is true without a box. The names are quoted and
// joined, so tabs A and B read "A", "B" in the text. Leaving the box in any way but OK counts as
// no.
bool OmbrelMainAppWindow::mayDropUnsavedSql(const QStringList &tabs)
{
    if (tabs.isEmpty())
        return true;
    QStringList quoted;
    for (const QString &name : tabs)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Are you sure?"),
                    QStringLiteral("You have unsaved changes in the SQL of %1, if you wish to leave and discard the "
                                   "unsaved changes, click OK")
                        .arg(quoted.join(QStringLiteral(", "))),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Return keeps the typed text: only a deliberate OK drops it.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// The whole connection group is set first and then narrowed: entry commands go off until an entry
// is selected, and Back and Forward follow their lists. In the other order the loop would switch
// them on again. The bottom-pane button is used untested, so the status bar must exist before the
// first call.
void OmbrelMainAppWindow::enablePrintAndOthers(bool enabled)
{
    for (QAction *a : std::as_const(m_connectionActions))
        a->setEnabled(enabled);
    m_showBottomPaneToolItem->setEnabled(enabled);
    if (enabled) {
        // The entry commands wait for a selected entry.
        enableEditMenu(false);
        updateHistoryActions();
    } else {
        forceEnableSQLMenu(false);
        action(QStringLiteral("refreshAction"))->setEnabled(false);
    }
    placeCoolBars();
}

namespace {

// Each name must have an action from createActions, since the loops over this list and the next
// use action(name) without a null test.
const QStringList entryCommands{
    "copyAction", "cutAction", "pasteAction", "copyDnAction", "copyEntryAsLdifAction", "upTreeOperationAction",
    "renameTreeOperationAction", "deleteTreeOperationAction", "changeGroupMemberShipOperationAction",
    "editGroupOperationAction", "showNestedMemberOfOperationAction", "showNestedMemberListOperationAction",
    "passwordTreeOperationAction", "viewPropertiesTreeOperationAction"};
const QStringList sqlCommands{"runSqlAction", "fontAction", "openSqlAction", "saveSqlAction", "sqlHistoryAction",
                              "undoTypingAction", "redoTypingAction", "findreplaceAction", "saveAsAction"};

} // namespace

void OmbrelMainAppWindow::enableEditMenu(bool enabled)
{
    for (const QString &name : entryCommands)
        action(name)->setEnabled(enabled);
}

// Acts only when the Table View is in front; the spaces around the tab text are part of the
// comparison. A selected group enables the two group commands and disables the password command, a
// user in any of the three listed states does the reverse, and another type disables all three.
void OmbrelMainAppWindow::enableEditForGroup(const FrontView &view)
{
    if (view.tabText != QLatin1String("    Table View   "))
        return;
    // Refresh reads the selected entries' children again.
    action(QStringLiteral("refreshAction"))->setEnabled(true);
    OmbrelMainApp::latestOperation.clear();
    const QString type = view.selectedItemType;
    const bool group = type == QLatin1String("group");
    action(QStringLiteral("editGroupOperationAction"))->setEnabled(group);
    action(QStringLiteral("showNestedMemberListOperationAction"))->setEnabled(group);
    const bool user = type == QLatin1String("user") || type == QLatin1String("userDisabled")
                      || type == QLatin1String("userLockedOut");
    action(QStringLiteral("passwordTreeOperationAction"))->setEnabled(user);
    // Inside an Active Directory domain an entry moves only through the directory-integration
    // layer.
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    const bool adOrAdam = browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory());
    // Cut is off only for an Active Directory or ADAM server while entryMovesAvailable is false;
    // for any other server, or with no browser, it is on.
    action(QStringLiteral("cutAction"))->setEnabled(!adOrAdam || OmbrelMainApp::entryMovesAvailable);
}

// The two cases touch different commands. True takes the entry commands off and switches no SQL
// command on, which is left to forceEnableSQLMenu. False switches the SQL commands off.
void OmbrelMainAppWindow::enableSQLMenu(bool sqlPaneInFront)
{
    if (sqlPaneInFront) {
        enableEditMenu(false);
        return;
    }
    for (const QString &name : sqlCommands)
        action(name)->setEnabled(false);
}

void OmbrelMainAppWindow::forceEnableSQLMenu(bool enabled)
{
    for (const QString &name : sqlCommands)
        action(name)->setEnabled(enabled);
}

// One-way: false disables Refresh, true changes nothing. enableRefreshMenuItem sets it either way.
void OmbrelMainAppWindow::enableRefreshAction(bool enabled)
{
    if (!enabled)
        action(QStringLiteral("refreshAction"))->setEnabled(false);
}

void OmbrelMainAppWindow::enableRefreshMenuItem(bool enabled)
{
    action(QStringLiteral("refreshAction"))->setEnabled(enabled);
}

bool OmbrelMainAppWindow::currentIsActiveDirectory() const
{
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    return browser && browser->checkIfActiveDirectory();
}

// QMenu::clear deletes only actions that the menu owns, such as its separators; the commands
// belong to the window and survive for the next refill.
void OmbrelMainAppWindow::refillNewEntryMenu(bool activeDirectory)
{
    m_newEntryMenu->clear();
    for (const QString &name : ActionCatalogue::newEntryMenu(activeDirectory)) {
        if (name == QLatin1String("-"))
            m_newEntryMenu->addSeparator();
        else
            m_newEntryMenu->addAction(action(name));
    }
}

// Does nothing until buildDomainControllerBar has made the combo. The caption is always row 0: a
// list that starts with it is used as it is, dc1 and dc2 become caption, dc1, dc2, and an empty
// list becomes the caption alone. The selection returns to the caption each time.
void OmbrelMainAppWindow::showDomainControllers(const QStringList &controllers)
{
    if (!m_domainControllerCombo)
        return;
    // The list read by the tab starts with the caption; a tab without one shows the caption only.
    QStringList items = controllers;
    if (items.isEmpty() || items.first() != QStringLiteral("--Domain Controllers--"))
        items.prepend(QStringLiteral("--Domain Controllers--"));
    m_domainControllerCombo->clear();
    m_domainControllerCombo->addItems(items);
    m_domainControllerCombo->setCurrentIndex(0);
}

void OmbrelMainAppWindow::setResetForActiveDirectory()
{
    if (!OmbrelMainApp::currentOmbrelBrowser())
        return;
    const bool ad = currentIsActiveDirectory();
    refillNewEntryMenu(ad);
    action(QStringLiteral("serverMonitorAction"))->setEnabled(!ad);
    action(QStringLiteral("newEntryWizardAction"))->setEnabled(!ad);
    action(QStringLiteral("exportAuditInPdf"))->setEnabled(ad);
    action(QStringLiteral("exportAuditInExcel"))->setEnabled(ad);
    if (m_lookForCombo) {
        m_lookForCombo->clear();
        m_lookForCombo->addItems(ad ? OmbrelMainApp::quickSearchAD : OmbrelMainApp::quickSearch);
        m_lookForCombo->setCurrentIndex(0);
    }
}

// ---- cool bar ----

void OmbrelMainAppWindow::createCoolBar()
{
    // Makes one tool bar per catalogue row and keeps it under its id; later the bars are only
    // taken out and put back. The search, Max Results and domain-controller bars must be in the
    // catalogue as 7, 10 and 11, since their fields are added to them afterwards.
    for (const auto &[id, names] : ActionCatalogue::coolBar()) {
        auto *bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("coolBar_") + id);
        bar->setWindowTitle(id);
        bar->setIconSize(QSize(16, 16));
        // The connection and SQL-editing bars show captions beside their images; the others
        // show images only (and their caption where they have none).
        const bool textBeside = id == QLatin1String("0") || id == QLatin1String("8");
        bar->setToolButtonStyle(textBeside ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        for (const QString &name : names)
            bar->addAction(action(name));
        m_coolBars.insert(id, bar);
        addToolBar(bar);
    }
    // The drop-downs need the buttons that bar 2 made for the two actions, so this follows the
    // loop.
    buildHistoryDropDown(m_backwardAction, true);
    buildHistoryDropDown(m_forwardAction, false);
    buildSearchBar(m_coolBars.value(QStringLiteral("7")));
    buildMaxResultsBar(m_coolBars.value(QStringLiteral("10")));
    buildDomainControllerBar(m_coolBars.value(QStringLiteral("11")));
    // The SQL-editing bar shows only while an SQL pane is in use.
    removeToolBar(m_coolBars.value(QStringLiteral("8")));
    placeCoolBars();
}

// Works out which bars belong on screen, in which order and with which row breaks, and docks them
// again only when that differs from what is shown. The stored switches, the current browser and
// its kind, the window width and m_sqlBarShown decide, so callers change one of those and then
// call this.
void OmbrelMainAppWindow::placeCoolBars()
{
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    const bool open = browser && !OmbrelMainApp::browserList().isEmpty();
    const bool ad = open && browser->checkIfActiveDirectory();
    QStringList wanted;
    if (p.showConnectionToolBar)
        wanted << QStringLiteral("0");
    if (p.showNavigationToolBar)
        wanted << QStringLiteral("2");
    if (p.showSQLToolBar)
        wanted << QStringLiteral("5");
    if (p.showBindToolBar)
        wanted << QStringLiteral("3");
    if (p.showExportToolBar)
        wanted << QStringLiteral("4");
    // The search, Max Results and domain-controller bars need an open connection; the SQL
    // bar takes their place while the SQL tab is in front.
    const bool tableBars = open && !m_sqlBarShown;
    if (tableBars && p.showSearchToolBar)
        wanted << QStringLiteral("7");
    if (tableBars && p.showMaxResultsToolBar && !ad)
        wanted << QStringLiteral("10");
    if (tableBars && ad)
        wanted << QStringLiteral("11");
    wanted << QStringLiteral("6");
    if (m_sqlBarShown)
        wanted << QStringLiteral("8");
    // A bar that would reach past the window's right edge starts a new row, so that no
    // control of a bar (the quick search's value and buttons, Max Results) is pushed into the
    // bar's extension menu on a small screen.
    QList<int> breaks;
    int used = 0;
    for (int i = 0; i < wanted.size(); ++i) {
        // With a window 1000 wide and bars of 400, 300 and 350, the first two use 700; the third
        // would reach 1050, so a break is noted before index 2 and the count restarts at 350.
        // Testing used > 0 keeps a bar wider than the window from getting a break when it already
        // starts a row.
        const int needed = m_coolBars.value(wanted.at(i))->sizeHint().width();
        if (used > 0 && used + needed > width()) {
            breaks << i;
            used = 0;
        }
        used += needed;
    }
    // resizeEvent comes here for every change of size, so an unchanged layout returns before the
    // bars are taken out and docked again.
    if (wanted == m_coolBarShown && breaks == m_coolBarBreaks)
        return;
    // removeToolBar hides a bar without deleting it, which is why each one needs show() when it is
    // added back. All are removed first so that the new order does not mix with the old.
    for (QToolBar *bar : std::as_const(m_coolBars))
        removeToolBar(bar);
    for (int i = 0; i < wanted.size(); ++i) {
        if (breaks.contains(i))
            addToolBarBreak();
        QToolBar *bar = m_coolBars.value(wanted.at(i));
        addToolBar(bar);
        bar->show();
    }
    m_coolBarShown = wanted;
    m_coolBarBreaks = breaks;
}

void OmbrelMainAppWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!m_coolBars.isEmpty())
        placeCoolBars();
}

// The argument is not used: what shows follows from the state that placeCoolBars reads.
void OmbrelMainAppWindow::showNoShowCoolBars(bool)
{
    placeCoolBars();
}

QStringList OmbrelMainAppWindow::coolBarIds() const
{
    return m_coolBarShown;
}

void OmbrelMainAppWindow::setTopToolBarOfFront()
{
    // The SQL bar and the SQL commands belong to the SQL tab of the connection tab in front;
    // any other inner tab, another connection's tab and the Welcome tab have none (the SQL
    // pane of the tab in front puts its own undo state back when it is the one in front).
    const BrowserTabFrame *frame = currentFrame();
    const bool sqlInFront = frame && frontViewOf(frame->browser()).tabText == PrintLayout::sqlTab;
    // This sets the SQL commands both ways, so leaving the SQL tab takes them off as well;
    // enableSQLMenu(true) then takes the entry commands off while SQL is in front.
    forceEnableSQLMenu(sqlInFront);
    showSqlToolBar(sqlInFront);
    if (sqlInFront)
        enableSQLMenu(true);
}

void OmbrelMainAppWindow::showSqlToolBar(bool shown)
{
    m_sqlBarShown = shown;
    placeCoolBars();
}

void OmbrelMainAppWindow::toggleToolBar(const QString &name, bool checked)
{
    toolBarSetting(ReadWriteFileSingleton::preferences(), name) = checked;
    placeCoolBars();
}

// Adds the widgets in the order they stand on the bar, which takes ownership of them.
// searchAndFind reads the attribute and the value from these widgets, but the operator from
// OmbrelMainApp::searchOperation.
QWidget *OmbrelMainAppWindow::buildSearchBar(QToolBar *bar)
{
    auto *label = new QLabel(QStringLiteral("Search:  "));
    label->setObjectName(QStringLiteral("searchLabel"));
    bar->addWidget(label);

    m_lookForCombo = new QComboBox;
    m_lookForCombo->setObjectName(QStringLiteral("lookForCombo"));
    m_lookForCombo->setEditable(true);
    m_lookForCombo->setInsertPolicy(QComboBox::NoInsert);
    m_lookForCombo->addItems(currentIsActiveDirectory() ? OmbrelMainApp::quickSearchAD : OmbrelMainApp::quickSearch);
    m_lookForCombo->setCurrentIndex(0);
    bar->addWidget(m_lookForCombo);

    m_operationdropDown = new QToolButton;
    m_operationdropDown->setObjectName(QStringLiteral("operationdropDown"));
    m_operationdropDown->setAutoRaise(true);
    m_operationdropDown->setPopupMode(QToolButton::MenuButtonPopup);
    m_operationdropDown->setIcon(image(QuickSearch::operatorImage(QStringLiteral("="))));
    m_operationMenu = new QMenu(m_operationdropDown);
    m_operationMenu->setObjectName(QStringLiteral("operationMenu"));
    auto *group = new QActionGroup(m_operationMenu);
    for (const QString &op : QuickSearch::operators) {
        QAction *item = m_operationMenu->addAction(op);
        item->setCheckable(true);
        item->setChecked(op == QLatin1String("="));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, op] {
            m_operationdropDown->setIcon(image(QuickSearch::operatorImage(op)));
            OmbrelMainApp::searchOperation = op;
        });
    }
    m_operationdropDown->setMenu(m_operationMenu);
    bar->addWidget(m_operationdropDown);

    m_searchInText = new QLineEdit(QStringLiteral("*"));
    m_searchInText->setObjectName(QStringLiteral("searchInText"));
    m_searchInText->setFixedWidth(150);
    // Return goes through the action instead of calling searchAndFind, so a registered
    // findNowAction command is honoured here too.
    connect(m_searchInText, &QLineEdit::returnPressed, this, [this] { action(QStringLiteral("findNowAction"))->trigger(); });
    bar->addWidget(m_searchInText);
    bar->addAction(action(QStringLiteral("findNowAction")));
    bar->addAction(action(QStringLiteral("clearAction")));
    // The bar's style is set before the one button's own: a change of the bar's style is passed on
    // to its buttons and would undo the image-only setting. That button exists only after
    // insertAction has put sqlAction, now the first item, on the bar.
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->insertAction(bar->actions().value(0), action(QStringLiteral("sqlAction")));
    // The SQL action keeps its image only.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action(QStringLiteral("sqlAction")))))
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return label;
}

// An operator not in QuickSearch::operators falls back to "=". Checking the item does not emit
// triggered, so only the icon and the mark change and OmbrelMainApp::searchOperation stays as it
// is.
void OmbrelMainAppWindow::setSetOperationImage(const QString &operation)
{
    const QString op = QuickSearch::operators.contains(operation) ? operation : QStringLiteral("=");
    m_operationdropDown->setIcon(image(QuickSearch::operatorImage(op)));
    for (QAction *item : m_operationMenu->actions())
        if (item->text() == op)
            item->setChecked(true);
}

void OmbrelMainAppWindow::buildMaxResultsBar(QToolBar *bar)
{
    auto *label = new QLabel(QStringLiteral("Max Results:  "));
    label->setObjectName(QStringLiteral("maxLabel"));
    bar->addWidget(label);
    m_maxResults = new QLineEdit;
    m_maxResults->setObjectName(QStringLiteral("maxResults"));
    m_maxResults->setFixedWidth(45);
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    const auto d = browser ? browser->getConnectionDO() : nullptr;
    // Without a browser or a definition the field starts at 1000, the same value cTabItemSelection
    // falls back to. The listener is added afterwards, so this first text is not written into a
    // connection.
    m_maxResults->setText(d ? d->getEntryCountLimit() : QStringLiteral("1000"));
    OmbrelMainApp::updateMaximumText(m_maxResults->text());
    addIntegerFieldListener(m_maxResults, 0, [this](const QString &text) {
        if (m_settingMaxResults)
            return;
        OmbrelMainApp::updateMaximumText(text);
        if (const auto current = OmbrelMainApp::currentOmbrelBrowser())
            if (const auto definition = current->getConnectionDO())
                definition->setEntryCountLimit(text);
    });
    // The field shows the limit in force whoever changed it (the SQL pane's own field, a
    // connection's properties, an Active Directory tab); showing it changes nothing.
    connect(MaximumTextNotifier::instance(), &MaximumTextNotifier::changed, m_maxResults, [this](const QString &text) {
        // A value typed into the field can come back through the notifier; it then equals the
        // field's text and stops here, which prevents a loop. Naming m_maxResults as context drops
        // the connection with the field.
        if (!m_maxResults || m_maxResults->text() == text)
            return;
        m_settingMaxResults = true;
        m_maxResults->setText(text);
        m_settingMaxResults = false;
    });
    bar->addWidget(m_maxResults);
}

void OmbrelMainAppWindow::buildDomainControllerBar(QToolBar *bar)
{
    m_domainControllerCombo = new QComboBox;
    m_domainControllerCombo->setObjectName(QStringLiteral("domainControllerCombo"));
    // showDomainControllers looks for exactly this caption as the first row, so the two texts must
    // stay the same.
    m_domainControllerCombo->addItem(QStringLiteral("--Domain Controllers--"));
    m_domainControllerCombo->setCurrentIndex(0);
    bar->addWidget(m_domainControllerCombo);
    bar->addAction(action(QStringLiteral("connectDomainControllerAction")));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// ---- quick search ----

void OmbrelMainAppWindow::searchAndFind()
{
    const auto browser = OmbrelMainApp::currentOmbrelBrowser();
    if (!browser)
        return;
    const auto d = browser->getConnectionDO();
    QuickSearchRequest request;
    try {
        // Input that build rejects with std::invalid_argument is shown as a plain warning under
        // the title Search. Nothing is stored in that case, so the last good request and filter
        // stay.
        request = QuickSearch::build(browser->connectionName(), d ? d->getBaseDn() : QString(),
                                     m_lookForCombo->currentText(), OmbrelMainApp::searchOperation,
                                     m_searchInText->text());
    } catch (const std::invalid_argument &e) {
        QMessageBox::warning(this, QStringLiteral("Search"), QString::fromStdString(e.what()));
        return;
    }
    // Stored before the command runs, since the command is given only the window and has to get
    // the request from there.
    OmbrelMainApp::searchFilter = request.filter;
    m_lastQuickSearch = request;
    // The browser's result tab takes the search when its package registers it.
    if (!runRegisteredCommand(QStringLiteral("quickSearchResultTab"), *this))
        showCommandUnavailable(this, QStringLiteral("Search Results"));
}

// ---- Edit menu ----

void OmbrelMainAppWindow::childEvent(QChildEvent *event)
{
    QMainWindow::childEvent(event);
    // When a child leaves the window, a closed dialog for example, the Welcome tabs are asked to
    // show their test servers again. findChildren looks at all levels, so a Welcome tab inside a
    // connection tab is reached too.
    if (event->removed()) {
        for (WelcomeTab *welcome : findChildren<WelcomeTab *>())
            welcome->showTestServers();
    }
}

void OmbrelMainAppWindow::releaseEmptyMenu(QMenu *menu)
{
    // The call was queued, so the menu may have been filled since; it is then left alone. An empty
    // menu that did appear is simply hidden, and only one that did not appear needs the key below.
    if (!menu->isEmpty())
        return;
    if (menu->isVisible()) {
        menu->hide();
        return;
    }
    // The bar takes Escape as the user's cancel: no title chosen, no popup awaited.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(menuBar(), &escape);
}

void OmbrelMainAppWindow::refillEditMenu(QMenu *menu)
{
    menu->clear();
    const auto placeholders = [menu](bool copyOnly) {
        const auto add = [menu](const QString &text, const QString &path) {
            QAction *a = menu->addAction(image(path), text);
            a->setEnabled(false);
        };
        add(QStringLiteral("Copy"), QStringLiteral("images/Copy_16x16.gif"));
        if (!copyOnly) {
            add(QStringLiteral("Cut"), QStringLiteral("images/Cut_16x16.gif"));
            add(QStringLiteral("Delete"), QStringLiteral("images/Delete_16x16.gif"));
        }
    };
    // The current browser stays set while a Welcome tab is in front, so it counts only when a
    // connection tab is there.
    const auto browser = currentFrame() ? OmbrelMainApp::currentOmbrelBrowser() : nullptr;
    const FrontView view = frontViewOf(browser);
    // The view in front decides: no folder gives Copy, Cut and Delete greyed out, no composite
    // gives Copy alone, an entry tree or table fills in its own commands, and a result table does
    // so only when it came from a report. The remaining kinds leave the menu empty, which
    // createMenus then releases.
    switch (view.kind) {
    case FrontView::Kind::NoFolder:
        placeholders(false);
        return;
    case FrontView::Kind::NoComposite:
        placeholders(true);
        return;
    case FrontView::Kind::EntryTree:
    case FrontView::Kind::EntryTable:
        if (view.fillEditMenu)
            view.fillEditMenu(menu);
        return;
    case FrontView::Kind::ResultTable:
        if (view.fromReport && view.fillEditMenu)
            view.fillEditMenu(menu);
        return;
    case FrontView::Kind::SchemaView:
    case FrontView::Kind::Other:
        return;
    }
}

void OmbrelMainAppWindow::copyToClipBoard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// ---- catalogue menus ----

void OmbrelMainAppWindow::fillCatalogueMenu(QMenu *menu, bool forReports)
{
    const auto browser = OmbrelMainApp::browserList().isEmpty() ? nullptr : OmbrelMainApp::currentOmbrelBrowser();
    CatalogueMenus::Context context;
    context.hasBrowser = browser != nullptr;
    context.activeDirectoryOrAdam = browser && (browser->checkIfActiveDirectory() || browser->checkIfADAMDirectory());
    context.windowsPlatform = OmbrelMainApp::windowsPlatform();
    context.customizeSearchBase =
        action(forReports ? QStringLiteral("defineReportSearchBase") : QStringLiteral("definePreQuerySearchBase"));
    if (browser) {
        const QString name = browser->connectionName();
        context.source = [name](bool reports) { return ReadWriteFileSingleton::getSqlQueryListLDAP(reports, name); };
    }
    // Runs when a row is chosen, so it asks for the current browser again instead of keeping the
    // one from filling. It clears checkUpdate itself, as this path does not pass through the
    // handler in createActions, and stores the query before the command, which is given only the
    // window.
    context.runner = [this](const util::dos::SQLQueryDO &row, bool reports) {
        guarded(this, [&] {
            OmbrelMainApp::checkUpdate = false;
            const auto current = OmbrelMainApp::currentOmbrelBrowser();
            if (!current)
                return;
            const auto d = current->getConnectionDO();
            m_lastPredefinedQuery = PredefinedQuery{
                row, reports,
                PredefinedQueryText::createSQLToSearch(row, reports,
                                                       {current->connectionName(), d ? d->getBaseDn() : QString()})};
            if (!runRegisteredCommand(QStringLiteral("predefinedQueryAction"), *this))
                showCommandUnavailable(this, row.queryName);
        });
    };
    CatalogueMenus::fillFirstContextMenu(forReports, menu, context);
}

// ---- navigation history ----

void OmbrelMainAppWindow::buildHistoryDropDown(QAction *dropDown, bool backward)
{
    auto *list = new QMenu(this);
    list->setObjectName(backward ? QStringLiteral("backwardMenu") : QStringLiteral("forwardMenu"));
    connect(list, &QMenu::aboutToShow, this, [this, list, backward] {
        list->clear();
        const auto &items = backward ? OmbrelMainApp::backwardList() : OmbrelMainApp::forwardList();
        for (int i = 0; i < items.size(); ++i) {
            QAction *a = list->addAction(util::ui::mnemonicSafe(items.at(i).text));
            const QString text = items.at(i).text;
            connect(a, &QAction::triggered, this, [this, backward, text] {
                guarded(this, [&] {
                    // The position is looked up again by text at the click, because the lists may
                    // have changed since the menu was filled; an index kept from then could point
                    // at another place.
                    const auto &now = backward ? OmbrelMainApp::backwardList() : OmbrelMainApp::forwardList();
                    const int index = int(HistoryNavigator::indexOf(now, util::history::ItemHistory(text)));
                    if (backward)
                        chooseBackward(index);
                    else
                        chooseForward(index);
                });
            });
        }
    });
    dropDown->setMenu(list);
    if (QToolBar *bar = m_coolBars.value(QStringLiteral("2")))
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(dropDown)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
}

void OmbrelMainAppWindow::updateHistoryActions()
{
    // The drop-downs and the Navigate menu's commands alike: each is on exactly while its
    // list holds a place (and, the lists being a connection's places, while a tab is open).
    const bool open = !OmbrelMainApp::browserList().isEmpty();
    const bool back = open && !OmbrelMainApp::backwardList().isEmpty();
    const bool forward = open && !OmbrelMainApp::forwardList().isEmpty();
    m_backwardAction->setEnabled(back);
    m_forwardAction->setEnabled(forward);
    if (QAction *a = action(QStringLiteral("backAction")))
        a->setEnabled(back);
    if (QAction *a = action(QStringLiteral("forwardAction_1")))
        a->setEnabled(forward);
}

void OmbrelMainAppWindow::recordHistory(const util::history::ItemHistory &reached)
{
    HistoryNavigator::record(OmbrelMainApp::backwardList(), OmbrelMainApp::currentHistory(), reached);
    updateHistoryActions();
}

namespace {

// Brings a widget to the front of every tab folder it lies in, the outermost first, as a user
// would click them (a result tab inside a connection tab: the main folder shows the
// connection tab, then its inner folder the result tab). False when the widget lies in no
// tab of the main folder.
bool bringToFront(QWidget *page, QTabWidget *mainFolder)
{
    // A QTabWidget keeps its pages in a QStackedWidget, so a page's folder is its parent's parent,
    // and the cast on the parent sorts out other widgets. For a result tab the walk gives the
    // inner folder with the result page, then the main folder with the connection tab.
    QList<std::pair<QTabWidget *, QWidget *>> tabs;  // innermost first
    for (QWidget *w = page; w && w->parentWidget(); w = w->parentWidget()) {
        auto *folder = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
        if (folder && qobject_cast<QStackedWidget *>(w->parentWidget()) && folder->indexOf(w) >= 0)
            tabs.append({folder, w});
    }
    if (tabs.isEmpty() || tabs.constLast().first != mainFolder)
        return false;
    // Outermost first: the main folder's currentChanged makes the connection current before its
    // inner folder changes and the inner handlers run.
    for (auto it = tabs.crbegin(); it != tabs.crend(); ++it)
        it->first->setCurrentWidget(it->second);
    return true;
}

// Selects a tree entry in the view of the page that shows its model.
bool selectTreeItem(QWidget *page, const QPersistentModelIndex &treeItem)
{
    // A persistent index turns invalid when its row or model goes, which is how an entry removed
    // since the visit is noticed.
    if (!treeItem.isValid())
        return false;
    for (auto *view : page->findChildren<QAbstractItemView *>()) {
        if (view->model() == treeItem.model()) {
            view->setCurrentIndex(treeItem);
            view->scrollTo(treeItem);
            return true;
        }
    }
    return false;
}

} // namespace

bool OmbrelMainAppWindow::showHistoryItem(const util::history::ItemHistory &item)
{
    // The place is the widget the step was recorded on (a connection tab, a result or schema
    // tab of it) and, for an entry step, the entry in that widget's tree. A step whose
    // widget or entry is gone shows nothing and is skipped by the caller.
    // (An inner tab's step carries its page as the tab item.)
    auto *page = qobject_cast<QWidget *>(item.cTabItem ? item.cTabItem.data() : item.tabItem.data());
    if (!page || (item.treeFlag && !item.treeItem.isValid()))
        return false;
    // Showing a place is no new visit, although the views record what comes to their front:
    // the lists are put back as they were, and the step moves them itself.
    const QList<util::history::ItemHistory> backward = OmbrelMainApp::backwardList();
    const QList<util::history::ItemHistory> forward = OmbrelMainApp::forwardList();
    const std::optional<util::history::ItemHistory> current = OmbrelMainApp::currentHistory();
    const auto restore = qScopeGuard([&] {
        OmbrelMainApp::backwardList() = backward;
        OmbrelMainApp::forwardList() = forward;
        OmbrelMainApp::currentHistory() = current;
    });
    if (!bringToFront(page, tabFolder_2))
        return false;
    return !item.treeFlag || selectTreeItem(page, item.treeItem);
}

void OmbrelMainAppWindow::stepBack()
{
    // Back and Forward are one operation with the two lists exchanged. The callback tells step
    // whether a place could be shown, and the actions are refreshed only afterwards, because
    // handlers that ran during the showing saw lists that have since been restored.
    HistoryNavigator::step(OmbrelMainApp::backwardList(), OmbrelMainApp::forwardList(),
                           OmbrelMainApp::currentHistory(),
                           [this](const util::history::ItemHistory &item) { return showHistoryItem(item); });
    updateHistoryActions();
}

void OmbrelMainAppWindow::stepForward()
{
    HistoryNavigator::step(OmbrelMainApp::forwardList(), OmbrelMainApp::backwardList(),
                           OmbrelMainApp::currentHistory(),
                           [this](const util::history::ItemHistory &item) { return showHistoryItem(item); });
    updateHistoryActions();
}

void OmbrelMainAppWindow::chooseBackward(int index)
{
    HistoryNavigator::chooseBackward(OmbrelMainApp::backwardList(), OmbrelMainApp::forwardList(),
                                     OmbrelMainApp::currentHistory(), index,
                                     [this](const util::history::ItemHistory &item) { return showHistoryItem(item); });
    updateHistoryActions();
}

void OmbrelMainAppWindow::chooseForward(int index)
{
    HistoryNavigator::chooseForward(OmbrelMainApp::backwardList(), OmbrelMainApp::forwardList(), index,
                                    [this](const util::history::ItemHistory &item) { return showHistoryItem(item); });
    updateHistoryActions();
}

// ---- printing, About, update check ----

bool OmbrelMainAppWindow::printCurrentView(QPrinter &printer)
{
    ViewPrinter::Job job;
    // What prints is the tab in front: its own browser, never the program's current one,
    // which a connect that was given up on may have taken over for a moment.
    const BrowserTabFrame *frame = currentFrame();
    const auto browser = frame ? frame->browser() : nullptr;
    if (m_welcomeTab && tabFolder_2->currentWidget() == m_welcomeTab.data()) {
        job.tabName = WelcomeTab::tabText;
    } else if (browser) {
        const FrontView view = frontViewOf(browser);
        job.connectionName = browser->connectionName();
        job.tabName = view.tabText;
        job.sqlText = view.sqlText;
        job.table = view.table;
    }
    if (!ViewPrinter::printsSomething(job))
        return false;
    const preferences::Preferences &p = ReadWriteFileSingleton::preferences();
    ViewPrinter::configure(printer, p, job);
    ViewPrinter::print(printer, p, job);
    return true;
}

// True prints through the print dialog, false opens the preview. PageSetupDialog's printRequested
// is connected straight to this method, so its argument makes the same choice.
void OmbrelMainAppWindow::showPrintPreview(bool printNow)
{
    if (m_welcomeTab && tabFolder_2->currentWidget() == m_welcomeTab)
        return; // the Welcome tab prints nothing
    QPrinter printer(QPrinter::HighResolution);
    if (printNow) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Print"));
        if (messagebox::ui::execConfirmed(dialog))
            printCurrentView(printer);
        return;
    }
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Print"));
    preview.setWindowIcon(image(QStringLiteral("images/Print_16x16.gif")));
    // The preview asks for painting again whenever its settings change, so printCurrentView can
    // run several times on the preview's printer and reads the view afresh each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { printCurrentView(*p); });
    preview.exec();
}

// Returns false only when there is nothing to export: no connection tab in front, no folder, or a
// tab that is not the SQL tab, is not named SQL Search and holds no statement for export. True
// means the request was passed on or the unavailable message was shown.
bool OmbrelMainAppWindow::openSQLExportDialogFromMainMenu(int format)
{
    const auto browser = currentFrame() ? OmbrelMainApp::currentOmbrelBrowser() : nullptr;
    const FrontView view = frontViewOf(browser);
    if (!browser || view.kind == FrontView::Kind::NoFolder)
        return false;
    SqlExportRequest request;
    request.format = format;
    request.fromSqlTab = view.tabText == PrintLayout::sqlTab;
    if (!request.fromSqlTab) {
        if (!view.tabText.contains(QLatin1String("SQL Search")) && !view.sqlForExport)
            return false;
        request.statement = view.sqlForExport;
        const auto d = browser->getConnectionDO();
        request.sizeLimit = d ? d->getEntryCountLimit().toInt() : 0;
    }
    m_lastSqlExport = request;
    if (!runRegisteredCommand(QStringLiteral("sqlExportWizard"), *this))
        showCommandUnavailable(this, QStringLiteral("SQL Export"));
    return true;
}

void OmbrelMainAppWindow::openPageSetup()
{
    // One page setup window at a time: a second one would snapshot the first one's unsaved
    // changes and could put them back on Cancel.
    if (auto *open = findChild<PageSetupDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The dialog deletes itself on close and is then no longer among the window's children, so the
    // search above finds it only while it is there to be raised.
    auto *dialog = new PageSetupDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &PageSetupDialog::printRequested, this, &OmbrelMainAppWindow::showPrintPreview);
    dialog->show();
}

void OmbrelMainAppWindow::openPdfPageSetup()
{
    if (auto *open = findChild<PdfPageSetupDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *dialog = new PdfPageSetupDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void OmbrelMainAppWindow::openAbout()
{
    auto *about = new About;
    about->show();
    about->activateWindow();
}

// The mark is set before the check runs, because a close that follows it skips the Confirm Exit
// question. The next other command triggered through createActions clears it again.
void OmbrelMainAppWindow::openUpdate()
{
    OmbrelMainApp::checkUpdate = true;
    CheckForUpgrades::run(this);
}

// One console shown is enough for the button to hide the pane; only with both closed does it open
// them. The flags, the icon and the tool tip change together, since cTabItemSelection later picks
// the icon from the flags.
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
    frame->showPaneState();
}

// The colour is set on every call, not only for red, so that an ordinary message after a red one
// returns to the program's text colour.
void OmbrelMainAppWindow::setLeftStatus(const QString &text, bool red)
{
    m_leftLabel->setText(text);
    QPalette palette = m_leftLabel->palette();
    palette.setColor(QPalette::Text, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    m_leftLabel->setPalette(palette);
}

// The command may run a modal dialog, whose event loop still delivers timers and clicks; the flag
// turns a second request away until the first is over. The guard clears it also when the command
// throws.
void OmbrelMainAppWindow::openConnectionDialog()
{
    if (m_connectionDialogOpenFlag)
        return;
    m_connectionDialogOpenFlag = true;
    const auto reset = qScopeGuard([this] { m_connectionDialogOpenFlag = false; });
    if (!runRegisteredCommand(QStringLiteral("openConnectionAction"), *this))
        showCommandUnavailable(this, QStringLiteral("Open Connection"));
}

// ssl chooses the second test server, otherwise the first is used. An open tab is found only when
// its name equals the one built here: host h and port 389 give "public Server - h:389".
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

// An ignored event keeps the window open. With unsaved SQL in a tab the SQL question is put and
// ask turns false; without it Confirm Exit may come from confirmAndRelease. A window already
// released closes with no question.
void OmbrelMainAppWindow::closeEvent(QCloseEvent *event)
{
    // One question before the window goes: the tabs with typed, unsaved SQL named together,
    // whose OK is also the answer to "Confirm Exit"; without such tabs "Confirm Exit" alone.
    bool ask = true;
    if (!m_released) {
        const QStringList unsaved = tabsWithUnsavedSql();
        if (!mayDropUnsavedSql(unsaved)) {
            event->ignore();
            return;
        }
        ask = unsaved.isEmpty();
    }
    if (!confirmAndRelease(ask)) {
        event->ignore();
        return;
    }
    event->accept();
}

// Saves and releases at most once: the first pass sets m_released, and a later close or the
// destructor finds it set. False comes only from a refused exit question and leaves everything as
// it was. The question needs ask, an open connection, the showConfirmExit preference and
// checkUpdate unset.
bool OmbrelMainAppWindow::confirmAndRelease(bool ask)
{
    if (m_released)
        return true;
    const bool open = !OmbrelMainApp::browserList().isEmpty();
    // After an update check the window closes without asking.
    if (ask && open && ReadWriteFileSingleton::preferences().showConfirmExit && !OmbrelMainApp::checkUpdate) {
        messagebox::ui::ApplicationExitDialog dialog(this);
        if (!messagebox::ui::execConfirmed(dialog))
            return false;
    }
    m_released = true;
    ReadWriteFileSingleton::serializePreferences();
    // Log files and connections are closed while the browser list still holds them; reset() must
    // stay behind this loop, which reads that list.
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
