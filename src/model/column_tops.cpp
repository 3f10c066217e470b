#include "model/column_tops.h"

#include "model/computations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace model {

namespace {

// Sets a kept value; true when it differs (bit for bit) from what it replaced.
bool renew(double &kept, double value)
{
    const bool differs = std::memcmp(&kept, &value, sizeof value) != 0;
    kept = value;
    return differs;
}

// Reads the height of interval i + 1 again; true when it changed.
bool read(KeptTops &kept, size_t i, const Section &s, const interval &iv)
{
    double &height = kept.heights[i];
    const double value = heightInUse(s, iv);
    kept.negativeHeights += size_t(value < 0) - size_t(height < 0);
    return renew(height, value);
}

// The run of the intervals from `first` up to (not including) `last`.
KeptTops::LengthRun runOf(const Section &s, size_t first, size_t last)
{
    KeptTops::LengthRun run;
    run.count = last - first;
    for (size_t i = first; i < last; ++i) {
        const interval &iv = s.intervals[i];
        run.lengths.add(i - first, std::abs(iv.thickness), iv.velocity);
    }
    return run;
}

// Renews the runs after `change` (see IntervalList::Change): the runs that
// held the intervals it reached are made anew, of about kLengthRun each, and
// the others are kept as they are.
void renewRuns(KeptTops &kept, const Section &s, const IntervalList::Change &change)
{
    constexpr size_t R = KeptTops::kLengthRun;
    std::vector<KeptTops::LengthRun> &runs = kept.lengthRuns;
    const size_t n = s.intervals.size();
    // The intervals from `from` up to `before` stood where the change was.
    const size_t before = size_t(std::ptrdiff_t(change.to) - change.shift);
    // Runs first..last (not including) held them, from interval `start` up to `end`.
    size_t first = 0, start = 0;
    while (first < runs.size() && start + runs[first].count <= change.from && first + 1 < runs.size()) {
        start += runs[first].count;
        ++first;
    }
    size_t last = first, end = start;
    while (last < runs.size() && (last == first || end < before)) {
        end += runs[last].count;
        ++last;
    }
    // A span left short is taken together with the run above it.
    while (std::ptrdiff_t(end) + change.shift - std::ptrdiff_t(start) < std::ptrdiff_t(R / 2)
           && last < runs.size()) {
        end += runs[last].count;
        ++last;
    }
    const std::ptrdiff_t spanEnd = std::ptrdiff_t(end) + change.shift;
    if (spanEnd < std::ptrdiff_t(start) || size_t(spanEnd) > n
        || (last == runs.size() && size_t(spanEnd) != n)) {
        // Runs that do not fit the change: all are made anew.
        runs.clear();
        first = last = start = 0;
        end = size_t(std::ptrdiff_t(n) - change.shift);
    }
    const size_t length = size_t(std::ptrdiff_t(end) + change.shift) - start;
    const size_t pieces = length == 0 ? 0 : std::max<size_t>(1, (length + R / 2) / R);
    std::vector<KeptTops::LengthRun> made;
    made.reserve(pieces);
    for (size_t k = 0, at = start; k < pieces; ++k) {
        const size_t count = length / pieces + (k < length % pieces ? 1 : 0);
        made.push_back(runOf(s, at, at + count));
        at += count;
    }
    runs.erase(runs.begin() + std::ptrdiff_t(first), runs.begin() + std::ptrdiff_t(last));
    runs.insert(runs.begin() + std::ptrdiff_t(first), made.begin(), made.end());
}

// The tops summed again after the heights from..to - 1 changed (to: their
// number when heights came or went). The tops up to `from` are as they were,
// and so is a descent among them.
void sumFrom(KeptTops &kept, size_t from, size_t to)
{
    kept.tops.resum(kept.heights, from, to);
    const Tops &tops = kept.tops;
    const size_t n = kept.heights.size();
    // A top can fall below the one before it only after a negative height:
    // adding a height not below 0 never gives less.
    size_t descent = kept.firstDescent <= from ? kept.firstDescent : KeptTops::kNoDescent;
    if (descent == KeptTops::kNoDescent && kept.negativeHeights > 0) {
        double below = tops[std::min(from, n)];
        for (size_t k = std::min(from, n) + 1; k <= n && descent == KeptTops::kNoDescent; ++k) {
            const double top = tops[k];
            if (top < below)
                descent = k;
            below = top;
        }
    }
    kept.firstDescent = descent;
    kept.ascending = descent == KeptTops::kNoDescent;
}

// A copy of `old` for a change that inserts or removes heights at `from`,
// after which the tops are summed again from there up: the sums above it
// are left out rather than copied to be written over, and the lists get
// room for the `n` heights they will hold, so that none is copied twice.
std::shared_ptr<KeptTops> copiedForShift(const KeptTops &old, size_t from, size_t n)
{
    auto kept = std::make_shared<KeptTops>();
    kept->tops = Tops(old.tops, from, n + 1);
    kept->ascending = old.ascending;
    kept->firstDescent = old.firstDescent;
    kept->heights.reserve(std::max(n, old.heights.size()));
    kept->heights = old.heights;
    kept->negativeHeights = old.negativeHeights;
    kept->lengthRuns = old.lengthRuns;
    return kept;
}

// The kept tops brought up to the intervals after `change`, from `old`
// (which nothing else holds when `reuse` is set); nothing when the change
// does not fit them.
std::shared_ptr<KeptTops> updated(const Section &s, const std::shared_ptr<const KeptTops> &old, bool reuse,
                                  const IntervalList::Change &change)
{
    const size_t n = s.intervals.size();
    const size_t m = old->heights.size();
    if (change.from > change.to || change.to > n || qint64(n) != qint64(m) + change.shift
        || change.from > std::min(n, m)
        || (change.shift > 0 && change.to - change.from < size_t(change.shift)))
        return nullptr;
    std::shared_ptr<KeptTops> kept;
    if (reuse)
        kept = std::const_pointer_cast<KeptTops>(old);
    else if (change.shift == 0)
        kept = std::make_shared<KeptTops>(*old);
    else
        kept = copiedForShift(*old, change.from, n);
    std::vector<double> &h = kept->heights;
    if (change.shift > 0) {
        h.insert(h.begin() + std::ptrdiff_t(change.from), size_t(change.shift), 0.0);
    } else if (change.shift < 0) {
        const auto gone = h.begin() + std::ptrdiff_t(change.from);
        kept->negativeHeights -= size_t(
            std::count_if(gone, gone - change.shift, [](double v) { return v < 0; }));
        h.erase(gone, gone - change.shift);
    }
    // An interval reached for something else (its notes, its samples' IDs)
    // leaves the sums as they were; with heights come or gone, every top
    // above them moves.
    size_t first = n, last = 0;
    for (size_t i = change.from; i < change.to; ++i) {
        if (read(*kept, i, s, s.intervals[i])) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    if (change.shift != 0)
        sumFrom(*kept, change.from, n);
    else if (first < last)
        sumFrom(*kept, first, last);
    if (change.from < change.to || change.shift != 0)
        renewRuns(*kept, s, change);
    return kept;
}

} // namespace

namespace {

// Whether velocity a is slower than b (a velocity not above 0 is none).
bool slowerThan(double a, double b) { return a > 0 && (b <= 0 || a < b); }

} // namespace

void LengthSummary::add(size_t i, double size, double velocity)
{
    // What merge() would make of a run of this one interval, without making the run.
    usable = usable && std::isfinite(size) && !std::isnan(velocity);
    total += size;
    if (size > thickest[0]) {
        thickest[1] = thickest[0];
        thickest[0] = size;
        thickestAt = i;
    } else if (size > thickest[1]) {
        thickest[1] = size;
    }
    if (slowerThan(velocity, slowest[0])) {
        slowest[1] = slowest[0];
        slowest[0] = velocity;
        slowestAt = i;
    } else if (slowerThan(velocity, slowest[1])) {
        slowest[1] = velocity;
    }
}

void LengthSummary::merge(const LengthSummary &above)
{
    usable = usable && above.usable;
    total += above.total;
    if (above.thickest[0] > thickest[0]) {
        thickest[1] = std::max(thickest[0], above.thickest[1]);
        thickest[0] = above.thickest[0];
        thickestAt = above.thickestAt;
    } else {
        thickest[1] = std::max(thickest[1], above.thickest[0]);
    }
    if (slowerThan(above.slowest[0], slowest[0])) {
        slowest[1] = slowerVelocity(slowest[0], above.slowest[1]);
        slowest[0] = above.slowest[0];
        slowestAt = above.slowestAt;
    } else {
        slowest[1] = slowerVelocity(slowest[1], above.slowest[0]);
    }
}

LengthSummary KeptTops::lengths() const
{
    LengthSummary all;
    size_t start = 0;
    for (const LengthRun &run : lengthRuns) {
        LengthSummary lengths = run.lengths;
        if (lengths.thickestAt != LengthSummary::kNone)
            lengths.thickestAt += start;
        if (lengths.slowestAt != LengthSummary::kNone)
            lengths.slowestAt += start;
        all.merge(lengths);
        start += run.count;
    }
    return all;
}

std::shared_ptr<const KeptTops> keptTops(const Section &s)
{
    TopsCache &cache = s.topsCache;
    const bool twoWayTime = drawsTwoWayTime(s);
    if (cache.tops && cache.revision == s.intervals.revision() && cache.twoWayTime == twoWayTime)
        return cache.tops;

    std::shared_ptr<KeptTops> kept;
    if (cache.tops && cache.twoWayTime == twoWayTime) {
        if (const auto change = s.intervals.changeSince(cache.revision, JournalReader::ColumnTops)) {
            // Only the cache holds the old tops: they are brought up to date
            // in place rather than copied.
            const bool reuse = cache.tops.use_count() == 1;
            kept = updated(s, cache.tops, reuse, *change);
        }
    }
    if (!kept) {
        kept = std::make_shared<KeptTops>();
        const size_t n = s.intervals.size();
        // Room for the intervals the user adds, as the tops have (Tops::resum):
        // the first added below the others moves the heights within it.
        kept->heights.reserve(n + n / 64);
        kept->heights.resize(n);
        for (size_t i = 0; i < n; ++i)
            read(*kept, i, s, s.intervals[i]);
        sumFrom(*kept, 0, n);
        renewRuns(*kept, s, {0, n, std::ptrdiff_t(n)});
    }
    s.intervals.restartJournal(JournalReader::ColumnTops);
    cache = {std::move(kept), s.intervals.revision(), twoWayTime};
    return cache.tops;
}

std::shared_ptr<const Tops> keptThicknessTops(const Section &s)
{
    if (!drawsTwoWayTime(s)) {
        const std::shared_ptr<const KeptTops> kept = keptTops(s);
        return {kept, &kept->tops};
    }
    ThicknessTopsCache &cache = s.thicknessTopsCache;
    if (!cache.tops || cache.revision != s.intervals.revision())
        cache = {std::make_shared<const Tops>(intervalHeights(s, false)), s.intervals.revision()};
    return cache.tops;
}

std::shared_ptr<const Tops> Section::thicknessTops() const { return keptThicknessTops(*this); }

} // namespace model
