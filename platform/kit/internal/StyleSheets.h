#pragma once

// Style sheets as the page engine's reader is given them, and what applying
// them may cost; internal to HtmlPage. The engine's headers stay in the .cpp.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace litehtml {
class element;
}

namespace kit::detail {

// A page's sheets hold at most this many "@media" blocks: the engine looks
// each rule's block up among all it has seen.
inline constexpr std::size_t kMostMediaBlocks = 512;

// Whether a list of media queries is one the engine reads safely: queries
// between commas, each words and groups in parentheses (without commas or
// other parentheses) apart by blanks. Its reader throws at a query ending
// in a '(' left open; a list that is not of this form is dropped, with what
// it holds, as a browser takes one it cannot read to match nothing.
bool plainMediaQueries(std::string_view list);

// A style sheet as the engine's reader is given it: read as rules and written
// back plain, without comments, in valid UTF-8, each rule a selector list and
// a block of declarations, "@media" blocks the only at-rules; "" when it
// nests them too deep.
std::string plainStyleSheet(std::string_view sheet);

// The selectors the engine makes of a page's sheet, given plain; past `most`
// (or refused) they count as most + 1. `mediaBlocksLeft` is spent as the
// sheet's "@media" blocks are.
std::size_t styleSelectors(std::string_view sheet, std::size_t most, std::size_t& mediaBlocksLeft);

// What a page's style sheets may still cost the engine to read and apply,
// spent rule by rule as they are written back for it.
class StyleAllowance {
public:
    // Made once the page's elements are all there.
    explicit StyleAllowance(const std::shared_ptr<litehtml::element>& root);
    ~StyleAllowance();
    StyleAllowance(const StyleAllowance&) = delete;
    StyleAllowance& operator=(const StyleAllowance&) = delete;

    // A sheet as the engine is given it: plain, less the rules it cannot
    // afford; a sheet that leaves rules out says how many in the log, with
    // the address of the `page` it is on.
    std::string plainSheet(std::string_view sheet, std::string_view page);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kit::detail
