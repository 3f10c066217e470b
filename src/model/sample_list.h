#pragma once
// The samples of a section.
//
// Each sample's place (its height above the section base, its interval and
// its height within that interval) is kept apart from the rest of its record,
// in plain arrays beside the records. An interval edit moves every sample
// above it (a new thickness lifts them, an interval added or taken away
// renumbers them), and in a section of a million intervals that is tens of
// thousands of samples: moved in the arrays, each costs sixteen bytes of
// memory; moved in their records, each would cost a line of memory read and
// written. The paint and the samples' order read the places alone.
//
// A sample is read whole, as a value put together from its record and its
// place; it changes through the list's calls, each of which gives the list a
// new revision (revisioned_list.h).
//
// An edit below the samples moves their heights later (moveAscendingLater):
// the exact height of a moved sample is worked out from its interval's base
// when it is first read, while the column draws it at its height lifted by
// the edit (drawnHeights), which costs one addition a sample. A long column
// edited low down many times in a row then pays for each sample's exact
// height once, when a command, the writer or a page reads it, instead of at
// every edit; and a page reading one sample works out that one alone.

#include "model/index_iterator.h"
#include "model/records.h"
#include "model/revisioned_list.h"
#include "model/tops.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace model {

class SampleList {
public:
    using value_type = Sample;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_iterator = IndexIterator<SampleList>;
    using iterator = const_iterator;
    using Change = RevisionedList<Sample>::Change;
    using Moves = RevisionedList<Sample>::Moves;

    SampleList() = default;
    SampleList(std::initializer_list<Sample> items) { append(items.begin(), items.end()); }
    SampleList(const std::vector<Sample> &items) { append(items.begin(), items.end()); }
    SampleList &operator=(std::initializer_list<Sample> items) { return clear(), append(items.begin(), items.end()), *this; }
    SampleList &operator=(const std::vector<Sample> &items) { return clear(), append(items.begin(), items.end()), *this; }

    // ---- reading ----
    size_type size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    size_type capacity() const { return records_.capacity(); }
    /// Sample i + 1, whole: a copy, const so that a write to it (which
    /// would store nothing) does not compile.
    const Sample operator[](size_type i) const
    {
        Sample sample = records_[i];
        sample.DistAboveBase = height(i);
        sample.Interval_num = intervals_[i];
        sample.distWithinInverval = within_[i];
        return sample;
    }
    const Sample at(size_type i) const { return (void)records_.at(i), (*this)[i]; }
    /// Sample i + 1 without its place (its heights and interval are 0 here):
    /// its texts and the rest, read without a copy.
    const Sample &record(size_type i) const { return records_[i]; }
    const Sample front() const { return (*this)[0]; }
    const Sample back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    /// Element i: the height above the section base of sample i + 1
    /// (DistAboveBase), its interval (Interval_num) and its height above the
    /// base of its interval (distWithinInverval). The heights are worked out
    /// first where an edit moved them later.
    const std::vector<double> &heights() const { return settle(), heights_; }
    const std::vector<qint64> &intervals() const { return intervals_; }
    const std::vector<double> &withinIntervals() const { return within_; }
    /// The height above the section base of sample i + 1, worked out alone
    /// where an edit moved it later.
    double height(size_type i) const
    {
        const Deferred *d = deferredAt(i);
        return d ? deferredHeight(*d, i) : heights_[i];
    }
    /// The heights to draw the samples at: heights(), except that a sample
    /// an edit moved later stands at its height lifted by the edit, as
    /// drawn to within a rounding of its exact height; nothing is worked
    /// out. For the column and what is found on it, never for a number
    /// shown or saved.
    const std::vector<double> &drawnHeights() const { return drawn_; }
    /// Works out every height an edit moved later (heights() does so).
    /// Changes no revision: what a sample holds is the same before and after.
    void settle() const noexcept { settle(0, size()); }
    /// Whether some height is still to be worked out.
    bool heightsDeferred() const { return deferredCount_ > 0; }

    /// How many samples from the first on are drawn at heights that never
    /// fall from one to the next, where that is known without a look at
    /// them: told by noteDrawnAscending for the list as it stands, and kept
    /// by moveAscendingLater, whose lift by one number keeps their order
    /// (only where the lifted ones meet the others can it end sooner). The
    /// column's paint, which looks at every sample an edit reached, then
    /// looks at none of a lift's.
    std::optional<size_type> knownDrawnAscendingCount() const
    {
        return drawnAscendingAt_ == revision() ? std::optional<size_type>(drawnAscending_) : std::nullopt;
    }
    /// Tells the list that its first `count` samples are drawn at heights
    /// that never fall, as it stands now (one who looked at them knows).
    void noteDrawnAscending(size_type count) const
    {
        drawnAscending_ = count;
        drawnAscendingAt_ = revision();
    }

    /// How many samples from the first on have intervals that never fall
    /// from one sample to the next: among them those of an interval, and
    /// those from an interval up, are found by a search, and only the samples
    /// after them (those added since the list was read, say) are walked.
    /// Worked out once per revision; the calls that walk the intervals
    /// anyway, or change them where the answer can be told, keep it.
    size_type ascendingCount() const
    {
        if (ascendingAt_ != revision())
            noteAscending(
                size_type(std::is_sorted_until(intervals_.begin(), intervals_.end()) - intervals_.begin()));
        return ascending_;
    }

    /// ascendingCount where it is known without a look at the samples.
    std::optional<size_type> knownAscendingCount() const
    {
        return ascendingAt_ == revision() ? std::optional<size_type>(ascending_) : std::nullopt;
    }

    quint64 revision() const { return records_.revision(); }
    std::optional<Change> changeSince(quint64 since, JournalReader reader) const
    {
        return records_.changeSince(since, reader);
    }
    std::optional<Moves> movesSince(quint64 since, JournalReader reader) const
    {
        return records_.movesSince(since, reader);
    }
    void restartJournal(JournalReader reader) const { records_.restartJournal(reader); }

    // ---- changing: each gives the list a new revision ----

    /// Lets `write` change sample i (which must exist) and returns what it
    /// returns; what it wrote is kept whether it returns or throws.
    template <typename F>
    decltype(auto) change(size_type i, F &&write)
    {
        settle(i, i + 1);
        const KeepAscending keep(*this, i);
        return records_.change(i, [&](Sample &record) -> decltype(auto) {
            Sample whole = (*this)[i];
            const Store store{this, &record, &whole, i};
            return write(whole);
        });
    }
    /// Offers every sample to `change`, which may change it and returns
    /// whether it did.
    template <typename F>
    void changeEach(F &&change)
    {
        changeSome([](size_type) { return true; }, [&change](Sample &sample, size_type) { return change(sample); });
    }
    /// As changeEach, offering only the samples at the places (from 0) that
    /// `pick` chooses; `change` gets the sample and its place.
    template <typename Pick, typename F>
    void changeSome(Pick &&pick, F &&change)
    {
        settle();
        records_.changeSome(pick, [&](Sample &record, size_type i) {
            Sample whole = (*this)[i];
            const bool changed = change(whole, i);
            if (changed)
                store(record, std::move(whole), i);
            return changed;
        });
    }
    /// Offers the height and interval of the samples at the places `pick`
    /// chooses to `change` (height, interval, place), which says whether it
    /// changed them; the rest of each record is not read. What it changed is
    /// a change of the list whether it returns or throws.
    template <typename Pick, typename F>
    void changePlaces(Pick &&pick, F &&change)
    {
        changePlacesFrom(0, pick, change);
    }
    /// As changePlaces, offering only the samples from place `from` (from 0)
    /// on: with the ascending ones (ascendingCount), those from an interval up
    /// are found by a search instead of a walk of the samples below them.
    template <typename Pick, typename F>
    void changePlacesFrom(size_type from, Pick &&pick, F &&change)
    {
        // The ascending samples below `from` stay so; where those from it on
        // stop ascending is seen as they are walked.
        settle(from, size());
        const bool known = ascendingAt_ == revision();
        const size_type before = known ? ascending_ : 0;
        size_type first = size(), last = 0, i = from;
        size_type ascending = from <= before ? size() : before; // as far as seen
        try {
            for (; i < size(); ++i) {
                if (pick(i) && change(heights_[i], intervals_[i], i)) {
                    drawn_[i] = heights_[i];
                    first = std::min(first, i);
                    last = i + 1;
                }
                if (ascending == size() && i > 0 && intervals_[i - 1] > intervals_[i])
                    ascending = i;
            }
        } catch (...) {
            // The sample it was offered may be left half changed.
            if (i < size())
                drawn_[i] = heights_[i];
            records_.noteChanged(std::min(first, i), i + 1);
            throw;
        }
        records_.noteChanged(first, last);
        if (from == 0 || known)
            noteAscending(ascending);
    }

    /// Adds `height` to the heights and `intervals` to the intervals of the
    /// samples at places from..to - 1 (from 0), which lie among the ascending
    /// ones (ascendingCount): as changePlacesFrom with a change that adds
    /// both to each, in one pass without a test per sample, which the
    /// processor runs several samples at a time. Allocates nothing.
    void liftAscending(size_type from, size_type to, double height, qint64 intervals) noexcept
    {
        if (height == 0 && intervals == 0)
            return;
        moveAscending(from, to, intervals, [height](size_type, double h) noexcept { return h + height; });
    }

    /// As liftAscending, with the new height of sample i + 1 given by
    /// `height(i, old height)` (read before its interval moves), which must
    /// not throw.
    template <typename F>
    void moveAscending(size_type from, size_type to, qint64 intervals, F &&height) noexcept
    {
        const size_type before = ascendingCount();
        to = std::min(to, before);
        if (from >= to)
            return;
        settle(from, to);
        double *h = heights_.data(), *drawn = drawn_.data();
        for (size_type i = from; i < to; ++i)
            drawn[i] = h[i] = height(i, h[i]);
        moveIntervals(from, to, before, intervals);
    }

    /// As moveAscending for an edit below the samples at places from..to - 1
    /// (from 0, among the ascending ones) that moved the bases of their
    /// intervals by `change` (summed exactly) and the intervals' numbers by
    /// `intervals`. Each height is worked out only when it is read, by
    /// heightAfterMove (sample_editing.h) from `tops`, the thickness tops
    /// before the edit, and heightsAgree's `column`; until then the column
    /// draws it lifted by the change. A sample an edit before moved later
    /// takes this change on top of that edit's, over that edit's tops, and
    /// the larger column: the height worked out is the one the edits would
    /// have worked out one after the other. Allocates nothing.
    void moveAscendingLater(size_type from, size_type to, qint64 intervals,
                            const std::shared_ptr<const Tops> &tops, const CompensatedSum &change,
                            double column) noexcept
    {
        const size_type before = ascendingCount();
        to = std::min(to, before);
        if (from >= to)
            return;
        // Worked out from the intervals as they were numbered when moved
        // first, so before they move now.
        defer(from, to, tops, change, intervals, column);
        const std::optional<size_type> drawnAscending = knownDrawnAscendingCount();
        const double lift = change.value();
        double *drawn = drawn_.data();
        for (size_type i = from; i < to; ++i)
            drawn[i] += lift;
        moveIntervals(from, to, before, intervals);
        // Adding one number keeps the order of any two (a rounding is never
        // less for a larger sum): the lifted ones ascend among themselves.
        if (drawnAscending && *drawnAscending >= to) {
            if (from > 0 && drawn[from - 1] > drawn[from])
                noteDrawnAscending(from);
            else if (to < size() && drawn[to - 1] > drawn[to])
                noteDrawnAscending(to);
            else
                noteDrawnAscending(*drawnAscending);
        }
    }

    void push_back(const Sample &sample) { insert(end(), sample); }
    void pop_back() { erase(end() - 1); }
    iterator insert(const_iterator pos, const Sample &sample)
    {
        const size_type at = pos.index();
        const bool known = ascendingAt_ == revision();
        const size_type before = ascending_;
        makeRoomToSplitAt(at);
        records_.insert(records_.cbegin() + difference_type(at), recordOf(sample));
        try {
            heights_.insert(heights_.begin() + difference_type(at), sample.DistAboveBase);
            drawn_.insert(drawn_.begin() + difference_type(at), sample.DistAboveBase);
            intervals_.insert(intervals_.begin() + difference_type(at), sample.Interval_num);
            within_.insert(within_.begin() + difference_type(at), sample.distWithinInverval);
        } catch (...) {
            // The list stays as it was, and each part as long as the others.
            records_.erase(records_.cbegin() + difference_type(at));
            if (heights_.size() > records_.size())
                heights_.erase(heights_.begin() + difference_type(at));
            if (drawn_.size() > records_.size())
                drawn_.erase(drawn_.begin() + difference_type(at));
            if (intervals_.size() > records_.size())
                intervals_.erase(intervals_.begin() + difference_type(at));
            throw;
        }
        deferredInserted(at);
        // One that came in after the ascending ones leaves them as they were;
        // one among them (or after all of them) ends them where it falls
        // below its neighbour, or lengthens them by one.
        if (known && at > before)
            noteAscending(before);
        else if (known && (at < before || before + 1 == size())) {
            if (at > 0 && intervals_[at - 1] > intervals_[at])
                noteAscending(at);
            else if (at + 1 < size() && intervals_[at] > intervals_[at + 1])
                noteAscending(at + 1);
            else
                noteAscending(before + 1);
        }
        return {this, at};
    }
    // Allocates nothing, so never throws.
    iterator erase(const_iterator pos) noexcept { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) noexcept
    {
        const size_type at = first.index(), to = last.index();
        const bool known = ascendingAt_ == revision();
        const size_type before = ascending_, wasSize = size();
        records_.erase(records_.cbegin() + difference_type(at), records_.cbegin() + difference_type(to));
        deferredErased(at, to);
        heights_.erase(heights_.begin() + difference_type(at), heights_.begin() + difference_type(to));
        drawn_.erase(drawn_.begin() + difference_type(at), drawn_.begin() + difference_type(to));
        intervals_.erase(intervals_.begin() + difference_type(at), intervals_.begin() + difference_type(to));
        within_.erase(within_.begin() + difference_type(at), within_.begin() + difference_type(to));
        // Those taken from among the ascending ones leave the others
        // ascending; those taken from after them leave them as they were.
        if (known && (to < before || before == wasSize))
            noteAscending(before - (to - at));
        else if (known && at > before)
            noteAscending(before);
        return {this, at};
    }
    void resize(size_type n, const Sample &sample = Sample())
    {
        if (n < size())
            return (void)erase(begin() + difference_type(n), end());
        records_.resize(n, recordOf(sample));
        heights_.resize(n, sample.DistAboveBase);
        drawn_.resize(n, sample.DistAboveBase);
        intervals_.resize(n, sample.Interval_num);
        within_.resize(n, sample.distWithinInverval);
    }
    void clear()
    {
        records_.clear();
        deferredCount_ = 0;
        deferred_ = {};
        heights_.clear();
        drawn_.clear();
        intervals_.clear();
        within_.clear();
    }
    void reserve(size_type n)
    {
        records_.reserve(n);
        heights_.reserve(n);
        drawn_.reserve(n);
        intervals_.reserve(n);
        within_.reserve(n);
    }
    /// Room for `count` more samples, grown as push_back grows it.
    void makeRoom(size_type count)
    {
        records_.makeRoom(count);
        growToHold(heights_, count);
        growToHold(drawn_, count);
        growToHold(intervals_, count);
        growToHold(within_, count);
    }
    void shrink_to_fit()
    {
        records_.shrink_to_fit();
        heights_.shrink_to_fit();
        drawn_.shrink_to_fit();
        intervals_.shrink_to_fit();
        within_.shrink_to_fit();
    }

private:
    // The record as the list keeps it: its place lives in the arrays, and
    // is 0 here.
    static Sample recordOf(Sample sample)
    {
        sample.DistAboveBase = 0;
        sample.Interval_num = 0;
        sample.distWithinInverval = 0;
        return sample;
    }
    // Puts sample i, changed whole, back into its record and the arrays.
    void store(Sample &record, Sample &&whole, size_type i)
    {
        drawn_[i] = heights_[i] = whole.DistAboveBase;
        intervals_[i] = whole.Interval_num;
        within_[i] = whole.distWithinInverval;
        record = recordOf(std::move(whole));
    }
    // The intervals of the samples from..to - 1 moved by `intervals`, with
    // `before` the ascending ones before: a change of the list.
    void moveIntervals(size_type from, size_type to, size_type before, qint64 intervals) noexcept
    {
        if (intervals != 0) {
            qint64 *v = intervals_.data();
            for (size_type i = from; i < to; ++i)
                v[i] += intervals;
        }
        records_.noteChanged(from, to);
        // Moved together, they ascend among themselves; only where they
        // meet the others can the ascending ones end sooner, or, where they
        // come down onto the first that fell, go on further (a fresh look).
        const std::vector<qint64> &v = intervals_;
        if (from > 0 && v[from - 1] > v[from])
            noteAscending(from);
        else if (to < before && v[to - 1] > v[to])
            noteAscending(to);
        else if (!(to == before && before < size() && v[to - 1] <= v[to]))
            noteAscending(before);
    }

    // Samples from..to - 1 (places) whose heights stand as they were before
    // the edits that moved them: their exact heights are worked out from
    // `tops`, the thickness tops before the first of those edits, their
    // intervals as numbered then (now less `shift`), and `change`, what those
    // edits moved the bases by, summed exactly.
    struct Deferred {
        size_type from = 0, to = 0;
        std::shared_ptr<const Tops> tops;
        CompensatedSum change;
        qint64 shift = 0;
        double column = 0; // heightsAgree's, the largest of the edits'
    };
    // A few runs of deferred samples, sorted by place and apart: an edit
    // moves the samples from one place up, so the runs seldom number more
    // than the places edited since the heights were last read.
    static constexpr size_type kDeferredMost = 8;

    // The run that holds sample i + 1, if any.
    const Deferred *deferredAt(size_type i) const
    {
        for (size_type r = 0; r < deferredCount_; ++r)
            if (i < deferred_[r].to)
                return i >= deferred_[r].from ? &deferred_[r] : nullptr;
        return nullptr;
    }
    // Works out the deferred heights of the samples from..to - 1.
    void settle(size_type from, size_type to) const noexcept
    {
        if (deferredCount_ != 0)
            settleRuns(from, to);
    }
    // sample_list.cpp
    static bool joins(const Deferred &a, const Deferred &b);
    double deferredHeight(const Deferred &d, size_type i) const noexcept;
    void settleRuns(size_type from, size_type to) const noexcept;
    void defer(size_type from, size_type to, const std::shared_ptr<const Tops> &tops,
               const CompensatedSum &change, qint64 shift, double column) noexcept;
    void makeRoomToSplitAt(size_type at) const noexcept;
    void deferredInserted(size_type at) noexcept;
    void deferredErased(size_type from, size_type to) noexcept;

    // What ascendingCount answers for the list as it stands now.
    void noteAscending(size_type ascending) const
    {
        ascending_ = ascending;
        ascendingAt_ = revision();
    }
    // What ascendingCount answers after sample i changed, told when it goes
    // (the list has its new revision then), whether the change returned or
    // threw: only the sample's neighbours can end the ascending ones sooner.
    class KeepAscending {
    public:
        KeepAscending(const SampleList &list, size_type i)
            : list_(list)
            , i_(i)
            , known_(list.ascendingAt_ == list.revision())
            , before_(list.ascending_)
        {}
        ~KeepAscending()
        {
            // A change of the first sample after the ascending ones, or of
            // the last of them that no longer stands above it, may lengthen
            // them by any number: that is left to a fresh look.
            const std::vector<qint64> &intervals = list_.intervals_;
            const size_type i = i_, before = before_;
            if (!known_ || i == before)
                return;
            if (i < before && i > 0 && intervals[i - 1] > intervals[i])
                list_.noteAscending(i);
            else if (i + 1 < before && intervals[i] > intervals[i + 1])
                list_.noteAscending(i + 1);
            else if (!(i + 1 == before && before < intervals.size() && intervals[i] <= intervals[before]))
                list_.noteAscending(before);
        }
        KeepAscending(const KeepAscending &) = delete;
        KeepAscending &operator=(const KeepAscending &) = delete;

    private:
        const SampleList &list_;
        size_type i_;
        bool known_;
        size_type before_;
    };
    // Stores the sample when it goes, whether `write` returned or threw.
    struct Store {
        SampleList *list;
        Sample *record;
        Sample *whole;
        size_type i;
        ~Store() { list->store(*record, std::move(*whole), i); }
    };
    template <typename It>
    void append(It first, It last)
    {
        for (; first != last; ++first)
            push_back(*first);
    }

    RevisionedList<Sample> records_;
    // heights_ is written where a deferred height is worked out (settle).
    mutable std::vector<double> heights_;
    mutable std::vector<double> drawn_; // drawnHeights()
    std::vector<qint64> intervals_;
    std::vector<double> within_;
    mutable std::array<Deferred, kDeferredMost> deferred_;
    mutable size_type deferredCount_ = 0;
    // knownDrawnAscendingCount's answer, and the revision it was given for.
    mutable size_type drawnAscending_ = 0;
    mutable quint64 drawnAscendingAt_ = 0;
    // ascendingCount's answer, and the revision it was given for (0: none).
    mutable size_type ascending_ = 0;
    mutable quint64 ascendingAt_ = 0;
};

} // namespace model
