#pragma once
// A vector that knows when it may have changed: the intervals and the samples
// of a section.
//
// Reading through a const list leaves it as it is. Every way of reaching an
// element that can change it (non-const element access, iterators, data())
// and every change of the list itself gives the list a new revision, a number
// no list has had before. What is computed from the list (the column's tops,
// the samples in height order) is kept under the revision it was computed
// for, and is computed anew when the revision differs: no way of changing the
// elements can leave it stale, because no way of changing them gets past the
// list.

#include <QtGlobal>

#include <initializer_list>
#include <utility>
#include <vector>

namespace model {

/// A number no list has had before, whichever list asks.
quint64 nextListRevision();

/// A std::vector with the same calls, and a revision that every call able to
/// change an element or the list renews (see above).
template <typename T>
class RevisionedList {
public:
    using Vector = std::vector<T>;
    using value_type = T;
    using size_type = typename Vector::size_type;
    using difference_type = typename Vector::difference_type;
    using reference = T &;
    using const_reference = const T &;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;
    using reverse_iterator = typename Vector::reverse_iterator;
    using const_reverse_iterator = typename Vector::const_reverse_iterator;

    RevisionedList() = default;
    RevisionedList(std::initializer_list<T> items)
        : v_(items)
    {}
    RevisionedList(Vector items)
        : v_(std::move(items))
    {}
    RevisionedList(size_type n, const T &item = T())
        : v_(n, item)
    {}
    template <typename It>
    RevisionedList(It first, It last)
        : v_(first, last)
    {}
    // A copy holds what the original holds, so it shares its revision; a
    // list moved from is left with something else, so it gets a new one.
    RevisionedList(const RevisionedList &other) = default;
    RevisionedList(RevisionedList &&other) noexcept
        : v_(std::move(other.v_))
        , revision_(other.revision_)
    {
        other.changed();
    }
    RevisionedList &operator=(const RevisionedList &other) = default;
    RevisionedList &operator=(RevisionedList &&other) noexcept
    {
        if (this != &other) {
            v_ = std::move(other.v_);
            revision_ = other.revision_;
            other.changed();
        }
        return *this;
    }
    RevisionedList &operator=(Vector items)
    {
        v_ = std::move(items);
        changed();
        return *this;
    }
    RevisionedList &operator=(std::initializer_list<T> items)
    {
        v_ = items;
        changed();
        return *this;
    }

    // ---- reading ----
    size_type size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    size_type capacity() const { return v_.capacity(); }
    const T &operator[](size_type i) const { return v_[i]; }
    const T &at(size_type i) const { return v_.at(i); }
    const T &front() const { return v_.front(); }
    const T &back() const { return v_.back(); }
    const_iterator begin() const { return v_.begin(); }
    const_iterator end() const { return v_.end(); }
    const_iterator cbegin() const { return v_.cbegin(); }
    const_iterator cend() const { return v_.cend(); }
    const_reverse_iterator rbegin() const { return v_.rbegin(); }
    const_reverse_iterator rend() const { return v_.rend(); }
    const T *data() const { return v_.data(); }
    const Vector &vector() const { return v_; }
    operator const Vector &() const { return v_; }

    /// The revision of what the list holds: equal revisions, equal intervals.
    quint64 revision() const { return revision_; }

    // ---- changing: each gives the list a new revision ----
    T &operator[](size_type i) { return changed(), v_[i]; }
    T &at(size_type i) { return changed(), v_.at(i); }
    T &front() { return changed(), v_.front(); }
    T &back() { return changed(), v_.back(); }
    iterator begin() { return changed(), v_.begin(); }
    iterator end() { return changed(), v_.end(); }
    reverse_iterator rbegin() { return changed(), v_.rbegin(); }
    reverse_iterator rend() { return changed(), v_.rend(); }
    T *data() { return changed(), v_.data(); }

    void push_back(const T &item) { changed(), v_.push_back(item); }
    void push_back(T &&item) { changed(), v_.push_back(std::move(item)); }
    template <typename... Args>
    T &emplace_back(Args &&...args)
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
    void resize(size_type n, const T &item) { changed(), v_.resize(n, item); }
    template <typename... Args>
    void assign(Args &&...args)
    {
        changed(), v_.assign(std::forward<Args>(args)...);
    }
    void clear() { changed(), v_.clear(); }
    void swap(RevisionedList &other) noexcept
    {
        v_.swap(other.v_);
        changed();
        other.changed();
    }
    // Room only: what the list holds stays as it was.
    void reserve(size_type n) { v_.reserve(n); }
    void shrink_to_fit() { v_.shrink_to_fit(); }

private:
    void changed() { revision_ = nextListRevision(); }

    Vector v_;
    quint64 revision_ = nextListRevision();
};

} // namespace model
