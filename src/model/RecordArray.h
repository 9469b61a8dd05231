#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The owned records of one kind, in stacking order, with a lookup from record
// number to position.
//
// The array owns its records; records are changed in place through the
// accessors, while adding, removing and reordering go through the array so
// that the lookup stays right.
//
// Copies share their records until one side changes one (copy on write):
// ShareFrom makes a copy at the cost of the pointers, which is what keeps an
// undo snapshot of a big drawing cheap. Any non-const access to a record
// (operator[], the mutable iterators) first gives this array its own copy of
// that record when another array still shares it. A reference obtained before
// the array was shared must therefore not be written through afterwards: take
// it again after copying the unit. A record's number must not change while it is
// in the array (take it out, renumber it and put it back), or call Reindex()
// after changing numbers in place. Numbers 1 to kMaxNumber are looked up in a
// table built on first use; any other number (damaged files only) by a scan.
template <class T, int T::*Number> class RecordArray
{
    using Items = std::vector<std::shared_ptr<T>>;

    // Makes the record at slot its own before it is changed.
    static T &Own(std::shared_ptr<T> &slot)
    {
        if (slot.use_count() > 1)
            slot = std::make_shared<T>(std::as_const(*slot));
        return *slot;
    }

public:
    static constexpr int kMaxNumber = 32000;

    // Iterates over the records themselves; the mutable form owns each record
    // it hands out.
    template <class Ref, class It> class Iter
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref> *;
        using reference = Ref;

        Iter() = default;
        explicit Iter(It it) : m_it(it) {}
        Ref operator*() const { return deref(*m_it); }
        pointer operator->() const { return &deref(*m_it); }
        Iter &operator++()
        {
            ++m_it;
            return *this;
        }
        Iter operator++(int) { return Iter(m_it++); }
        Iter &operator--()
        {
            --m_it;
            return *this;
        }
        Iter &operator+=(difference_type n)
        {
            m_it += n;
            return *this;
        }
        Iter operator+(difference_type n) const { return Iter(m_it + n); }
        difference_type operator-(const Iter &o) const { return m_it - o.m_it; }
        Ref operator[](difference_type n) const { return deref(m_it[n]); }
        bool operator==(const Iter &o) const { return m_it == o.m_it; }
        auto operator<=>(const Iter &o) const { return m_it <=> o.m_it; }

    private:
        static Ref deref(const std::shared_ptr<T> &p) { return *p; }
        static Ref deref(std::shared_ptr<T> &p) { return Own(p); }
        It m_it{};
    };
    using iterator = Iter<T &, typename Items::iterator>;
    using const_iterator = Iter<const T &, typename Items::const_iterator>;

    RecordArray() = default;
    RecordArray(const RecordArray &) = delete;
    RecordArray &operator=(const RecordArray &) = delete;

    int size() const { return int(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    T &operator[](int i) { return Own(m_items[size_t(i)]); }
    const T &operator[](int i) const { return *m_items[size_t(i)]; }
    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

    void reserve(int n) { m_items.reserve(size_t(n)); }

    // Makes this array a copy of other that shares its records (see above).
    void ShareFrom(const RecordArray &other)
    {
        if (&other == this)
            return;
        m_items = other.m_items;
        m_slot = other.m_slot;
        m_distinct = other.m_distinct;
        m_outliers = other.m_outliers;
        m_dirty = other.m_dirty;
    }

    // Puts other's record at position j in place of the record at position i
    // (shared, see above); both must carry the same number.
    void Restore(int i, const RecordArray &other, int j)
    {
        m_items[size_t(i)] = other.m_items[size_t(j)];
    }
    // Puts record in place of the record at position i; both must carry the
    // same number.
    void Replace(int i, T record) { m_items[size_t(i)] = std::make_shared<T>(std::move(record)); }

    // Whether the record at position i is shared with another array.
    bool IsShared(int i) const { return m_items[size_t(i)].use_count() > 1; }
    // Whether both arrays hold the very same record at position i.
    bool SameRecord(int i, const RecordArray &other, int j) const
    {
        return m_items[size_t(i)] == other.m_items[size_t(j)];
    }

    // Appends a record (the array owns it from now on) and returns it.
    T &Append(std::unique_ptr<T> record)
    {
        const int slot = size();
        m_items.push_back(std::shared_ptr<T>(std::move(record)));
        T &r = *m_items.back();
        if (!m_dirty)
            noteNumber(r.*Number, slot);
        return r;
    }
    T &Append(T record) { return Append(std::make_unique<T>(std::move(record))); }

    // Inserts a record before position pos.
    T &Insert(int pos, std::unique_ptr<T> record)
    {
        auto it = m_items.insert(m_items.begin() + pos, std::shared_ptr<T>(std::move(record)));
        m_dirty = true;
        return **it;
    }

    // Takes the record at position i out of the array and hands it over.
    std::unique_ptr<T> Take(int i)
    {
        std::shared_ptr<T> &slot = m_items[size_t(i)];
        auto r = slot.use_count() > 1 ? std::make_unique<T>(std::as_const(*slot)) : std::make_unique<T>(std::move(*slot));
        m_items.erase(m_items.begin() + i);
        m_dirty = true;
        return r;
    }

    // Deletes, for each number listed (as often as it is listed), the first
    // record carrying it; returns how many were deleted. One pass over the array.
    int RemoveNumbers(std::vector<int> numbers)
    {
        std::sort(numbers.begin(), numbers.end());
        std::vector<char> used(numbers.size(), 0);
        auto pending = [&](int n) {
            auto it = std::lower_bound(numbers.begin(), numbers.end(), n);
            for (; it != numbers.end() && *it == n; ++it) {
                char &u = used[size_t(it - numbers.begin())];
                if (!u)
                    return (u = 1);
            }
            return char(0);
        };
        const auto from = std::remove_if(m_items.begin(), m_items.end(),
                                         [&](const std::shared_ptr<T> &r) { return pending((*r).*Number); });
        const int removed = int(m_items.end() - from);
        m_items.erase(from, m_items.end());
        if (removed)
            m_dirty = true;
        return removed;
    }

    // Moves the record at position i to the front (drawn first) or the back.
    void MoveToFront(int i)
    {
        std::rotate(m_items.begin(), m_items.begin() + i, m_items.begin() + i + 1);
        m_dirty = true;
    }
    void MoveToBack(int i)
    {
        std::rotate(m_items.begin() + i, m_items.begin() + i + 1, m_items.end());
        m_dirty = true;
    }

    // Deletes every record.
    void Clear()
    {
        m_items.clear();
        m_slot.clear();
        m_distinct = 0;
        m_outliers = false;
        m_dirty = false;
    }

    // Position of the first record with this number, or -1.
    int Find(int number) const
    {
        ensureIndex();
        if (number >= 1 && number <= kMaxNumber) {
            if (size_t(number) >= m_slot.size())
                return -1;
            const int slot = m_slot[size_t(number)] - 1;
            if (slot < 0 || (*m_items[size_t(slot)]).*Number == number)
                return slot;
            m_dirty = true; // a number was changed in place
            ensureIndex();
            return m_slot[size_t(number)] - 1;
        }
        if (!m_outliers)
            return -1;
        for (size_t i = 0; i < m_items.size(); ++i)
            if ((*m_items[i]).*Number == number)
                return int(i);
        return -1;
    }
    bool Contains(int number) const { return Find(number) >= 0; }

    // How many of the numbers 1 to kMaxNumber are in use.
    int NumbersInUse() const
    {
        ensureIndex();
        return m_distinct;
    }

    // Rebuilds the lookup on next use (after numbers were changed in place).
    void Reindex() { m_dirty = true; }

private:
    void noteNumber(int number, int slot) const
    {
        if (number < 1 || number > kMaxNumber) {
            m_outliers = true;
            return;
        }
        if (size_t(number) >= m_slot.size())
            m_slot.resize(std::max<size_t>(size_t(number) + 1, std::min<size_t>(m_slot.size() * 2, kMaxNumber + 1)),
                          0);
        int &s = m_slot[size_t(number)];
        if (s == 0) {
            s = slot + 1;
            ++m_distinct;
        }
    }

    void ensureIndex() const
    {
        if (!m_dirty)
            return;
        m_slot.clear();
        m_distinct = 0;
        m_outliers = false;
        for (size_t i = 0; i < m_items.size(); ++i)
            noteNumber((*m_items[i]).*Number, int(i));
        m_dirty = false;
    }

    Items m_items;
    // number -> position + 1 of its first record; 0 when absent.
    mutable std::vector<int> m_slot;
    mutable int m_distinct = 0;
    mutable bool m_outliers = false;
    mutable bool m_dirty = false;
};
