// Filling the section window's interval list with 100,000 intervals, through
// the window's own fill, against a bare model reset of the same 100,000 rows
// of strings. Both make the rows' texts from the section in the same way and
// run the view's deferred layout afterwards. Target: ratio <= 1.5.

#include "model/interval_editing.h"
#include "section_window/window1.h"
#include "toolkit/ui/listbox_model.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kIntervals = 100000;

// The least a table model can be: rows of strings and a reset.
class BareModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex & = QModelIndex()) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return rows_[size_t(index.row())].at(index.column());
    }
    // The rows come in by value and are moved into place, so the 100,000 string lists are not
    // copied again inside the timed span. The swap has to sit between the begin and end calls,
    // which tell an attached view to drop what it knew of the old rows.
    void reset(std::vector<QStringList> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

private:
    std::vector<QStringList> rows_;
};

std::vector<QStringList> rowsOf(const model::Section &s)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(s.nIntervals()));
    for (const model::IntervalListRow &r : model::intervalListRows(s))
        rows.push_back({r.number, r.thickness, r.cumulative, r.typeName});
    return rows;
}

void BM_FillIntervalListVsBareReset(benchmark::State &state)
{
    Window1 window;
    model::Section &s = window.section;
    for (int i = 0; i < kIntervals; ++i) {
        model::interval iv;
        // Thicknesses run from 0.5 to 6.0 in steps of 0.25 and repeat every 23 intervals: i = 1
        // gives 0.5 + 7 * 0.25 = 2.25, i = 4 gives 28 % 23 = 5 and so 1.75.
        iv.thickness = 0.5 + ((i * 7) % 23) * 0.25;
        iv.type = i % s.nLithologyTypes();
        s.intervals.push_back(iv);
    }
    window.intervalToDisplay = kIntervals / 2;
    window.show();
    // The first showing is worked off here, before any clock starts.
    QApplication::processEvents();
    QTableView bareView;
    BareModel bare;
    bareView.setModel(&bare);
    bareView.show();

    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, fillSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bare.reset(rowsOf(s));
        // Events are run before t1 is taken; otherwise layout the bare view had put off would be
        // done, and charged, in the fill's span.
        QCoreApplication::processEvents();
        const auto t1 = Clock::now();
        window.FillIntervalsListBox();
        QCoreApplication::processEvents();
        const auto t2 = Clock::now();
        const double b = std::chrono::duration<double>(t1 - t0).count();
        const double f = std::chrono::duration<double>(t2 - t1).count();
        bareSeconds += b;
        fillSeconds += f;
        // Only the fill's time goes to the library as the iteration's time; the bare reset shows
        // up in the counters alone.
        state.SetIterationTime(f);
    }
    // A fill that left rows out would look fast, so the count is checked before the figures are
    // given.
    if (window.ListboxIntervals()->model()->rowCount() != kIntervals)
        state.SkipWithError("the list does not hold every row");
    state.counters["bare_reset_ms"] = bareSeconds * 1000.0 / double(state.iterations());
    state.counters["fill_ms"] = fillSeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = fillSeconds / bareSeconds;
}
BENCHMARK(BM_FillIntervalListVsBareReset)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform when constructed, so the variable must be set before it; a
    // value from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
