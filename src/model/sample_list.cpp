#include "model/sample_list.h"

#include "model/sample_editing.h"
#include "toolkit/vector_state.h"

#include <cstring>

namespace model {

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

bool SampleList::joins(const Deferred &a, const Deferred &b)
{
    return a.to == b.from && a.tops == b.tops && a.shift == b.shift && sameBits(a.column, b.column)
        && sameBits(a.change.sum, b.change.sum) && sameBits(a.change.correction, b.change.correction);
}

double SampleList::deferredHeight(const Deferred &d, size_type i) const noexcept
{
    SampleMover mover(d.column);
    return heightAfterMove(*d.tops, d.change, mover, heights_[i], within_[i], intervals_[i] - d.shift);
}

void SampleList::settleRuns(size_type from, size_type to) const noexcept
{
    // The heights are worked out in the registers' lower halves, which run
    // several times slower while another library's wide vector code has
    // left their upper halves in use (as Tops::resum says).
    bool cleared = false, worked = false;
    std::array<Deferred, kDeferredMost> kept;
    size_type count = 0;
    for (size_type r = 0; r < deferredCount_; ++r) {
        Deferred &d = deferred_[r];
        size_type a = std::max(from, d.from), b = std::min(to, d.to);
        if (a >= b) {
            kept[count++] = std::move(d);
            continue;
        }
        // A run worked out in its middle becomes two; with no room for the
        // second, it is worked out whole.
        if (a > d.from && b < d.to && deferredCount_ == kDeferredMost)
            a = d.from, b = d.to;
        if (!cleared && b - a > 64) {
            toolkit::clearUpperVectorState();
            cleared = true;
        }
        worked = true;
        SampleMover mover(d.column);
        const Tops &tops = *d.tops;
        for (size_type i = a; i < b; ++i)
            drawn_[i] = heights_[i] = heightAfterMove(tops, d.change, mover, heights_[i], within_[i],
                                                      intervals_[i] - d.shift);
        if (a > d.from) {
            Deferred below = d;
            below.to = a;
            kept[count++] = std::move(below);
        }
        if (b < d.to) {
            d.from = b;
            kept[count++] = std::move(d);
        }
    }
    for (size_type r = count; r < deferredCount_; ++r)
        deferred_[r] = {};
    for (size_type r = 0; r < count; ++r)
        deferred_[r] = std::move(kept[r]);
    deferredCount_ = count;
    // Drawn now where they are, the samples may fall where a rounding
    // stood them level.
    if (worked)
        drawnAscendingAt_ = 0;
}

void SampleList::defer(size_type from, size_type to, const std::shared_ptr<const Tops> &tops,
                       const CompensatedSum &change, qint64 shift, double column) noexcept
{
    // The runs the move reaches take its change on top of their own; the
    // samples it reaches in no run make a run of their own. The runs it
    // cuts into are split where it begins and ends.
    const auto runsAfter = [&] {
        size_type runs = 0, open = from;
        for (size_type r = 0; r < deferredCount_; ++r) {
            const Deferred &d = deferred_[r];
            runs += 1 + (d.from < from && d.to > from ? 1 : 0) + (d.from < to && d.to > to ? 1 : 0);
            // Each stretch of from..to that no run holds becomes a run.
            if (d.to > open && d.from < to) {
                runs += d.from > open ? 1 : 0;
                open = d.to;
            }
        }
        return runs + (open < to ? 1 : 0);
    };
    if (runsAfter() > kDeferredMost)
        settleRuns(0, size());

    std::array<Deferred, 2 * kDeferredMost + 1> made;
    size_type count = 0;
    size_type open = from; // the first place of from..to that no run has taken yet
    const auto fresh = [&](size_type a, size_type b) {
        if (a < b)
            made[count++] = Deferred{a, b, tops, change, shift, column};
    };
    for (size_type r = 0; r < deferredCount_; ++r) {
        Deferred &d = deferred_[r];
        if (d.to <= from || d.from >= to) {
            if (d.from >= to)
                fresh(open, to), open = to;
            made[count++] = std::move(d);
            continue;
        }
        if (d.from < from) {
            Deferred below = d;
            below.to = from;
            made[count++] = std::move(below);
        }
        fresh(open, std::max(from, d.from));
        Deferred moved = d;
        moved.from = std::max(from, d.from);
        moved.to = std::min(to, d.to);
        moved.change.add(change);
        moved.shift += shift;
        moved.column = std::max(moved.column, column);
        open = moved.to;
        made[count++] = std::move(moved);
        if (d.to > to) {
            d.from = to;
            made[count++] = std::move(d);
        }
    }
    fresh(open, to);

    size_type joined = 0;
    for (size_type r = 0; r < count; ++r) {
        if (joined > 0 && joins(made[joined - 1], made[r]))
            made[joined - 1].to = made[r].to;
        else
            made[joined++] = std::move(made[r]);
    }
    for (size_type r = 0; r < kDeferredMost; ++r)
        deferred_[r] = r < joined ? std::move(made[r]) : Deferred{};
    deferredCount_ = joined;
}

void SampleList::makeRoomToSplitAt(size_type at) const noexcept
{
    if (deferredCount_ < kDeferredMost)
        return;
    for (size_type r = 0; r < deferredCount_; ++r)
        if (deferred_[r].from < at && at < deferred_[r].to)
            return settleRuns(deferred_[r].from, deferred_[r].to);
}

void SampleList::deferredInserted(size_type at) noexcept
{
    for (size_type r = deferredCount_; r-- > 0;) {
        Deferred &d = deferred_[r];
        if (d.from >= at) {
            ++d.from, ++d.to;
        } else if (d.to > at) {
            // The sample put in among them stands as given: the run goes on
            // above it (makeRoomToSplitAt left a place for it).
            Deferred above = d;
            above.from = at + 1;
            above.to = d.to + 1;
            d.to = at;
            for (size_type q = deferredCount_; q > r + 1; --q)
                deferred_[q] = std::move(deferred_[q - 1]);
            deferred_[r + 1] = std::move(above);
            ++deferredCount_;
        }
    }
}

void SampleList::deferredErased(size_type from, size_type to) noexcept
{
    const size_type n = to - from;
    const auto after = [&](size_type p) { return p <= from ? p : p <= to ? from : p - n; };
    size_type count = 0;
    for (size_type r = 0; r < deferredCount_; ++r) {
        Deferred d = std::move(deferred_[r]);
        d.from = after(d.from);
        d.to = after(d.to);
        if (d.from >= d.to)
            continue;
        if (count > 0 && joins(deferred_[count - 1], d))
            deferred_[count - 1].to = d.to;
        else
            deferred_[count++] = std::move(d);
    }
    for (size_type r = count; r < deferredCount_; ++r)
        deferred_[r] = {};
    deferredCount_ = count;
}

} // namespace model
