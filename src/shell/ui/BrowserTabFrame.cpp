/*
 * Lays out one connection's tab, a browser view over a folder of panes, and switches those panes.
 * A command empties the folder through disposeBottomTabs() and builds what it needs with the make
 * functions and addPane(). The guarded pointers to the Messages and connections pages turn null
 * when the pages are deleted, and the toggles read them to learn what exists. The two public flags
 * are set by hand beside that, and a PaneStateShown in each create or show/hide command passes
 * them to the view at the end.
 */
#include "BrowserTabFrame.h"

#include "ConnectionsTable.h"
#include "TabViewPort.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/TextPanes.h"
#include "log/LogListener.h"
#include "log/ui/LogTextPane.h"
#include "sql/colouring/CTextTools.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/PlainTextEdit.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

namespace {
const QString browserTabFrameAnchor = QStringLiteral("ombrel::shell::OmbrelMainApp");

// Shows the frame's pane state on the view's toggles when a pane command ends, whichever way
// it returns.
class PaneStateShown
{
public:
    explicit PaneStateShown(BrowserTabFrame *frame, QString consoleTipName = QString())
        : m_frame(frame), m_consoleTipName(std::move(consoleTipName))
    {
    }
    // Runs at scope end, after the command has set the flags. Commands nest:
    // showHideConsoleWindow() calls createErrorLogTab(), whose guard reports first without a name,
    // and the outer guard reports last with it.
    ~PaneStateShown() { m_frame->showPaneState(m_consoleTipName); }
    PaneStateShown(const PaneStateShown &) = delete;
    PaneStateShown &operator=(const PaneStateShown &) = delete;

private:
    BrowserTabFrame *m_frame;
    QString m_consoleTipName;
};
} // namespace

// The browser must not be null: its name and identity are read at once.
BrowserTabFrame::BrowserTabFrame(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent)
    : QWidget(parent), m_browser(std::move(browser))
{
    // The log's lines name the identity of the session; the browser keeps it current there.
    m_log = new log::LogListener(m_browser->connectionName(), m_browser->boundDN(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser->setLogListener(m_log);
    m_sash = new QSplitter(Qt::Vertical, this);
    m_upper = new QWidget;
    m_upper->setObjectName(QStringLiteral("browserArea"));
    auto *upper = new QVBoxLayout(m_upper);
    upper->setContentsMargins(0, 0, 0, 0);
    // Without an installed maker the upper area stays empty and m_view null, which showPaneState()
    // allows for.
    if (const auto &makeView = tabViewPort().make) {
        const TabViewPort::Made made = makeView(
            m_browser, this, [this] { showHideConnectionsWindow(); }, [this] { showHideConsoleWindow(); });
        m_view = made.view;
        upper->addWidget(made.widget);
    }
    m_bottom = new QTabWidget;
    m_bottom->setObjectName(QStringLiteral("bottomFolder"));
    // The folder's minimize button hides it until a pane is shown again.
    auto *minimize = new QToolButton;
    minimize->setObjectName(QStringLiteral("minimizeBottomFolder"));
    minimize->setAutoRaise(true);
    minimize->setToolTip(QStringLiteral("Minimize"));
    minimize->setText(QStringLiteral("_"));
    m_bottom->setCornerWidget(minimize, Qt::TopRightCorner);
    connect(minimize, &QToolButton::clicked, this, [this] {
        setBottomHidden(true);
        Q_EMIT bottomMinimized();
    });
    m_sash->addWidget(m_upper);
    m_sash->addWidget(m_bottom);
    m_sash->setStretchFactor(0, 3);
    m_sash->setStretchFactor(1, 1);
    layout->addWidget(m_sash);
    setBottomHidden(true);
}

BrowserTabFrame::~BrowserTabFrame()
{
    if (m_logPane && m_log)
        m_log->removeFromTheListnerList(static_cast<log::LogPane *>(m_logPane.data()));
}

void BrowserTabFrame::closeLogFile()
{
    if (m_log)
        m_log->closeLogFile();
}

void BrowserTabFrame::setBottomHidden(bool hidden)
{
    m_bottom->setVisible(!hidden);
}

bool BrowserTabFrame::isBottomHidden() const
{
    // isHidden() reports only an explicit hide. isVisible() would also be false while the frame
    // itself is not on screen, for instance behind another tab.
    return m_bottom->isHidden();
}

ConnectionsTable *BrowserTabFrame::connectionsTable() const
{
    return m_connectionsTabItem ? m_connectionsTabItem->findChild<ConnectionsTable *>() : nullptr;
}

QPlainTextEdit *BrowserTabFrame::consoleText() const
{
    return qobject_cast<QPlainTextEdit *>(m_errorLogsTabItem.data());
}

void BrowserTabFrame::disposeBottomTabs()
{
    // The log must drop the pane before the loop deletes the viewer, or later lines would be
    // written through a pane whose viewer is gone.
    if (m_logPane && m_log) {
        m_log->removeFromTheListnerList(static_cast<log::LogPane *>(m_logPane.data()));
        m_logPane = nullptr;
    }
    // removeTab() only takes the page out and leaves it alive, hence the delete. The rest move
    // down, so index 0 is the next page each time. Deleting also nulls the guarded page pointers;
    // the flags are left to the caller.
    while (m_bottom->count() > 0) {
        QWidget *w = m_bottom->widget(0);
        m_bottom->removeTab(0);
        delete w;
    }
}

void BrowserTabFrame::showPaneState(const QString &consoleTipName)
{
    if (m_view && tabViewPort().showPaneState)
        tabViewPort().showPaneState(*m_view, errorConsoleShown, connectionsConsoleShown, consoleTipName);
}

void BrowserTabFrame::createConnectionsTab(bool keepOthers)
{
    const PaneStateShown paneStateShown(this);
    // The pane exists, so this call removes it. The whole folder is emptied, whatever keepOthers
    // says, and the test below finds the Messages pointer already nulled by that.
    if (m_connectionsTabItem) {
        disposeBottomTabs();
        connectionsConsoleShown = false;
        if (m_errorLogsTabItem.isNull())
            errorConsoleShown = false;
        return;
    }
    if (!keepOthers) {
        disposeBottomTabs();
        errorConsoleShown = false;
    }
    connectionsTab = addPane(makeConnectionsPane(), "images/Connections_14x14.gif", connectionsTabText);
    m_bottom->setCurrentIndex(connectionsTab);
    connectionsConsoleShown = true;
}

void BrowserTabFrame::createErrorLogTab()
{
    const PaneStateShown paneStateShown(this);
    if (m_errorLogsTabItem) {
        disposeBottomTabs();
        errorConsoleShown = false;
        if (m_connectionsTabItem.isNull())
            connectionsConsoleShown = false;
        return;
    }
    disposeBottomTabs();
    connectionsConsoleShown = false;
    errorConsoleShown = true;
    errorLogsTab = addPane(makeMessagesPane(), "images/Console_14x14.gif", messagesTabText);
    m_bottom->setCurrentIndex(errorLogsTab);
}

QWidget *BrowserTabFrame::makeMessagesPane()
{
    auto *text = new util::ui::PlainTextEdit;
    text->setObjectName(QStringLiteral("errorLogViewer"));
    text->setReadOnly(true);
    m_errorLogsTabItem = text;
    // The viewer can ask for the file name when the log is gone; the guarded copy then yields an
    // empty name instead of a dangling pointer.
    QPointer<log::LogListener> log = m_log;
    browser::ui::TextPanes::setTextViewer(text, [log] { return log ? log->getFileName() : QString(); });
    // Success, warning and error words and the operation words stand out in colour.
    new sql::colouring::CTextTools(text->document());
    // From now on every line of the connection's log shows here, after the day's file.
    auto *pane = new log::ui::LogTextPane(text);
    // Kept so that disposeBottomTabs() and the destructor can take the pane off the log again.
    // Both cast it back to LogPane, so nothing else may be stored here.
    m_logPane = pane;
    m_log->addToTheListenerList(pane);
    return text;
}

QWidget *BrowserTabFrame::makeConnectionsPane()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ConnectionsTable(holder));
    // The holder, not the table, is the folder's page; connectionsTable() searches it for the
    // table.
    m_connectionsTabItem = holder;
    return holder;
}

int BrowserTabFrame::addPane(QWidget *pane, const char *image, const QString &caption)
{
    const int index = m_bottom->addTab(
        pane, QIcon(util::ui::SWTResourceManager::getImage(browserTabFrameAnchor, QString::fromLatin1(image))), caption);
    return m_bottom->indexOf(pane) >= 0 ? m_bottom->indexOf(pane) : index;
}

void BrowserTabFrame::createAllTabItems()
{
    const PaneStateShown paneStateShown(this);
    disposeBottomTabs();
    // The folder was just emptied, so the pages get indexes 0 to 3 in this order. Its visibility
    // is not changed here: a hidden folder stays hidden until setBottomHidden(false).
    errorLogsTab = addPane(makeMessagesPane(), "images/Console_14x14.gif", messagesTabText);
    auto *modifications = new QTableWidget;
    modifications->setObjectName(QStringLiteral("modificationLogTable"));
    modificationLogsTab = addPane(modifications, "images/ModificationLogs14x14.gif", modificationsLogTabText);
    auto *quick = new QWidget;
    quick->setObjectName(QStringLiteral("quickLdapSearchPane"));
    quickLdapSearchTab = addPane(quick, "images/Ldap_14x14.gif", quickLdapSearchTabText);
    connectionsTab = addPane(makeConnectionsPane(), "images/Connections_14x14.gif", connectionsTabText);
    errorConsoleShown = true;
    connectionsConsoleShown = true;
    m_bottom->setCurrentIndex(errorLogsTab);
}

void BrowserTabFrame::createModificationLogsTab()
{
    const PaneStateShown paneStateShown(this);
    disposeBottomTabs();
    errorConsoleShown = false;
    connectionsConsoleShown = false;
    auto *modifications = new QTableWidget;
    modifications->setObjectName(QStringLiteral("modificationLogTable"));
    modificationLogsTab = addPane(modifications, "images/ModificationLogs14x14.gif", modificationsLogTabText);
    m_bottom->setCurrentIndex(modificationLogsTab);
}

void BrowserTabFrame::createQuickLdapSearchTab()
{
    const PaneStateShown paneStateShown(this);
    disposeBottomTabs();
    errorConsoleShown = false;
    connectionsConsoleShown = false;
    auto *quick = new QWidget;
    quick->setObjectName(QStringLiteral("quickLdapSearchPane"));
    quickLdapSearchTab = addPane(quick, "images/Ldap_14x14.gif", quickLdapSearchTabText);
    m_bottom->setCurrentIndex(quickLdapSearchTab);
}

void BrowserTabFrame::showHideConnectionsWindow()
{
    const PaneStateShown paneStateShown(this);
    // Read before anything is disposed, as disposal nulls the pointer. It tells whether the page
    // exists, not whether the folder is visible: a minimized folder that still holds the page
    // counts as shown.
    const bool shown = !m_connectionsTabItem.isNull();
    setBottomHidden(shown);
    if (m_errorLogsTabItem) {
        disposeBottomTabs();
        errorConsoleShown = false;
    }
    // With Messages alone in the folder, shown is false, the folder is made visible, Messages goes
    // and the connections page is built. With connections alone, the folder is hidden and this
    // call removes the page.
    createConnectionsTab(false);
    if (shown)
        setBottomHidden(true);
}

void BrowserTabFrame::showHideConsoleWindow()
{
    // The console toggle's own press names the connection after its tip.
    const PaneStateShown paneStateShown(this, m_browser ? m_browser->connectionName() : QString());
    const bool shown = !m_errorLogsTabItem.isNull();
    if (m_connectionsTabItem) {
        disposeBottomTabs();
        connectionsConsoleShown = false;
    }
    createErrorLogTab();
    // Pressed with an empty folder, shown is false and the folder appears with the new page;
    // pressed again, shown is true, the page has been removed and the folder hides.
    setBottomHidden(shown);
}

} // namespace ombrel::shell::ui
