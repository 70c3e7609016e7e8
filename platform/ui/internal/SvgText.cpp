#include "platform/ui/internal/SvgText.h"

#include <QtCore/QRectF>
#include <QtCore/QtEndian>
#include <QtCore/QSize>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace ui::detail {

namespace svg_text {

// Editors write long comments and doctypes before an SVG's first element:
// it is looked for well past them, but not without end.
constexpr qsizetype kSvgStartBytes = qsizetype{64} << 10;
// Its start tag ends within this much text (an svgz's first bytes inflate
// no further), or its size is left to the whole document.
constexpr qsizetype kSvgHeadBytes = qsizetype{128} << 10;

const QByteArrayView kGzip("\x1F\x8B");

struct Start {
    SvgStart start = SvgStart::No;
    qsizetype at = 0; // its first element's '<'
};

Start svgStartOf(QByteArrayView text)
{
    const QByteArrayView mark("\xEF\xBB\xBF");
    if (text.size() < mark.size() && mark.startsWith(text))
        return {SvgStart::Partial};
    qsizetype at = text.startsWith(mark) ? mark.size() : 0;
    const qsizetype from = at;
    const bool whole = text.size() - from <= kSvgStartBytes;
    text = text.first(std::min(text.size(), from + kSvgStartBytes));
    const auto end = [&] { return Start{whole ? SvgStart::Partial : SvgStart::No}; };
    for (;;) {
        while (at < text.size() && QChar::isSpace(static_cast<unsigned char>(text[at])))
            ++at;
        const QByteArrayView rest = text.sliced(at);
        if (rest.isEmpty())
            return end();
        if (rest[0] != '<')
            return {};
        // What comes before the first element, each up to its own close.
        const struct {
            QByteArrayView open, close;
        } skipped[] = {{"<!--", "-->"}, {"<?", "?>"}, {"<!DOCTYPE", ">"}};
        bool skippedOne = false;
        for (const auto& s : skipped) {
            if (rest.size() < s.open.size() && s.open.startsWith(rest))
                return end();
            if (!rest.startsWith(s.open))
                continue;
            qsizetype close = rest.indexOf(s.close, s.open.size());
            // A doctype's own declarations lie within brackets, each closed with '>'.
            if (s.close == ">") {
                const qsizetype bracket = rest.indexOf('[', s.open.size());
                if (bracket >= 0 && (close < 0 || bracket < close)) {
                    const qsizetype shut = rest.indexOf(']', bracket);
                    close = shut < 0 ? -1 : rest.indexOf('>', shut);
                }
            }
            if (close < 0)
                return end();
            at += close + s.close.size();
            skippedOne = true;
            break;
        }
        if (skippedOne)
            continue;
        // The first element: <svg>, or <prefix:svg>.
        qsizetype name = 1;
        while (name < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[name])) || rest[name] == '-' ||
                                      rest[name] == '_' || rest[name] == '.' || rest[name] == ':'))
            ++name;
        if (name == rest.size())
            return end();
        const QByteArrayView tag = rest.sliced(1, name - 1);
        return tag == "svg" || tag.endsWith(":svg") ? Start{SvgStart::Yes, at} : Start{};
    }
}

enum class Inflated { Whole, Cut, AtBound, Stopped, Broken };

// Gzip `bytes` inflated into `out`, no further than `most` bytes, in steps
// of at most `step` bytes; `grown` is told where each step's new text
// starts, and ends it with false.
Inflated inflateGzip(QByteArrayView bytes, qsizetype most, qsizetype step, QByteArray& out,
                     const std::function<bool(qsizetype from)>& grown = {})
{
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return Inflated::Broken;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(std::min<qsizetype>(bytes.size(), std::numeric_limits<uInt>::max()));
    Inflated how = Inflated::Broken;
    for (;;) {
        const qsizetype had = out.size();
        if (had >= most) {
            how = Inflated::AtBound;
            break;
        }
        // Its room doubles, its steps do not: `grown` stops it soon after a
        // bound passes.
        qsizetype size = std::min(most, had + std::min(step, std::max(had, qsizetype{16} << 10)));
        // The room taken fills first.
        if (had < out.capacity())
            size = std::min(size, out.capacity());
        else if (size > out.capacity())
            out.reserve(std::min(most, std::max(size, 2 * out.capacity())));
        out.resize(size);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        zs.avail_out = static_cast<uInt>(out.size() - had);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(out.size() - zs.avail_out);
        if (grown && out.size() > had && !grown(had)) {
            how = Inflated::Stopped;
            break;
        }
        if (rc == Z_STREAM_END) {
            how = Inflated::Whole;
            break;
        }
        // Room was given: no progress means the bytes ran out.
        if (rc == Z_BUF_ERROR) {
            how = Inflated::Cut;
            break;
        }
        if (rc != Z_OK)
            break;
    }
    inflateEnd(&zs);
    return how;
}

// Elements started in text[from, to - 1): a '<' and a name's first
// character; of them, paths (a path, a polyline, a polygon), whose drawing
// takes the most.
struct Elements {
    qsizetype all = 0, paths = 0;
};

Elements elementsIn(const QByteArray& text, qsizetype from, qsizetype to)
{
    Elements count;
    const char* p = text.constData();
    const std::string_view rest(p, static_cast<std::size_t>(to));
    for (qsizetype at = from; at + 1 < to;) {
        const void* found = std::memchr(p + at, '<', static_cast<std::size_t>(to - 1 - at));
        if (!found)
            break;
        at = static_cast<const char*>(found) - p + 1;
        const auto c = static_cast<unsigned char>(p[at]);
        if (!(std::isalpha(c) || c == '_' || c == ':' || c >= 0x80))
            continue;
        ++count.all;
        for (const std::string_view name : {"path", "polyline", "polygon"}) {
            const auto end = static_cast<std::size_t>(at) + name.size();
            if (rest.substr(static_cast<std::size_t>(at), name.size()) == name &&
                (end == rest.size() || !(std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '-' ||
                                         rest[end] == '_' || rest[end] == '.' || rest[end] == ':')))
                ++count.paths;
        }
    }
    return count;
}

// ---- the root element's size, as Qt's SVG handler reads it --------------------------

// An attribute's value with its character references resolved and its
// blanks made spaces, as an XML reader gives it; none when it names an
// entity only a doctype defines.
std::optional<std::string> attributeValue(std::string_view raw)
{
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\t' || c == '\n' || c == '\r') {
            value += ' ';
            continue;
        }
        if (c != '&') {
            value += c;
            continue;
        }
        const auto semi = raw.find(';', i);
        if (semi == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = raw.substr(i + 1, semi - i - 1);
        i = semi;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [&](auto& e) { return e.first == name; });
        if (named != std::end(kNamed)) {
            value += named->second;
            continue;
        }
        if (name.size() < 2 || name[0] != '#')
            return std::nullopt;
        const bool hex = name[1] == 'x';
        unsigned code = 0;
        const auto digits = name.substr(hex ? 2 : 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // Only ASCII is of any use in a length.
        if (ec != std::errc() || end != digits.data() + digits.size() || code == 0 || code > 0x7F)
            return std::nullopt;
        value += static_cast<char>(code);
    }
    return value;
}

struct RootAttributes {
    std::optional<std::string> width, height, viewBox;
};

enum class TagRead { Whole, Partial, Unknown, Malformed };

// The attributes of the start tag at text[at]: Partial when the text ends
// first, Unknown when one of ours names a doctype's entity.
TagRead readRootTag(QByteArrayView text, qsizetype at, RootAttributes& root)
{
    const std::string_view tag(text.data(), static_cast<std::size_t>(text.size()));
    auto i = static_cast<std::size_t>(at) + 1;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < tag.size() && !blank(tag[i]) && tag[i] != '>' && tag[i] != '/')
        ++i;
    bool unknown = false;
    for (;;) {
        while (i < tag.size() && blank(tag[i]))
            ++i;
        if (i >= tag.size())
            return TagRead::Partial;
        if (tag[i] == '>' || tag[i] == '/')
            return unknown ? TagRead::Unknown : TagRead::Whole;
        const std::size_t nameStart = i;
        while (i < tag.size() && !blank(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/')
            ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && blank(tag[i]))
            ++i;
        if (i >= tag.size())
            return TagRead::Partial;
        if (tag[i] != '=')
            return TagRead::Malformed;
        ++i;
        while (i < tag.size() && blank(tag[i]))
            ++i;
        if (i >= tag.size())
            return TagRead::Partial;
        const char quote = tag[i];
        if (quote != '"' && quote != '\'')
            return TagRead::Malformed;
        const auto close = tag.find(quote, i + 1);
        if (close == std::string_view::npos)
            return TagRead::Partial;
        const std::string_view raw = tag.substr(i + 1, close - i - 1);
        i = close + 1;
        std::optional<std::string>* slot = name == "width"     ? &root.width
                                           : name == "height"  ? &root.height
                                           : name == "viewBox" ? &root.viewBox
                                                               : nullptr;
        if (!slot)
            continue;
        *slot = attributeValue(raw);
        unknown = unknown || !*slot;
    }
}

// Qt's reading of a number: a sign, digits, a point, digits, an exponent;
// whatever follows is left. One too wild for a float is 0.
double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        number += text[i++] == '-' ? "-" : "";
    const auto digits = [&] {
        std::size_t n = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++n)
            number += text[i];
        return n;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        mantissa += digits();
    }
    bool exponent = false;
    std::size_t exponentDigits = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        exponent = true;
        number += text[i++];
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            number += text[i++];
        exponentDigits = digits();
    }
    if (mantissa == 0 || (exponent && exponentDigits == 0))
        return 0;
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    if (exponent || number.size() >= 10) {
        if (std::fpclassify(static_cast<float>(value)) != FP_NORMAL)
            return 0;
    }
    return value;
}

enum class Unit { Px, Pc, Pt, Mm, Cm, In, Percent };

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

double parseLength(std::string_view text, Unit& unit)
{
    text = trimmed(text);
    static constexpr std::pair<std::string_view, Unit> kUnits[] = {{"%", Unit::Percent}, {"px", Unit::Px},
                                                                   {"pc", Unit::Pc},      {"pt", Unit::Pt},
                                                                   {"mm", Unit::Mm},      {"cm", Unit::Cm},
                                                                   {"in", Unit::In}};
    unit = Unit::Px;
    for (const auto& [suffix, u] : kUnits)
        if (text.ends_with(suffix)) {
            text.remove_suffix(suffix.size());
            unit = u;
            break;
        }
    return leadingNumber(text);
}

double inPixels(double length, Unit unit)
{
    switch (unit) {
    case Unit::Pt: return length * 1.25;
    case Unit::Mm: return length * 3.543307;
    case Unit::Cm: return length * 35.43307;
    case Unit::In: return length * 90;
    case Unit::Px:
    case Unit::Pc:
    case Unit::Percent: break;
    }
    return length;
}

// A double as the processor truncates it to an int: out of range, the least.
int truncated(double value)
{
    return std::isfinite(value) && value > std::numeric_limits<int>::min() - 1.0 &&
                   value < std::numeric_limits<int>::max() + 1.0
               ? static_cast<int>(value)
               : std::numeric_limits<int>::min();
}

// The size QSvgRenderer's defaultSize, else its viewBox, gives the root's
// attributes; none when only the document's content would give it.
std::optional<QSizeF> rootPoints(const RootAttributes& root)
{
    Unit unit = Unit::Px;
    QSize size(-1, -1);
    bool widthPercent = false, heightPercent = false;
    double width = 0, height = 0;
    if (root.width && !root.width->empty()) {
        width = parseLength(*root.width, unit);
        if (unit != Unit::Pt)
            width = inPixels(width, unit);
        size.setWidth(truncated(width));
        widthPercent = unit == Unit::Percent;
    }
    if (root.height && !root.height->empty()) {
        height = parseLength(*root.height, unit);
        if (unit != Unit::Pt)
            height = inPixels(height, unit);
        size.setHeight(truncated(height));
        heightPercent = unit == Unit::Percent;
    }
    QRectF viewBox;
    bool boxed = false;
    std::vector<std::string_view> values;
    if (root.viewBox) {
        const std::string_view text = *root.viewBox;
        for (std::size_t i = 0; i < text.size();) {
            const auto end = std::min(text.find_first_of(" \n\t\r,", i), text.size());
            if (end > i)
                values.push_back(text.substr(i, end - i));
            i = end + 1;
        }
    }
    if (values.size() == 4) {
        Unit ignored = Unit::Px;
        viewBox = QRectF(parseLength(values[0], ignored), parseLength(values[1], ignored),
                         parseLength(values[2], ignored), parseLength(values[3], ignored));
        boxed = true;
    } else if (width != 0 && height != 0) {
        if (unit == Unit::Pt) {
            width = inPixels(width, unit);
            height = inPixels(height, unit);
        }
        viewBox = QRectF(0, 0, width, height);
        boxed = true;
    }
    // An empty view box is the content's bounds.
    boxed = boxed && !viewBox.isNull();
    QSizeF points;
    if (size.isEmpty()) {
        if (!boxed)
            return std::nullopt;
        points = viewBox.size().toSize();
    } else if (widthPercent || heightPercent) {
        if (!boxed)
            return std::nullopt;
        points = QSize(widthPercent ? qRound(0.01 * size.width() * viewBox.width()) : size.width(),
                       heightPercent ? qRound(0.01 * size.height() * viewBox.height()) : size.height());
    } else {
        points = size;
    }
    if (!points.isEmpty())
        return points;
    if (!boxed)
        return std::nullopt;
    return viewBox.size();
}

// The head read from `text`, SVG's or not.
SvgHead headOf(QByteArrayView text)
{
    SvgHead head;
    const Start start = svgStartOf(text);
    head.start = start.start;
    if (start.start != SvgStart::Yes)
        return head;
    RootAttributes root;
    switch (readRootTag(text.first(std::min(text.size(), kSvgHeadBytes)), start.at, root)) {
    case TagRead::Malformed:
        head.state = HeaderState::Malformed;
        return head;
    case TagRead::Partial:
    case TagRead::Unknown:
        return head;
    case TagRead::Whole:
        break;
    }
    if (const auto points = rootPoints(root)) {
        head.state = HeaderState::Known;
        head.points = *points;
    }
    return head;
}

} // namespace svg_text


SvgHead readSvgHead(QByteArrayView bytes)
{
    if (bytes.size() < svg_text::kGzip.size() && !bytes.isEmpty() && svg_text::kGzip.startsWith(bytes))
        return {SvgStart::Partial};
    if (!bytes.startsWith(svg_text::kGzip))
        return svg_text::headOf(bytes.first(std::min(bytes.size(), svg_text::kSvgHeadBytes)));
    // Inflated a few KB at a time until what came tells it.
    QByteArray text;
    const svg_text::Inflated how =
        svg_text::inflateGzip(bytes, svg_text::kSvgHeadBytes, qsizetype{16} << 10, text, [&](qsizetype) {
            const SvgHead told = svg_text::headOf(text);
            return told.start == SvgStart::Partial || (told.start == SvgStart::Yes && told.state == HeaderState::Partial);
        });
    if (how == svg_text::Inflated::Broken)
        return {};
    SvgHead head = svg_text::headOf(text);
    const bool cut = how == svg_text::Inflated::Cut;
    // What was inflated of a gzip cut short tells only what it tells.
    if (head.start == SvgStart::Partial && !cut)
        head.start = SvgStart::No;
    return head;
}

SvgText readSvgText(const QByteArray& bytes, bool named)
{
    SvgText svg;
    svg.head = readSvgHead(bytes);
    if (named && svg.head.start != SvgStart::Yes && !bytes.startsWith(svg_text::kGzip))
        svg.head.start = SvgStart::Yes;
    if (svg.head.start != SvgStart::Yes)
        return svg;
    const auto past = [&](qsizetype bytesSeen) {
        if (bytesSeen > kMostSvgTextBytes)
            svg.pastBounds = "its text passes " + std::to_string(kMostSvgTextBytes >> 20) + " MiB";
        else if (svg.elements > kMostSvgElements)
            svg.pastBounds = "it holds more than " + std::to_string(kMostSvgElements) + " elements";
        return !svg.pastBounds.empty();
    };
    if (!bytes.startsWith(svg_text::kGzip)) {
        if (!past(bytes.size())) {
            const svg_text::Elements counted = svg_text::elementsIn(bytes, 0, bytes.size());
            svg.elements = counted.all;
            svg.paths = counted.paths;
            past(bytes.size());
        }
        svg.text = bytes;
        return svg;
    }
    // Inflated once, its elements counted as they come: a bomb stops at
    // the bound, having inflated no more.
    svg.inflated = true;
    // A gzip's last four bytes tell what it inflates to: room for that
    // (within the bound) is taken at once, not grown by copies. One telling
    // less than it holds stops at the bound all the same.
    if (bytes.size() >= 18)
        svg.text.reserve(std::min<qsizetype>(qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 4),
                                             kMostSvgTextBytes) +
                         1);
    qsizetype counted = 0;
    const svg_text::Inflated how = svg_text::inflateGzip(bytes, kMostSvgTextBytes + 1, qsizetype{1} << 20, svg.text, [&](qsizetype) {
        const qsizetype upTo = svg.text.size();
        const svg_text::Elements more = svg_text::elementsIn(svg.text, std::max<qsizetype>(0, counted - 1), upTo);
        svg.elements += more.all;
        svg.paths += more.paths;
        counted = upTo;
        return !past(upTo);
    });
    if (how == svg_text::Inflated::AtBound)
        past(svg.text.size());
    if (how == svg_text::Inflated::Broken)
        svg.head.start = SvgStart::No;
    if (!svg.pastBounds.empty() || how == svg_text::Inflated::Broken)
        QByteArray().swap(svg.text);
    return svg;
}

double svgParseBytes(const SvgText& svg)
{
    // Measured with Qt's: a path drawn takes about 4.4 KB (its parse, and
    // what drawing it keeps with it), any other element about 1 KB, and a
    // long path's points about three times their text.
    constexpr double kPathBytes = 4608, kElementBytes = 1024, kTextTimes = 4;
    const double text = static_cast<double>(svg.text.size());
    return kPathBytes * static_cast<double>(svg.paths) + kElementBytes * static_cast<double>(svg.elements - svg.paths) +
           kTextTimes * text + (svg.inflated ? text : 0);
}

} // namespace ui::detail
