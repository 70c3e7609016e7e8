/*
 * Creates fonts on top of Qt and answers questions about their metrics. Each distinct name, size
 * and weight is built once in a shared table, measured against a 72 dpi device, and from then on a
 * Font is just a pointer to that entry. Whatever name is asked for, the face comes from the system
 * family.
 */
#include "platform/ui/Font.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace ui {
namespace detail {

QPaintDevice* measureDevice()
{
    static QImage* device = [] {
        auto* img = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 dpi exactly (Qt rounds dots-per-metre * 0.0254 to whole dpi).
        img->setDotsPerMeterX(2835);
        img->setDotsPerMeterY(2835);
        return img;
    }();
    return device;
}

// Leaves the layout open: the caller must call endLayout() when done with the line, and check that
// the line is valid. The huge width keeps the text on one line.
QTextLine beginUnwrappedLine(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e7);
    return line;
}

const QFont& qfont(const Font& font) { return font.data().font; }

namespace {
struct Key {
    std::string name;
    double size;
    bool bold;
    bool operator<(const Key& o) const { return std::tie(name, size, bold) < std::tie(o.name, o.size, o.bold); }
};

std::map<Key, std::unique_ptr<FontData>>& table()
{
    // Never destroyed, so the raw pointers held by fonts stay valid even in static objects during
    // shutdown.
    static auto* t = new std::map<Key, std::unique_ptr<FontData>>();
    return *t;
}

const FontData* intern(std::string name, double size, bool bold)
{
    // Written as a negation so that NaN is caught too; NaN would break the ordering of the map's
    // keys. Replacing the size before the key is made lets 0, negative sizes and NaN share the
    // 17-point entry.
    if (!(size > 0))
        size = 17;
    Key key{name, size, bold};
    auto& t = table();
    auto it = t.find(key);
    if (it != t.end())
        return it->second.get();
    auto d = std::make_unique<FontData>();
    d->name = name;
    d->family = std::string(Font::kSystemFamily);
    d->pointSize = size;
    d->bold = bold;
    QFont f(QString::fromUtf8(Font::kSystemFamily.data(), static_cast<qsizetype>(Font::kSystemFamily.size())));
    f.setPointSizeF(size);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    d->font = f;
    d->layoutFont = QFont(f, measureDevice());
    const QFontMetricsF metrics(f, measureDevice());
    d->ascent = metrics.ascent();
    d->descent = metrics.descent();
    d->leading = metrics.leading();
    d->capHeight = metrics.capHeight();
    d->xHeight = metrics.xHeight();
    // Taken before the move, which leaves d empty.
    auto* raw = d.get();
    t.emplace(std::move(key), std::move(d));
    return raw;
}
} // namespace
} // namespace detail

Font::Font() : d_(detail::intern("System", 17, false)) {}

Font Font::systemFont(double pointSize) { return Font(detail::intern("System", pointSize, false)); }
Font Font::boldSystemFont(double pointSize) { return Font(detail::intern("System-Bold", pointSize, true)); }

Font Font::fontWithName(std::string_view name, double pointSize)
{
    // The search ignores case, so "Semibold" matches as well.
    bool bold = fnd::asciiLowercase(name).find("bold") != std::string::npos;
    return Font(detail::intern(std::string(name), pointSize, bold));
}

double Font::pointSize() const { return d_->pointSize; }
bool Font::isBold() const { return d_->bold; }
const std::string& Font::fontName() const { return d_->name; }
const std::string& Font::familyName() const { return d_->family; }
Font Font::withSize(double pointSize) const { return Font(detail::intern(d_->name, pointSize, d_->bold)); }

// A negative leading counts as zero: ascent 15, descent 5 and leading -1 give 20, not 19.
double Font::lineHeight() const { return d_->ascent + d_->descent + std::max(0.0, d_->leading); }
double Font::ascender() const { return d_->ascent; }
// Qt reports the descent as a positive distance, hence the sign change.
double Font::descender() const { return -d_->descent; }
double Font::leading() const { return std::max(0.0, d_->leading); }
double Font::capHeight() const { return d_->capHeight; }
double Font::xHeight() const { return d_->xHeight; }

double Font::widthOf(std::string_view text) const
{
    return measureText(text, *this, {kUnboundedSize, kUnboundedSize}, LineBreakMode::Clip).width;
}

} // namespace ui
