#pragma once
// Number cells as spreadsheets write them, some with a decimal comma: what
// the column import and the well import must each read whole or name.

#include <optional>

namespace importtest {

struct NumberCell {
    const char *cell;
    std::optional<double> number; // none: not a number
    bool named;                   // as a cell that is not empty
};

inline constexpr NumberCell kNumberCells[] = {
    {"1,5", std::nullopt, true}, {"1.5", 1.5, false},           {" 1.5 ", 1.5, false},
    {"1.5e2", 150, false},       {"12.5m", std::nullopt, true}, {"#VALUE!", std::nullopt, true},
    {"", std::nullopt, false},
};

} // namespace importtest
