#include "import/columns/containing_index.h"

#include <limits>
#include <new>

namespace columns {

namespace {

constexpr std::int32_t kRoot = 0;
constexpr size_t kLetters = size_t(std::numeric_limits<char16_t>::max()) + 1;

// States and edges are counted in 32 bits: names of a billion letters are
// far beyond what an import holds, and refused as memory it cannot have.
std::int32_t nextIndex(size_t size)
{
    if (size >= size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::bad_alloc();
    return std::int32_t(size);
}

} // namespace

ContainingIndex::ContainingIndex()
    : states_(1)
{}

qint64 ContainingIndex::bytes() const
{
    return qint64(states_.capacity() * sizeof(State) + edges_.capacity() * sizeof(Edge)
                  + rootEdges_.capacity() * sizeof(std::int32_t));
}

std::int32_t ContainingIndex::next(std::int32_t state, char16_t letter) const
{
    if (state == kRoot)
        return rootEdges_.empty() ? -1 : rootEdges_[letter];
    for (std::int32_t e = states_[size_t(state)].edges; e >= 0; e = edges_[size_t(e)].next)
        if (edges_[size_t(e)].letter == letter)
            return edges_[size_t(e)].to;
    return -1;
}

void ContainingIndex::setNext(std::int32_t state, char16_t letter, std::int32_t to)
{
    if (state == kRoot) {
        rootEdges_[letter] = to;
        return;
    }
    State &s = states_[size_t(state)];
    for (std::int32_t e = s.edges; e >= 0; e = edges_[size_t(e)].next) {
        if (edges_[size_t(e)].letter == letter) {
            edges_[size_t(e)].to = to;
            return;
        }
    }
    const std::int32_t e = nextIndex(edges_.size());
    edges_.push_back({letter, to, s.edges});
    s.edges = e;
}

// A state that takes the shorter pieces of `state`: the same edges, the same
// first name (those pieces occurred wherever the longer ones did, and now in
// the name being added, which comes after every other).
std::int32_t ContainingIndex::copyOf(std::int32_t state, std::int32_t length)
{
    const std::int32_t c = nextIndex(states_.size());
    states_.push_back({length, states_[size_t(state)].link, states_[size_t(state)].first, -1});
    for (std::int32_t e = states_[size_t(state)].edges; e >= 0; e = edges_[size_t(e)].next) {
        const Edge edge = edges_[size_t(e)];
        setNext(c, edge.letter, edge.to);
    }
    return c;
}

std::int32_t ContainingIndex::extend(std::int32_t last, char16_t letter)
{
    const std::int32_t lastLength = states_[size_t(last)].length;
    // The piece occurred in an earlier name: the walk goes on from its state,
    // split off when that state holds longer pieces too.
    if (const std::int32_t q = next(last, letter); q >= 0) {
        if (states_[size_t(q)].length == lastLength + 1)
            return q;
        const std::int32_t c = copyOf(q, lastLength + 1);
        states_[size_t(q)].link = c;
        for (std::int32_t p = last; p >= 0 && next(p, letter) == q; p = states_[size_t(p)].link)
            setNext(p, letter, c);
        return c;
    }
    // Pieces that no earlier name holds: this name is their first.
    const std::int32_t cur = nextIndex(states_.size());
    states_.push_back({lastLength + 1, kRoot, std::int32_t(count_), -1});
    std::int32_t p = last;
    for (; p >= 0 && next(p, letter) < 0; p = states_[size_t(p)].link)
        setNext(p, letter, cur);
    if (p < 0)
        return cur;
    const std::int32_t q = next(p, letter);
    if (states_[size_t(q)].length == states_[size_t(p)].length + 1) {
        states_[size_t(cur)].link = q;
        return cur;
    }
    const std::int32_t c = copyOf(q, states_[size_t(p)].length + 1);
    for (; p >= 0 && next(p, letter) == q; p = states_[size_t(p)].link)
        setNext(p, letter, c);
    states_[size_t(q)].link = c;
    states_[size_t(cur)].link = c;
    return cur;
}

void ContainingIndex::add(QStringView name)
{
    if (count_ >= std::numeric_limits<std::int32_t>::max())
        throw std::bad_alloc();
    const QString folded = name.toString().toCaseFolded();
    if (rootEdges_.empty())
        rootEdges_.assign(kLetters, -1);
    std::int32_t last = kRoot;
    for (const QChar c : folded)
        last = extend(last, c.unicode());
    ++count_;
    letters_ += folded.size();
}

qint64 ContainingIndex::firstContaining(QStringView text) const
{
    if (count_ == 0)
        return -1;
    const QString folded = text.toString().toCaseFolded();
    std::int32_t state = kRoot;
    for (const QChar c : folded) {
        state = next(state, c.unicode());
        if (state < 0)
            return -1;
    }
    return state == kRoot ? 0 : states_[size_t(state)].first;
}

qint64 TypeFinder::typeContaining(const model::Section &s, QStringView name)
{
    for (size_t i = size_t(index_.count()); i < s.lithType.size() && !overLimit_; ++i) {
        index_.add(s.lithType[i].name);
        overLimit_ = index_.bytes() > limit_;
    }
    return overLimit_ ? -1 : index_.firstContaining(name);
}

} // namespace columns
