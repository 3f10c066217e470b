#pragma once
// The document state of one section window that is data: the intervals and
// samples, the type tables and vocabularies, the unit and the drawing options.
// The view and editing state (selection, scale, scroll, controls) belongs to
// the window.

#include "model/interval_list.h"
#include "model/records.h"
#include "model/sample_list.h"
#include "model/table_size.h"

#include <memory>
#include <utility>
#include <vector>

namespace model {

struct KeptTops;
struct SampleOrder;
class Tops;

// What keptTops (column_tops.h) computed last, and for which intervals and
// axis: its result is used again only while both are the same.
struct TopsCache {
    std::shared_ptr<const KeptTops> tops;
    quint64 revision = 0; // of the interval list; 0 is never one
    bool twoWayTime = false;
};

// What keptThicknessTops computed last while the plot showed two-way time.
struct ThicknessTopsCache {
    std::shared_ptr<const Tops> tops;
    quint64 revision = 0;
};

// What plot::keptSampleOrder computed last, and for which samples and
// intervals: the heights of samples depend on the intervals only in two-way
// time; in height mode only on how many there are. Only the plot reads it.
struct SampleOrderCache {
    std::shared_ptr<const SampleOrder> order;
    quint64 samplesRevision = 0; // 0 is never one
    quint64 intervalsRevision = 0;
    qint64 nIntervals = -1;
    bool twoWayTime = false;
    // How many samples the order was made for.
    size_t samples = 0;
    // In two-way time, element j: the time of sample j + 1 on the axis (NaN:
    // none), as the order was made from it. (In height mode the samples'
    // heights are read from their list.)
    std::vector<double> heights;
    // Element j: where sample j + 1 stands in positionsOf's order, -1 for
    // nowhere; made for the order in use when an edit of a few samples first
    // needs it, and kept while the edits after it leave every entry where it
    // was (a lift of many samples does).
    std::vector<qint64> positions;
    const SampleOrder *positionsOf = nullptr;
};

// What model::tableSize (table_budget.h) worked out last, and for which
// revisions of the lists: the table that Save Data writes of the section.
struct TableSizeCache {
    quint64 intervalsRevision = 0; // 0 is never one
    quint64 samplesRevision = 0;
    TableSize size;
};

// What a Section holds; Section itself ties its samples to its column.
struct SectionData {
    // Intervals from the base upward and samples, stored 0-based. Every
    // interface numbers them from 1: interval n is intervals[n - 1]. Both
    // lists tell when they may have changed (revisioned_list.h).
    IntervalList intervals;
    SampleList samples;

    /// Counts come from the containers, so they always agree with them.
    qint64 nIntervals() const { return qint64(intervals.size()); }
    qint64 nSamples() const { return qint64(samples.size()); }
    /// Whether a 1-based number names an interval (a sample).
    bool hasInterval(qint64 n) const { return n >= 1 && n <= nIntervals(); }
    bool hasSample(qint64 n) const { return n >= 1 && n <= nSamples(); }
    /// 1-based access; the caller checks the number with hasInterval/hasSample.
    /// Reading only: an interval (a sample) changes through changeInterval
    /// (changeSample) or the list's own calls, so that what is kept of the
    /// lists never outlives a change (revisioned_list.h).
    const interval &intervalAt(qint64 n) const { return intervals[size_t(n - 1)]; }
    /// A sample is put together when it is read (sample_list.h): a copy,
    /// const so that a write to it (which would store nothing) does not compile.
    const Sample sampleAt(qint64 n) const { return samples[size_t(n - 1)]; }
    /// The interval of sample n (its Interval_num) and its height above the
    /// section base (DistAboveBase), read without the rest of it.
    qint64 sampleInterval(qint64 n) const { return samples.intervals()[size_t(n - 1)]; }
    double sampleHeight(qint64 n) const { return samples.height(size_t(n - 1)); }
    /// Where the column draws sample n: SampleList::drawnHeights.
    double drawnSampleHeight(qint64 n) const { return samples.drawnHeights()[size_t(n - 1)]; }
    template <typename F>
    decltype(auto) changeInterval(qint64 n, F &&write)
    {
        return intervals.change(size_t(n - 1), std::forward<F>(write));
    }
    template <typename F>
    decltype(auto) changeSample(qint64 n, F &&write)
    {
        return samples.change(size_t(n - 1), std::forward<F>(write));
    }

    QString units = QStringLiteral("m"); // "m", "cm", "ft" or "in"
    QString projectTitle;
    bool hasVelocity = false;

    // Type tables and vocabularies, numbered from 0.
    std::vector<Lithology> lithType;
    std::vector<Lithology> FmType;
    qint64 nLithologyTypes() const { return qint64(lithType.size()); }
    QStringList baseBoundaryTypes; // entry 0 is "" (no contact)
    QStringList GrainSzCarb;
    QStringList GrainSzClastics;
    QStringList SampleTypes;

    // Drawing options.
    Plot myPlot;
    bool colorByLithology = true;
    bool blackBorder = true;
    bool outlineOnly = false;
    bool raggedEdge = true;
    bool plotSchematic = false;
    double roughness = 5.0;
    double thVar = 24.0;
    double leftSide = 80.0;

    // Kept for the files and dialogs that carry them; nothing draws from them.
    double planeLineWeight = 0;
    qint64 enteringDataType = 0;
    qint64 lithologyDataType = 0;
    bool savedState = false;
    std::vector<bool> filterIntervals = std::vector<bool>(5, false);
    std::vector<bool> filterLines = std::vector<bool>(5, false);

    // Kept by keptTops, keptThicknessTops and plot::keptSampleOrder;
    // nothing else touches them.
    mutable TopsCache topsCache;
    mutable ThicknessTopsCache thicknessTopsCache;
    mutable SampleOrderCache sampleOrderCache;
    // Kept by tableSize and keepTableSize.
    mutable TableSizeCache tableSizeCache;
};

class Section : public SectionData, private SampleColumn {
public:
    // The samples stand on the column of the section that holds them,
    // whichever section they were copied or moved from.
    Section() { samples.standOn(this); }
    Section(const Section &other)
        : SectionData(other)
    {
        samples.standOn(this);
    }
    Section(Section &&other) noexcept
        : SectionData(std::move(other))
    {
        samples.standOn(this);
    }
    Section &operator=(const Section &other)
    {
        SectionData::operator=(other);
        samples.standOn(this);
        return *this;
    }
    Section &operator=(Section &&other) noexcept
    {
        SectionData::operator=(std::move(other));
        samples.standOn(this);
        return *this;
    }
    ~Section() = default;

private:
    // keptThicknessTops (column_tops.cpp).
    std::shared_ptr<const Tops> thicknessTops() const override;
};

/// The formation type of an interval, or -1 for none. An interval whose
/// formation name is empty has no formation, whatever its FMType holds (0 by
/// default); neither has one whose FMType is outside the formation types.
inline qint64 formationIndex(qint64 formationCount, const QString &name, qint64 FMType)
{
    if (name.isEmpty() || FMType < 0 || FMType >= formationCount)
        return -1;
    return FMType;
}
inline qint64 formationIndex(const Section &s, const interval &iv)
{
    return formationIndex(qint64(s.FmType.size()), iv.name, iv.FMType);
}

/// The types that colour the column, its legend and the interval list: the
/// lithology types, or the formation types while the section is coloured by
/// formation.
inline const std::vector<Lithology> &colouringTypes(const Section &s)
{
    return s.colorByLithology ? s.lithType : s.FmType;
}

/// The index into colouringTypes of the type that colours an interval: its
/// lithology type, or its formation (formationIndex, -1 for none). The caller
/// checks the index against the table.
inline qint64 colouringTypeIndex(const Section &s, const interval &iv)
{
    return s.colorByLithology ? iv.type : formationIndex(s, iv);
}

} // namespace model
