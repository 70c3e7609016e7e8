/*
 * Turns yuan into whole fen, adds order lines up in fen and writes the result as text. Values
 * beyond int64 stop at its ends on the way in, and the text functions accept the full int64 range.
 */
#include "app/service/entity/Money.h"

#include "platform/foundation/NumberReading.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace entity {

std::int64_t toFen(double yuan)
{
    // NaN and infinities count as 0, since std::round would pass them on to the cast.
    if (!std::isfinite(yuan))
        return 0;
    const double fen = std::round(yuan * 100.0);
    // As a double the int64 maximum rounds up to 2^63, so >= also catches that value, which the
    // cast could not hold.
    if (fen >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    if (fen <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(fen);
}

std::int64_t toFen(float yuan) { return toFen(fnd::widenedFloat(yuan)); }

std::int64_t addLineFen(std::int64_t total, std::int64_t unitFen, std::int64_t count)
{
    std::int64_t line = 0;
    if (__builtin_mul_overflow(unitFen, count, &line))
        line = (unitFen < 0) != (count < 0) ? std::numeric_limits<std::int64_t>::min()
                                            : std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 0;
    // A sum overflows only when both parts share a sign, so the sign of line picks the end.
    if (__builtin_add_overflow(total, line, &sum))
        return line < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return sum;
}

std::string fenText(std::int64_t fen)
{
    const bool negative = fen < 0;
    // Negating as unsigned gives the lowest int64 its magnitude, 2^63, without signed overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
    std::string cents = std::to_string(magnitude % 100);
    if (cents.size() < 2)
        cents.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

std::string wholeYuanText(std::int64_t fen)
{
    const bool negative = fen < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
    const std::uint64_t yuan = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    // -49 rounds to 0 and loses its sign, so "-0" never appears.
    return (negative && yuan != 0 ? "-" : "") + std::to_string(yuan);
}

} // namespace entity
