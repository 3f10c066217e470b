// Filling the section window's interval list with 100,000 rows against a bare
// model reset of the same rows of strings. Both build the same rows of text
// from numbers; the fill goes through the list box model of the real window,
// with its view shown and its deferred layout run. Target: ratio <= 1.5.

#include "section_window/window1.h"
#include "toolkit/ui/listbox_model.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kRows = 100000;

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
    void reset(std::vector<QStringList> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

private:
    std::vector<QStringList> rows_;
};

std::vector<QStringList> makeRows(int pass)
{
    static const QString names[] = {QStringLiteral("sandstone"), QStringLiteral("shale"),
                                    QStringLiteral("limestone"), QStringLiteral("dolomite"),
                                    QStringLiteral("conglomerate")};
    std::vector<QStringList> rows;
    rows.reserve(kRows);
    double top = 0;
    for (int i = 0; i < kRows; ++i) {
        const double thickness = 0.5 + ((i * 7 + pass) % 23) * 0.25;
        top += thickness;
        rows.push_back({QString::number(i + 1), QString::number(thickness, 'f', 1),
                        QString::number(top, 'f', 1), names[i % 5]});
    }
    return rows;
}

void BM_FillIntervalListVsBareReset(benchmark::State &state)
{
    Window1 window;
    window.show();
    QApplication::processEvents();
    toolkit::ListboxModel *list = toolkit::listboxModel(window.ListboxIntervals());
    BareModel bare;

    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, fillSeconds = 0;
    int pass = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bare.reset(makeRows(pass));
        QCoreApplication::processEvents();
        const auto t1 = Clock::now();
        list->setRows(makeRows(pass));
        QCoreApplication::processEvents();
        const auto t2 = Clock::now();
        ++pass;
        const double b = std::chrono::duration<double>(t1 - t0).count();
        const double f = std::chrono::duration<double>(t2 - t1).count();
        bareSeconds += b;
        fillSeconds += f;
        state.SetIterationTime(f);
    }
    if (list->rowCount() != kRows)
        state.SkipWithError("the list does not hold every row");
    state.counters["bare_reset_ms"] = bareSeconds * 1000.0 / double(state.iterations());
    state.counters["fill_ms"] = fillSeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = fillSeconds / bareSeconds;
}
BENCHMARK(BM_FillIntervalListVsBareReset)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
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
