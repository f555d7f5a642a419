#pragma once

#include <QHash>
#include <QMutex>
#include <QtGlobal>

#include <atomic>
#include <concepts>
#include <memory>
#include <vector>

namespace ombrel::asn1 {

// A process-wide table from a type's tag to a value (its name, its class, its value kind):
// read for every element decoded or written as text, written when a type is registered, which
// is rare. Readers take no lock: a write publishes a new copy of the table, and the copies it
// replaces are kept (never changed again) until the table goes, so a value found stays valid.
template<typename Value>
class TagTable
{
public:
    TagTable() { m_current.store(m_versions.emplace_back(std::make_unique<const Map>()).get()); }
    TagTable(const TagTable &) = delete;
    TagTable &operator=(const TagTable &) = delete;

    // Enters or replaces the tag's value. Writing the value a tag already has changes nothing,
    // so code that registers the same thing again and again does not grow the table's copies.
    void insert(qint32 tag, const Value &value)
    {
        QMutexLocker locker(&m_writeLock);
        const Map &current = *m_current.load(std::memory_order_relaxed);
        if constexpr (std::equality_comparable<Value>) {
            if (const auto it = current.constFind(tag); it != current.constEnd() && *it == value)
                return;
        }
        auto next = std::make_unique<Map>(current);
        next->insert(tag, value);
        m_current.store(m_versions.emplace_back(std::move(next)).get(), std::memory_order_release);
    }

    // The tag's value, or null when none is registered; valid as long as the table.
    const Value *find(qint32 tag) const
    {
        const Map &current = *m_current.load(std::memory_order_acquire);
        const auto it = current.constFind(tag);
        return it == current.constEnd() ? nullptr : &*it;
    }

private:
    using Map = QHash<qint32, Value>;

    QMutex m_writeLock;
    std::vector<std::unique_ptr<const Map>> m_versions;  // every copy published, the last current
    std::atomic<const Map *> m_current{nullptr};
};

} // namespace ombrel::asn1
