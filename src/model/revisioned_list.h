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

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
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
        , journal_(other.journal_)
    {
        other.changedWhole();
    }
    RevisionedList &operator=(const RevisionedList &other) = default;
    RevisionedList &operator=(RevisionedList &&other) noexcept
    {
        if (this != &other) {
            v_ = std::move(other.v_);
            revision_ = other.revision_;
            journal_ = other.journal_;
            other.changedWhole();
        }
        return *this;
    }
    RevisionedList &operator=(Vector items)
    {
        v_ = std::move(items);
        changedWhole();
        return *this;
    }
    RevisionedList &operator=(std::initializer_list<T> items)
    {
        v_ = items;
        changedWhole();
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

    /// Where the list may differ from what it held at an earlier revision:
    /// the elements below `from` are the same, and so is every element from
    /// `to` on, which stood `shift` places lower then (higher for a negative
    /// shift). Between the two anything may have changed.
    struct Change {
        size_type from = 0;
        size_type to = 0;
        std::ptrdiff_t shift = 0;
    };
    /// The change since revision `since` when the list kept track of it:
    /// since the last restartJournal(), if that was at `since`, and only
    /// through calls that name the elements they reach (element access,
    /// insert, erase, push and pop). Nothing when it cannot tell.
    std::optional<Change> changeSince(quint64 since) const
    {
        if (!journal_.kept || journal_.base != since)
            return std::nullopt;
        if (journal_.change.from > journal_.change.to)
            return Change{v_.size(), v_.size(), 0}; // nothing changed
        return journal_.change;
    }
    /// Starts keeping track of changes from the revision the list has now.
    /// One reader keeps the journal (the column's tops); another one that
    /// restarted it would leave the first one to recompute in full.
    void restartJournal() const { journal_ = {true, revision_, {size_type(-1), 0, 0}}; }

    // ---- changing: each gives the list a new revision ----
    T &operator[](size_type i) { return touched(i), v_[i]; }
    T &at(size_type i) { return touched(i), v_.at(i); }
    T &front() { return touched(0), v_.front(); }
    T &back() { return touched(v_.empty() ? 0 : v_.size() - 1), v_.back(); }
    iterator begin() { return changedWhole(), v_.begin(); }
    iterator end() { return changedWhole(), v_.end(); }
    reverse_iterator rbegin() { return changedWhole(), v_.rbegin(); }
    reverse_iterator rend() { return changedWhole(), v_.rend(); }
    T *data() { return changedWhole(), v_.data(); }

    void push_back(const T &item) { v_.push_back(item), inserted(v_.size() - 1, 1); }
    void push_back(T &&item) { v_.push_back(std::move(item)), inserted(v_.size() - 1, 1); }
    template <typename... Args>
    T &emplace_back(Args &&...args)
    {
        T &added = v_.emplace_back(std::forward<Args>(args)...);
        inserted(v_.size() - 1, 1);
        return added;
    }
    void pop_back() { v_.pop_back(), erased(v_.size(), 1); }
    template <typename... Args>
    iterator insert(const_iterator pos, Args &&...args)
    {
        const size_type at = size_type(pos - v_.cbegin());
        const size_type before = v_.size();
        const iterator it = v_.insert(pos, std::forward<Args>(args)...);
        inserted(at, v_.size() - before);
        return it;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const size_type at = size_type(first - v_.cbegin());
        const size_type count = size_type(last - first);
        const iterator it = v_.erase(first, last);
        erased(at, count);
        return it;
    }
    void resize(size_type n) { changedWhole(), v_.resize(n); }
    void resize(size_type n, const T &item) { changedWhole(), v_.resize(n, item); }
    template <typename... Args>
    void assign(Args &&...args)
    {
        changedWhole(), v_.assign(std::forward<Args>(args)...);
    }
    void clear() { changedWhole(), v_.clear(); }
    void swap(RevisionedList &other) noexcept
    {
        v_.swap(other.v_);
        changedWhole();
        other.changedWhole();
    }
    // Room only: what the list holds stays as it was.
    void reserve(size_type n) { v_.reserve(n); }
    void shrink_to_fit() { v_.shrink_to_fit(); }

private:
    struct Journal {
        bool kept = false;
        quint64 base = 0;
        Change change; // from above to: nothing changed yet
    };

    void changed() { revision_ = nextListRevision(); }
    void changedWhole() { changed(), journal_.kept = false; }
    // Element i (of the list as it is now) may change.
    void touched(size_type i)
    {
        changed();
        Change &c = journal_.change;
        c.from = std::min(c.from, i);
        c.to = std::max(c.to, i + 1);
    }
    // `count` elements came in at `at`; those above moved up.
    void inserted(size_type at, size_type count)
    {
        changed();
        Change &c = journal_.change;
        c.to = c.to > at ? c.to + count : at + count;
        c.from = std::min(c.from, at);
        c.shift += std::ptrdiff_t(count);
    }
    // `count` elements went from `at`; those above moved down.
    void erased(size_type at, size_type count)
    {
        changed();
        Change &c = journal_.change;
        c.to = c.to > at + count ? c.to - count : at;
        c.from = std::min(c.from, at);
        c.shift -= std::ptrdiff_t(count);
    }

    Vector v_;
    quint64 revision_ = nextListRevision();
    // What changed since journal_.base, kept while only calls that name
    // their elements changed the list.
    mutable Journal journal_;
};

} // namespace model
