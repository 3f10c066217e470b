// The list that holds a section's intervals and samples: every element made
// is destroyed exactly once, whatever copies, moves, insertions and removals
// it goes through; a copy holds its own elements; and the list says what
// changed since the revision its reader last saw.

#include "model/revisioned_list.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

int g_alive = 0;

// An element that counts how many of its kind are alive.
struct Counted {
    int value = 0;
    QString text;
    Counted(int v = 0)
        : value(v)
        , text(QString::number(v))
    {
        ++g_alive;
    }
    Counted(const Counted &other)
        : value(other.value)
        , text(other.text)
    {
        ++g_alive;
    }
    Counted &operator=(const Counted &) = default;
    ~Counted() { --g_alive; }
};

using List = model::RevisionedList<Counted>;
constexpr model::JournalReader Reader = model::JournalReader::ColumnTops;
constexpr model::JournalReader Other = model::JournalReader::SampleOrder;

std::vector<int> valuesOf(const List &list)
{
    std::vector<int> values;
    for (const Counted &c : list) {
        EXPECT_EQ(c.text, QString::number(c.value));
        values.push_back(c.value);
    }
    return values;
}

} // namespace

TEST(RevisionedList, EveryElementIsDestroyedOnceWhateverItGoesThrough)
{
    {
        std::mt19937 gen(3);
        auto pick = [&gen](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
        List list;
        std::vector<int> model; // what the list must hold
        for (int step = 0; step < 4000; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int n = int(model.size());
            const int at = pick(n + 1);
            switch (pick(9)) {
            case 0:
                list.insert(list.cbegin() + at, Counted(step));
                model.insert(model.begin() + at, step);
                break;
            case 1: {
                const std::vector<Counted> block(size_t(pick(5)), Counted(step));
                list.insert(list.cbegin() + at, block.begin(), block.end());
                model.insert(model.begin() + at, block.size(), step);
                break;
            }
            case 2:
                if (at < n) {
                    const int last = std::min(n, at + 1 + pick(3));
                    list.erase(list.cbegin() + at, list.cbegin() + last);
                    model.erase(model.begin() + at, model.begin() + last);
                }
                break;
            case 3:
                list.push_back(Counted(step));
                model.push_back(step);
                break;
            case 4:
                if (n > 0) {
                    list.pop_back();
                    model.pop_back();
                }
                break;
            case 5: { // a copy, changed, then put in place of the original
                List copy = list;
                copy.push_back(Counted(-step));
                EXPECT_EQ(valuesOf(list), model);
                list = copy;
                model.push_back(-step);
                break;
            }
            case 6: { // moved over another list and back
                List other{Counted(-1), Counted(-2)};
                other = std::move(list);
                list = std::move(other);
                break;
            }
            case 7:
                list.resize(size_t(pick(n + 3)), Counted(step));
                model.resize(list.size(), step);
                break;
            default:
                if (n > 0) {
                    const size_t k = size_t(pick(n));
                    list.change(k, [step](Counted &c) { c = Counted(step); });
                    model[k] = step;
                }
                break;
            }
            ASSERT_EQ(valuesOf(list), model);
            ASSERT_EQ(g_alive, int(model.size()));
        }
        List other{Counted(1), Counted(2)};
        other.swap(list);
        list.clear();
        EXPECT_EQ(g_alive, int(model.size()));
        EXPECT_EQ(valuesOf(other), model);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(RevisionedList, TellsWhatChangedSinceItsReaderLooked)
{
    List list{Counted(0), Counted(1), Counted(2), Counted(3), Counted(4)};
    list.restartJournal(Reader);
    const quint64 seen = list.revision();
    EXPECT_EQ(list.changeSince(seen, Reader)->from, list.size()); // nothing yet

    // Only the elements the change offers back as changed are named.
    list.changeEach([](Counted &c) { return c.value == 1 || c.value == 3 ? (c.value += 10, true) : false; });
    list.erase(list.cbegin());
    const auto change = list.changeSince(seen, Reader);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->from, 0u);
    EXPECT_EQ(change->to, 3u); // 11, 2, 13: the fourth (4) is as it was, one place lower
    EXPECT_EQ(change->shift, -1);
    EXPECT_NE(list.revision(), seen);

    // A change of the whole list: the list no longer tells.
    list.restartJournal(Reader);
    const quint64 now = list.revision();
    list.resize(list.size());
    EXPECT_FALSE(list.changeSince(now, Reader));
    // Reaching elements, even through a non-const list, changes nothing.
    list.restartJournal(Reader);
    const quint64 reached = list.revision();
    (void)list.begin(), (void)list.back(), (void)list[0];
    EXPECT_EQ(list.revision(), reached);
    list.change(1, [](Counted &c) { c.value += 100; });
    ASSERT_TRUE(list.changeSince(reached, Reader));
    EXPECT_EQ(list.changeSince(reached, Reader)->from, 1u);
    EXPECT_EQ(list.changeSince(reached, Reader)->to, 2u);
    // Reading through a const list changes nothing.
    const List &reading = list;
    list.restartJournal(Reader);
    const quint64 read = list.revision();
    for (const Counted &c : reading)
        (void)c;
    EXPECT_EQ(list.revision(), read);
}

// Each reader keeps its own journal: one restarting its journal leaves
// another's as it was, and both tell the insertions and removals that moved
// the elements.
TEST(RevisionedList, EachReaderKeepsItsOwnJournalOfMoves)
{
    List list;
    for (int k = 0; k < 10; ++k)
        list.push_back(Counted(k));
    list.restartJournal(Reader);
    const quint64 first = list.revision();
    list.erase(list.cbegin() + 2); // 0 1 3 4 ...
    list.restartJournal(Other);
    const quint64 second = list.revision();
    list.insert(list.cbegin() + 5, Counted(50)); // 0 1 3 4 5 50 6 ...
    list.erase(list.cbegin());                   // 1 3 4 5 50 6 7 8 9

    const auto change = list.changeSince(first, Reader);
    ASSERT_TRUE(change) << "the second reader's restart ended the first one's journal";
    EXPECT_EQ(change->shift, -1);
    const auto moves = list.movesSince(first, Reader);
    ASSERT_TRUE(moves);
    // Where each element that stood at place `then` is now, or gone (-1).
    const int expected[10] = {-1, 0, -1, 1, 2, 3, 5, 6, 7, 8};
    for (size_t then = 0; then < 10; ++then) {
        const auto now = moves->placeNow(then);
        EXPECT_EQ(now ? int(*now) : -1, expected[then]) << "element " << then;
        if (now) {
            EXPECT_EQ(list[*now].value, int(then));
        }
    }
    // movedAlike: how far from each place the elements move as the first
    // does, none gone, as placeNow tells them one by one (past the list the
    // last move's shift goes on without end).
    for (size_t then = 0; then < 10; ++then) {
        const auto first = moves->placeNow(then);
        size_t alike = 0;
        while (then + alike < 20 && first && moves->placeNow(then + alike) == *first + alike)
            ++alike;
        const size_t told = moves->movedAlike(then);
        if (then + alike == 20) {
            EXPECT_GE(told, alike) << "element " << then;
        } else {
            EXPECT_EQ(told, alike) << "element " << then;
        }
    }
    const auto otherMoves = list.movesSince(second, Other);
    ASSERT_TRUE(otherMoves);
    EXPECT_EQ(otherMoves->placeNow(2), std::optional<size_t>(1)); // 3, where it stood after the first erase
    EXPECT_FALSE(list.movesSince(first, Other));                  // not its base

    // Past the moves a journal keeps, the change is still told, the moves not.
    list.restartJournal(Reader);
    const quint64 many = list.revision();
    for (size_t k = 0; k <= List::Moves::kMoves; ++k)
        list.push_back(Counted(int(k)));
    EXPECT_TRUE(list.changeSince(many, Reader));
    EXPECT_FALSE(list.movesSince(many, Reader));
}

TEST(RevisionedList, ListsOfManyLargeBlocksKeepTheirElements)
{
    // Enough elements for several of the pool's large blocks.
    constexpr int n = 300000;
    {
        List list;
        std::vector<int> model;
        for (int i = 0; i < n; ++i) {
            list.push_back(Counted(i));
            model.push_back(i);
        }
        list.erase(list.cbegin() + 1000, list.cbegin() + n / 2);
        model.erase(model.begin() + 1000, model.begin() + n / 2);
        const std::vector<Counted> block(size_t(n / 4), Counted(-1));
        list.insert(list.cbegin(), block.begin(), block.end()); // into the places the erase freed
        model.insert(model.begin(), block.size(), -1);
        const List copy = list;
        ASSERT_EQ(valuesOf(list), model);
        ASSERT_EQ(valuesOf(copy), model);
        EXPECT_EQ(g_alive, 2 * int(model.size()) + int(block.size()));
    }
    EXPECT_EQ(g_alive, 0);
}

// Under AddressSanitizer a place that holds no element is poisoned: a read
// of an element through a pointer kept past its removal is caught, though
// its memory stays the list's.
TEST(RevisionedList, PlacesWithoutAnElementArePoisonedUnderTheSanitizer)
{
#ifndef BV_POOL_POISONS
    GTEST_SKIP() << "AddressSanitizer is not on";
#else
    model::RevisionedList<QString> list(4, QStringLiteral("bed"));
    const QString *second = &list[1];
    const QString *third = &list[2];
    list.erase(list.begin() + 1);
    EXPECT_TRUE(__asan_address_is_poisoned(second));
    EXPECT_FALSE(__asan_address_is_poisoned(third));
    // A place given out again holds an element.
    list.push_back(QStringLiteral("again"));
    EXPECT_EQ(&list.back(), second);
    EXPECT_FALSE(__asan_address_is_poisoned(second));
    EXPECT_EQ(list.back(), QStringLiteral("again"));
    // Room not yet taken is poisoned too.
    const model::RevisionedList<QString> one(1, QStringLiteral("bed"));
    EXPECT_TRUE(__asan_address_is_poisoned(&one[0] + 1));
#endif
}

TEST(RevisionedList, RoomMadeAheadForManyHoldsThemSideBySide)
{
    // Room for more than the places an erase freed and the rest of the last
    // block hold: made ahead in several of the pool's blocks, then filled.
    constexpr int n = 300000;
    {
        List list;
        std::vector<int> model;
        for (int i = 0; i < 3000; ++i) {
            list.push_back(Counted(i));
            model.push_back(i);
        }
        list.erase(list.cbegin() + 10, list.cbegin() + 20);
        model.erase(model.begin() + 10, model.begin() + 20);
        std::vector<Counted> block;
        for (int i = 0; i < n; ++i)
            block.emplace_back(-i);
        list.insert(list.cbegin() + 5, block.begin(), block.end());
        for (int i = 0; i < n; ++i)
            model.insert(model.begin() + 5 + i, -i);
        ASSERT_EQ(valuesOf(list), model);
        EXPECT_EQ(g_alive, int(model.size()) + n);
        // Made one after the other, they lie one after the other within each
        // block: the run breaks only where a block ends.
        int breaks = 0;
        for (int i = 1; i < n; ++i)
            breaks += &list[size_t(5 + i)] != &list[size_t(5 + i - 1)] + 1;
        EXPECT_LT(breaks, 20);
    }
    EXPECT_EQ(g_alive, 0);
}

// A reading makes room for as many rows as its text has lines, before the
// first row: room made and not used takes no memory, however much it is.
TEST(RevisionedList, RoomMadeAndNotUsedTakesNoMemory)
{
    const auto residentKiB = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        return qint64(-1);
    };
    const qint64 before = residentKiB();
    if (before < 0)
        GTEST_SKIP() << "no resident size to read";
    List list;
    list.makeRoom(4'000'000); // 128 MB of places
    list.push_back(Counted(7));
    // A quarter of the room at most: under AddressSanitizer the shadow of
    // the poisoned room, an eighth of it, is written.
    EXPECT_LT(residentKiB() - before, 32 * 1024);
    EXPECT_EQ(list[0].value, 7);
}
