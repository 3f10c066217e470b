#pragma once
// Random numbers for the drawing (ragged edges) and for new colours. The
// program draws them from randomSource(); tests install a seeded or scripted source.

#include <QtGlobal>

#include <deque>
#include <memory>
#include <random>

namespace toolkit {

class Random {
public:
    virtual ~Random() = default;
    /// A uniform integer from low to high, both included; the bounds may come
    /// in either order.
    virtual qint64 InRange(qint64 low, qint64 high) = 0;
    /// A uniform real in [0, 1).
    virtual double Number() = 0;
};

// A Mersenne Twister source; seeded from the system when no seed is given.
class SeededRandom final : public Random {
public:
    SeededRandom();
    explicit SeededRandom(quint64 seed);
    qint64 InRange(qint64 low, qint64 high) override;
    double Number() override;

private:
    std::mt19937_64 engine_;
};

// Hands out queued answers in order. An integer answer outside the asked
// range is clamped into it; when a queue runs dry the source answers low and
// 0.0. Reals are clamped into [0, 1).
class ScriptedRandom final : public Random {
public:
    std::deque<qint64> integers;
    std::deque<double> reals;
    qint64 InRange(qint64 low, qint64 high) override;
    double Number() override;
};

/// The source in use (a system-seeded SeededRandom unless a test replaced it).
Random &randomSource();
/// Installs a replacement (nullptr restores a fresh system-seeded source).
void setRandomSource(std::unique_ptr<Random> replacement);

} // namespace toolkit
