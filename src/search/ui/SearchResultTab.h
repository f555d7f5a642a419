#pragma once

#include "search/SearchRun.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTableWidget;
class QTreeWidget;
class QTabWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// The result of one search of a browser tab: the entries found on the left (under a root
// item for the search base, "RootDSE" for an empty one) and the attributes of the selected
// entry on the right, with the count below. The search runs on a worker over the browser's
// own session, taken when the tab is made; results that arrive after the tab closed are
// dropped.
class SearchResultTab : public QWidget
{
    Q_OBJECT
public:
    SearchResultTab(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &title,
                    const SearchRun::Request &request, QWidget *parent = nullptr);
    // Breaks off a search still running.
    ~SearchResultTab() override;

    QString title() const { return m_title; }
    const SearchRun::Request &request() const { return m_request; }
    std::shared_ptr<browser::OmbrelBrowser> browser() const { return m_browser; }
    bool isFinished() const { return m_finished; }
    const SearchRun::Outcome &outcome() const { return m_outcome; }

    QTreeWidget *tree() const { return m_tree; }
    QTableWidget *table() const { return m_table; }
    QLabel *statusLabel() const { return m_status; }

    // "n Items" (" Item" for one), with " - Size Limit Exceeded" when the limit cut the list.
    static QString countText(int count, bool sizeLimitExceeded);

Q_SIGNALS:
    void finished();

private:
    void showOutcome(SearchRun::Outcome outcome);
    void showEntry(int index);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_title;
    SearchRun::Request m_request;
    SearchRun::Outcome m_outcome;
    bool m_finished = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QTreeWidget *m_tree = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_status = nullptr;
};

// Where result tabs are shown: the registered host (the connection tab's inner tab folder),
// else one "Search Results" window per connection with a tab folder of its results (a
// connection without a tab, as in unattended use); closing a tab selects the one left.
class SearchResults
{
public:
    // A host takes the tab, shows it selected and returns the tab folder now holding it;
    // nullptr leaves it to the default window.
    using Host = std::function<QTabWidget *(const std::shared_ptr<browser::OmbrelBrowser> &browser, SearchResultTab *tab)>;
    static void setHost(Host host);

    // Makes a result tab for the browser, starts its search and shows it selected.
    static SearchResultTab *open(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &title,
                                 const SearchRun::Request &request);
    // The tab folder that got the connection's last result tab (nullptr when none).
    static QTabWidget *tabFolder(const QString &connectionName);
    static void closeAll();
};

} // namespace ombrel::search::ui
