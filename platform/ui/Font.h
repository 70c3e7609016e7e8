#pragma once

#include <string>
#include <string_view>

namespace ui {

namespace detail {
struct FontData;
}

// A font of one family, size and weight. The system font is Noto Sans CJK SC;
// any other name falls back to it (keeping the name), so metrics are the same
// on every machine that has that font. Cheap to copy: fonts are interned.
class Font {
public:
    Font(); // the system font at 17 points
    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    // A name containing "Bold" or "Semibold" gives the bold face.
    static Font fontWithName(std::string_view name, double pointSize);

    double pointSize() const;
    bool isBold() const;
    const std::string& fontName() const;   // as asked for
    const std::string& familyName() const; // the family actually used
    Font withSize(double pointSize) const;

    // Metrics in points, unrounded. lineHeight = ascender - descender + leading.
    double lineHeight() const;
    double ascender() const;
    double descender() const; // negative
    double leading() const;
    double capHeight() const;
    double xHeight() const;

    // Advance width of a single line of text (no wrapping).
    double widthOf(std::string_view text) const;

    const detail::FontData& data() const { return *d_; }
    friend bool operator==(const Font& a, const Font& b) { return a.d_ == b.d_; }

    static constexpr std::string_view kSystemFamily = "Noto Sans CJK SC";

private:
    explicit Font(const detail::FontData* d) : d_(d) {}
    const detail::FontData* d_;
};

} // namespace ui
