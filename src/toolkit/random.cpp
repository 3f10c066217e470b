/*
 * Keeps one replaceable source of random numbers, made on first use, which callers reach through
 * the Random interface whether its answers are generated or scripted.
 */
#include "toolkit/random.h"

#include <algorithm>
#include <cmath>

namespace toolkit {
namespace {

std::unique_ptr<Random> &current()
{
    static std::unique_ptr<Random> source = std::make_unique<SeededRandom>();
    return source;
}

} // namespace

SeededRandom::SeededRandom()
    : engine_(std::random_device{}())
{
}

SeededRandom::SeededRandom(quint64 seed)
    : engine_(seed)
{
}

qint64 SeededRandom::InRange(qint64 low, qint64 high)
{
    if (low > high)
        std::swap(low, high);
    return std::uniform_int_distribution<qint64>(low, high)(engine_);
}

double SeededRandom::Number()
{
    // 53 random bits give every double of [0, 1) on the 2^-53 grid, never 1.
    return double(engine_() >> 11) * 0x1.0p-53;
}

qint64 ScriptedRandom::InRange(qint64 low, qint64 high)
{
    // std::clamp below is undefined for reversed bounds, and an empty queue must answer with the
    // lower one.
    if (low > high)
        std::swap(low, high);
    if (integers.empty())
        return low;
    const qint64 v = integers.front();
    integers.pop_front();
    return std::clamp(v, low, high);
}

double ScriptedRandom::Number()
{
    if (reals.empty())
        return 0.0;
    const double v = reals.front();
    reals.pop_front();
    // Negated so that NaN, which fails every comparison, also gives 0.0.
    if (!(v >= 0.0))
        return 0.0;
    return std::min(v, std::nextafter(1.0, 0.0));
}

Random &randomSource()
{
    return *current();
}

// Destroys the previous source, so a reference kept from randomSource() must not be used
// afterwards.
void setRandomSource(std::unique_ptr<Random> replacement)
{
    current() = replacement ? std::move(replacement) : std::make_unique<SeededRandom>();
}

} // namespace toolkit
