#pragma once
// A vector that knows when it may have changed: the intervals and the samples
// of a section.
//
// The list hands out no mutable reference to an element, not even through a
// non-const list: elements are read as const, and changed only through the
// list's own calls (change, changeEach, changeSome, insert, erase...), each of
// which gives the list a new revision, a number no list has had before, once
// the change is made. What is computed from the list (the column's tops, the
// samples in height order) is kept under the revision it was computed for,
// and is computed anew when the revision differs: no way of changing the
// elements can leave it stale, because no way of changing them gets past the
// list. (A reference kept while an element is written through it would: a
// read of the column's tops between the two would keep tops of the old
// heights under the new revision.)

#include "toolkit/huge_pages.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BV_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BV_POOL_POISONS 1
#endif
#endif
#ifdef BV_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace model {

/// Makes room in `v` for `count` more elements the way push_back grows it:
/// room made for one more at a time (a command that reserves before it
/// changes anything) then costs a copy of the vector only now and then, not
/// on every command once the vector is full.
template <typename Vector>
void growToHold(Vector &v, typename Vector::size_type count)
{
    if (v.capacity() - v.size() < count)
        v.reserve(std::max(v.size() + count, 2 * v.capacity()));
}

/// A number no list has had before, whichever list asks.
quint64 nextListRevision();

/// The readers of a list's change journal (RevisionedList::changeSince): each
/// keeps a journal of its own, so that one restarting its journal never
/// sends another back to a full recomputation.
enum class JournalReader : unsigned char {
    ColumnTops,  // the column's tops of the intervals (column_tops.h)
    SampleOrder, // the samples in height order (plot/sample_order.h)
};
inline constexpr std::size_t kJournalReaders = 2;

/// The list's iterator: walks the slots and hands out the elements.
template <typename T, typename SlotIt>
class RevisionedListIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_const_t<T>;
    using difference_type = std::ptrdiff_t;
    using pointer = T *;
    using reference = T &;

    RevisionedListIterator() = default;
    explicit RevisionedListIterator(SlotIt slot)
        : slot_(slot)
    {}
    // A mutable iterator converts to a const one.
    template <typename U, typename OtherIt,
              typename =
                  std::enable_if_t<std::is_convertible_v<U *, T *> && std::is_convertible_v<OtherIt, SlotIt>>>
    RevisionedListIterator(const RevisionedListIterator<U, OtherIt> &other)
        : slot_(other.slot())
    {}

    reference operator*() const { return **slot_; }
    pointer operator->() const { return *slot_; }
    reference operator[](difference_type k) const { return *slot_[k]; }
    RevisionedListIterator &operator++() { return ++slot_, *this; }
    RevisionedListIterator operator++(int) { return RevisionedListIterator(slot_++); }
    RevisionedListIterator &operator--() { return --slot_, *this; }
    RevisionedListIterator operator--(int) { return RevisionedListIterator(slot_--); }
    RevisionedListIterator &operator+=(difference_type k) { return slot_ += k, *this; }
    RevisionedListIterator &operator-=(difference_type k) { return slot_ -= k, *this; }
    friend RevisionedListIterator operator+(RevisionedListIterator it, difference_type k) { return it += k; }
    friend RevisionedListIterator operator+(difference_type k, RevisionedListIterator it) { return it += k; }
    friend RevisionedListIterator operator-(RevisionedListIterator it, difference_type k) { return it -= k; }
    template <typename U, typename OtherIt>
    difference_type operator-(const RevisionedListIterator<U, OtherIt> &other) const
    {
        return slot_ - other.slot();
    }
    template <typename U, typename OtherIt>
    bool operator==(const RevisionedListIterator<U, OtherIt> &other) const
    {
        return slot_ == other.slot();
    }
    template <typename U, typename OtherIt>
    auto operator<=>(const RevisionedListIterator<U, OtherIt> &other) const
    {
        return slot_ <=> other.slot();
    }

    SlotIt slot() const { return slot_; }

private:
    SlotIt slot_{};
};

/// Where the elements of a list live: blocks of room for many elements that
/// never move, filled in turn, so that elements made one after the other lie
/// side by side (a walk over a million intervals, or over the samples made
/// between them, reads memory in order); the place of an element destroyed
/// is used again first.
///
/// Destroying allocates nothing: the places of destroyed elements are kept
/// in a list threaded through the places themselves. So a removal can be
/// made once its room is settled, and unwinding from a failed allocation
/// never fails again while it gives elements back.
///
/// Under AddressSanitizer every place that holds no element (freed, or not
/// yet taken) is poisoned, so that a read of a destroyed element is caught
/// as a use after free would be, though its memory stays the pool's.
template <typename T>
class ElementPool {
    static_assert(sizeof(T) >= sizeof(T *) && alignof(T) >= alignof(T *),
                  "a free place holds the link to the next one");

public:
    ElementPool() = default;
    ElementPool(const ElementPool &) = delete;
    ElementPool &operator=(const ElementPool &) = delete;
    ElementPool(ElementPool &&other) noexcept { swap(other); }
    ElementPool &operator=(ElementPool &&other) noexcept
    {
        ElementPool gone(std::move(other));
        swap(gone);
        return *this;
    }
    ~ElementPool() { releaseAll(); }

    // Gives an element back to the pool when a made one is not kept.
    struct Returner {
        ElementPool *pool = nullptr;
        void operator()(T *p) const noexcept { pool->destroy(p); }
    };
    using Made = std::unique_ptr<T, Returner>;

    template <typename... Args>
    Made make(Args &&...args)
    {
        T *room = place();
        try {
            return Made(new (room) T(std::forward<Args>(args)...), Returner{this});
        } catch (...) {
            giveBack(room);
            throw;
        }
    }
    void destroy(T *p) noexcept
    {
        p->~T();
        giveBack(p);
    }

    // Marks places as holding no element, or as taken, for AddressSanitizer.
    static void poison([[maybe_unused]] T *room, [[maybe_unused]] std::size_t count) noexcept
    {
#ifdef BV_POOL_POISONS
        ASAN_POISON_MEMORY_REGION(room, count * sizeof(T));
#endif
    }
    static void unpoison([[maybe_unused]] T *room, [[maybe_unused]] std::size_t count) noexcept
    {
#ifdef BV_POOL_POISONS
        ASAN_UNPOISON_MEMORY_REGION(room, count * sizeof(T));
#endif
    }
    /// Makes room for `count` more elements, so that making that many
    /// allocates nothing (when making the elements themselves does not).
    /// Throws std::bad_alloc with the pool as it was.
    ///
    /// The room comes in blocks of the usual sizes, as making the elements
    /// one by one would take it: one block for a whole import would be an
    /// allocation beyond the largest that the C library keeps for reuse, so
    /// that every import of that size would take its memory fresh from the
    /// system (a well of 100,000 formations took a third longer). The blocks
    /// are kept aside untouched until the places before them are taken, so
    /// that room made and not used costs no memory written (a reading makes
    /// room for as many rows as its text has lines).
    void reserve(std::size_t count)
    {
        std::size_t room = freeCount_;
        if (!blocks_.empty()) {
            room += blocks_[filling_].size - used_;
            for (std::size_t b = filling_ + 1; b < blocks_.size(); ++b)
                room += blocks_[b].size;
        }
        if (room >= count)
            return;
        std::size_t wanted = count - room;
        std::vector<Block> added;
        added.reserve(wanted / kBlock + 1);
        blocks_.reserve(blocks_.size() + added.capacity());
        try {
            for (std::size_t k = blocks_.size(); wanted > 0; ++k) {
                const std::size_t size = blockSize(k);
                added.push_back({toolkit::HugePageAllocator<T>().allocate(size), size});
                poison(added.back().room, size);
                wanted -= std::min(wanted, size);
            }
        } catch (...) {
            for (const Block &block : added) {
                unpoison(block.room, block.size);
                toolkit::HugePageAllocator<T>().deallocate(block.room, block.size);
            }
            throw;
        }
        // A pool without blocks fills the first one added.
        const bool first = blocks_.empty();
        blocks_.insert(blocks_.end(), added.begin(), added.end());
        if (first) {
            filling_ = 0;
            used_ = 0;
        }
    }
    /// Forgets every block; the caller has destroyed every element (or
    /// destroys them after, without giving their places back).
    void releaseAll() noexcept
    {
        for (const Block &block : blocks_) {
            unpoison(block.room, block.size); // the memory may serve others next
            toolkit::HugePageAllocator<T>().deallocate(block.room, block.size);
        }
        blocks_.clear();
        free_ = nullptr;
        freeCount_ = 0;
        filling_ = 0;
        used_ = 0;
    }
    void swap(ElementPool &other) noexcept
    {
        blocks_.swap(other.blocks_);
        std::swap(free_, other.free_);
        std::swap(freeCount_, other.freeCount_);
        std::swap(filling_, other.filling_);
        std::swap(used_, other.used_);
    }

private:
    // A small list takes small blocks; past a few of them, blocks of about
    // 4 MB, so that a list of a million elements is a few hundred blocks.
    static constexpr std::size_t kBlock = 1024;
    static constexpr std::size_t kSmallBlocks = 8;
    static constexpr std::size_t kLargeBlock = std::max(kBlock, (std::size_t(4) << 20) / sizeof(T));

    struct Block {
        T *room;
        std::size_t size;
    };

    static std::size_t blockSize(std::size_t index) { return index < kSmallBlocks ? kBlock : kLargeBlock; }
    std::size_t nextBlockSize() const { return blockSize(blocks_.size()); }

    // The place holds the link to the free place given back before it.
    void giveBack(T *room) noexcept
    {
        unpoison(room, 1);
        ::new (static_cast<void *>(room)) T *(free_);
        poison(room, 1);
        free_ = room;
        ++freeCount_;
    }

    T *place()
    {
        if (free_) {
            T *room = free_;
            unpoison(room, 1);
            free_ = *std::launder(reinterpret_cast<T **>(room));
            --freeCount_;
            return room;
        }
        if (blocks_.empty() || used_ == blocks_[filling_].size) {
            if (!blocks_.empty() && filling_ + 1 < blocks_.size()) {
                ++filling_; // a block that reserve() kept aside
            } else {
                const std::size_t size = nextBlockSize();
                blocks_.reserve(blocks_.size() + 1);
                T *room = toolkit::HugePageAllocator<T>().allocate(size);
                poison(room, size);
                blocks_.push_back({room, size});
                filling_ = blocks_.size() - 1;
            }
            used_ = 0;
        }
        T *room = blocks_[filling_].room + used_++;
        unpoison(room, 1);
        return room;
    }

    std::vector<Block> blocks_;
    T *free_ = nullptr;         // the place of the element destroyed last
    std::size_t freeCount_ = 0; // places in that list
    std::size_t filling_ = 0;   // the block whose places are handed out; those after it are kept aside
    std::size_t used_ = 0;      // places taken in that block
};

/// A list with the reading calls of a std::vector, its insertions and
/// removals, and a revision that every call able to change an element or the
/// list renews (see above).
///
/// Each element is held on its own and the list keeps them in order by
/// pointer: an insertion or a removal in the middle of a million intervals
/// moves eight bytes per element above it (one block move, as the pointers
/// are plain), not the elements, and an element stays where it is in memory
/// whatever happens to the others. The list owns what its pointers point
/// to, which lives in its pool.
template <typename T>
class RevisionedList {
    using Slots = toolkit::HugePageVector<T *>;
    using Made = typename ElementPool<T>::Made;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T &; // elements change only through the list
    using const_reference = const T &;
    using const_iterator = RevisionedListIterator<const T, typename Slots::const_iterator>;
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using reverse_iterator = const_reverse_iterator;

    RevisionedList() = default;
    RevisionedList(std::initializer_list<T> items) { append(items.begin(), items.end()); }
    RevisionedList(std::vector<T> items)
    {
        append(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
    RevisionedList(size_type n, const T &item = T()) { appendCopies(n, item); }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    RevisionedList(It first, It last)
    {
        append(first, last);
    }
    // A copy holds what the original holds, so it shares its revision; a
    // list moved from is left with something else, so it gets a new one.
    RevisionedList(const RevisionedList &other)
    {
        append(other.begin(), other.end());
        revision_ = other.revision_;
        journals_ = other.journals_;
    }
    ~RevisionedList() { destroyAll(); }
    RevisionedList(RevisionedList &&other) noexcept
        : slots_(std::move(other.slots_))
        , pool_(std::move(other.pool_))
        , revision_(other.revision_)
        , journals_(other.journals_)
    {
        other.slots_.clear();
        other.changedWhole();
    }
    RevisionedList &operator=(const RevisionedList &other)
    {
        if (this != &other) {
            RevisionedList copy(other);
            slots_.swap(copy.slots_);
            pool_.swap(copy.pool_);
            revision_ = other.revision_;
            journals_ = other.journals_;
        }
        return *this;
    }
    RevisionedList &operator=(RevisionedList &&other) noexcept
    {
        if (this != &other) {
            slots_.swap(other.slots_);
            pool_.swap(other.pool_);
            other.destroyAll();
            other.slots_.clear();
            other.pool_.releaseAll();
            revision_ = other.revision_;
            journals_ = other.journals_;
            other.changedWhole();
        }
        return *this;
    }
    RevisionedList &operator=(std::vector<T> items)
    {
        clear();
        append(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        return *this;
    }
    RevisionedList &operator=(std::initializer_list<T> items)
    {
        clear();
        append(items.begin(), items.end());
        return *this;
    }

    // ---- reading ----
    size_type size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    size_type capacity() const { return slots_.capacity(); }
    const T &operator[](size_type i) const { return *slots_[i]; }
    const T &at(size_type i) const { return *slots_.at(i); }
    const T &front() const { return *slots_.front(); }
    const T &back() const { return *slots_.back(); }
    const_iterator begin() const { return const_iterator(slots_.cbegin()); }
    const_iterator end() const { return const_iterator(slots_.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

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
    /// The insertions and removals since a revision, in the order they were
    /// made, as far as the journal kept them (at most kMoves of them).
    class Moves {
    public:
        static constexpr std::size_t kMoves = 8;

        /// Where the element that stood at place `then` stands now; nothing
        /// when it was removed.
        std::optional<size_type> placeNow(size_type then) const
        {
            for (std::size_t k = 0; k < count_; ++k) {
                const Move &m = moves_[k];
                if (m.count > 0 && then >= m.at)
                    then += size_type(m.count);
                else if (m.count < 0 && then >= m.at) {
                    if (then < m.at + size_type(-m.count))
                        return std::nullopt;
                    then -= size_type(-m.count);
                }
            }
            return then;
        }
        /// How many elements from place `then` on moved alike: none of them
        /// removed, each as many places as the first (size_type(-1): every
        /// one from `then` up). A walk of them need not ask placeNow of each.
        size_type movedAlike(size_type then) const
        {
            size_type alike = size_type(-1);
            for (std::size_t k = 0; k < count_; ++k) {
                const Move &m = moves_[k];
                if (then < m.at)
                    alike = std::min(alike, m.at - then);
                else if (m.count > 0)
                    then += size_type(m.count);
                else if (then < m.at + size_type(-m.count))
                    return 0;
                else
                    then -= size_type(-m.count);
            }
            return alike;
        }

    private:
        friend class RevisionedList;
        struct Move {
            size_type at = 0;
            std::ptrdiff_t count = 0; // > 0: that many came in at `at`; < 0: went from it
        };
        // Past kMoves the journal stops keeping them.
        bool add(size_type at, std::ptrdiff_t count)
        {
            if (count_ == kMoves)
                return false;
            moves_[count_++] = {at, count};
            return true;
        }
        std::array<Move, kMoves> moves_{};
        std::size_t count_ = 0;
    };

    /// The change since revision `since` as `reader` kept track of it: since
    /// its last restartJournal(), if that was at `since`, and only through
    /// calls that name the elements they reach (element access, insert,
    /// erase, push and pop). Nothing when it cannot tell.
    std::optional<Change> changeSince(quint64 since, JournalReader reader) const
    {
        const Journal &journal = journals_[std::size_t(reader)];
        if (!journal.kept || journal.base != since)
            return std::nullopt;
        if (journal.change.from > journal.change.to)
            return Change{size(), size(), 0}; // nothing changed
        return journal.change;
    }
    /// The insertions and removals within that change, when there were at
    /// most Moves::kMoves of them; nothing when the list cannot tell.
    std::optional<Moves> movesSince(quint64 since, JournalReader reader) const
    {
        const Journal &journal = journals_[std::size_t(reader)];
        if (!journal.kept || journal.base != since || !journal.movesKept)
            return std::nullopt;
        return journal.moves;
    }
    /// Starts keeping track of changes for `reader` from the revision the
    /// list has now; the other readers' journals go on as they were.
    void restartJournal(JournalReader reader) const
    {
        journals_[std::size_t(reader)] = {true, revision_, {size_type(-1), 0, 0}, {}, true};
    }

    // ---- changing: each gives the list a new revision ----

    /// Lets `write` change element i (which must exist) and returns what it
    /// returns; the list takes its new revision when `write` is done, whether
    /// it returns or throws. The element is reachable for writing only inside
    /// `write`: a reference to it must not be kept beyond.
    template <typename F>
    decltype(auto) change(size_type i, F &&write)
    {
        T &element = *slots_.at(i);
        const Touch touch{this, i};
        return write(element);
    }

    /// Offers every element to `change`, which may change it and returns
    /// whether it did: one new revision, and the journal records the span
    /// from the first to the last element changed.
    template <typename F>
    void changeEach(F &&change)
    {
        changeSome([](size_type) { return true; },
                   [&change](T &element, size_type) { return change(element); });
    }
    /// As changeEach, offering only the elements at the places (from 0)
    /// that `pick` chooses, the others not read; `change` gets the element
    /// and its place.
    template <typename Pick, typename F>
    void changeSome(Pick &&pick, F &&change)
    {
        size_type first = size(), last = 0;
        try {
            for (size_type i = 0; i < size(); ++i) {
                if (pick(i) && change(*slots_[i], i)) {
                    first = std::min(first, i);
                    last = i;
                }
            }
        } catch (...) {
            changedWhole(); // an element may be left half changed
            throw;
        }
        if (first < size()) {
            touched(first);
            touched(last);
        }
    }

    /// Takes a new revision for a change of elements first..last - 1 made
    /// to what a container keeps of them beside the list (a sample's height
    /// and interval, sample_list.h); the elements themselves are untouched.
    void noteChanged(size_type first, size_type last)
    {
        if (first < last) {
            touched(first);
            touched(last - 1);
        }
    }

    void push_back(const T &item) { emplace_back(item); }
    void push_back(T &&item) { emplace_back(std::move(item)); }
    template <typename... Args>
    const T &emplace_back(Args &&...args)
    {
        Made made = pool_.make(std::forward<Args>(args)...);
        slots_.push_back(made.get());
        const T &added = *made.release();
        inserted(size() - 1, 1);
        return added;
    }
    void pop_back() { destroy(size() - 1, size()), slots_.pop_back(), erased(size(), 1); }
    iterator insert(const_iterator pos, const T &item) { return insertOne(pos, pool_.make(item)); }
    iterator insert(const_iterator pos, T &&item) { return insertOne(pos, pool_.make(std::move(item))); }
    /// Strong: on a throw the list is as it was. Elements that can be made
    /// without allocating, after makeRoom for them, come in allocating nothing.
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    iterator insert(const_iterator pos, It first, It last)
    {
        const size_type at = offset(pos);
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<It>::iterator_category>) {
            const size_type count = size_type(std::distance(first, last));
            makeRoom(count);
            slots_.insert(slots_.cbegin() + difference_type(at), count, nullptr);
            size_type k = 0;
            try {
                for (; first != last; ++first, ++k)
                    slots_[at + k] = pool_.make(*first).release();
            } catch (...) {
                for (size_type j = 0; j < k; ++j)
                    pool_.destroy(slots_[at + j]);
                slots_.erase(slots_.cbegin() + difference_type(at),
                             slots_.cbegin() + difference_type(at + count));
                throw;
            }
            inserted(at, count);
            return iterator(slots_.cbegin() + difference_type(at));
        }
        std::vector<Made> made;
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<It>::iterator_category>)
            made.reserve(size_t(std::distance(first, last)));
        for (; first != last; ++first)
            made.push_back(pool_.make(*first));
        slots_.reserve(size() + made.size());
        slots_.insert(slots_.cbegin() + difference_type(at), made.size(), nullptr);
        for (size_type k = 0; k < made.size(); ++k)
            slots_[at + k] = made[k].release();
        inserted(at, made.size());
        return iterator(slots_.cbegin() + difference_type(at));
    }
    // Allocates nothing, so never throws.
    iterator erase(const_iterator pos) noexcept { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) noexcept
    {
        const size_type at = offset(first);
        const size_type count = size_type(last - first);
        destroy(at, at + count);
        slots_.erase(first.slot(), last.slot());
        erased(at, count);
        return iterator(slots_.cbegin() + difference_type(at));
    }
    void resize(size_type n) { resize(n, T()); }
    void resize(size_type n, const T &item)
    {
        changedWhole();
        if (n < size()) {
            destroy(n, size());
            slots_.resize(n);
        } else
            appendCopies(n - size(), item);
    }
    void assign(size_type n, const T &item)
    {
        clear();
        appendCopies(n, item);
    }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    void assign(It first, It last)
    {
        clear();
        append(first, last);
    }
    // The pool is let go whole: no element's place is given back to it.
    void clear() noexcept { changedWhole(), destroyAll(), slots_.clear(), pool_.releaseAll(); }
    void swap(RevisionedList &other) noexcept
    {
        slots_.swap(other.slots_);
        pool_.swap(other.pool_);
        changedWhole();
        other.changedWhole();
    }
    // Room only: what the list holds stays as it was.
    void reserve(size_type n) { slots_.reserve(n); }
    /// Room for `count` more elements, in the list and for the elements
    /// themselves: an insertion of that many then allocates nothing where
    /// making the elements does not. Throws std::bad_alloc, the list
    /// holding what it held.
    void makeRoom(size_type count)
    {
        growToHold(slots_, count);
        pool_.reserve(count);
    }
    void shrink_to_fit() { slots_.shrink_to_fit(); }

private:
    struct Journal {
        bool kept = false;
        quint64 base = 0;
        Change change; // from above to: nothing changed yet
        Moves moves;
        bool movesKept = false;
    };

    // Takes an element made for the end of the list.
    void adopt(Made item)
    {
        slots_.push_back(item.get());
        item.release();
    }
    // Deletes the elements from `first` up to `last`, whose places the caller
    // then removes.
    void destroy(size_type first, size_type last) noexcept
    {
        for (size_type i = first; i < last; ++i)
            pool_.destroy(slots_[i]);
    }
    // Deletes every element, leaving their places to the pool's release.
    void destroyAll() noexcept
    {
        for (T *p : slots_)
            p->~T();
    }
    size_type offset(const_iterator pos) const { return size_type(pos.slot() - slots_.cbegin()); }
    iterator insertOne(const_iterator pos, Made item)
    {
        const size_type at = offset(pos);
        slots_.insert(pos.slot(), item.get());
        item.release();
        inserted(at, 1);
        return iterator(slots_.cbegin() + difference_type(at));
    }
    template <typename It>
    void append(It first, It last)
    {
        changedWhole();
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<It>::iterator_category>)
            slots_.reserve(slots_.size() + size_type(std::distance(first, last)));
        for (; first != last; ++first)
            adopt(pool_.make(*first));
    }
    void appendCopies(size_type n, const T &item)
    {
        changedWhole();
        slots_.reserve(slots_.size() + n);
        for (size_type k = 0; k < n; ++k)
            adopt(pool_.make(item));
    }

    // Notes element i as changed when it goes, after the change is made.
    struct Touch {
        RevisionedList *list;
        size_type i;
        ~Touch() { list->touched(i); }
    };

    void changed() { revision_ = nextListRevision(); }
    void changedWhole()
    {
        changed();
        for (Journal &journal : journals_)
            journal.kept = false;
    }
    // Element i (of the list as it is now) may change.
    void touched(size_type i)
    {
        changed();
        for (Journal &journal : journals_) {
            Change &c = journal.change;
            c.from = std::min(c.from, i);
            c.to = std::max(c.to, i + 1);
        }
    }
    // `count` elements came in at `at`; those above moved up.
    void inserted(size_type at, size_type count)
    {
        changed();
        for (Journal &journal : journals_) {
            Change &c = journal.change;
            c.to = c.to > at ? c.to + count : at + count;
            c.from = std::min(c.from, at);
            c.shift += std::ptrdiff_t(count);
            journal.movesKept = journal.movesKept && journal.moves.add(at, std::ptrdiff_t(count));
        }
    }
    // `count` elements went from `at`; those above moved down.
    void erased(size_type at, size_type count)
    {
        changed();
        for (Journal &journal : journals_) {
            Change &c = journal.change;
            c.to = c.to > at + count ? c.to - count : at;
            c.from = std::min(c.from, at);
            c.shift -= std::ptrdiff_t(count);
            journal.movesKept = journal.movesKept && journal.moves.add(at, -std::ptrdiff_t(count));
        }
    }

    Slots slots_;
    ElementPool<T> pool_;
    quint64 revision_ = nextListRevision();
    // For each reader, what changed since its journal's base, kept while
    // only calls that name their elements changed the list.
    mutable std::array<Journal, kJournalReaders> journals_;
};

} // namespace model
