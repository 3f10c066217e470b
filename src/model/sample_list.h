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
// A sample whose two heights agree is its interval and its height within
// it: its height above the section base follows from the column as it
// stands (the list stands on the section's column, SampleColumn), worked out
// when it is read. An edit below such samples then moves only their
// interval numbers and the heights the column draws them at (drawnHeights),
// an addition a sample, however many samples lie above it and however often
// it comes; it keeps no copy of the column. A sample is stored as it was
// given (read, typed or converted) until an edit first moves it: then a pair
// that agrees comes to stand on its base, and a pair apart keeps its offset
// from its interval's base, its height worked out at that edit
// (moveSamplesAbove).

#include "model/index_iterator.h"
#include "model/records.h"
#include "model/revisioned_list.h"
#include "model/tops.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace model {

class SampleMover;

/// The column a section's samples stand on.
class SampleColumn {
public:
    /// The thickness tops of the column as it stands now (element k: the
    /// height of the top of interval k above the section base, element 0 is
    /// 0).
    virtual std::shared_ptr<const Tops> thicknessTops() const = 0;

protected:
    ~SampleColumn() = default;
};

class SampleList {
public:
    using value_type = Sample;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_iterator = IndexIterator<SampleList>;
    using iterator = const_iterator;
    using Change = RevisionedList<Sample>::Change;
    using Moves = RevisionedList<Sample>::Moves;

    // An empty list's samples ascend, and samples added after them keep it
    // known how far (insert): a reading that lists them from the base up
    // leaves it known, and the first edit after it needs no look at them.
    SampleList() { noteAscending(0); }
    SampleList(std::initializer_list<Sample> items)
        : SampleList()
    {
        append(items.begin(), items.end());
    }
    SampleList(const std::vector<Sample> &items)
        : SampleList()
    {
        append(items.begin(), items.end());
    }
    SampleList &operator=(std::initializer_list<Sample> items) { return clear(), append(items.begin(), items.end()), *this; }
    SampleList &operator=(const std::vector<Sample> &items) { return clear(), append(items.begin(), items.end()), *this; }

    // ---- reading ----
    size_type size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    size_type capacity() const { return records_.capacity(); }
    /// Sample i + 1, whole: a copy, const so that a write to it (which
    /// would store nothing) does not compile.
    const Sample operator[](size_type i) const { return whole(i, height(i)); }
    /// The same with its height read from `tops`, the thickness tops of the
    /// column it stands on as it stands, for a walk that reads many.
    const Sample sampleOn(const Tops &tops, size_type i) const { return whole(i, height(i, tops)); }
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
    /// base of its interval (distWithinInverval). The heights of the samples
    /// that stand on their bases are worked out from the column, in one pass.
    std::vector<double> heights() const;
    const std::vector<qint64> &intervals() const { return intervals_; }
    const std::vector<double> &withinIntervals() const { return within_; }
    /// The height above the section base of sample i + 1: for a sample that
    /// stands on its base, its interval's base in the column as it stands
    /// plus its height within, as heightAboveSectionBase rounds it.
    double height(size_type i) const
    {
        if (standing_[i] == Standing::AsStored)
            return heights_[i];
        return standingHeight(i, link_.column ? link_.column->thicknessTops().get() : nullptr);
    }
    /// The same from `tops`, the thickness tops of the column as it stands,
    /// for a walk that reads many heights.
    double height(size_type i, const Tops &tops) const
    {
        return standing_[i] == Standing::AsStored ? heights_[i] : standingHeight(i, &tops);
    }
    /// Whether sample i + 1 stands on its base: its height above the
    /// section base follows from its interval's base and its height within.
    bool standsOnBase(size_type i) const { return standing_[i] == Standing::OnBase; }
    /// Sample i + 1, whose height above the section base is its interval's
    /// base in the column as it stands plus its height within, to the last
    /// bit (a reader that made it so says it), stands on its base from now
    /// on. Not a change of the list: what the sample holds stays the same.
    void standOnBase(size_type i) { standing_[i] = Standing::OnBase; }
    /// The list stands on `column` (or on none): the section that holds it
    /// tells it, and again whenever the section is copied or moved.
    void standOn(const SampleColumn *column) { link_.column = column; }
    /// The heights to draw the samples at: heights(), except that a sample
    /// an edit moved is drawn at its height lifted by the edit, to within a
    /// rounding of its exact height; nothing is worked out. For the column
    /// and what is found on it, never for a number shown or saved.
    const std::vector<double> &drawnHeights() const { return drawn_; }
    /// Makes the drawn heights the exact ones, in one pass, for a page or a
    /// file that stands where the samples are. Changes no revision: what a
    /// sample holds is the same before and after. Like every read of a
    /// height from the column, it may sum the column's tops (which
    /// allocates).
    void settle() const;

    /// How many samples from the first on are drawn at heights that never
    /// fall from one to the next, where that is known without a look at
    /// them: told by noteDrawnAscending for the list as it stands, and kept
    /// by moveSamplesAbove, whose lift by one number keeps their order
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
    /// a change of the list whether it returns or throws. A sample offered
    /// is stored as it stands from then on: not while the column's intervals
    /// are being changed, since it is read from the column as it stands.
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
        const std::shared_ptr<const Tops> tops = link_.column ? link_.column->thicknessTops() : nullptr;
        const bool known = ascendingAt_ == revision();
        const size_type before = known ? ascending_ : 0;
        size_type first = size(), last = 0, i = from;
        size_type ascending = from <= before ? size() : before; // as far as seen
        try {
            for (; i < size(); ++i) {
                const bool picked = pick(i);
                if (picked && standing_[i] != Standing::AsStored) {
                    heights_[i] = standingHeight(i, tops.get());
                    standing_[i] = Standing::AsStored;
                }
                if (picked && change(heights_[i], intervals_[i], i)) {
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
    /// processor runs several samples at a time. Those lifted are stored as
    /// they stand from then on (read from the column, which may allocate).
    void liftAscending(size_type from, size_type to, double height, qint64 intervals)
    {
        const size_type before = ascendingCount();
        to = std::min(to, before);
        if ((height == 0 && intervals == 0) || from >= to)
            return;
        const std::shared_ptr<const Tops> tops = link_.column ? link_.column->thicknessTops() : nullptr;
        double *h = heights_.data(), *drawn = drawn_.data();
        for (size_type i = from; i < to; ++i) {
            if (standing_[i] != Standing::AsStored) {
                h[i] = standingHeight(i, tops.get());
                standing_[i] = Standing::AsStored;
            }
            drawn[i] = h[i] += height;
        }
        moveIntervals(from, to, before, intervals);
    }

    /// Moves the samples of interval `lowest` and above (numbered as before
    /// the edit) for an edit below them that moved their intervals' bases by
    /// `change` (summed exactly, what it brought less what it took) and their
    /// numbers by `intervals`; `tops` are the thickness tops before the edit,
    /// `column` heightsAgree's. A sample that stands on its base needs no new
    /// height: the column gives it. One stored as it was given is placed now
    /// by heightAfterMove's rule: a pair that agreed stands on its base from
    /// then on (in a list that stands on a column), a pair apart keeps its
    /// offset from its interval's base. The column draws each at its drawn
    /// height lifted by the change. Among the ascending samples those moved
    /// are found by a search and lifted in one pass, which the processor runs
    /// several samples at a time; those after them are walked. One change of
    /// the list; reads nothing of the column as it stands, and allocates
    /// nothing.
    void moveSamplesAbove(qint64 lowest, qint64 intervals, const Tops &tops, const CompensatedSum &change,
                          double column) noexcept;

    void push_back(const Sample &sample) { insert(end(), sample); }
    void pop_back() { erase(end() - 1); }
    iterator insert(const_iterator pos, const Sample &sample)
    {
        const size_type at = pos.index();
        const bool known = ascendingAt_ == revision();
        const size_type before = ascending_;
        records_.insert(records_.cbegin() + difference_type(at), recordOf(sample));
        try {
            heights_.insert(heights_.begin() + difference_type(at), sample.DistAboveBase);
            drawn_.insert(drawn_.begin() + difference_type(at), sample.DistAboveBase);
            intervals_.insert(intervals_.begin() + difference_type(at), sample.Interval_num);
            within_.insert(within_.begin() + difference_type(at), sample.distWithinInverval);
            standing_.insert(standing_.begin() + difference_type(at), Standing::AsStored);
        } catch (...) {
            // The list stays as it was, and each part as long as the others.
            records_.erase(records_.cbegin() + difference_type(at));
            if (heights_.size() > records_.size())
                heights_.erase(heights_.begin() + difference_type(at));
            if (drawn_.size() > records_.size())
                drawn_.erase(drawn_.begin() + difference_type(at));
            if (intervals_.size() > records_.size())
                intervals_.erase(intervals_.begin() + difference_type(at));
            if (within_.size() > records_.size())
                within_.erase(within_.begin() + difference_type(at));
            throw;
        }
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
        standing_.erase(standing_.begin() + difference_type(at), standing_.begin() + difference_type(to));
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
        standing_.resize(n, Standing::AsStored);
    }
    void clear()
    {
        records_.clear();
        noteAscending(0);
        standing_.clear();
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
        standing_.reserve(n);
    }
    /// Room for `count` more samples, grown as push_back grows it.
    void makeRoom(size_type count)
    {
        records_.makeRoom(count);
        growToHold(heights_, count);
        growToHold(drawn_, count);
        growToHold(intervals_, count);
        growToHold(within_, count);
        growToHold(standing_, count);
    }
    void shrink_to_fit()
    {
        records_.shrink_to_fit();
        heights_.shrink_to_fit();
        drawn_.shrink_to_fit();
        intervals_.shrink_to_fit();
        within_.shrink_to_fit();
        standing_.shrink_to_fit();
    }

private:
    const Sample whole(size_type i, double height) const
    {
        Sample sample = records_[i];
        sample.DistAboveBase = height;
        sample.Interval_num = intervals_[i];
        sample.distWithinInverval = within_[i];
        return sample;
    }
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
        standing_[i] = Standing::AsStored;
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

    // How the height above the section base of a sample is kept.
    enum class Standing : unsigned char {
        AsStored, // heights_ holds it, as it was given
        OnBase,   // its interval's base in the column plus its height within;
                  // heights_ holds it as it was when it was last placed
    };
    // The height of sample i + 1, which stands on its base, from `tops`
    // (none: a list that stands on no column, which keeps its heights).
    double standingHeight(size_type i, const Tops *tops) const;
    double standingHeight(size_type i, const Tops *tops, SampleMover &mover) const;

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
    std::vector<double> heights_;
    mutable std::vector<double> drawn_; // drawnHeights(), made exact by settle
    std::vector<qint64> intervals_;
    std::vector<double> within_;
    std::vector<Standing> standing_;
    // The column the list stands on: a list made as a copy of another stands
    // where that one does, and one given another's samples stays where it
    // stood (the section that holds it).
    struct ColumnLink {
        const SampleColumn *column = nullptr;
        ColumnLink() = default;
        ColumnLink(const ColumnLink &) = default;
        ColumnLink &operator=(const ColumnLink &) noexcept { return *this; }
    } link_;
    // knownDrawnAscendingCount's answer, and the revision it was given for.
    mutable size_type drawnAscending_ = 0;
    mutable quint64 drawnAscendingAt_ = 0;
    // ascendingCount's answer, and the revision it was given for (0: none).
    mutable size_type ascending_ = 0;
    mutable quint64 ascendingAt_ = 0;
};

} // namespace model
