#include "platform/kit/internal/HtmlPage.h"

#include "platform/kit/internal/StyleSheets.h"

#include "platform/foundation/Strings.h"

#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/PixelMemory.h"
#include "platform/ui/internal/QtBridge.h"

#include <litehtml.h>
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

// Where `needle` (ASCII, lower case, starting with '<') next occurs in
// `text` from `from`, its letters in any case.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    for (std::size_t i = text.find('<', from); i != std::string_view::npos && i + needle.size() <= text.size();
         i = text.find('<', i + 1)) {
        std::size_t n = 1;
        while (n < needle.size() && lower(text[i + n]) == needle[n])
            ++n;
        if (n == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// The '>' that ends a tag whose attributes start at `from`: one inside a
// quoted attribute value does not.
std::size_t tagEnd(std::string_view html, std::size_t from)
{
    for (std::size_t i = from; i < html.size(); ++i) {
        if (html[i] == '>')
            return i;
        if (html[i] != '=')
            continue;
        std::size_t v = i + 1;
        while (v < html.size() && std::isspace(static_cast<unsigned char>(html[v])))
            ++v;
        if (v < html.size() && (html[v] == '"' || html[v] == '\'')) {
            const auto quote = html.find(html[v], v + 1);
            if (quote == std::string_view::npos)
                return quote;
            i = quote;
        }
    }
    return std::string_view::npos;
}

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

struct Tag {
    std::string_view name; // lower case, at most 16 characters
    std::string_view attributes; // what follows the name, through the '>'
    bool closing = false;
    bool selfClosed = false;
    std::size_t end = 0; // just past its '>'
};

// Elements whose text is no markup.
bool holdsRawText(std::string_view name)
{
    static const std::set<std::string, std::less<>> raw = {"script", "style",  "textarea", "title",
                                                           "xmp",    "iframe", "noembed",  "noframes"};
    return raw.count(name) != 0;
}

// Calls `visit` with each tag of the page in order until it returns false,
// and `text` with the page's text between them (as it is, entities and all).
// Comments are passed over, and so are the text and end tag of elements
// that hold raw text. A tag or comment left open ends the walk.
template <typename Visit, typename Text = void (*)(std::string_view)>
void forEachTag(std::string_view html, Visit&& visit, Text&& text = [](std::string_view) {})
{
    auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '!' || c == '-'; };
    std::size_t i = 0;
    for (std::size_t from = 0;; from = i) {
        i = html.find('<', i);
        if (from < std::min(i, html.size()))
            text(html.substr(from, std::min(i, html.size()) - from));
        if (i == std::string_view::npos)
            return;
        if (html.substr(i, 4) == "<!--") {
            const auto end = html.find("-->", i + 4);
            if (end == std::string_view::npos)
                return;
            i = end + 3;
            continue;
        }
        Tag tag;
        tag.closing = i + 1 < html.size() && html[i + 1] == '/';
        std::size_t n = i + (tag.closing ? 2 : 1);
        char name[16];
        std::size_t length = 0;
        while (n < html.size() && isNameChar(html[n]) && length < sizeof name)
            name[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(html[n++])));
        const auto close = tagEnd(html, n);
        if (close == std::string_view::npos)
            return;
        tag.name = std::string_view(name, length);
        tag.attributes = html.substr(n, close - n);
        tag.selfClosed = html[close - 1] == '/';
        tag.end = i = close + 1;
        if (!visit(tag))
            return;
        if (!tag.closing && !tag.selfClosed && holdsRawText(tag.name)) {
            const auto endTag = findNoCase(html, "</" + std::string(tag.name), i);
            const auto endClose = endTag == std::string_view::npos ? endTag : html.find('>', endTag);
            if (endClose == std::string_view::npos)
                return;
            i = endClose + 1;
        }
    }
}

// How deep the engine's elements nest at each tag of a page, following the
// tree the HTML parser builds: the elements open at each point, which an end
// tag, or a start tag that implies one, closes as the parser closes them (an
// element left open inside a paragraph, list item, cell or block ends with
// it); formatting elements (<b>, <font>...) left open are opened again where
// the parser opens them again, and a formatting end tag that closes across a
// block moves them as it does. Counted are neither empty elements nor
// paragraphs, list items and options; a table counts four levels (itself, a
// body, a row and a cell, whose tags are passed over) and a list two (itself
// and an item): inside one, everything lies that deep. A page that makes the
// parser work far more per tag than pages do counts as nesting without end.
class Nesting {
public:
    // What the depth reads once the page has cost too much to follow.
    static constexpr int kEndless = 1 << 20;

    // The depth after `tag`; text that follows lies that deep.
    int step(const Tag& tag)
    {
        if (endless())
            return kEndless;
        allowance_ += kWorkPerStep;
        if (tag.name.empty() || !std::isalpha(static_cast<unsigned char>(tag.name.front())))
            return depth();
        const int name = nameOf(tag.name);
        if (tag.closing)
            end(name);
        else
            start(name, tag);
        return depth();
    }

    // Text reached: formatting elements closed before it open again.
    void text(std::string_view text)
    {
        if (endless())
            return;
        allowance_ += kWorkPerStep;
        if (!open_.empty() && kinds_[open_.back().name].table &&
            text.find_first_not_of(" \t\n\r\f") == std::string_view::npos)
            return;
        reopenFormatting();
    }

    int depth() const { return endless() ? kEndless : depth_; }

private:
    static constexpr std::size_t kWorkPerStep = 256;

    struct Kind {
        int levels = 1;
        bool empty = false;      // never open: void, or text the walk passes over
        bool special = false;    // an end tag of another name stops at it
        bool boundary = false;   // where the elements in scope end
        bool closesP = false;    // its start tag closes an open paragraph
        bool block = false;      // its end tag closes it when in scope
        bool formatting = false;
        bool heading = false;
        bool tablePart = false;  // a row, cell or section: passed over inside the table
        bool marker = false;     // its formatting elements stay inside it
        bool foreign = false;    // svg, math: the elements inside are theirs, and "/>" closes one
        bool table = false;
        bool button = false, list = false, tableBoundary = false; // bounds of the narrower scopes
    };
    struct Open {
        int name = 0;
        std::size_t id = 0;
        // A table's: 1 a section of it is open, 2 a row too, 3 a cell (or caption) too.
        int open = 0;
        bool foreign = false; // inside svg or math
    };
    struct Formatting {
        int name = -1; // -1: a marker
        std::string attributes;
        std::size_t id = 0; // of its element; of the element that holds it, for a marker
    };

    bool endless() const { return work_ > allowance_; }

    int nameOf(std::string_view text)
    {
        if (const auto known = names_.find(text); known != names_.end())
            return known->second;
        const int name = static_cast<int>(kinds_.size());
        names_.emplace(std::string(text), name);
        kinds_.push_back(kindOf(text));
        texts_.emplace_back(text);
        return name;
    }

    static Kind kindOf(std::string_view name)
    {
        static const std::set<std::string, std::less<>> empty = {
            "area",  "base", "basefont", "bgsound", "br",    "col",   "embed",    "frame", "hr",
            "img",   "input", "keygen",  "link",    "meta",  "param", "source",   "track", "wbr",
            "script", "style", "textarea", "title", "xmp",   "iframe", "noembed", "noframes"};
        static const std::set<std::string, std::less<>> special = {
            "address", "applet", "article", "aside",  "blockquote", "body",   "button",   "center", "dd",
            "details", "dir",    "div",     "dl",     "dt",         "fieldset", "figcaption", "figure", "footer",
            "form",    "frameset", "head",  "header", "hgroup",     "html",   "li",       "listing", "main",
            "marquee", "menu",   "nav",     "noscript", "object",   "ol",     "p",        "plaintext", "pre",
            "section", "select", "summary", "table",  "template",   "ul"};
        static const std::set<std::string, std::less<>> closesP = {
            "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",  "dl",
            "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main", "menu", "nav", "ol",
            "p", "section", "summary", "ul", "pre", "listing", "form", "li", "dd", "dt", "plaintext", "hr", "xmp"};
        static const std::set<std::string, std::less<>> formatting = {
            "a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"};
        static const std::set<std::string, std::less<>> tableParts = {"td",    "th",    "tr",      "tbody",
                                                                      "thead", "tfoot", "caption", "colgroup"};
        static const std::set<std::string, std::less<>> lists = {"ul", "ol", "dl", "menu", "dir"};
        static const std::set<std::string, std::less<>> uncounted = {"p", "li", "dt", "dd", "option", "optgroup"};
        Kind kind;
        kind.empty = empty.count(name) != 0;
        kind.special = special.count(name) != 0;
        kind.boundary = name == "applet" || name == "html" || name == "table" || name == "marquee" ||
                        name == "object" || name == "template";
        kind.closesP = closesP.count(name) != 0 || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
        kind.heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
        kind.block = kind.special && !kind.boundary && name != "p" && name != "li" && name != "dd" && name != "dt" &&
                     name != "body" && name != "html" && name != "head";
        kind.special = kind.special || kind.heading;
        kind.formatting = formatting.count(name) != 0;
        kind.tablePart = tableParts.count(name) != 0;
        kind.marker = name == "applet" || name == "marquee" || name == "object";
        kind.foreign = name == "svg" || name == "math";
        kind.table = name == "table";
        kind.button = name == "button";
        kind.list = name == "ol" || name == "ul";
        kind.tableBoundary = name == "table" || name == "html" || name == "template";
        kind.levels = kind.table ? 4 : lists.count(name) ? 2 : uncounted.count(name) ? 0 : 1;
        return kind;
    }

    void start(int name, const Tag& tag)
    {
        const Kind& kind = kinds_[name];
        const std::string_view text = tag.name;
        if (text == "html" || text == "head" || text == "body") {
            // Each once, and only before the page's content, which the parser's own hold.
            if (!seen_.insert(name).second)
                return;
            const int html = nameOf("html"), head = nameOf("head");
            for (const Open& e : open_)
                if (e.name != html && e.name != head)
                    return;
            if (text == "body")
                popThrough(find(head, Scope::All));
            push(name);
            return;
        }
        if (!open_.empty() && open_.back().foreign) {
            // Inside svg or math a tag makes an element of theirs, but for
            // those of HTML's text, which end them first.
            static const std::set<std::string, std::less<>> html = {
                "b",  "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em",
                "embed", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "i", "img", "li", "listing", "menu",
                "meta", "nobr", "ol", "p", "pre", "ruby", "s", "small", "span", "strong", "strike", "sub", "sup",
                "table", "tt", "u", "ul", "var"};
            const bool font = text == "font" && (fnd::asciiLowercase(tag.attributes).find("color") != std::string::npos ||
                                                 fnd::asciiLowercase(tag.attributes).find("face") != std::string::npos ||
                                                 fnd::asciiLowercase(tag.attributes).find("size") != std::string::npos);
            if (!font && !html.count(text)) {
                if (!tag.selfClosed)
                    push(name, true);
                return;
            }
            while (!open_.empty() && open_.back().foreign)
                popThrough(static_cast<std::ptrdiff_t>(open_.size()) - 1);
        }
        if (kind.tablePart) {
            const std::ptrdiff_t table = find(table_, Scope::Table);
            if (table < 0)
                return;
            resetToTable(static_cast<std::size_t>(table));
            const bool cell = text == "td" || text == "th" || text == "caption";
            // A cell's formatting elements stay inside it.
            if (cell)
                formatting_.push_back({-1, {}, 0});
            open_[static_cast<std::size_t>(table)].open = cell ? 3 : text == "tr" ? 2 : text == "colgroup" ? 0 : 1;
            return;
        }
        if (kind.empty) {
            if (kind.closesP)
                closeP();
            if (text == "xmp" || text == "area" || text == "br" || text == "embed" || text == "img" ||
                text == "keygen" || text == "wbr" || text == "input")
                reopenFormatting();
            return;
        }
        if (kind.foreign && tag.selfClosed)
            return;
        if (text == "li" || text == "dd" || text == "dt") {
            // The item before it ends, unless a block other than a paragraph or division lies between.
            for (std::size_t k = open_.size(); k-- > 0;) {
                ++work_;
                const std::string_view below = nameText(open_[k].name);
                if (text == "li" ? below == "li" : below == "dd" || below == "dt") {
                    popThrough(static_cast<std::ptrdiff_t>(k));
                    break;
                }
                if (kindsOf(open_[k]).special && below != "address" && below != "div" && below != "p")
                    break;
            }
        }
        if (kind.closesP)
            closeP();
        if (kind.heading && !open_.empty() && kindsOf(open_.back()).heading)
            popThrough(static_cast<std::ptrdiff_t>(open_.size()) - 1);
        if (kind.table) {
            // A table starts inside another's cell; elsewhere in one, it ends that one first.
            const std::ptrdiff_t table = find(name, Scope::Table);
            if (table >= 0 && open_[static_cast<std::size_t>(table)].open != 3)
                popThrough(table);
            push(name);
            return;
        }
        if (text == "option" || text == "optgroup") {
            if (!open_.empty() && nameText(open_.back().name) == "option")
                popThrough(static_cast<std::ptrdiff_t>(open_.size()) - 1);
        }
        if (text == "button") {
            const std::ptrdiff_t button = find(name, Scope::Default);
            if (button >= 0)
                popThrough(button);
        }
        if (text == "a" && lastFormatting(name) >= 0) {
            // An <a> still open ends first, and leaves.
            const std::ptrdiff_t was = lastFormatting(name);
            const std::size_t id = formatting_[static_cast<std::size_t>(was)].id;
            adopt(name);
            for (std::size_t k = formatting_.size(); k-- > 0;)
                if (formatting_[k].id == id && formatting_[k].name >= 0)
                    formatting_.erase(formatting_.begin() + static_cast<std::ptrdiff_t>(k));
            for (std::size_t k = open_.size(); k-- > 0;)
                if (open_[k].id == id) {
                    erase(k);
                    break;
                }
        }
        if (text == "nobr") {
            // So does a <nobr> in scope.
            reopenFormatting();
            if (find(name, Scope::Default) >= 0)
                adopt(name);
        }
        if (!kind.closesP && !kind.heading)
            reopenFormatting();
        push(name, kind.foreign);
        if (kind.formatting)
            addFormatting(name, tag.attributes);
        if (kind.marker)
            formatting_.push_back({-1, {}, 0});
    }

    // Drops the formatting elements after the last marker, and the marker.
    void clearToMarker()
    {
        while (!formatting_.empty()) {
            ++work_;
            const bool marker = formatting_.back().name < 0;
            formatting_.pop_back();
            if (marker)
                return;
        }
    }

    void end(int name)
    {
        const Kind& kind = kinds_[name];
        const std::string_view text = nameText(name);
        for (std::size_t k = open_.size(); k-- > 0 && open_[k].foreign;) {
            ++work_;
            if (open_[k].name == name) {
                popThrough(static_cast<std::ptrdiff_t>(k));
                return;
            }
        }
        if (text == "html" || text == "body" || kind.empty) {
            if (text == "br")
                reopenFormatting();
            return;
        }
        if (kind.tablePart) {
            // It closes its own kind of part, if one is open.
            const std::ptrdiff_t table = find(table_, Scope::Table);
            const int level = text == "td" || text == "th" || text == "caption" ? 3 : text == "tr" ? 2
                              : text == "colgroup"                               ? 4
                                                                                 : 1;
            if (table >= 0 && open_[static_cast<std::size_t>(table)].open >= level) {
                resetToTable(static_cast<std::size_t>(table));
                open_[static_cast<std::size_t>(table)].open = level - 1;
            }
            return;
        }
        if (kind.table) {
            const std::ptrdiff_t table = find(name, Scope::Table);
            if (table >= 0)
                resetToTable(static_cast<std::size_t>(table));
            popThrough(table);
            return;
        }
        if (kind.formatting) {
            adopt(name);
            return;
        }
        if (kind.heading) {
            for (std::size_t k = open_.size(); k-- > 0;) {
                ++work_;
                if (kindsOf(open_[k]).heading) {
                    popThrough(static_cast<std::ptrdiff_t>(k));
                    return;
                }
                if (kindsOf(open_[k]).boundary)
                    return;
            }
            return;
        }
        if (text == "form") {
            // Only the form leaves the open elements; those inside it stay open, as deep.
            const std::ptrdiff_t form = find(name, Scope::Default);
            if (form >= 0 && static_cast<std::size_t>(form) + 1 == open_.size())
                popThrough(form);
            else if (form >= 0)
                retire(static_cast<std::size_t>(form));
            return;
        }
        if (kind.block || kind.marker || text == "p" || text == "li" || text == "dd" || text == "dt") {
            const Scope scope = text == "p" ? Scope::Button : text == "li" ? Scope::ListItem : Scope::Default;
            const std::ptrdiff_t at = find(name, scope);
            popThrough(at);
            if (at >= 0 && kind.marker)
                clearToMarker();
            return;
        }
        closeAny(name);
    }

    // Any other end tag: it closes the nearest open element of its name,
    // unless one the parser treats as special lies between.
    void closeAny(int name)
    {
        if (count(name) == 0)
            return;
        for (std::size_t k = open_.size(); k-- > 0;) {
            ++work_;
            if (open_[k].name == name) {
                popThrough(static_cast<std::ptrdiff_t>(k));
                return;
            }
            if (kindsOf(open_[k]).special)
                return;
        }
    }

    enum class Scope { Default, Button, ListItem, Table, All };

    // Where the nearest open element of `name` lies, when in `scope`; -1 where none.
    std::ptrdiff_t find(int name, Scope scope)
    {
        if (count(name) == 0)
            return -1;
        for (std::size_t k = open_.size(); k-- > 0;) {
            ++work_;
            if (open_[k].name == name)
                return static_cast<std::ptrdiff_t>(k);
            const Kind& below = kindsOf(open_[k]);
            const bool boundary = scope == Scope::Table ? below.tableBoundary
                                  : scope == Scope::All ? false
                                                        : below.boundary || (scope == Scope::Button && below.button) ||
                                                              (scope == Scope::ListItem && below.list);
            if (boundary)
                return -1;
        }
        return -1;
    }

    void closeP() { popThrough(find(p_, Scope::Button)); }

    // Closes what lies inside the open table at `k`: a cell closes with its
    // formatting elements.
    void resetToTable(std::size_t k)
    {
        popThrough(static_cast<std::ptrdiff_t>(k) + 1);
        if (open_[k].open == 3)
            clearToMarker();
        open_[k].open = 0;
    }

    void push(int name, bool foreign = false)
    {
        ++work_;
        open_.push_back({name, ++ids_, 0, foreign});
        opened(open_.back(), true);
    }

    // Closes the open elements from `k` up; none for -1.
    void popThrough(std::ptrdiff_t k)
    {
        if (k < 0)
            return;
        while (open_.size() > static_cast<std::size_t>(k)) {
            ++work_;
            const Open e = open_.back();
            open_.pop_back();
            opened(e, false);
        }
    }

    // An open element (of one level) no tag closes any more, which still
    // holds those above it: it stays as one of no name.
    void retire(std::size_t k)
    {
        opened(open_[k], false);
        open_[k] = {nameOf(""), ++ids_};
        opened(open_[k], true);
    }

    void erase(std::size_t k)
    {
        work_ += open_.size() - k;
        opened(open_[k], false);
        open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
    }

    void opened(const Open& e, bool open)
    {
        const Kind& kind = kinds_[e.name];
        depth_ += open ? kind.levels : -kind.levels;
        if (counts_.size() <= static_cast<std::size_t>(e.name))
            counts_.resize(static_cast<std::size_t>(e.name) + 1);
        counts_[static_cast<std::size_t>(e.name)] += open ? 1 : -1;
        if (openIds_.size() <= e.id)
            openIds_.resize(e.id + 1);
        openIds_[e.id] = open;
    }

    int count(int name) const
    {
        return static_cast<std::size_t>(name) < counts_.size() ? counts_[static_cast<std::size_t>(name)] : 0;
    }
    bool isOpen(std::size_t id) const { return id < openIds_.size() && openIds_[id]; }
    const Kind& kindsOf(const Open& e) const { return kinds_[e.name]; }
    std::string_view nameText(int name) const { return texts_.at(static_cast<std::size_t>(name)); }

    // The last formatting element of `name` after the last marker; -1 where none.
    std::ptrdiff_t lastFormatting(int name)
    {
        for (std::size_t k = formatting_.size(); k-- > 0;) {
            ++work_;
            if (formatting_[k].name < 0)
                return -1;
            if (formatting_[k].name == name)
                return static_cast<std::ptrdiff_t>(k);
        }
        return -1;
    }

    // A formatting element opened: at most three alike (name and attributes) after the last marker.
    void addFormatting(int name, std::string_view attributes)
    {
        const std::size_t first = attributes.find_first_not_of(" \t\n\r\f");
        const std::size_t last = attributes.find_last_not_of(" \t\n\r\f/");
        const std::string plain(first == std::string_view::npos || last < first
                                    ? std::string_view()
                                    : attributes.substr(first, last + 1 - first));
        std::size_t alike = 0, earliest = 0;
        for (std::size_t k = formatting_.size(); k-- > 0 && formatting_[k].name >= 0;) {
            ++work_;
            if (formatting_[k].name == name && formatting_[k].attributes == plain)
                ++alike, earliest = k;
        }
        if (alike >= 3)
            formatting_.erase(formatting_.begin() + static_cast<std::ptrdiff_t>(earliest));
        formatting_.push_back({name, plain, open_.back().id});
    }

    // Formatting elements closed since the last marker are opened again, in order.
    void reopenFormatting()
    {
        if (formatting_.empty() || formatting_.back().name < 0 || isOpen(formatting_.back().id))
            return;
        std::size_t from = formatting_.size() - 1;
        while (from > 0 && formatting_[from - 1].name >= 0 && !isOpen(formatting_[from - 1].id)) {
            ++work_;
            --from;
        }
        for (std::size_t k = from; k < formatting_.size(); ++k) {
            push(formatting_[k].name);
            formatting_[k].id = open_.back().id;
        }
    }

    // A formatting end tag, as the parser's adoption agency takes it.
    void adopt(int name)
    {
        if (!open_.empty() && open_.back().name == name) {
            const std::size_t id = open_.back().id;
            bool listed = false;
            for (std::size_t k = formatting_.size(); k-- > 0 && !listed;) {
                ++work_;
                listed = formatting_[k].id == id && formatting_[k].name >= 0;
            }
            if (!listed) {
                popThrough(static_cast<std::ptrdiff_t>(open_.size()) - 1);
                return;
            }
        }
        for (int outer = 0; outer < 8; ++outer) {
            const std::ptrdiff_t listed = lastFormatting(name);
            if (listed < 0) {
                closeAny(name);
                return;
            }
            auto f = static_cast<std::size_t>(listed);
            const std::size_t id = formatting_[f].id;
            std::ptrdiff_t at = -1; // where it is open
            bool inScope = true;
            for (std::size_t k = open_.size(); k-- > 0;) {
                ++work_;
                if (open_[k].id == id) {
                    at = static_cast<std::ptrdiff_t>(k);
                    break;
                }
                inScope = inScope && !kindsOf(open_[k]).boundary;
            }
            if (at < 0) {
                formatting_.erase(formatting_.begin() + listed);
                return;
            }
            if (!inScope)
                return;
            auto element = static_cast<std::size_t>(at);
            std::size_t block = element + 1; // the furthest block
            while (block < open_.size() && !kindsOf(open_[block]).special) {
                ++work_;
                ++block;
            }
            if (block == open_.size()) {
                popThrough(at);
                formatting_.erase(formatting_.begin() + listed);
                return;
            }
            std::size_t bookmark = f + 1;
            std::size_t node = block;
            bool lastIsBlock = true;
            // The parser (gumbo) steps down at most three elements from the
            // furthest block; those further down stay open where they are.
            for (int inner = 1; inner <= 3; ++inner) {
                --node;
                if (node == element)
                    break;
                std::ptrdiff_t entry = -1;
                for (std::size_t k = formatting_.size(); k-- > 0;) {
                    ++work_;
                    if (formatting_[k].id == open_[node].id && formatting_[k].name >= 0) {
                        entry = static_cast<std::ptrdiff_t>(k);
                        break;
                    }
                }
                if (entry < 0) {
                    erase(node);
                    --block;
                    continue;
                }
                // Opened again in its place.
                opened(open_[node], false);
                open_[node].id = ++ids_;
                opened(open_[node], true);
                formatting_[static_cast<std::size_t>(entry)].id = open_[node].id;
                if (lastIsBlock)
                    bookmark = static_cast<std::size_t>(entry) + 1;
                lastIsBlock = false;
            }
            // The element again, inside the furthest block, holding what that held.
            Formatting again = formatting_[f];
            again.id = ++ids_;
            formatting_.insert(formatting_.begin() + static_cast<std::ptrdiff_t>(bookmark), again);
            formatting_.erase(formatting_.begin() + static_cast<std::ptrdiff_t>(bookmark <= f ? f + 1 : f));
            work_ += formatting_.size();
            open_.insert(open_.begin() + static_cast<std::ptrdiff_t>(block) + 1, Open{name, again.id});
            opened(open_[block + 1], true);
            erase(element);
        }
    }

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> names_;
    std::vector<Kind> kinds_;
    std::vector<std::string> texts_;
    std::vector<Open> open_;
    std::vector<Formatting> formatting_;
    std::vector<int> counts_; // open elements by name
    std::vector<bool> openIds_;
    std::set<int> seen_; // html, head and body tags met
    std::size_t ids_ = 0;
    int depth_ = 0;
    std::size_t work_ = 0;
    std::size_t allowance_ = std::size_t{1} << 16;
    const int p_ = nameOf("p");
    const int table_ = nameOf("table");
};

} // namespace

bool nestsDeeperThan(std::string_view html, int limit)
{
    Nesting nesting;
    bool deeper = false;
    forEachTag(
        html,
        [&](const Tag& tag) {
            deeper = deeper || nesting.step(tag) > limit;
            return !deeper;
        },
        [&](std::string_view text) {
            nesting.text(text);
            deeper = deeper || nesting.depth() > limit;
        });
    return deeper;
}

namespace {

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
        return bytes > bounds.bytes || elements > bounds.elements || words > bounds.words ||
               elements * selectors > bounds.styleMatches ||
               elementLevels + wordLevels / kWordLookups > bounds.ancestors;
    };
    const auto addWords = [&](std::size_t pieces, int depth) {
        words += pieces;
        wordLevels += pieces * static_cast<std::size_t>(depth);
    };
    bool cutShort = false;
    forEachTag(
        html,
        [&](const Tag& tag) {
            const int depth = nesting.step(tag);
            if (!tag.closing && !tag.name.empty() && tag.name != "!doctype") {
                ++elements;
                elementLevels += static_cast<std::size_t>(depth);
            }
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
    // will not come and keeps a box shows the missing-picture look there.
    struct Picture {
        ui::Image image;
        ui::Size size;
        bool missing = false;
    };
    std::map<std::string, Picture> pictures; // by resolved address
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
        const ui::Size size = it->second.size;
        sz.width = static_cast<int>(std::lround(size.width));
        sz.height = static_cast<int>(std::lround(size.height));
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
                ui::drawMissingPicture(ctx, {double(bg.position_x), double(bg.position_y),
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
