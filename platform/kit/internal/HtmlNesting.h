#pragma once

// A page's tags as the web view's checks walk them, and how deep its elements
// nest as the HTML parser builds its tree; internal to HtmlPage and WebView.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kit::detail {

// Where `needle` (ASCII, lower case, starting with '<') next occurs in
// `text` from `from`, its letters in any case.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from);

// The '>' that ends a tag whose attributes start at `from`: one inside a
// quoted attribute value does not.
std::size_t tagEnd(std::string_view html, std::size_t from);

struct Tag {
    std::string_view name; // lower case, at most 16 characters
    std::string_view attributes; // what follows the name, through the '>'
    bool closing = false;
    bool selfClosed = false;
    std::size_t end = 0; // just past its '>'
    // Its text is no markup: the walk passes over it. A start tag of an
    // element holding raw text, unless its visit says otherwise.
    bool rawText = false;
};

// Elements whose text is no markup.
bool holdsRawText(std::string_view name);

// Calls `visit` with each tag of the page in order until it returns false,
// and `text` with the page's text between them (as it is, entities and all).
// Comments are passed over, and so are the text and end tag of elements
// that hold raw text (Tag::rawText). A tag or comment left open ends the walk.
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
        // "/>" ends none of HTML's elements: their raw text starts all the same.
        tag.rawText = !tag.closing && holdsRawText(tag.name);
        if (!visit(tag))
            return;
        if (tag.rawText) {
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

    Nesting();
    ~Nesting();
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    // The depth after `tag`; text that follows lies that deep.
    int step(const Tag& tag);
    // Text reached: formatting elements closed before it open again.
    void text(std::string_view text);
    int depth() const;
    // Whether the last tag made an element of svg or math, whose text is
    // markup whatever its name (a <title>, a <style>).
    bool lastTagForeign() const;
    // The elements the parser has made of no tag so far: formatting elements
    // left open, opened again after the block that closed them, each time.
    std::size_t madeAgain() const;
    // How deep they lie, summed: the engine looks their styles up through
    // the levels above them as it does a tag's. A few formatting elements
    // left open over many paragraphs make few tags and many deep elements.
    std::size_t madeAgainLevels() const;

private:
    class Tree;
    std::unique_ptr<Tree> tree_;
};

// How deep elements of the page nest at most, as Nesting counts them; the
// walk stops once past `limit`.
int nestingDepth(std::string_view html, int limit = Nesting::kEndless);

// Whether elements of the page nest deeper than `limit`, as Nesting counts
// them: as the HTML parser builds its tree. The layout engine recurses per
// level and looks styles up through them: a page past the limit is refused.
bool nestsDeeperThan(std::string_view html, int limit);

// How deep the engine's HTML parser nests the page's elements, counted as
// Nesting counts levels, without recursion. The parser's own tree: where the
// model of it falls short, this does not; the model goes first, keeping from
// the parser pages that would make it work without end.
int parsedNesting(std::string_view html);

} // namespace kit::detail
