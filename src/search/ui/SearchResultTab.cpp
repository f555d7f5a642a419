#include "SearchResultTab.h"

#include "browser/OmbrelBrowser.h"
#include "ldap/LDAPConnection.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "util/UiThread.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrel::search::ui {

SearchResultTab::SearchResultTab(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &title,
                                 const SearchRun::Request &request, QWidget *parent)
    : QWidget(parent)
    , m_browser(std::move(browser))
    , m_title(title)
    , m_request(request)
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    auto *layout = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Horizontal);
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table = new QTableWidget(0, 2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Attribute"), QStringLiteral("Value")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    split->addWidget(m_tree);
    split->addWidget(m_table);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    layout->addWidget(split);
    m_status = new QLabel;
    layout->addWidget(m_status);

    auto *root = new QTreeWidgetItem(m_tree, {request.base.isEmpty() ? QStringLiteral("RootDSE") : request.base});
    root->setData(0, Qt::UserRole, -1);
    m_status->setText(QStringLiteral("Searching..."));
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        showEntry(item ? item->data(0, Qt::UserRole).toInt() : -1);
    });

    // The session is taken now: a later switch of the tab in front never changes it.
    auto session = m_browser ? m_browser->getConn() : nullptr;
    auto cancel = m_cancel;
    util::runThenCallback(
        this, [session, request, cancel] { return SearchRun::run(session, request, cancel.get()); },
        [this](SearchRun::Outcome outcome) { showOutcome(std::move(outcome)); });
}

SearchResultTab::~SearchResultTab()
{
    m_cancel->store(true);
}

QString SearchResultTab::countText(int count, bool sizeLimitExceeded)
{
    QString text = QString::number(count) + (count == 1 ? QStringLiteral(" Item") : QStringLiteral(" Items"));
    if (sizeLimitExceeded)
        text += QStringLiteral(" - Size Limit Exceeded");
    return text;
}

void SearchResultTab::showOutcome(SearchRun::Outcome outcome)
{
    m_outcome = std::move(outcome);
    m_finished = true;
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    for (int i = 0; i < m_outcome.entries.size(); ++i) {
        auto *item = new QTreeWidgetItem(root, {m_outcome.entries[i].getDN()});
        item->setData(0, Qt::UserRole, i);
    }
    root->setExpanded(true);
    QString text = countText(m_outcome.entries.size(), m_outcome.sizeLimitExceeded);
    if (!m_outcome.error.isEmpty())
        text = QStringLiteral("Search failed: ") + m_outcome.error;
    m_status->setText(text);
    const bool red = m_outcome.sizeLimitExceeded || !m_outcome.error.isEmpty();
    m_status->setStyleSheet(red ? QStringLiteral("color: red") : QString());
    if (auto *window = shell::ui::OmbrelMainAppWindow::instance(); window && window->rightLabel()) {
        window->rightLabel()->setText(text);
        window->rightLabel()->setStyleSheet(red ? QStringLiteral("color: red") : QString());
    }
    Q_EMIT finished();
}

void SearchResultTab::showEntry(int index)
{
    m_table->setRowCount(0);
    if (index < 0 || index >= m_outcome.entries.size())
        return;
    const ldap::LDAPEntry &entry = m_outcome.entries[index];
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        for (const QString &value : attribute.getStringValueArray()) {
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            m_table->setItem(row, 0, new QTableWidgetItem(attribute.getName()));
            m_table->setItem(row, 1, new QTableWidgetItem(value));
        }
    }
}

// ---- where result tabs are shown ------------------------------------------------------

namespace {

SearchResults::Host &host()
{
    static SearchResults::Host h;
    return h;
}

QHash<QString, QPointer<QTabWidget>> &windows()
{
    static QHash<QString, QPointer<QTabWidget>> w;
    return w;
}

// The folders of hosts, by connection: not ours to delete.
QHash<QString, QPointer<QTabWidget>> &hostedFolders()
{
    static QHash<QString, QPointer<QTabWidget>> h;
    return h;
}

QTabWidget *windowFor(const QString &connectionName)
{
    QPointer<QTabWidget> &folder = windows()[connectionName];
    if (folder)
        return folder;
    folder = new QTabWidget;
    folder->setAttribute(Qt::WA_DeleteOnClose);
    folder->setWindowTitle(connectionName + QStringLiteral(" - Search Results"));
    folder->setTabsClosable(true);
    folder->resize(900, 600);
    QObject::connect(folder, &QTabWidget::tabCloseRequested, folder, [f = folder.data()](int index) {
        QWidget *tab = f->widget(index);
        f->removeTab(index);
        delete tab;
        if (f->count() == 0)
            f->close();
    });
    return folder;
}

} // namespace

void SearchResults::setHost(Host h)
{
    host() = std::move(h);
}

SearchResultTab *SearchResults::open(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &title,
                                     const SearchRun::Request &request)
{
    auto *tab = new SearchResultTab(browser, title, request);
    const QString name = browser ? browser->connectionName() : QString();
    if (host()) {
        if (QTabWidget *hosted = host()(browser, tab)) {
            hostedFolders()[name] = hosted;
            return tab;
        }
    }
    hostedFolders().remove(name);
    QTabWidget *folder = windowFor(name);
    folder->setCurrentIndex(folder->addTab(tab, title));
    folder->show();
    folder->raise();
    return tab;
}

QTabWidget *SearchResults::tabFolder(const QString &connectionName)
{
    if (QTabWidget *hosted = hostedFolders().value(connectionName))
        return hosted;
    return windows().value(connectionName);
}

void SearchResults::closeAll()
{
    for (const QPointer<QTabWidget> &folder : std::as_const(hostedFolders())) {
        if (!folder)
            continue;
        for (int i = folder->count() - 1; i >= 0; --i)
            if (auto *tab = qobject_cast<SearchResultTab *>(folder->widget(i))) {
                folder->removeTab(i);
                delete tab;
            }
    }
    hostedFolders().clear();
    for (const QPointer<QTabWidget> &w : std::as_const(windows()))
        delete w.data();
    windows().clear();
}

} // namespace ombrel::search::ui
