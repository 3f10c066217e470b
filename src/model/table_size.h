#pragma once
// The size of a section data table, as its reading is charged for it
// (table_budget.h).

#include <QtGlobal>

namespace model {

/// What a section data table holds, in the terms its reading is charged:
/// its lines up to the sample header (the header lines and the interval
/// rows), the lines from it on, the sample IDs of the intervals' "Samples"
/// cells with one for each sample row (the reading may link its ID into
/// its interval's list), and the characters of its text: for a table kept
/// as a section's, the bytes Save Data writes of it.
struct TableSize {
    qint64 intervalLines = 0;
    qint64 sampleLines = 0;
    qint64 sampleIds = 0;
    qint64 chars = 0;

    TableSize &operator+=(const TableSize &o)
    {
        intervalLines += o.intervalLines;
        sampleLines += o.sampleLines;
        sampleIds += o.sampleIds;
        chars += o.chars;
        return *this;
    }
    TableSize &operator-=(const TableSize &o)
    {
        intervalLines -= o.intervalLines;
        sampleLines -= o.sampleLines;
        sampleIds -= o.sampleIds;
        chars -= o.chars;
        return *this;
    }
    friend TableSize operator+(TableSize a, const TableSize &b) { return a += b; }
    friend TableSize operator-(TableSize a, const TableSize &b) { return a -= b; }
    bool operator==(const TableSize &) const = default;
};

} // namespace model
