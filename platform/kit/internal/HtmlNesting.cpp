#include "platform/kit/internal/HtmlNesting.h"

#include "platform/foundation/Strings.h"

#include <gumbo.h>

#include <cstring>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

namespace kit::detail {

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

bool holdsRawText(std::string_view name)
{
    static const std::set<std::string, std::less<>> raw = {"script", "style",  "textarea", "title",
                                                           "xmp",    "iframe", "noembed",  "noframes"};
    return raw.count(name) != 0;
}

namespace {

// The value of attribute `name` (lower case) among a tag's `attributes`; ""
// where it has none.
std::string attributeValue(std::string_view attributes, std::string_view name)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    const auto skip = [&](std::size_t i, bool slash) {
        while (i < attributes.size() && (space(attributes[i]) || (slash && attributes[i] == '/')))
            ++i;
        return i;
    };
    for (std::size_t i = skip(0, true); i < attributes.size(); i = skip(i, true)) {
        const std::size_t start = i;
        i += attributes[i] == '='; // a name may start with one
        while (i < attributes.size() && !space(attributes[i]) && attributes[i] != '/' && attributes[i] != '=' &&
               attributes[i] != '>')
            ++i;
        const bool named = fnd::asciiLowercase(std::string(attributes.substr(start, i - start))) == name;
        i = skip(i, false);
        if (i >= attributes.size() || attributes[i] != '=') {
            i += i == start; // a stray '>'
            continue;
        }
        i = skip(i + 1, false);
        std::size_t begin = i, end = i;
        if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
            begin = i + 1;
            end = std::min(attributes.find(attributes[i], begin), attributes.size());
            i = end + 1;
        } else {
            while (i < attributes.size() && !space(attributes[i]) && attributes[i] != '>')
                ++i;
            end = i;
        }
        if (named)
            return std::string(attributes.substr(begin, end - begin));
    }
    return {};
}

} // namespace

class Nesting::Tree {
public:
    // The depth after `tag`; text that follows lies that deep.
    int step(const Tag& tag)
    {
        lastForeign_ = false;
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
        // Svg's and math's own text is theirs.
        if (!open_.empty() && open_.back().foreign() &&
            (open_.back().point == Point::None || open_.back().point == Point::Annotation))
            return;
        reopenFormatting();
    }

    int depth() const { return endless() ? kEndless : depth_; }

    bool lastTagForeign() const { return lastForeign_; }
    std::size_t madeAgain() const { return madeAgain_; }
    std::size_t madeAgainLevels() const { return madeAgainLevels_; }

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
    enum class Space : char { Html, Svg, Math };
    // Where svg's and math's elements hold HTML's again: start tags there
    // make HTML's elements (at a math text element, all but two of math's),
    // and text is HTML's; an annotation of math holds HTML only when it says
    // so, else svg alone.
    enum class Point : char { None, Html, MathText, Annotation };
    struct Open {
        int name = 0;
        std::size_t id = 0;
        // A table's: 1 a section of it is open, 2 a row too, 3 a cell (or caption) too.
        int open = 0;
        Space space = Space::Html;
        Point point = Point::None;
        bool foreign() const { return space != Space::Html; }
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
        if (readsAsForeign(text)) {
            // Inside svg or math a tag makes an element of theirs, raw text
            // elements' names too, but for those of HTML's text, which end
            // them first.
            static const std::set<std::string, std::less<>> html = {
                "b",  "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em",
                "embed", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "i", "img", "li", "listing", "menu",
                "meta", "nobr", "ol", "p", "pre", "ruby", "s", "small", "span", "strong", "strike", "sub", "sup",
                "table", "tt", "u", "ul", "var"};
            const bool font = text == "font" && (fnd::asciiLowercase(tag.attributes).find("color") != std::string::npos ||
                                                 fnd::asciiLowercase(tag.attributes).find("face") != std::string::npos ||
                                                 fnd::asciiLowercase(tag.attributes).find("size") != std::string::npos);
            if (!font && !html.count(text)) {
                lastForeign_ = true;
                if (!tag.selfClosed)
                    push(name, open_.back().space, tag.attributes);
                return;
            }
            while (!open_.empty() && open_.back().foreign() && open_.back().point != Point::Html &&
                   open_.back().point != Point::MathText)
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
        push(name, !kind.foreign ? Space::Html : text == "svg" ? Space::Svg : Space::Math, tag.attributes);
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
        for (std::size_t k = open_.size(); k-- > 0 && open_[k].foreign();) {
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

    void push(int name, Space space = Space::Html, std::string_view attributes = {})
    {
        ++work_;
        open_.push_back({name, ++ids_, 0, space, pointOf(nameText(name), space, attributes)});
        opened(open_.back(), true);
    }

    static Point pointOf(std::string_view name, Space space, std::string_view attributes)
    {
        if (space == Space::Svg)
            return name == "foreignobject" || name == "desc" || name == "title" ? Point::Html : Point::None;
        if (space != Space::Math)
            return Point::None;
        if (name == "mi" || name == "mo" || name == "mn" || name == "ms" || name == "mtext")
            return Point::MathText;
        if (name != "annotation-xml")
            return Point::None;
        const std::string encoding = fnd::asciiLowercase(attributeValue(attributes, "encoding"));
        return encoding == "text/html" || encoding == "application/xhtml+xml" ? Point::Html : Point::Annotation;
    }

    // Whether a start tag makes an element of svg or math.
    bool readsAsForeign(std::string_view name) const
    {
        if (open_.empty() || !open_.back().foreign())
            return false;
        switch (open_.back().point) {
        case Point::Html:
            return false;
        case Point::MathText:
            return name == "mglyph" || name == "malignmark";
        case Point::Annotation:
            return name != "svg";
        case Point::None:
            break;
        }
        return true;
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
        // Svg's and math's elements are one level each, whatever their names.
        const int levels = e.foreign() ? 1 : kind.levels;
        depth_ += open ? levels : -levels;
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
            madeOneAgain();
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
                madeOneAgain();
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
            madeOneAgain();
            erase(element);
        }
    }

    // An element made of no tag has just opened: it lies no deeper than the
    // elements open now (at the top of them, when opened again after a block).
    void madeOneAgain()
    {
        ++madeAgain_;
        madeAgainLevels_ += static_cast<std::size_t>(std::max(depth_, 0));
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
    bool lastForeign_ = false;
    std::size_t madeAgain_ = 0;
    std::size_t madeAgainLevels_ = 0;
    const int p_ = nameOf("p");
    const int table_ = nameOf("table");
};

Nesting::Nesting() : tree_(std::make_unique<Tree>()) {}
Nesting::~Nesting() = default;
int Nesting::step(const Tag& tag) { return tree_->step(tag); }
void Nesting::text(std::string_view text) { tree_->text(text); }
int Nesting::depth() const { return tree_->depth(); }
bool Nesting::lastTagForeign() const { return tree_->lastTagForeign(); }
std::size_t Nesting::madeAgain() const { return tree_->madeAgain(); }
std::size_t Nesting::madeAgainLevels() const { return tree_->madeAgainLevels(); }

int nestingDepth(std::string_view html, int limit)
{
    Nesting nesting;
    int deepest = 0;
    forEachTag(
        html,
        [&](Tag& tag) {
            deepest = std::max(deepest, nesting.step(tag));
            tag.rawText = tag.rawText && !nesting.lastTagForeign();
            return deepest <= limit;
        },
        [&](std::string_view text) {
            nesting.text(text);
            deepest = std::max(deepest, nesting.depth());
        });
    return deepest;
}

bool nestsDeeperThan(std::string_view html, int limit) { return nestingDepth(html, limit) > limit; }

namespace {

// The levels an element of the parser's tree counts as the model counts
// them: one for each of svg's and math's; of HTML's, none for empty
// elements, paragraphs, items and a table's parts, four for a table, two for
// a list, none for the page, its head and body where the parser made them up.
int parsedLevels(const GumboNode& node)
{
    const GumboElement& element = node.v.element;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return 1;
    std::string name;
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        name = gumbo_normalized_tagname(element.tag);
    } else {
        GumboStringPiece original = element.original_tag;
        gumbo_tag_from_original_text(&original);
        for (std::size_t i = 0; i < original.length; ++i)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(original.data[i])));
    }
    static const std::set<std::string, std::less<>> none = {
        "area",    "base",  "basefont", "bgsound",  "br",     "col",    "embed", "frame", "hr",    "img",
        "input",   "keygen", "link",    "meta",     "param",  "source", "track", "wbr",   "script", "style",
        "textarea", "title", "xmp",     "iframe",   "noembed", "noframes", "p",    "li",    "dt",    "dd",
        "option", "optgroup", "td",     "th",       "tr",     "tbody",  "thead", "tfoot", "caption", "colgroup"};
    if (name == "html" || name == "head" || name == "body")
        return (node.parse_flags & GUMBO_INSERTION_IMPLIED) ? 0 : 1;
    if (none.count(name))
        return 0;
    if (name == "table")
        return 4;
    if (name == "ul" || name == "ol" || name == "dl" || name == "menu" || name == "dir")
        return 2;
    return 1;
}

// The parser's options but for its errors: it keeps the open elements'
// names with each, and 200,000 stray end tags 400 levels deep (800 KB) cost
// 2.8 s and 635 MB of them.
GumboOptions errorsUnkept()
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    return options;
}

} // namespace

int parsedNesting(std::string_view html)
{
    const GumboOptions options = errorsUnkept();
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    int deepest = 0;
    std::vector<std::pair<const GumboNode*, int>> pending{{output->root, 0}};
    while (!pending.empty()) {
        const auto [node, above] = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const int depth = above + parsedLevels(*node);
        deepest = std::max(deepest, depth);
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth);
    }
    gumbo_destroy_output(&options, output);
    return deepest;
}

} // namespace kit::detail

// The engine parses its pages through here: with the parser's defaults, as it
// asks, but for the error records no page shows.
extern "C" GumboOutput* gumbo_parse(const char* buffer)
{
    const GumboOptions options = kit::detail::errorsUnkept();
    return gumbo_parse_with_options(&options, buffer, std::strlen(buffer));
}
