#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::groups {

// What a connection tab keeps for its group searches: the search bases that held groups the
// last time (so the next list searches only those) and the stop signal of its group readers.
//
// Every search or walk gets a stop token of its own (newRun): a superseded run is stopped by
// its own token and never by the next run clearing a shared flag. "Stop" of any membership
// view of the tab (cancelGroupWorker) stops every run of the tab, as the readers share the
// tab's session. Safe to call from any thread.
class GroupSearchState
{
public:
    using Token = std::shared_ptr<std::atomic<bool>>;

    // The state of that browser, made on first use and dropped with the browser.
    static std::shared_ptr<GroupSearchState> of(const browser::OmbrelBrowser &browser);

    // A new, running token; cancelGroupWorker sets it.
    Token newRun();
    // Sets every token handed out so far that still lives, and forgets the remembered bases.
    void cancelGroupWorker();

    std::optional<QStringList> searchGroupList() const;
    void setSearchGroupList(const std::optional<QStringList> &bases);
    // Appends the base to the remembered list (a list is made when there is none); a base
    // listed already is not added again.
    void rememberBase(const QString &base);

private:
    mutable QMutex m_mutex;
    std::optional<QStringList> m_searchGroupList;
    QList<std::weak_ptr<std::atomic<bool>>> m_runs;
};

} // namespace ombrel::groups
