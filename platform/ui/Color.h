/*
 * A small value type for colours, built from fractions, 0...255 components or hex, and usable in
 * constant expressions except for text parsing and output. Components are stored exactly as given,
 * without clamping.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// RGBA with components in 0...1.
struct Color {
    // A default-constructed colour has zero alpha, so it equals clear().
    double r = 0, g = 0, b = 0, a = 0; // 0...1

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}

    // 0...255 components, as the designs give them.
    static constexpr Color rgb(double r_, double g_, double b_, double a_ = 1.0) { return {r_ / 255, g_ / 255, b_ / 255, a_}; }
    // "f7943d", "#f7943d", "0xF7943D"; a malformed text gives clear.
    static Color hex(std::string_view text, double alpha = 1.0);
    // Bits above the low 24 are masked off, so alpha comes only from the second argument. 0xf7943d
    // splits into 247, 148 and 61.
    static constexpr Color hex(std::uint32_t rgb24, double alpha = 1.0)
    {
        return rgb((rgb24 >> 16) & 0xff, (rgb24 >> 8) & 0xff, rgb24 & 0xff, alpha);
    }
    static constexpr Color white(double level, double a_ = 1.0) { return {level, level, level, a_}; }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    // Two thirds becomes 170 (0xaa) in an 8-bit channel.
    static constexpr Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static constexpr Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color orange() { return {1, 0.5, 0, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    // The default tint of controls.
    static constexpr Color systemBlue() { return rgb(0, 122, 255); }

    constexpr Color withAlpha(double a_) const { return {r, g, b, a_}; }
    // Looks at alpha alone, whatever the other components hold.
    constexpr bool isClear() const { return a <= 0; }
    // "rrggbb" (alpha ignored), lower case.
    std::string hexString() const;
    std::uint32_t argb32() const;

    // Compares the doubles exactly, so red with zero alpha is clear by isClear() yet differs from
    // clear().
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace ui
