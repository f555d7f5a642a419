#include "BrowserTabFrame.h"

#include "ConnectionsTable.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "log/LogListener.h"
#include "log/ui/LogTextPane.h"
#include "util/ui/SWTResourceManager.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

namespace {
const QString anchor = QStringLiteral("ombrel::shell::OmbrelMainApp");
}

BrowserTabFrame::BrowserTabFrame(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent)
    : QWidget(parent), m_browser(std::move(browser))
{
    const auto d = m_browser->getConnectionDO();
    m_log = new log::LogListener(m_browser->connectionName(), d ? d->getBindDN() : QString(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sash = new QSplitter(Qt::Vertical, this);
    m_upper = new QWidget;
    m_upper->setObjectName(QStringLiteral("browserArea"));
    m_bottom = new QTabWidget;
    m_bottom->setObjectName(QStringLiteral("bottomFolder"));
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
    if (m_logPane && m_log) {
        m_log->removeFromTheListnerList(static_cast<log::LogPane *>(m_logPane.data()));
        m_logPane = nullptr;
    }
    while (m_bottom->count() > 0) {
        QWidget *w = m_bottom->widget(0);
        m_bottom->removeTab(0);
        delete w;
    }
}

void BrowserTabFrame::createConnectionsTab(bool keepOthers)
{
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
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ConnectionsTable(holder));
    m_connectionsTabItem = holder;
    const int index = m_bottom->addTab(
        holder, QIcon(util::ui::SWTResourceManager::getImage(anchor, QStringLiteral("images/Connections_14x14.gif"))),
        connectionsTabText);
    m_bottom->setCurrentIndex(index);
    connectionsConsoleShown = true;
}

void BrowserTabFrame::createErrorLogTab()
{
    if (m_errorLogsTabItem) {
        disposeBottomTabs();
        errorConsoleShown = false;
        if (m_connectionsTabItem.isNull())
            connectionsConsoleShown = false;
        return;
    }
    disposeBottomTabs();
    connectionsConsoleShown = false;
    auto *text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("errorLogViewer"));
    text->setReadOnly(true);
    m_errorLogsTabItem = text;
    errorConsoleShown = true;
    const int index = m_bottom->addTab(
        text, QIcon(util::ui::SWTResourceManager::getImage(anchor, QStringLiteral("images/Console_14x14.gif"))),
        consoleTabText);
    // From now on every line of the connection's log shows here, after the day's file.
    auto *pane = new log::ui::LogTextPane(text);
    m_logPane = pane;
    m_log->addToTheListenerList(pane);
    m_bottom->setCurrentIndex(index);
}

void BrowserTabFrame::showHideConnectionsWindow()
{
    const bool shown = !m_connectionsTabItem.isNull();
    setBottomHidden(shown);
    if (m_errorLogsTabItem) {
        disposeBottomTabs();
        errorConsoleShown = false;
    }
    createConnectionsTab(false);
    if (shown)
        setBottomHidden(true);
}

void BrowserTabFrame::showHideConsoleWindow()
{
    const bool shown = !m_errorLogsTabItem.isNull();
    if (m_connectionsTabItem) {
        disposeBottomTabs();
        connectionsConsoleShown = false;
    }
    createErrorLogTab();
    setBottomHidden(shown);
}

} // namespace ombrel::shell::ui
