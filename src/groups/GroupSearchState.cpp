/*
 * Keeps one shared state for each browser in a process-wide table and gives the browser's searches
 * their stop tokens. A run holds its token as the owner, while the state keeps only a weak
 * reference through which cancelGroupWorker can set it. The table and each state have separate
 * mutexes, so stopping runs or changing bases in one tab does not block lookups for another.
 */
#include "GroupSearchState.h"

#include "browser/OmbrelBrowser.h"

#include <QHash>

namespace ombrel::groups {

namespace {

// Both live until the process ends (never destroyed): a browser that outlives the static
// objects at exit still finds them when it goes.
QMutex &registryMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}
QHash<const browser::OmbrelBrowser *, std::shared_ptr<GroupSearchState>> &registry()
{
    static auto *states = new QHash<const browser::OmbrelBrowser *, std::shared_ptr<GroupSearchState>>;
    return *states;
}

} // namespace

std::shared_ptr<GroupSearchState> GroupSearchState::of(const browser::OmbrelBrowser &browser)
{
    // Held over both lookup and insert, so two threads asking first for the same browser get one
    // state.
    QMutexLocker lock(&registryMutex());
    auto &states = registry();
    if (const auto it = states.constFind(&browser); it != states.cend())
        return it.value();
    auto state = std::make_shared<GroupSearchState>();
    states.insert(&browser, state);
    // The pointer serves only as a table key and is not dereferenced when the browser is being
    // destroyed.
    const browser::OmbrelBrowser *key = &browser;
    // Dropped with the browser, so a new browser at the same address starts afresh.
    QObject::connect(&browser, &QObject::destroyed, [key] {
        QMutexLocker dropLock(&registryMutex());
        registry().remove(key);
    });
    return state;
}

GroupSearchState::Token GroupSearchState::newRun()
{
    auto token = std::make_shared<std::atomic<bool>>(false);
    QMutexLocker lock(&m_mutex);
    // Finished runs leave expired references behind; dropping them here keeps the list from
    // growing with every search.
    m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(), [](const auto &w) { return w.expired(); }),
                 m_runs.end());
    m_runs.append(token);
    return token;
}

void GroupSearchState::cancelGroupWorker()
{
    QMutexLocker lock(&m_mutex);
    m_searchGroupList.reset();
    for (const auto &weak : std::as_const(m_runs)) {
        if (const auto token = weak.lock())
            token->store(true);
    }
    m_runs.clear();
}

std::optional<QStringList> GroupSearchState::searchGroupList() const
{
    QMutexLocker lock(&m_mutex);
    return m_searchGroupList;
}

void GroupSearchState::setSearchGroupList(const std::optional<QStringList> &bases)
{
    QMutexLocker lock(&m_mutex);
    m_searchGroupList = bases;
}

void GroupSearchState::rememberBase(const QString &base)
{
    QMutexLocker lock(&m_mutex);
    // No list and an empty list are different states, so the list is made before the first append.
    if (!m_searchGroupList)
        m_searchGroupList = QStringList();
    if (!m_searchGroupList->contains(base))
        m_searchGroupList->append(base);
}

} // namespace ombrel::groups
