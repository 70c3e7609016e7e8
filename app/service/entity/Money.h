#pragma once

// Amounts arrive as yuan in floating point; every sum, difference and
// comparison is done in whole fen so that 19.9 + 0.1 is exactly 20.00.
#include <cstdint>
#include <string>

namespace entity {

// Yuan to fen, rounded to the nearest fen (half away from zero). A float is
// read by its shortest decimal text, so 19.9f gives 1990.
std::int64_t toFen(float yuan);
std::int64_t toFen(double yuan);

// total + unit × count, saturating at the ends of int64 instead of wrapping
// on absurd amounts from the server.
std::int64_t addLineFen(std::int64_t total, std::int64_t unitFen, std::int64_t count);

// Fen as yuan text with two decimals: 1990 -> "19.90", -5 -> "-0.05".
std::string fenText(std::int64_t fen);

// Fen as whole yuan, the nearest one with halves away from zero (the rounding
// of toFen): 500 -> "5", 250 -> "3", -250 -> "-3".
std::string wholeYuanText(std::int64_t fen);

} // namespace entity
