#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace ombrel::export_ {

// What an export keeps of each attribute name its search hands over (a column, a value
// editor ...), found by the name as the entries spell it. The entries of one search share the
// text of each name and mostly bring the names in the same order: the name after the one found
// last is compared by its text's storage first, and the hash is asked only when that is
// another one.
template <typename Facts>
class AttributeNameFacts
{
public:
    // The index of the name's facts; `make(name)` makes them on the name's first appearance.
    template <typename Make>
    qsizetype find(const QString &name, Make &&make)
    {
        if (m_next < qsizetype(m_slots.size())) {
            const Slot &next = m_slots[size_t(m_next)];
            // The same storage holds the same text: a shared string is never changed in place.
            if (next.name.constData() == name.constData() && next.name.size() == name.size())
                return m_next++;
        }
        auto it = m_index.constFind(name);
        if (it == m_index.cend()) {
            m_slots.push_back({name, make(name)});
            it = m_index.insert(name, qsizetype(m_slots.size()) - 1);
        }
        m_next = *it + 1;
        return *it;
    }
    Facts &at(qsizetype index) { return m_slots[size_t(index)].facts; }
    void clear()
    {
        m_slots.clear();
        m_index.clear();
        m_next = 0;
    }

private:
    struct Slot
    {
        QString name;  // keeps the storage that the comparison looks at
        Facts facts;
    };
    std::vector<Slot> m_slots;
    QHash<QString, qsizetype> m_index;
    qsizetype m_next = 0;
};

} // namespace ombrel::export_
