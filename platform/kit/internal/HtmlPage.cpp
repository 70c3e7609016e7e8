#include "platform/kit/internal/HtmlPage.h"

#include "platform/kit/internal/HtmlNesting.h"
#include "platform/kit/internal/StyleSheets.h"

#include "platform/foundation/Strings.h"

#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/PixelMemory.h"
#include "platform/ui/internal/QtBridge.h"

#include <litehtml.h>
#include <litehtml/el_image.h>
#include <litehtml/el_style.h>

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace kit::detail {

namespace {

// What a browser gives every page before its own style sheets.
constexpr const char* kMasterStyle = R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, article, aside, footer, header, nav, section, main, figure,
figcaption, details, summary { display: block; }
head, script, style, title, meta, link, base, noscript, template, iframe, object, embed, audio, video,
input, textarea, select, button, svg, canvas { display: none; }
html { font-family: sans-serif; }
body { margin: 8px; line-height: 1.4; }
p { margin-top: 1em; margin-bottom: 1em; }
blockquote { margin: 1em 40px; }
figure { margin: 1em 40px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: .83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: .67em; margin: 2.33em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, cite, em, var, address, dfn { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
a:link, a:visited, a { color: #0000ee; text-decoration: underline; }
center { text-align: center; }
hr { border: 1px inset #c0c0c0; margin: .5em 0; height: 0; }
ul, ol, dir, menu { padding-left: 40px; margin-top: 1em; margin-bottom: 1em; }
ul ul, ul ol, ol ol, ol ul { margin-top: 0; margin-bottom: 0; }
dd { margin-left: 40px; }
li { display: list-item; }
ul { list-style-type: disc; }
ul ul { list-style-type: circle; }
ol { list-style-type: decimal; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
)CSS";

litehtml::context& engineContext()
{
    static litehtml::context* context = [] {
        auto* c = new litehtml::context();
        c->load_master_stylesheet(kMasterStyle);
        return c;
    }();
    return *context;
}

ui::Color colorOf(const litehtml::web_color& c)
{
    return ui::Color::rgb(c.red, c.green, c.blue, c.alpha / 255.0);
}

ui::Rect rectOf(const litehtml::position& p) { return {double(p.x), double(p.y), double(p.width), double(p.height)}; }

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Marks the blocks under `parent` (whose content starts at `top` in the
// page) that lie wholly above or below `clip` as skipped, and lists them: the
// engine's draw pass walks every element of the page otherwise (tens of
// thousands on a long article, whose every Chinese character is one). Only
// blocks in the normal flow are skipped, each by its own box.
void skipOutside(const litehtml::element::ptr& parent, int top, const litehtml::position& clip,
                 std::vector<litehtml::element::ptr>& skipped, int depth)
{
    const int count = static_cast<int>(parent->get_children_count());
    for (int i = 0; i < count; ++i) {
        litehtml::element::ptr child = parent->get_child(i);
        if (!child || child->skip() || child->is_inline_box() || child->get_float() != litehtml::float_none ||
            child->is_positioned())
            continue;
        const litehtml::position& box = child->get_position();
        const int boxTop = top + box.y - child->padding_top() - child->border_top();
        const int boxBottom = top + box.y + box.height + child->padding_bottom() + child->border_bottom();
        if (boxBottom < clip.top() || boxTop > clip.bottom()) {
            child->skip(true);
            skipped.push_back(std::move(child));
        } else if (depth < 16 && child->get_children_count() > 1) {
            skipOutside(child, top + box.y, clip, skipped, depth + 1);
        }
    }
}

} // namespace

std::string resolveWebAddress(const std::string& base, const std::string& address)
{
    QString text = QString::fromStdString(address).trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text);
    if (url.isRelative() && !base.empty())
        url = QUrl(QString::fromStdString(base)).resolved(url);
    if (!isWebAddress(url))
        return {};
    return url.toString(QUrl::FullyEncoded).toStdString();
}

namespace {

// Marks no line may start with (closing brackets and quotes, pause and stop
// punctuation, in full and half width) and marks no line may end with
// (opening brackets and quotes, currency signs), as Chinese typesetting
// keeps them; in code point order.
constexpr char32_t kNoLineStart[] = {
    U'!',      U'%',      U')',      U',',      U'.',      U':',      U';',      U'?',      U']',      U'}',
    U'\u00A2', U'\u00B0', U'\u00B7', U'\u2019', U'\u201D', U'\u2025', U'\u2026', U'\u2030', U'\u2032', U'\u2033',
    U'\u203A', U'\u2103', U'\u2236', U'\u3001', U'\u3002', U'\u3003', U'\u3009', U'\u300B', U'\u300D', U'\u300F',
    U'\u3011', U'\u3015', U'\u3017', U'\u3019', U'\u301B', U'\u301E', U'\u301F', U'\uFE50', U'\uFE51', U'\uFE52',
    U'\uFE54', U'\uFE55', U'\uFE56', U'\uFE57', U'\uFE5A', U'\uFE5C', U'\uFE5E', U'\uFF01', U'\uFF05', U'\uFF09',
    U'\uFF0C', U'\uFF0E', U'\uFF1A', U'\uFF1B', U'\uFF1F', U'\uFF3D', U'\uFF5D', U'\uFF5E', U'\uFF60', U'\uFF61',
    U'\uFF63', U'\uFF64', U'\uFFE0'};
constexpr char32_t kNoLineEnd[] = {
    U'$',      U'(',      U'[',      U'{',      U'\u00A3', U'\u00A5', U'\u2018', U'\u201C', U'\u2039', U'\u3008',
    U'\u300A', U'\u300C', U'\u300E', U'\u3010', U'\u3014', U'\u3016', U'\u3018', U'\u301A', U'\u301D', U'\uFE59',
    U'\uFE5B', U'\uFE5D', U'\uFF04', U'\uFF08', U'\uFF3B', U'\uFF5B', U'\uFF5F', U'\uFF62', U'\uFFE1', U'\uFFE5'};
static_assert(std::ranges::is_sorted(kNoLineStart) && std::ranges::is_sorted(kNoLineEnd));

// A text's pieces as the engine makes elements of them: each blank (space,
// tab, line feed, carriage return, form feed) alone, each CJK ideograph
// alone, and the runs between them as words. `piece(begin, end, blank)` is
// called with each in order; a broken byte is part of a word. The engine may
// break a line between any two pieces: `keepMarks` joins a word that starts
// with a mark no line may start with to the word before it, and one that
// ends with a mark no line may end with to the word after it.
template <typename Piece>
void forEachTextPiece(std::string_view bytes, bool keepMarks, Piece&& piece)
{
    // The last word, held until the next piece shows whether it joins.
    std::size_t heldBegin = 0, heldEnd = 0;
    char32_t heldLast = 0;
    const auto flush = [&] {
        if (heldBegin < heldEnd)
            piece(heldBegin, heldEnd, false);
        heldBegin = heldEnd;
    };
    const auto word = [&](std::size_t begin, std::size_t end, char32_t first, char32_t last) {
        if (!keepMarks || heldBegin == heldEnd ||
            !(std::ranges::binary_search(kNoLineEnd, heldLast) || std::ranges::binary_search(kNoLineStart, first))) {
            flush();
            heldBegin = begin;
        }
        heldEnd = end;
        heldLast = last;
    };
    std::size_t run = 0; // where the word being gathered starts
    char32_t runFirst = 0, previous = 0, cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = fnd::utf8SequenceAt(bytes, i, cp);
        if (length == 0)
            length = 1, cp = 0xFFFD;
        const bool blank = cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\f';
        if (blank || (cp >= 0x4E00 && cp <= 0x9FCC)) {
            if (run < i)
                word(run, i, runFirst, previous);
            if (blank) {
                flush();
                piece(i, i + length, true);
            } else {
                word(i, i + length, cp, cp);
            }
            run = i + length;
        } else if (run == i) {
            runFirst = cp;
        }
        previous = cp;
        i += length;
    }
    if (run < bytes.size())
        word(run, bytes.size(), runFirst, previous);
    flush();
}

// Follows the tags of a page for the places it may be cut: just past the end
// tag of a block outside any table, where what comes before lays out alone.
class BlockEnds {
public:
    // Whether the page may be cut just past `tag`.
    bool endsBlock(const Tag& tag)
    {
        static const std::set<std::string, std::less<>> blocks = {
            "p",  "div", "li", "ul", "ol", "dl", "h1", "h2",      "h3",         "h4",     "h5",
            "h6", "pre", "figure", "table", "blockquote", "section", "article"};
        if (tag.name == "table" && !tag.selfClosed)
            tables_ = tag.closing ? std::max(0, tables_ - 1) : tables_ + 1;
        return tag.closing && tables_ == 0 && blocks.count(tag.name);
    }

private:
    int tables_ = 0;
};

} // namespace

std::size_t firstScreenCut(std::string_view html, std::size_t bytes)
{
    const std::size_t body = findNoCase(html, "<body", 0);
    const std::size_t from = (body == std::string_view::npos ? 0 : body) + bytes;
    if (html.size() < from + bytes)
        return std::string_view::npos;
    BlockEnds blocks;
    std::size_t cut = std::string_view::npos;
    forEachTag(html, [&](const Tag& tag) {
        if (cut != std::string_view::npos) {
            // Styles or a base address further on would change what shows first.
            if (!tag.closing && (tag.name == "style" || tag.name == "link" || tag.name == "base")) {
                cut = std::string_view::npos;
                return false;
            }
            return true;
        }
        if (blocks.endsBlock(tag) && tag.end >= from) {
            if (html.size() - tag.end < bytes)
                return false;
            cut = tag.end;
        }
        return true;
    });
    return cut;
}

namespace {

// How many elements the engine makes of a text.
std::size_t textPieces(std::string_view text)
{
    std::size_t pieces = 0;
    // The engine's pieces before any join: no fewer than it makes of a broken text.
    forEachTextPiece(text, false, [&](std::size_t, std::size_t, bool) { ++pieces; });
    return pieces;
}

// The engine looks a style up through the levels above an element, and
// through those above a piece of text about an eighth as often.
constexpr std::size_t kWordLookups = 8;

} // namespace

std::size_t boundedCut(std::string_view html, const PageBounds& bounds)
{
    BlockEnds blocks;
    Nesting nesting;
    std::size_t elements = 0, words = 0, selectors = 0;
    // How deep each element lies, and each piece of text, summed.
    std::size_t elementLevels = 0, wordLevels = 0;
    std::size_t mediaBlocksLeft = kMostMediaBlocks;
    std::size_t cut = 0;
    const auto past = [&](std::size_t bytes) {
        // The parser's elements, those it made again of formatting left open too.
        const std::size_t made = elements + nesting.madeAgain();
        return bytes > bounds.bytes || made > bounds.elements || words > bounds.words ||
               made * selectors > bounds.styleMatches ||
               elementLevels + nesting.madeAgainLevels() + wordLevels / kWordLookups > bounds.ancestors;
    };
    const auto addWords = [&](std::size_t pieces, int depth) {
        words += pieces;
        wordLevels += pieces * static_cast<std::size_t>(depth);
    };
    bool cutShort = false;
    forEachTag(
        html,
        [&](Tag& tag) {
            const int depth = nesting.step(tag);
            tag.rawText = tag.rawText && !nesting.lastTagForeign();
            if (!tag.closing && !tag.name.empty() && tag.name != "!doctype") {
                ++elements;
                elementLevels += static_cast<std::size_t>(depth);
            }
            // Counted even where svg or math make markup of it: the engine takes a <style> as a sheet anyway.
            if (!tag.closing && !tag.selfClosed && holdsRawText(tag.name)) {
                const auto end = std::min(findNoCase(html, "</" + std::string(tag.name), tag.end), html.size());
                const std::string_view raw = html.substr(tag.end, end - tag.end);
                // The engine makes elements of the words of raw text, a script's aside.
                if (tag.name != "script")
                    addWords(textPieces(raw), depth + 1);
                // Each selector is tried on every element and may hold on to those it matches.
                if (tag.name == "style")
                    selectors += styleSelectors(raw, bounds.styleMatches, mediaBlocksLeft);
            }
            if (past(tag.end)) {
                cutShort = true;
                return false;
            }
            if (blocks.endsBlock(tag))
                cut = tag.end;
            return true;
        },
        [&](std::string_view text) {
            nesting.text(text);
            addWords(textPieces(text), nesting.depth());
        });
    return cutShort || past(html.size()) ? cut : std::string_view::npos;
}

namespace {

// A <style> as the engine makes one, but whose sheet the engine's reader is
// given as the page writes it back (StyleAllowance::plainSheet).
class PageStyle final : public litehtml::el_style {
public:
    using litehtml::el_style::el_style;
    bool appendChild(const litehtml::element::ptr& child) override
    {
        text_.push_back(child);
        return true;
    }
    void parse_attributes() override;

private:
    litehtml::elements_vector text_;
};

// A picture element as the engine makes one, but one that will not come,
// whose size as told would overflow its room where the page sets neither
// side, is laid out as wide as the room, its height by its sides' ratio (as
// a max-width of 100% lays out a shown one): a box wider than the page only
// pushes what follows screens away.
class PagePicture final : public litehtml::el_image {
public:
    using litehtml::el_image::el_image;
    int render(int x, int y, int max_width, bool second_pass) override;
};

} // namespace

struct HtmlPage::Impl final : litehtml::document_container {
    // A text fragment in one font: measured once, shaped once it shows. A
    // page's fragments are its words (every Chinese character its own), so
    // the same few thousand recur across layouts, repaints and pages.
    struct Word {
        int width = -1;
        ui::ShapedLine line;
        bool shaped = false;
    };
    // Looked up by the engine's text as it is, without a string made per call.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Words = std::unordered_map<std::string, Word, WordHash, std::equal_to<>>;
    static constexpr std::size_t kKeptWords = 1 << 15; // per font; past it the font starts afresh
    using FontKey = std::pair<int, bool>;               // size, bold: what measures and shapes a word

    // Pages share their words by font, and the page freed last keeps its own
    // for the next: articles share most of their characters.
    static std::map<FontKey, std::weak_ptr<Words>>& sharedWords()
    {
        static auto* shared = new std::map<FontKey, std::weak_ptr<Words>>(); // outlives every page
        return *shared;
    }
    static std::vector<std::shared_ptr<Words>>& wordsKept()
    {
        static auto* kept = new std::vector<std::shared_ptr<Words>>(); // shaped words outlive the painter at exit
        return *kept;
    }

    struct FontEntry {
        ui::Font font;
        unsigned decoration = 0;
    };

    Hooks hooks;
    std::string base;
    std::string title;
    std::vector<FontEntry> fonts; // a handle is its index + 1
    std::vector<std::shared_ptr<Words>> words; // by font, as fonts; shared with other pages
    // A picture as the page has it: its size in points, which its box keeps
    // (none: it takes no room), and its decode, while it is held. One that
    // will not come and keeps a box shows the failed-picture look there.
    struct Picture {
        ui::Image image;
        ui::Size size;
        bool missing = false;
    };
    std::map<std::string, Picture> pictures; // by resolved address
    // The width, in points, a picture that will not come may take while
    // PagePicture lays it out again; none outside that.
    std::optional<int> missingRoom;
    std::set<std::string> asked;
    // The boxes of the pictures at the layout's width, made when first asked.
    std::optional<std::map<std::string, ui::Size>> pictureBoxes;
    litehtml::document::ptr document;
    // What its style sheets may still cost the engine, made with the first.
    std::optional<StyleAllowance> styles;
    double width = 0;
    double viewportHeight = 0;

    // What the page painted, in bands of whole device rows across its width,
    // on its backdrop; valid for one layout, pictures and device.
    struct Tile {
        int index = 0;
        QImage pixels;
        std::uint64_t used = 0;
    };
    struct TileKey {
        double scale = 0;
        QImage::Format format = QImage::Format_Invalid;
        int dotsPerMeterX = 0, dotsPerMeterY = 0;
        QRgb backdrop = 0;
        friend bool operator==(const TileKey&, const TileKey&) = default;
    };
    static constexpr int kTileRows = 128;
    static constexpr std::size_t kKeptTiles = 24; // two screens and some at scale 2
    std::vector<Tile> tiles;
    TileKey tileKey;
    std::uint64_t tileClock = 0;
    // Frames asked since the page changed. The first is drawn as it is:
    // pictures often arrive before another, and a band costs more than its part.
    int framesSinceChange = 0;

    void dropTiles()
    {
        tiles.clear();
        framesSinceChange = 0;
    }

    ui::GraphicsContext& context(litehtml::uint_ptr hdc) { return *reinterpret_cast<ui::GraphicsContext*>(hdc); }

    const FontEntry* fontFor(litehtml::uint_ptr handle) const
    {
        if (handle == 0 || handle > fonts.size())
            return nullptr;
        return &fonts[handle - 1];
    }

    Word& wordFor(litehtml::uint_ptr handle, const char* text)
    {
        Words& known = *words[handle - 1];
        const std::string_view key(text);
        if (auto it = known.find(key); it != known.end())
            return it->second;
        if (known.size() >= kKeptWords)
            known.clear();
        return known.try_emplace(std::string(key)).first->second;
    }

    std::string pictureAddress(const char* src, const char* baseurl) const
    {
        if (!src)
            return {};
        std::string from = baseurl && *baseurl ? resolveWebAddress(base, baseurl) : base;
        if (from.empty())
            from = base;
        return resolveWebAddress(from, src);
    }

    // Each picture element of the document with its resolved address.
    template <class F>
    void forEachPicture(F&& f) const
    {
        std::vector<litehtml::element::ptr> pending;
        if (document && document->root())
            pending.push_back(document->root());
        while (!pending.empty()) {
            const litehtml::element::ptr element = std::move(pending.back());
            pending.pop_back();
            for (std::size_t i = 0, n = element->get_children_count(); i < n; ++i)
                pending.push_back(element->get_child(static_cast<int>(i)));
            const char* tag = element->get_tagName();
            if (!tag || std::strcmp(tag, "img") != 0)
                continue;
            if (std::string address = pictureAddress(element->get_attr("src"), nullptr); !address.empty())
                f(element, std::move(address));
        }
    }

    // Draws the page's elements that reach into the context's clip.
    void drawElements(ui::GraphicsContext& context)
    {
        const ui::Rect shown = context.clipBoundingBox();
        if (shown.isEmpty())
            return;
        const int left = static_cast<int>(std::floor(shown.x())), top = static_cast<int>(std::floor(shown.y()));
        const litehtml::position clip(left, top, static_cast<int>(std::ceil(shown.maxX())) - left,
                                      static_cast<int>(std::ceil(shown.maxY())) - top);
        std::vector<litehtml::element::ptr> skipped;
        if (const auto root = document->root())
            skipOutside(root, root->get_position().y, clip, skipped, 0);
        document->draw(reinterpret_cast<litehtml::uint_ptr>(&context), 0, 0, &clip);
        for (const auto& element : skipped)
            element->skip(false);
    }

    // Copies the page's tiles that show, making the missing ones; false
    // where a copy would not give the pixels drawing gives: the page not on
    // whole device pixels, turned, blended or on a device other than an image.
    bool drawTiled(ui::GraphicsContext& context, const ui::Color& backdrop)
    {
        QPainter& painter = ui::detail::painterOf(context);
        const QTransform& m = painter.worldTransform();
        const QPaintDevice* device = painter.device();
        const double scale = m.m11();
        const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
        if (backdrop.a < 1 || !device || device->devType() != QInternal::Image || device->depth() != 32 ||
            m.type() > QTransform::TxScale ||
            scale <= 0 || m.m22() != scale || !whole(m.dx()) || !whole(m.dy()) || painter.opacity() < 1 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        const auto& target = static_cast<const QImage&>(*device);
        const TileKey key{scale, target.format(), target.dotsPerMeterX(), target.dotsPerMeterY(),
                          ui::detail::qcolor(backdrop).rgba()};
        if (!(key == tileKey)) {
            dropTiles();
            tileKey = key;
        }
        if (framesSinceChange++ == 0)
            return false;
        const int columns = static_cast<int>(std::ceil(width * scale - 1e-6));
        const int rows = static_cast<int>(std::ceil(document->height() * scale - 1e-6));
        const ui::Rect shown = context.clipBoundingBox();
        const int first = std::max(0, static_cast<int>(std::floor(shown.y() * scale + 1e-6)));
        const int last = std::min(rows, static_cast<int>(std::ceil(shown.maxY() * scale - 1e-6)));
        if (columns <= 0 || shown.isEmpty() || shown.maxX() <= 0 || shown.x() >= width || last <= first)
            return true;
        const QPoint origin(static_cast<int>(std::lround(m.dx())), static_cast<int>(std::lround(m.dy())));
        const QPainter::RenderHints hints = painter.renderHints();
        painter.save();
        painter.resetTransform();
        for (int index = first / kTileRows; index * kTileRows < last; ++index)
            painter.drawImage(origin + QPoint(0, index * kTileRows), tile(index, columns, rows, hints).pixels);
        painter.restore();
        return true;
    }

    Tile& tile(int index, int columns, int rows, QPainter::RenderHints hints)
    {
        ++tileClock;
        auto it = std::find_if(tiles.begin(), tiles.end(), [&](const Tile& t) { return t.index == index; });
        if (it == tiles.end()) {
            if (tiles.size() < kKeptTiles)
                it = tiles.emplace(tiles.end());
            else
                it = std::min_element(tiles.begin(), tiles.end(),
                                      [](const Tile& a, const Tile& b) { return a.used < b.used; });
            const int top = index * kTileRows;
            it->index = index;
            // On memory other bitmaps let go: fresh pages cost more than painting a tile.
            it->pixels = ui::detail::takePixels({columns, std::min(kTileRows, rows - top)}, tileKey.format);
            it->pixels.setDotsPerMeterX(tileKey.dotsPerMeterX);
            it->pixels.setDotsPerMeterY(tileKey.dotsPerMeterY);
            it->pixels.fill(QColor::fromRgba(tileKey.backdrop));
            QPainter painter(&it->pixels);
            painter.setRenderHints(hints);
            painter.setTransform(QTransform(tileKey.scale, 0, 0, tileKey.scale, 0, -top));
            drawElements(*ui::detail::makeGraphicsContext(painter));
        }
        it->used = tileClock;
        return *it;
    }

    // ---- the engine's container
    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style, unsigned decoration,
                                   litehtml::font_metrics* fm) override
    {
        const double points = std::max(1, size);
        // Every family falls back to the system font (Noto Sans CJK SC).
        const bool bold = weight >= 600;
        ui::Font font = bold ? ui::Font::boldSystemFont(points) : ui::Font::systemFont(points);
        if (fm) {
            fm->ascent = static_cast<int>(std::lround(font.ascender()));
            fm->descent = static_cast<int>(std::lround(-font.descender()));
            fm->height = static_cast<int>(std::lround(font.lineHeight()));
            fm->x_height = static_cast<int>(std::lround(font.xHeight()));
            fm->draw_spaces = decoration != 0;
        }
        const FontKey key{static_cast<int>(points), bold};
        std::weak_ptr<Words>& slot = sharedWords()[key];
        std::shared_ptr<Words> known = slot.lock();
        if (!known) {
            known = std::make_shared<Words>();
            slot = known;
        }
        fonts.push_back({font, decoration});
        words.push_back(std::move(known));
        return fonts.size();
    }

    void delete_font(litehtml::uint_ptr) override {} // kept until the page goes

    // The engine's own split of a text into elements (forEachTextPiece),
    // without its widening of the text and a call per character, and with
    // punctuation kept on the side of the line it belongs to: the pieces are
    // the text's own bytes, ended in place in one copy. Broken UTF-8 goes to
    // the engine, which reads it its own way.
    void split_text(const char* text, const std::function<void(const char*)>& on_word,
                    const std::function<void(const char*)>& on_space) override
    {
        const std::string_view bytes(text);
        const std::size_t size = bytes.size();
        char32_t cp = 0;
        for (std::size_t i = 0; i < size;) {
            const std::size_t length = fnd::utf8SequenceAt(bytes, i, cp);
            if (length == 0) {
                document_container::split_text(text, on_word, on_space);
                return;
            }
            i += length;
        }
        std::string pieces(text, size);
        auto hand = [&pieces](std::size_t begin, std::size_t end, const std::function<void(const char*)>& to) {
            const char kept = pieces[end];
            pieces[end] = '\0';
            to(pieces.c_str() + begin);
            pieces[end] = kept;
        };
        forEachTextPiece(bytes, true, [&](std::size_t begin, std::size_t end, bool blank) {
            hand(begin, end, blank ? on_space : on_word);
        });
    }

    int text_width(const char* text, litehtml::uint_ptr handle) override
    {
        const auto* entry = fontFor(handle);
        if (!entry || !text)
            return 0;
        Word& word = wordFor(handle, text);
        if (word.width < 0)
            word.width = static_cast<int>(std::lround(entry->font.widthOf(text)));
        return word.width;
    }

    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr handle, litehtml::web_color color,
                   const litehtml::position& pos) override
    {
        const auto* entry = fontFor(handle);
        if (!entry || !text)
            return;
        auto& ctx = context(hdc);
        const ui::Color ink = colorOf(color);
        if (std::strpbrk(text, "\r\n")) {
            // Lines of preformatted text: laid out as they come.
            ctx.drawText(text, {double(pos.x), double(pos.y), entry->font.widthOf(text) + 2,
                                std::max<double>(pos.height, entry->font.lineHeight())},
                         entry->font, ink, ui::TextAlignment::Left, ui::LineBreakMode::Clip);
        } else {
            Word& word = wordFor(handle, text);
            if (!word.shaped) {
                word.line = ui::ShapedLine(text, entry->font);
                word.shaped = true;
            }
            ctx.drawText(word.line, {double(pos.x), double(pos.y)}, ink);
        }
        if (entry->decoration == 0)
            return;
        const double advance = entry->font.widthOf(text);
        ctx.save();
        ctx.setStrokeColor(ink);
        ctx.setLineWidth(std::max(1.0, entry->font.pointSize() / 16));
        const double baseline = pos.y + entry->font.ascender();
        auto line = [&](double y) { ctx.strokeLine({double(pos.x), y}, {pos.x + advance, y}); };
        if (entry->decoration & litehtml::font_decoration_underline)
            line(baseline + 1.5);
        if (entry->decoration & litehtml::font_decoration_linethrough)
            line(baseline - entry->font.xHeight() / 2);
        if (entry->decoration & litehtml::font_decoration_overline)
            line(double(pos.y));
        ctx.restore();
    }

    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 4.0 / 3.0)); }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "Noto Sans CJK SC"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        auto& ctx = context(hdc);
        const ui::Rect box = rectOf(marker.pos);
        ctx.save();
        ctx.setFillColor(colorOf(marker.color));
        ctx.setStrokeColor(colorOf(marker.color));
        switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            break;
        case litehtml::list_style_type_circle:
            ctx.strokeEllipse(box);
            break;
        case litehtml::list_style_type_square:
            ctx.fillRect(box);
            break;
        case litehtml::list_style_type_disc:
            ctx.fillEllipse(box);
            break;
        default:
            if (const auto* entry = fontFor(marker.font)) {
                std::string number = std::to_string(marker.index) + ".";
                const double w = entry->font.widthOf(number);
                ctx.drawText(number, {box.x() - w, box.y() - entry->font.ascender() + box.height(), w + 2,
                                      entry->font.lineHeight()},
                             entry->font, colorOf(marker.color), ui::TextAlignment::Left, ui::LineBreakMode::Clip);
            } else {
                ctx.fillEllipse(box);
            }
        }
        ctx.restore();
    }

    void load_image(const char* src, const char* baseurl, bool) override
    {
        const std::string url = pictureAddress(src, baseurl);
        if (url.empty() || !asked.insert(url).second)
            return;
        if (hooks.wantsPicture)
            hooks.wantsPicture(url);
    }

    void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override
    {
        sz.width = sz.height = 0;
        auto it = pictures.find(pictureAddress(src, baseurl));
        if (it == pictures.end())
            return;
        ui::Size size = it->second.size;
        if (missingRoom && it->second.missing && size.width > *missingRoom)
            size = {double(*missingRoom), *missingRoom * size.height / size.width};
        sz.width = static_cast<int>(std::lround(size.width));
        sz.height = static_cast<int>(std::lround(size.height));
    }

    // Whether the picture at `src` will not come and keeps a box.
    bool isMissing(const char* src) const
    {
        const auto it = pictures.find(pictureAddress(src, nullptr));
        return it != pictures.end() && it->second.missing;
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        auto& ctx = context(hdc);
        const ui::Rect clip = rectOf(bg.clip_box);
        ctx.save();
        ctx.clip(clip);
        if (bg.color.alpha > 0) {
            ctx.setFillColor(colorOf(bg.color));
            const double radius = bg.border_radius.top_left_x;
            if (radius > 0)
                ctx.fillRoundedRect(clip, radius);
            else
                ctx.fillRect(clip);
        }
        if (!bg.image.empty()) {
            auto it = pictures.find(pictureAddress(bg.image.c_str(), bg.baseurl.c_str()));
            if (it != pictures.end() && it->second.missing && bg.image_size.width > 0 && bg.image_size.height > 0) {
                ui::drawFailedPicture(ctx, {double(bg.position_x), double(bg.position_y),
                                            double(bg.image_size.width), double(bg.image_size.height)});
            } else if (it != pictures.end() && it->second.image && bg.image_size.width > 0 &&
                       bg.image_size.height > 0) {
                const double w = bg.image_size.width, h = bg.image_size.height;
                const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                                     bg.repeat == litehtml::background_repeat_repeat_x;
                const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                                     bg.repeat == litehtml::background_repeat_repeat_y;
                double x0 = bg.position_x, y0 = bg.position_y;
                if (repeatX)
                    x0 -= std::ceil((x0 - clip.x()) / w) * w;
                if (repeatY)
                    y0 -= std::ceil((y0 - clip.y()) / h) * h;
                // Tiles past the clip are never drawn, so a tiny tile cannot loop for long.
                const int columns = repeatX ? std::min(1000, int(std::ceil((clip.maxX() - x0) / w))) : 1;
                const int rows = repeatY ? std::min(1000, int(std::ceil((clip.maxY() - y0) / h))) : 1;
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < columns; ++c)
                        ctx.drawImage(it->second.image, {x0 + c * w, y0 + r * h, w, h});
            }
        }
        ctx.restore();
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
                      bool) override
    {
        auto& ctx = context(hdc);
        auto side = [&](const litehtml::border& b, const ui::Rect& r) {
            if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden ||
                b.color.alpha == 0)
                return;
            ctx.setFillColor(colorOf(b.color));
            ctx.fillRect(r);
        };
        ctx.save();
        const double x = pos.x, y = pos.y, w = pos.width, h = pos.height;
        side(borders.top, {x, y, w, double(borders.top.width)});
        side(borders.bottom, {x, y + h - borders.bottom.width, w, double(borders.bottom.width)});
        side(borders.left, {x, y, double(borders.left.width), h});
        side(borders.right, {x + w - borders.right.width, y, double(borders.right.width), h});
        ctx.restore();
    }

    void set_caption(const char* caption) override { title = caption ? caption : ""; }

    void set_base_url(const char* url) override
    {
        // A <base> may move relative addresses, but only to another web address.
        if (url) {
            std::string resolved = resolveWebAddress(base, url);
            if (!resolved.empty())
                base = resolved;
        }
    }

    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}

    void on_anchor_click(const char* url, const litehtml::element::ptr&) override
    {
        if (!url || !hooks.linkTapped)
            return;
        std::string text = QString::fromUtf8(url).trimmed().toStdString();
        if (text.empty() || text[0] == '#')
            return; // a place in this page
        std::string resolved = resolveWebAddress(base, text);
        hooks.linkTapped(resolved.empty() ? text : resolved);
    }

    void set_cursor(const char*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        QString s = QString::fromStdString(text);
        if (tt == litehtml::text_transform_uppercase)
            s = s.toUpper();
        else if (tt == litehtml::text_transform_lowercase)
            s = s.toLower();
        else if (tt == litehtml::text_transform_capitalize && !s.isEmpty())
            s[0] = s[0].toUpper();
        text = s.toStdString();
    }

    // Style sheets of other addresses are not fetched: the page's own styles
    // apply. (One fetched would go to the engine as StyleAllowance writes it.)
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}

    // Overflow clipping is left out: the engine gives no drawing context here.
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}

    void get_client_rect(litehtml::position& client) const override
    {
        client.x = client.y = 0;
        client.width = static_cast<int>(width);
        client.height = static_cast<int>(viewportHeight);
    }

    // Every style sheet of the page reaches the engine's reader through a
    // PageStyle: the engine makes "style" elements by this name alone.
    std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& document) override
    {
        if (tag && std::strcmp(tag, "style") == 0)
            return std::make_shared<PageStyle>(document);
        if (tag && std::strcmp(tag, "img") == 0)
            return std::make_shared<PagePicture>(document);
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override
    {
        const ui::Rect screen = ui::Screen::main().bounds();
        media.type = litehtml::media_type_screen;
        media.width = static_cast<int>(width);
        media.height = static_cast<int>(viewportHeight);
        media.device_width = static_cast<int>(screen.width());
        media.device_height = static_cast<int>(screen.height());
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = static_cast<int>(96 * ui::Screen::main().scale());
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "zh";
        culture = "CN";
    }
};

void PageStyle::parse_attributes()
{
    std::string sheet;
    for (const auto& child : text_)
        child->get_text(sheet);
    const auto document = get_document();
    auto& page = static_cast<HtmlPage::Impl&>(*document->container());
    if (!page.styles)
        page.styles.emplace(document->root());
    const std::string plain = page.styles->plainSheet(sheet, page.base);
    const char* media = get_attr("media");
    if (!plain.empty() && (!media || plainMediaQueries(media)))
        document->add_stylesheet(plain.c_str(), nullptr, media);
}

int PagePicture::render(int x, int y, int max_width, bool second_pass)
{
    const int width = litehtml::el_image::render(x, y, max_width, second_pass);
    auto& page = static_cast<HtmlPage::Impl&>(*get_document()->container());
    if (width <= max_width || !get_css_width().is_predefined() || !get_css_height().is_predefined() ||
        !page.isMissing(get_attr("src")))
        return width;
    // Its margins, borders and paddings keep theirs.
    page.missingRoom = std::max(0, max_width - (width - m_pos.width));
    const int fitted = litehtml::el_image::render(x, y, max_width, second_pass);
    page.missingRoom.reset();
    return fitted;
}

std::vector<TextPiece> splitTextForTesting(const std::string& text, bool asTheEngine)
{
    std::vector<TextPiece> pieces;
    auto word = [&](const char* piece) { pieces.push_back({false, piece}); };
    auto space = [&](const char* piece) { pieces.push_back({true, piece}); };
    HtmlPage::Impl container;
    if (asTheEngine)
        container.litehtml::document_container::split_text(text.c_str(), word, space);
    else
        container.split_text(text.c_str(), word, space);
    return pieces;
}

HtmlPage::HtmlPage(const std::string& utf8, std::string baseURL, Hooks hooks) : impl_(std::make_unique<Impl>())
{
    impl_->hooks = std::move(hooks);
    impl_->base = std::move(baseURL);
    impl_->document = litehtml::document::createFromUTF8(utf8.c_str(), impl_.get(), &engineContext());
}

HtmlPage::~HtmlPage()
{
    // The document calls back into the container while it goes.
    impl_->document.reset();
    Impl::wordsKept() = std::move(impl_->words);
    std::erase_if(Impl::sharedWords(), [](const auto& font) { return font.second.expired(); });
}

int HtmlPage::tableNesting() const
{
    if (!impl_->document || !impl_->document->root())
        return 0;
    const auto tabular = [](litehtml::style_display display) {
        return display == litehtml::display_table || display == litehtml::display_inline_table ||
               display == litehtml::display_table_cell;
    };
    // Depth first without recursion: the markup may nest a thousand deep.
    std::vector<std::pair<litehtml::element::ptr, int>> pending{{impl_->document->root(), 0}};
    int deepest = 0;
    while (!pending.empty()) {
        auto [element, above] = std::move(pending.back());
        pending.pop_back();
        const int depth = above + (tabular(element->get_display()) ? 1 : 0);
        deepest = std::max(deepest, depth);
        for (std::size_t i = 0, n = element->get_children_count(); i < n; ++i)
            pending.emplace_back(element->get_child(static_cast<int>(i)), depth);
    }
    return deepest;
}

void HtmlPage::layout(double width, double height)
{
    // Pictures arriving move the boxes but do not size them: only the width does.
    if (std::max(0.0, width) != impl_->width)
        impl_->pictureBoxes.reset();
    impl_->width = std::max(0.0, width);
    impl_->viewportHeight = std::max(0.0, height);
    impl_->dropTiles();
    if (impl_->document) {
        impl_->document->media_changed();
        impl_->document->render(static_cast<int>(impl_->width));
    }
}

double HtmlPage::height() const { return impl_->document ? impl_->document->height() : 0; }

double HtmlPage::bodyOffsetHeight() const
{
    if (!impl_->document || !impl_->document->root())
        return 0;
    auto body = impl_->document->root()->select_one("body");
    if (!body)
        return height();
    return std::max(0, body->height() - body->margin_top() - body->margin_bottom());
}

const std::string& HtmlPage::title() const { return impl_->title; }
const std::string& HtmlPage::baseURL() const { return impl_->base; }

void HtmlPage::draw(ui::GraphicsContext& context, std::optional<ui::Color> backdrop)
{
    if (!impl_->document)
        return;
    if (!backdrop || !impl_->drawTiled(context, *backdrop))
        impl_->drawElements(context);
}

void HtmlPage::tap(ui::Point point)
{
    if (!impl_->document)
        return;
    impl_->dropTiles(); // hover and press may restyle what was drawn
    litehtml::position::vector redraw;
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    impl_->document->on_mouse_over(x, y, x, y, redraw);
    impl_->document->on_lbutton_down(x, y, x, y, redraw);
    impl_->document->on_lbutton_up(x, y, x, y, redraw);
    impl_->document->on_mouse_leave(redraw);
}

bool HtmlPage::setPicture(const std::string& url, const ui::Image& image, ui::Size size)
{
    if (image)
        size = image.size();
    auto [picture, fresh] = impl_->pictures.try_emplace(url);
    const bool moves = fresh || picture->second.size != size;
    picture->second = {image, size, !image && size.width > 0 && size.height > 0};
    impl_->dropTiles();
    return moves;
}

void HtmlPage::releasePicture(const std::string& url)
{
    const auto picture = impl_->pictures.find(url);
    if (picture != impl_->pictures.end())
        picture->second.image = {};
}

ui::Size HtmlPage::pictureBox(const std::string& url) const
{
    Impl& impl = *impl_;
    if (!(impl.width > 0))
        return {}; // not laid out yet
    if (!impl.pictureBoxes) {
        impl.pictureBoxes.emplace();
        constexpr double unbounded = std::numeric_limits<double>::infinity();
        impl.forEachPicture([&](const litehtml::element::ptr& element, std::string address) {
            // A side its styles set was laid out without the picture; the
            // others take the picture's own, within a max-width if any.
            const litehtml::position placed = element->get_placement();
            ui::Size box{element->get_css_width().is_predefined() ? 0.0 : placed.width,
                         element->get_css_height().is_predefined() ? 0.0 : placed.height};
            if (box.width <= 0 && box.height <= 0) {
                litehtml::css_length most;
                most.fromString(element->get_style_property("max-width", false, "none"), "none");
                const auto parent = element->parent();
                if (!most.is_predefined() && parent)
                    box.width = impl.document->cvt_units(most, element->get_font_size(), parent->get_placement().width);
            }
            if (box.width <= 0 && box.height <= 0)
                box = {unbounded, unbounded};
            auto [kept, fresh] = impl.pictureBoxes->try_emplace(std::move(address), box);
            if (!fresh)
                kept->second = {std::max(kept->second.width, box.width), std::max(kept->second.height, box.height)};
        });
        for (auto& [address, box] : *impl.pictureBoxes)
            if (std::isinf(box.width) || std::isinf(box.height))
                box = {};
    }
    const auto it = impl.pictureBoxes->find(url);
    return it == impl.pictureBoxes->end() ? ui::Size{} : it->second;
}

std::vector<HtmlPage::PicturePlace> HtmlPage::picturePlaces() const
{
    std::vector<PicturePlace> places;
    if (impl_->width > 0)
        impl_->forEachPicture([&](const litehtml::element::ptr& element, std::string address) {
            const litehtml::position placed = element->get_placement();
            places.push_back({std::move(address), double(placed.y), double(placed.y + placed.height)});
        });
    return places;
}

} // namespace kit::detail
