#pragma once
// The intervals of a section: a vector that knows when it may have changed.
//
// Reading through a const list leaves it as it is. Every way of reaching an
// interval that can change it (non-const element access, iterators, data())
// and every change of the list itself gives the list a new revision, a number
// no list has had before. What is computed from the intervals (the column's
// tops) is kept under the revision it was computed for, and is computed anew
// when the revision differs: no way of changing the intervals can leave it
// stale, because no way of changing them gets past the list.

#include "model/records.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace model {

/// A std::vector of intervals with the same calls, and a revision that every
/// call able to change an interval or the list renews (see above).
class IntervalList {
public:
    using Vector = std::vector<interval>;
    using value_type = interval;
    using size_type = Vector::size_type;
    using difference_type = Vector::difference_type;
    using reference = interval &;
    using const_reference = const interval &;
    using iterator = Vector::iterator;
    using const_iterator = Vector::const_iterator;
    using reverse_iterator = Vector::reverse_iterator;
    using const_reverse_iterator = Vector::const_reverse_iterator;

    IntervalList() = default;
    IntervalList(std::initializer_list<interval> items)
        : v_(items)
    {}
    IntervalList(Vector items)
        : v_(std::move(items))
    {}
    IntervalList(size_type n, const interval &item = interval())
        : v_(n, item)
    {}
    template <typename It>
    IntervalList(It first, It last)
        : v_(first, last)
    {}
    // A copy holds what the original holds, so it shares its revision; a
    // list moved from is left with something else, so it gets a new one.
    IntervalList(const IntervalList &other) = default;
    IntervalList(IntervalList &&other) noexcept
        : v_(std::move(other.v_))
        , revision_(other.revision_)
    {
        other.changed();
    }
    IntervalList &operator=(const IntervalList &other) = default;
    IntervalList &operator=(IntervalList &&other) noexcept
    {
        if (this != &other) {
            v_ = std::move(other.v_);
            revision_ = other.revision_;
            other.changed();
        }
        return *this;
    }
    IntervalList &operator=(Vector items)
    {
        v_ = std::move(items);
        changed();
        return *this;
    }
    IntervalList &operator=(std::initializer_list<interval> items)
    {
        v_ = items;
        changed();
        return *this;
    }

    // ---- reading ----
    size_type size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    size_type capacity() const { return v_.capacity(); }
    const interval &operator[](size_type i) const { return v_[i]; }
    const interval &at(size_type i) const { return v_.at(i); }
    const interval &front() const { return v_.front(); }
    const interval &back() const { return v_.back(); }
    const_iterator begin() const { return v_.begin(); }
    const_iterator end() const { return v_.end(); }
    const_iterator cbegin() const { return v_.cbegin(); }
    const_iterator cend() const { return v_.cend(); }
    const_reverse_iterator rbegin() const { return v_.rbegin(); }
    const_reverse_iterator rend() const { return v_.rend(); }
    const interval *data() const { return v_.data(); }
    const Vector &vector() const { return v_; }
    operator const Vector &() const { return v_; }

    /// The revision of what the list holds: equal revisions, equal intervals.
    quint64 revision() const { return revision_; }

    // ---- changing: each gives the list a new revision ----
    interval &operator[](size_type i) { return changed(), v_[i]; }
    interval &at(size_type i) { return changed(), v_.at(i); }
    interval &front() { return changed(), v_.front(); }
    interval &back() { return changed(), v_.back(); }
    iterator begin() { return changed(), v_.begin(); }
    iterator end() { return changed(), v_.end(); }
    reverse_iterator rbegin() { return changed(), v_.rbegin(); }
    reverse_iterator rend() { return changed(), v_.rend(); }
    interval *data() { return changed(), v_.data(); }

    void push_back(const interval &item) { changed(), v_.push_back(item); }
    void push_back(interval &&item) { changed(), v_.push_back(std::move(item)); }
    template <typename... Args>
    interval &emplace_back(Args &&...args)
    {
        return changed(), v_.emplace_back(std::forward<Args>(args)...);
    }
    void pop_back() { changed(), v_.pop_back(); }
    template <typename... Args>
    iterator insert(const_iterator pos, Args &&...args)
    {
        return changed(), v_.insert(pos, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator pos) { return changed(), v_.erase(pos); }
    iterator erase(const_iterator first, const_iterator last) { return changed(), v_.erase(first, last); }
    void resize(size_type n) { changed(), v_.resize(n); }
    void resize(size_type n, const interval &item) { changed(), v_.resize(n, item); }
    template <typename... Args>
    void assign(Args &&...args)
    {
        changed(), v_.assign(std::forward<Args>(args)...);
    }
    void clear() { changed(), v_.clear(); }
    void swap(IntervalList &other) noexcept
    {
        v_.swap(other.v_);
        changed();
        other.changed();
    }
    // Room only: what the list holds stays as it was.
    void reserve(size_type n) { v_.reserve(n); }
    void shrink_to_fit() { v_.shrink_to_fit(); }

private:
    void changed() { revision_ = nextRevision(); }
    static quint64 nextRevision();

    Vector v_;
    quint64 revision_ = nextRevision();
};

} // namespace model
