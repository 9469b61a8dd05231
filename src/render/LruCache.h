#pragma once

#include <QHash>

#include <list>
#include <utility>

// Values by key within a bound on their summed cost: keeping a value past
// the bound first drops the values used least recently, one by one, so that
// what a picture uses again and again stays while the rest turns over.
template <class Key, class Value> class LruCache
{
public:
    explicit LruCache(qint64 maxCost) : m_maxCost(maxCost) {}
    LruCache(const LruCache &) = delete;
    LruCache &operator=(const LruCache &) = delete;

    // The value kept for key, now the most recently used; null when none is.
    Value *Find(const Key &key)
    {
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, *found);
        return &m_order.front().value;
    }

    // Keeps value for key (in place of one kept before) as the most recently
    // used, dropping the least recently used ones while the costs would pass
    // the bound. A value costlier than the bound on its own is not kept:
    // null. The pointer stays valid until the entry is dropped.
    Value *Insert(const Key &key, Value value, qint64 cost)
    {
        Remove(key);
        if (cost > m_maxCost)
            return nullptr;
        while (!m_order.empty() && m_cost + cost > m_maxCost) {
            m_cost -= m_order.back().cost;
            m_index.remove(m_order.back().key);
            m_order.pop_back();
        }
        m_order.push_front(Entry{key, std::move(value), cost});
        m_index.insert(key, m_order.begin());
        m_cost += cost;
        return &m_order.front().value;
    }

    void Remove(const Key &key)
    {
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd())
            return;
        m_cost -= (*found)->cost;
        m_order.erase(*found);
        m_index.erase(found);
    }

    void Clear()
    {
        m_order.clear();
        m_index.clear();
        m_cost = 0;
    }

    qint64 Cost() const { return m_cost; }
    qint64 MaxCost() const { return m_maxCost; }
    qsizetype Size() const { return m_index.size(); }

private:
    struct Entry
    {
        Key key;
        Value value;
        qint64 cost;
    };
    std::list<Entry> m_order; // most recently used first
    QHash<Key, typename std::list<Entry>::iterator> m_index;
    qint64 m_maxCost;
    qint64 m_cost = 0;
};
