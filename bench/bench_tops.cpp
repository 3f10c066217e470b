// The column's tops summed again whole, as an insertion at the base of a
// million intervals sums them, each round right after a lookup of a name in
// a QHash<QString>, as a paint or an edit meets them: Qt's hashing leaves the
// upper halves of the vector registers in use (toolkit/vector_state.h).
//
// Targets, by the thread's CPU time, the works taking turns over 15 rounds:
// - the compensated sums of Tops::resum cost at most twice a plain running
//   sum of the same heights into an array of their own (the baseline, which
//   uses none of the code under test): keeping each sum's rounding error is
//   to cost what the additions cost, not what the register state costs;
// - Tops::resum, which clears the vector state first, costs no more than the
//   same sums without the clearing (at most 1.1 of it). Where the state does
//   slow the additions, the clearing is the gain, printed beside.

#include "model/tops.h"
#include "support.h"

#include <QHash>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t kIntervals = 1000000;
constexpr int kRounds = 15;

std::vector<double> heights()
{
    std::vector<double> h(kIntervals);
    for (std::size_t i = 0; i < h.size(); ++i)
        h[i] = 0.01 + double(i * 7 % 293) / 100.0;
    return h;
}

void summary()
{
    const std::vector<double> h = heights();
    QHash<QString, qint64> names;
    names.insert(QStringLiteral("Sandstone"), 0);
    names.insert(QStringLiteral("Shale"), 1);
    const QString name = QStringLiteral("Siltstone");
    model::Tops cleared(h), notCleared(h);
    std::vector<double> plain(kIntervals + 1, 0.0);
    const std::vector<double> m = benchsupport::interleavedMedians(
        kRounds,
        {[&] {
             benchmark::DoNotOptimize(names.value(name, -1));
             cleared.resum(h, 0, h.size());
             benchmark::DoNotOptimize(cleared.back());
         },
         [&] {
             benchmark::DoNotOptimize(names.value(name, -1));
             notCleared.resumWithoutClearing(h, 0, h.size());
             benchmark::DoNotOptimize(notCleared.back());
         },
         [&] {
             benchmark::DoNotOptimize(names.value(name, -1));
             double top = 0;
             for (std::size_t i = 0; i < h.size(); ++i)
                 plain[i + 1] = top += h[i];
             benchmark::DoNotOptimize(plain.data());
         }},
        {}, benchsupport::Clock::ThreadCpu);
    std::printf("tops of 1,000,000 intervals after a name lookup, ms CPU: compensated %.3f, the same "
                "without clearing the vector state %.3f, a plain running sum %.3f\n",
                m[0] * 1e3, m[1] * 1e3, m[2] * 1e3);
    benchsupport::atMost("compensated tops / plain running sum", m[0] / m[2], 2.0);
    benchsupport::atMost("compensated tops, the vector state cleared / not", m[0] / m[1], 1.1);
}

} // namespace

int main() { return benchsupport::runSummary(summary); }
