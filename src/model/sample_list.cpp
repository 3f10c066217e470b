#include "model/sample_list.h"

#include "model/sample_editing.h"
#include "toolkit/vector_state.h"

#include <algorithm>
#include <cstring>

namespace model {

double SampleList::standingHeight(size_type i, const Tops *tops) const
{
    SampleMover mover(0);
    return standingHeight(i, tops, mover);
}

double SampleList::standingHeight(size_type i, const Tops *tops, SampleMover &mover) const
{
    const qint64 k = intervals_[i];
    // A list on no column, or a sample whose interval the column no longer
    // holds (no edit leaves one so), keeps the height it was last placed at.
    if (!tops || k < 1 || size_t(k) >= tops->size())
        return heights_[i];
    return mover.onBase((*tops)[size_t(k - 1)], within_[i]);
}

std::vector<double> SampleList::heights() const
{
    std::vector<double> all(heights_);
    const std::shared_ptr<const Tops> tops = link_.column ? link_.column->thicknessTops() : nullptr;
    SampleMover mover(0);
    for (size_type i = 0; i < size(); ++i)
        if (standing_[i] != Standing::AsStored)
            all[i] = standingHeight(i, tops.get(), mover);
    return all;
}

void SampleList::settle() const
{
    const std::vector<double> exact = heights();
    // Drawn now where they are, the samples may fall where a rounding
    // stood them level. Copied in, so that the room kept for added samples
    // stays.
    if (exact != drawn_)
        drawnAscendingAt_ = 0;
    std::copy(exact.begin(), exact.end(), drawn_.begin());
}

namespace {

// The first place from `from` up to `to` of a sample stored as it was given
// (the Standing 0), found a machine word at a time.
template <typename Standing>
size_t nextStored(const std::vector<Standing> &standing, size_t from, size_t to)
{
    static_assert(sizeof(Standing) == 1 && Standing{} == Standing(0));
    if (from >= to)
        return to;
    const void *found = std::memchr(standing.data() + from, 0, to - from);
    return found ? size_t(static_cast<const Standing *>(found) - standing.data()) : to;
}

} // namespace

void SampleList::moveSamplesAbove(qint64 lowest, qint64 intervals, const Tops &tops,
                                  const CompensatedSum &change, double column) noexcept
{
    const size_type n = size();
    const size_type before = ascendingCount();
    const size_type from = size_type(
        std::lower_bound(intervals_.begin(), intervals_.begin() + difference_type(before), lowest)
        - intervals_.begin());
    const double lift = change.value();
    const bool onColumn = link_.column != nullptr;
    double *h = heights_.data(), *drawn = drawn_.data();
    const double *within = within_.data();
    SampleMover mover(column);
    bool cleared = false;
    // A sample stored as it was given is placed over its interval's base
    // after the edit (heightAfterMove's rule); one that agreed stands on
    // that base from then on.
    const auto place = [&](size_type i) {
        if (!cleared) {
            // Worked out in the registers' lower halves (Tops::resum says why).
            toolkit::clearUpperVectorState();
            cleared = true;
        }
        bool agreed = false;
        drawn[i] = h[i] = heightAfterMove(tops, change, mover, h[i], within[i], intervals_[i], &agreed);
        if (agreed && onColumn)
            standing_[i] = Standing::OnBase;
    };

    if (from < before) {
        const std::optional<size_type> drawnAscending = knownDrawnAscendingCount();
        for (size_type i = from; i < before; ++i)
            drawn[i] += lift;
        // Placed as numbered before the edit.
        bool placed = false;
        for (size_type i = nextStored(standing_, from, before); i < before;
             i = nextStored(standing_, i + 1, before)) {
            place(i);
            placed = true;
        }
        moveIntervals(from, before, before, intervals);
        // Adding one number keeps the order of any two (a rounding is never
        // less for a larger sum): the lifted ones ascend among themselves.
        // One placed exactly may stand a rounding below one lifted.
        if (drawnAscending && *drawnAscending >= before && !placed) {
            if (from > 0 && drawn[from - 1] > drawn[from])
                noteDrawnAscending(from);
            else if (before < n && drawn[before - 1] > drawn[before])
                noteDrawnAscending(before);
            else
                noteDrawnAscending(*drawnAscending);
        }
    }

    // Those after the ascending ones (added since the list was read, say).
    const bool known = ascendingAt_ == revision();
    size_type first = n, last = 0, ascending = n; // as far as seen
    for (size_type i = before; i < n; ++i) {
        if (intervals_[i] >= lowest) {
            if (standing_[i] == Standing::AsStored)
                place(i);
            else
                drawn[i] += lift;
            intervals_[i] += intervals;
            first = std::min(first, i);
            last = i + 1;
        }
        if (ascending == n && i > 0 && intervals_[i - 1] > intervals_[i])
            ascending = i;
    }
    if (first < last) {
        records_.noteChanged(first, last);
        if (known)
            noteAscending(ascending);
    }
}

} // namespace model
