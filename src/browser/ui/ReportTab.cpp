#include "ReportTab.h"

#include "OmbrelBrowserView.h"
#include "ReportTable.h"
#include "TabFeatures.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/reports/InitializeTreeEntryReportsProgress.h"
#include "export/reports/ui/InitializeTreeEntryReportsProgressWindow.h"
#include "messagebox/ErrorStatus.h"
#include "shell/PredefinedQueryText.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/IconCache.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/UserText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel::browser::ui {

using export_::reports::InitializeTreeEntryReportsProgress;
using export_::reports::ui::InitializeTreeEntryReportsProgressWindow;
using singletons::ReadWriteFileSingleton;
using util::ui::IconCache;

namespace {

QIcon tabImage(const QString &path)
{
    return QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"), path));
}

// A button of the tab's bar; a button whose image is missing shows its tool tip as text so
// that it never turns into an empty square.
QToolButton *button(const QString &text, const QString &toolTip, const QString &imagePath, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    const QIcon icon = tabImage(imagePath);
    b->setIcon(icon);
    b->setToolTip(toolTip);
    if (!text.isEmpty() || icon.isNull()) {
        b->setText(text.isEmpty() ? toolTip : text);
        b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    }
    return b;
}

QStringList splitNames(const QString &list)
{
    QStringList names;
    for (const QString &name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            names.append(trimmed);
    }
    return names;
}

} // namespace

int ReportTab::getImageForReports(const QString &entryType)
{
    // The tree also knows "Print Server" (with a blank); report rows use the exact words.
    const int number = entryType == QLatin1String("Print Server") ? -1 : OmbrelBrowserView::imageOfEntryType(entryType);
    return number >= 0 ? number : int(IconCache::iconClosedFolder);
}

ReportTab *ReportTab::createTabItemForReports(OmbrelBrowserView &view, const SelectRequest &request,
                                              std::optional<util::dos::SQLQueryDO> report)
{
    view.setLeftStatus(QString(), false);
    QWidget *front = view.tabFolder()->currentWidget();
    auto *tab = new ReportTab(view, request, std::move(report));
    tab->m_frontBefore = front;
    const int index = view.addResultTab(tab, request.title);
    view.tabFolder()->setCurrentIndex(index);
    tab->run(false);
    return tab;
}

ReportTab::ReportTab(OmbrelBrowserView &view, const SelectRequest &request,
                     std::optional<util::dos::SQLQueryDO> report)
    : QWidget(nullptr), m_view(&view), m_request(request)
{
    setObjectName(QStringLiteral("reportTab"));
    m_fromCatalogue = report.has_value();
    if (report) {
        m_report = *report;
    } else {
        // A statement of its own: its column choice is kept under the tab's title.
        m_report.setQueryName(request.title);
        m_report.setTabName(request.title);
        m_report.setQuerySecondPart(QStringLiteral("QuerySecondPart"));
    }

    const bool layout = request.reportLayout;
    m_baseDNText = new QLabel(searchBasePrefix + reportSearchBase());
    m_baseDNText->setObjectName(QStringLiteral("baseDNText"));
    m_baseDNText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_baseDNText->setVisible(!layout);

    m_setSearchBase = button(setSearchBaseText, setSearchBaseText, QStringLiteral("images/anonymousBindDN_16x16.gif"), this);
    m_setSearchBase->setObjectName(QStringLiteral("setSearchBaseButton"));
    m_addRemoveColumns =
        button(addRemoveColumnsText, addRemoveColumnsText, QStringLiteral("images/AddRemove_16x16.gif"), this);
    m_addRemoveColumns->setObjectName(QStringLiteral("addRemoveColumnsButton"));
    m_export = button(QString(), exportToolTip, QStringLiteral("images/export_wiz.gif"), this);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_refresh = button(QString(), refreshToolTip, QStringLiteral("images/Referesh_16x16.gif"), this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    // Report-layout statements show the rows of fixed entries: no search base to change,
    // no column choice, nothing to run again.
    m_setSearchBase->setVisible(!layout);
    m_addRemoveColumns->setVisible(!layout);
    m_refresh->setVisible(!layout);
    connect(m_setSearchBase, &QToolButton::clicked, this, &ReportTab::setSearchBase);
    connect(m_addRemoveColumns, &QToolButton::clicked, this, &ReportTab::addRemoveColumns);
    connect(m_export, &QToolButton::clicked, this, &ReportTab::exportOrSchedule);
    connect(m_refresh, &QToolButton::clicked, this, &ReportTab::refresh);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_baseDNText, 1);
    bar->addWidget(m_setSearchBase);
    bar->addWidget(m_addRemoveColumns);
    bar->addWidget(m_export);
    bar->addWidget(m_refresh);
    if (layout)
        bar->insertStretch(0, 1);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(bar);

    // Until the first run ends the tab shows an empty table with zero counts.
    ReportTable::Input empty;
    empty.searchFilter = request.filter;
    empty.attributes = request.attributes;
    empty.additionalControls = request.controlOids;
    if (const auto browser = view.browser()) {
        empty.session = browser->getConn();
        empty.connection = browser->getConnectionDO();
    }
    m_table = new ReportTable(&view, std::move(empty), this);
    m_table->countsLabel()->setText(initialCounts);
    m_layout->addWidget(m_table, 1);
    // Every write on the connection reaches the rows shown: deleted entries leave the table
    // (their counts and the caption follow), changed ones are read again, and renamed or moved
    // ones stay under their new DN while the report's own search still finds them there.
    if (const auto browser = view.browser()) {
        connect(browser.get(), &OmbrelBrowser::entriesWritten, this, [this](const OmbrelBrowser::WrittenEntries &written) {
            if (m_table)
                m_table->followWrites(written.deleted, written.modified, written.moved, m_request.base, m_request.scope);
        });
    }
}

void ReportTab::selectAfterClosing(OmbrelBrowserView &view, const QString &closedCaption)
{
    QTabWidget *folder = view.tabFolder();
    if (folder->count() == 0)
        return;
    if (closedCaption.contains(QLatin1String("SQL Search"))) {
        QWidget *sql = view.sqlPaneWidget();
        const int at = sql ? folder->indexOf(sql) : -1;
        folder->setCurrentIndex(at >= 0 ? at : 0);
    }
    if (folder->count() == 2)
        folder->setCurrentIndex(0);
}

ReportTab::~ReportTab()
{
    // A run still going on keeps its window until it ends; its hooks see the tab gone.
    if (auto *window = runWindow())
        static_cast<QDialog *>(window)->reject();
}

InitializeTreeEntryReportsProgressWindow *ReportTab::runWindow() const
{
    return qobject_cast<InitializeTreeEntryReportsProgressWindow *>(m_runWindow.data());
}

QString ReportTab::reportSearchBase() const
{
    const auto browser = m_view ? m_view->browser() : nullptr;
    return browser ? ReadWriteFileSingleton::getSearchBaseForReports(browser->connectionName()) : QString();
}

QString ReportTab::resolvedReportBase(const QString &chosen) const
{
    const auto browser = m_view ? m_view->browser() : nullptr;
    const auto definition = browser ? browser->getConnectionDO() : nullptr;
    const QString baseDn = definition ? definition->getBaseDn() : QString();
    const QString rootDse = QStringLiteral("RootDSE");
    // A setting stored with blanks round it (by an earlier version) means the same base.
    const QString base = chosen.trimmed();
    if (base.isEmpty() || base.compare(rootDse, Qt::CaseInsensitive) == 0)
        return baseDn.isEmpty() ? rootDse : baseDn;
    return base;
}

QString ReportTab::sqlForExport() const
{
    return m_request.statement + QLatin1Char('\n') + m_request.scopeWord;
}

QString ReportTab::title() const
{
    if (!m_view)
        return QString();
    const int index = m_view->tabFolder()->indexOf(const_cast<ReportTab *>(this));
    return index >= 0 ? util::ui::fromMnemonicSafe(m_view->tabFolder()->tabText(index)) : QString();
}

QLabel *ReportTab::numberOfRecordsText() const
{
    return m_table->countsLabel();
}

OmbrelBrowserView *ReportTab::view() const
{
    return m_view;
}

QLineEdit *ReportTab::filterBox() const
{
    return m_table->filterBox();
}

void ReportTab::run(bool refreshAll)
{
    if (!m_view)
        return;
    if (auto *running = runWindow()) {
        // A choice made while a run reads: what the tab shows is the last choice. The read
        // going on is broken off and shows nothing; the run with the choice as it stands now
        // starts when it has ended (the first run's tab still holds nothing, so the run that
        // follows it stays a first run).
        ++m_runNumber;
        m_runAgain = true;
        m_runAgainRefreshAll = refreshAll;
        static_cast<QDialog *>(running)->reject();
        return;
    }
    const std::shared_ptr<OmbrelBrowser> browser = m_view->browser();
    if (!browser)
        return;
    InitializeTreeEntryReportsProgress::Request request;
    request.searchBase = m_request.base;
    request.scope = m_request.scope;
    request.searchFilter = m_request.filter;
    request.attributes = m_request.attributes;
    request.sizeLimit = m_request.sizeLimit;
    // History keeps the statement as it was typed.
    request.originalSql = m_request.typed.isEmpty() ? m_request.statement : m_request.typed;
    request.refreshAll = refreshAll;
    if (!m_request.controlOids.isEmpty())
        request.additionalControls = m_request.controlOids;
    // The merge over all domain controllers reads the controllers this tab found.
    request.dcListForAD = m_view->dcListForAD();
    auto job = std::make_shared<InitializeTreeEntryReportsProgress>(browser, std::move(request));

    QPointer<ReportTab> self(this);
    const int number = ++m_runNumber;
    // Whether the tab still wants this run's outcome: no later choice has come meanwhile.
    const auto current = [self, number] { return self && self->m_view && self->m_runNumber == number; };
    InitializeTreeEntryReportsProgressWindow::Hooks hooks;
    hooks.display = [self, browser, refreshAll, current](const InitializeTreeEntryReportsProgress::Result &result,
                                                         const InitializeTreeEntryReportsProgress &) {
        if (!current())
            return;
        ReportTable::Input input;
        input.rows = result.rows;
        input.columnCount = result.columnCount;
        input.attributes = self->m_request.attributes;
        input.searchFilter = self->m_request.filter;
        input.additionalControls = self->m_request.controlOids;
        input.sizeLimitExceeded = result.sizeLimitExceeded;
        input.session = browser->getConn();
        input.connection = browser->getConnectionDO();
        self->m_sizeLimitExceeded = result.sizeLimitExceeded;
        self->m_cancelled = result.cancelled;
        self->showRows(self->m_table, new ReportTable(self->m_view, std::move(input), self));
        self->m_baseDNText->setText(searchBasePrefix + self->reportSearchBase());
        const int rows = int(result.rows.size());
        // A run again into the tab (refresh, search base, columns) gives the caption its new
        // count, none too; the first run's caption is the progress window's.
        if (refreshAll) {
            const int index = self->m_view->tabFolder()->indexOf(self);
            if (index >= 0)
                self->m_view->tabFolder()->setTabText(
                    index, util::ui::mnemonicSafe(InitializeTreeEntryReportsProgress::tabTitle(self->m_request.title, rows,
                                                                                                result.cancelled)));
        }
        OmbrelBrowserView::setItemsStatus(self, itemsText(rows, result.sizeLimitExceeded, result.cancelled),
                                          result.sizeLimitExceeded);
    };
    // The caption before any count: a run again into this tab shows its own count.
    hooks.tabTitle = [self] { return self ? self->m_request.title : QString(); };
    hooks.setTabTitle = [self, current](const QString &text) {
        if (!current())
            return;
        const int index = self->m_view->tabFolder()->indexOf(self);
        if (index >= 0)
            self->m_view->tabFolder()->setTabText(index, util::ui::mnemonicSafe(text));
    };
    hooks.status = [self, current](const QString &text, bool red) {
        if (current())
            self->m_view->setLeftStatus(text, red);
    };
    // The window belongs to the main window, not to the tab: closing the tab while the run
    // goes on breaks the run off, and the window still ends cleanly.
    auto *window = new InitializeTreeEntryReportsProgressWindow(m_view->window(), job, std::move(hooks));
    m_runWindow = window;
    // The run is over once it has ended, although its window goes only later.
    connect(window, &InitializeTreeEntryReportsProgressWindow::ended, this, [this, job, refreshAll, number] {
        m_runWindow = nullptr;
        if (number != m_runNumber || m_runAgain) {
            m_runAgain = false;
            run(m_runAgainRefreshAll);
            return;
        }
        const InitializeTreeEntryReportsProgress::Result result = job->result();
        if (result.failed() || (result.rows.isEmpty() && !result.readErrors.isEmpty()))
            runFailed(result, refreshAll);
        Q_EMIT runEnded();
    });
    window->start();
}

QString ReportTab::itemsText(int rows, bool sizeLimitExceeded, bool cancelled)
{
    QString text = QString::number(rows) + (rows == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"));
    if (sizeLimitExceeded)
        text += QStringLiteral(" - Size Limit Exceeded");
    if (cancelled)
        text += QStringLiteral(" - Cancelled");
    return text;
}

void ReportTab::runFailed(const InitializeTreeEntryReportsProgress::Result &result, bool refreshAll)
{
    if (!m_view)
        return;
    if (!refreshAll) {
        // Nothing was ever read into this tab: an empty table with zero counts would read as
        // a report that found nothing.
        m_view->takeOutFailedTab(this, m_frontBefore);
        hide();
        deleteLater();
        return;
    }
    const std::optional<ldap::LDAPException> directory =
        result.failure ? result.failure
                       : (result.readErrors.isEmpty() ? std::nullopt : std::optional(result.readErrors.first()));
    const QString reason = directory ? messagebox::ErrorStatus::reasonOf(*directory) : result.otherError;
    // A run that failed outright handed no rows over: the table still holds the rows before.
    m_table->countsLabel()->setText(readFailedText.arg(reason) + (result.failed() ? rowsBeforeText : QString()));
    m_table->countsLabel()->setStyleSheet(QStringLiteral("color: red"));
    OmbrelBrowserView::setItemsStatus(this, QString());
}

void ReportTab::showRows(const ReportTable *old, ReportTable *replacement)
{
    // The new table starts unfiltered, its filter box showing the hint again.
    // The layout hands back the item that held the old table: it is the caller's.
    delete m_layout->replaceWidget(m_table, replacement);
    m_table = replacement;
    delete old;
    // A line whose entry was deleted leaves the tab's count and its caption too.
    connect(replacement, &ReportTable::rowRemoved, this, [this, replacement] {
        const int rows = replacement->rowsModel()->rowCount();
        OmbrelBrowserView::setItemsStatus(this, itemsText(rows, m_sizeLimitExceeded, m_cancelled), m_sizeLimitExceeded);
        if (m_view) {
            const int index = m_view->tabFolder()->indexOf(this);
            if (index >= 0)
                m_view->tabFolder()->setTabText(
                    index,
                    util::ui::mnemonicSafe(InitializeTreeEntryReportsProgress::tabTitle(m_request.title, rows, m_cancelled)));
        }
    });
}

void ReportTab::refresh()
{
    if (m_fromCatalogue && m_view && m_view->browser()) {
        const auto browser = m_view->browser();
        const auto definition = browser->getConnectionDO();
        m_request.base = shell::PredefinedQueryText::searchBase(
            m_report, true, {browser->connectionName(), definition ? definition->getBaseDn() : QString()});
    }
    run(true);
}

void ReportTab::setSearchBase()
{
    if (!m_view || !m_view->browser())
        return;
    const auto &chooseReportSearchBase = tabFeatures().chooseReportSearchBase;
    if (!chooseReportSearchBase || !chooseReportSearchBase(this, m_view->browser()->connectionName()))
        return;
    const QString chosen = reportSearchBase();
    m_baseDNText->setText(searchBasePrefix + chosen);
    // The tab searches a resolved base (an empty or "RootDSE" setting stands for the
    // connection's base DN when it has one): the choice is resolved the same way before it is
    // compared, so the same base again runs nothing and a new one runs the report again into
    // this tab.
    const QString base = resolvedReportBase(chosen);
    if (base == m_request.base)
        return;
    m_request.base = base;
    run(true);
}

void ReportTab::addRemoveColumns()
{
    if (!m_view || !m_view->browser())
        return;
    const auto browser = m_view->browser();
    const auto &chooseReportColumns = tabFeatures().chooseReportColumns;
    if (!chooseReportColumns || !chooseReportColumns(this, m_report, browser))
        return;
    const auto definition = browser->getConnectionDO();
    m_request.attributes = splitNames(shell::PredefinedQueryText::attributeList(
        m_report, true, {browser->connectionName(), definition ? definition->getBaseDn() : QString()}));
    run(true);
}

void ReportTab::exportOrSchedule()
{
    // The SQL export wizard of the tab's statement: its scope word and its controls clause
    // (the report markers among them) go with it, the size limit is the tab's.
    if (!m_view || !m_view->browser())
        return;
    if (const auto &openSqlExportWizard = tabFeatures().openSqlExportWizard)
        openSqlExportWizard(m_view->browser(), QString(), sqlForExport(), QString(), m_request.sizeLimit, window());
}

} // namespace ombrel::browser::ui
