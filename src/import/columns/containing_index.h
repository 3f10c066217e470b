#pragma once
// "The first name that holds this text" among a growing list of names, in
// time that does not grow with the list. A column file may name tens of
// thousands of lithologies of its own (unit codes, free text), each looked
// for among every type the import added before it: a walk of the names per
// text makes the import grow with the square of its rows.
//
// The names are folded to one letter case and kept in one automaton of all
// their pieces (a suffix automaton over every name): each state stands for
// the pieces that occur in the same names, and keeps the first of them. A
// text is followed through it letter by letter; where it ends, that first
// name is the answer. Adding a name costs its length, and so does a search.

#include "model/section.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <vector>

namespace columns {

class ContainingIndex {
public:
    ContainingIndex();

    /// Appends a name; it is the count()-th, counted from 0.
    void add(QStringView name);
    qint64 count() const { return count_; }
    /// The letters of the names added.
    qint64 letters() const { return letters_; }
    /// The memory the index holds: some 36 bytes a letter of the names, and
    /// the root's table of 256 KB once a name is added.
    qint64 bytes() const;
    /// The first name (from 0, in the order added) that holds `text`,
    /// letter case ignored as QString::contains ignores it; -1 when none
    /// does. Every name holds the empty text.
    qint64 firstContaining(QStringView text) const;

private:
    struct State {
        std::int32_t length = 0; // of the longest piece of the state
        std::int32_t link = -1;  // the state of the longest shorter suffix of another state
        std::int32_t first = 0;  // the first name that holds the state's pieces
        std::int32_t edges = -1; // the first of its edges, -1 none (not used by the root)
    };
    struct Edge {
        char16_t letter = 0;
        std::int32_t to = 0;
        std::int32_t next = -1;
    };
    std::int32_t next(std::int32_t state, char16_t letter) const;
    void setNext(std::int32_t state, char16_t letter, std::int32_t to);
    std::int32_t copyOf(std::int32_t state, std::int32_t length);
    std::int32_t extend(std::int32_t last, char16_t letter);

    std::vector<State> states_;
    std::vector<Edge> edges_;
    // The root is left by almost every letter there is: its edges are a
    // table by letter, made with the first name.
    std::vector<std::int32_t> rootEdges_;
    qint64 count_ = 0;
    qint64 letters_ = 0;
};

/// The lithology types of a section as a ContainingIndex: the first type
/// whose name holds a text, as a walk of lithType from index 0 would find it
/// (letter case ignored: "Sandstone" holds "sand"); -1 when none does. Types
/// are only ever appended while it is used: each search first takes in the
/// types appended since the last.
///
/// The index takes memory for every letter of the types' names: it takes in
/// no more types once it holds more than limitTo allows, and then finds
/// none (overLimit), so that an import of more names than it may look up
/// ends before they take the memory, and is refused.
class TypeFinder {
public:
    qint64 typeContaining(const model::Section &s, QStringView name);
    void limitTo(qint64 bytes) { limit_ = bytes; }
    bool overLimit() const { return overLimit_; }
    const ContainingIndex &index() const { return index_; }

private:
    ContainingIndex index_;
    qint64 limit_ = std::numeric_limits<qint64>::max();
    bool overLimit_ = false;
};

} // namespace columns
