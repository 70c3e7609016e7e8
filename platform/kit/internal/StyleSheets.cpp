#include "platform/kit/internal/StyleSheets.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

#include <litehtml.h>

#include <algorithm>

#include <cctype>
#include <cstdint>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace kit::detail {

namespace {

// ---- Style sheets as the engine is given them
//
// The engine's reader (css::parse_stylesheet) stalls or works in passes on
// text it was not written for: its loop that drops comments restarts from the
// sheet's start after each drop and, for a "/*" never closed that sits second,
// drops nothing and spins for ever; a rule whose first '}' comes before its
// '{' makes it read the rest of the sheet as that rule's declarations, and
// then again for the next rule. So it is only ever given sheets written back
// here: no "/*" anywhere (its comment loop finds none and ends at once),
// valid UTF-8, braces balanced, each rule a selector list without braces and
// a block of declarations without braces, "@media" blocks the only at-rules.
// Reading that, each of its steps moves past one rule.

constexpr std::string_view kSheetBlanks = " \n\r\t\f";
// "@media" blocks nest at most this deep; a sheet nesting deeper is refused.
constexpr int kDeepestMedia = 16;
// A selector of more parts is dropped: the engine's reading of one takes
// time and memory that grow with the cube of its parts.
constexpr std::size_t kMostSelectorParts = 16;

// Reads a sheet as the CSS syntax tokenizes one and writes it so that only
// the braces that open and close blocks, and the ';' that end declarations
// and at-rules, are left as such: the engine's reader and SheetWriter take
// every brace and ';' for one. Comments are dropped. In a string, an unquoted
// url(), an escape or within brackets ('(' and '[', nesting), a brace or
// ';' is written as an escape of itself, which both pass over as any other
// text. A string a line break ends, and a string, url or bracket the sheet
// leaves open, is closed; a '\' at the sheet's end is dropped; a '*' the drop
// of a comment leaves after a '/' is kept apart from it. No "/*" is left.
class SheetSyntax {
public:
    explicit SheetSyntax(std::string_view text) : text_(text) { kept_.reserve(text.size()); }

    std::string written() &&
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '/' && ahead(1) == '*') {
                const std::size_t end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else if (c == '"' || c == '\'') {
                string(c);
            } else if (c == '\\') {
                escape();
            } else if (c == '(' && urlFollows()) {
                url();
            } else if (c == '(' || c == '[') {
                brackets_ += c;
                kept_ += c;
                ++at_;
            } else if ((c == ')' || c == ']') && !brackets_.empty() && brackets_.back() == (c == ')' ? '(' : '[')) {
                brackets_.pop_back();
                kept_ += c;
                ++at_;
            } else if (!brackets_.empty() && hidden(c)) {
                kept_ += longEscape(c);
                ++at_;
            } else {
                put(c);
                ++at_;
            }
        }
        for (auto open = brackets_.rbegin(); open != brackets_.rend(); ++open)
            kept_ += *open == '(' ? ')' : ']';
        return std::move(kept_);
    }

private:
    static bool hidden(char c) { return c == '{' || c == '}' || c == ';'; }
    static bool lineBreak(char c) { return c == '\n' || c == '\r' || c == '\f'; }
    static bool hexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

    // Outside strings and escapes a brace or ';' is written in six digits,
    // which no blank has to end: SheetWriter runs blanks together.
    static std::string_view longEscape(char c)
    {
        return c == '{' ? "\\00007b" : c == '}' ? "\\00007d" : "\\00003b";
    }

    char ahead(std::size_t n) const { return at_ + n < text_.size() ? text_[at_ + n] : '\0'; }

    void put(char c)
    {
        if (c == '*' && !kept_.empty() && kept_.back() == '/')
            kept_ += ' ';
        kept_ += c;
    }

    // Within a string or url: a brace, ';' or a '*' after a '/' as an escape.
    void putQuoted(char c)
    {
        if (hidden(c) || (c == '*' && !kept_.empty() && kept_.back() == '/'))
            kept_ += c == '{' ? "\\7b " : c == '}' ? "\\7d " : c == ';' ? "\\3b " : "\\2a ";
        else
            kept_ += c;
    }

    // An escape's '\' and what it escapes, at at_ (on the '\'); a hex escape
    // with its digits and the one blank that may end them.
    void escapeBody(bool quoted)
    {
        ++at_;
        if (hexDigit(text_[at_])) {
            kept_ += '\\';
            for (int n = 0; n < 6 && at_ < text_.size() && hexDigit(text_[at_]); ++n)
                kept_ += text_[at_++];
            if (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || lineBreak(text_[at_]))) {
                const bool crlf = text_[at_] == '\r' && ahead(1) == '\n';
                kept_ += text_.substr(at_, crlf ? 2 : 1);
                at_ += crlf ? 2 : 1;
            }
        } else if (quoted && (hidden(text_[at_]) || text_[at_] == '*')) {
            putQuoted(text_[at_++]);
        } else if (hidden(text_[at_])) {
            kept_ += longEscape(text_[at_++]);
        } else {
            kept_ += '\\';
            kept_ += text_[at_++];
        }
    }

    void escape()
    {
        if (at_ + 1 == text_.size()) {
            ++at_;
        } else if (lineBreak(ahead(1))) {
            kept_ += '\\'; // no escape: a '\' alone, then the line break
            ++at_;
        } else {
            escapeBody(false);
        }
    }

    // A string through its closing quote, or up to a line break or the end.
    void string(char quote)
    {
        kept_ += quote;
        for (++at_; at_ < text_.size() && text_[at_] != quote && !lineBreak(text_[at_]);) {
            if (text_[at_] != '\\') {
                putQuoted(text_[at_++]);
            } else if (at_ + 1 == text_.size()) {
                ++at_;
            } else if (lineBreak(ahead(1))) {
                // A line break escaped goes on with the string.
                const bool crlf = ahead(1) == '\r' && ahead(2) == '\n';
                kept_ += text_.substr(at_, crlf ? 3 : 2);
                at_ += crlf ? 3 : 2;
            } else {
                escapeBody(true);
            }
        }
        kept_ += quote;
        at_ += at_ < text_.size() && text_[at_] == quote ? 1 : 0;
    }

    // Whether the '(' at at_ starts an unquoted url: after the name "url".
    bool urlFollows() const
    {
        const std::size_t n = kept_.size();
        if (n < 3 || fnd::asciiLowercase(kept_.substr(n - 3)) != "url")
            return false;
        if (n > 3) {
            const char before = kept_[n - 4];
            if (std::isalnum(static_cast<unsigned char>(before)) || before == '-' || before == '_' || before == '\\' ||
                (before & 0x80))
                return false;
        }
        std::size_t i = at_ + 1;
        while (i < text_.size() && kSheetBlanks.find(text_[i]) != std::string_view::npos)
            ++i;
        return i == text_.size() || (text_[i] != '"' && text_[i] != '\'');
    }

    // An unquoted url through its ')' (or the end); a quote or blank in it
    // makes it one the syntax reads as bad, through its ')' all the same.
    void url()
    {
        kept_ += '(';
        for (++at_; at_ < text_.size() && text_[at_] != ')';) {
            if (text_[at_] != '\\')
                putQuoted(text_[at_++]);
            else if (at_ + 1 == text_.size())
                ++at_;
            else
                escapeBody(true);
        }
        kept_ += ')';
        at_ += at_ < text_.size() ? 1 : 0;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string kept_;
    std::string brackets_; // those open, the innermost last
};

// A sheet's text as valid UTF-8 (a broken byte or NUL reads as U+FFFD), read
// and written as SheetSyntax does.
std::string sheetText(std::string_view sheet)
{
    std::string valid;
    valid.reserve(sheet.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < sheet.size();) {
        const std::size_t length = fnd::utf8SequenceAt(sheet, i, cp);
        if (length == 0 || cp == 0)
            valid += "\xEF\xBF\xBD";
        else
            valid.append(sheet, i, length);
        i += std::max<std::size_t>(length, 1);
    }
    return SheetSyntax(valid).written();
}

// Calls `piece` with each selector of a list as the engine splits one: at
// every ',' outside double quotes (parentheses and single quotes keep none).
template <typename Piece>
void forEachSelector(std::string_view list, Piece&& piece)
{
    std::size_t begin = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] == '"')
            quoted = !quoted;
        if (i == list.size() || (list[i] == ',' && !quoted)) {
            piece(list.substr(begin, i - begin));
            begin = i + 1;
        }
    }
}

std::string_view trimmedSheetText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kSheetBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSheetBlanks) + 1 - first);
}

// Whether a selector list closes every string and bracket it opens and
// ends in no lone '\'.
bool closedSelectors(std::string_view list)
{
    std::string brackets;
    char quote = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '\\') {
            if (++i == list.size())
                return false;
        } else if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            brackets += c;
        } else if (c == ')' || c == ']') {
            if (brackets.empty() || brackets.back() != (c == ')' ? '(' : '['))
                return false;
            brackets.pop_back();
        }
    }
    return quote == 0 && brackets.empty();
}

// A rule's selector list as the engine is given it: blanks run together as
// one space, and selectors that are blank or of more than
// kMostSelectorParts parts (compounds between combinators) left out; `count`
// gains the selectors kept. The engine splits a list at commas inside
// brackets and strings too ("p:not(.a, .b)"), so a selector left out may
// be one half of such a pair: when what is left no longer closes its
// brackets and strings, the rule goes whole, or read again it would hold
// the rest of the sheet.
std::string plainSelectors(std::string_view list, std::size_t& count)
{
    std::string spaced;
    for (char c : trimmedSheetText(list)) {
        const bool blank = kSheetBlanks.find(c) != std::string_view::npos;
        if (!blank || spaced.back() != ' ')
            spaced += blank ? ' ' : c;
    }
    std::string kept;
    std::size_t selectors = 0;
    forEachSelector(spaced, [&](std::string_view selector) {
        selector = trimmedSheetText(selector);
        std::size_t parts = 1;
        for (std::size_t i = 1; i < selector.size(); ++i)
            parts += std::string_view(" >+~").find(selector[i]) != std::string_view::npos &&
                     std::string_view(" >+~").find(selector[i - 1]) == std::string_view::npos;
        if (selector.empty() || parts > kMostSelectorParts)
            return;
        if (!kept.empty())
            kept += ',';
        kept += selector;
        ++selectors;
    });
    if (!closedSelectors(kept))
        return {};
    count += selectors;
    return kept;
}

// A sheet written back plain, and what the engine makes of it.
struct PlainSheet {
    std::string text;
    std::size_t selectors = 0;
    bool refused = false; // nested too deep: nothing of it is given
};

// Reads a sheet (sheetText, whose every brace marks a block as the engine's
// reader takes it) as rules, and writes it back plain:
// an at-rule other than "@media" is dropped, with its block; a '}' that
// closes nothing is dropped with the rule it falls in; a block inside a
// rule's declarations is dropped with the declaration it starts; a block
// left open ends with the sheet. `keep` is asked of each rule (its selector
// list and declarations), and a rule it refuses is left out.
class SheetWriter {
public:
    using Keep = std::function<bool(std::string_view selectors, std::string_view declarations)>;

    SheetWriter(std::string_view text, std::size_t& mediaBlocksLeft, const Keep& keep)
        : text_(text), mediaBlocksLeft_(mediaBlocksLeft), keep_(keep)
    {
    }

    PlainSheet write() &&
    {
        rules(0);
        if (sheet_.refused)
            sheet_ = {.refused = true};
        return std::move(sheet_);
    }

private:
    // The rules of a block (or the sheet) through its '}' (or the end).
    void rules(int depth)
    {
        for (;;) {
            at_ = std::min(text_.find_first_not_of(kSheetBlanks, at_), text_.size());
            if (at_ == text_.size())
                return;
            if (text_[at_] == '}') {
                ++at_;
                if (depth > 0)
                    return;
                continue;
            }
            if (text_[at_] == '@') {
                atRule(depth);
                if (sheet_.refused)
                    return;
                continue;
            }
            const std::string_view list = upTo("{}");
            if (at_ == text_.size() || text_[at_] == '}')
                continue;
            ++at_;
            const std::string declarations = block();
            std::size_t count = 0;
            const std::string selectors = plainSelectors(list, count);
            if (count == 0 || (keep_ && !keep_(selectors, declarations)))
                continue;
            sheet_.selectors += count;
            sheet_.text += selectors + '{' + declarations + "}\n";
        }
    }

    void atRule(int depth)
    {
        const std::string_view prelude = upTo("{;}");
        if (at_ == text_.size() || text_[at_] != '{') {
            at_ += at_ < text_.size() && text_[at_] == ';' ? 1 : 0;
            return;
        }
        const auto nameChar = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || (c & 0x80);
        };
        const bool media = prelude.size() >= 6 && fnd::asciiLowercase(std::string(prelude.substr(1, 5))) == "media" &&
                           (prelude.size() == 6 || !nameChar(prelude[6]));
        // The engine takes the condition from the seventh character on.
        const std::string_view condition = media ? trimmedSheetText(prelude.substr(6)) : std::string_view();
        if (!media || mediaBlocksLeft_ == 0 || !plainMediaQueries(condition)) {
            skipBlock();
            return;
        }
        if (depth == kDeepestMedia) {
            sheet_.refused = true;
            return;
        }
        --mediaBlocksLeft_;
        ++at_;
        sheet_.text += "@media " + std::string(condition) + " {";
        rules(depth + 1);
        sheet_.text += "}\n";
    }

    // A rule's declarations, after its '{', through its '}' (or the end).
    std::string block()
    {
        std::string declarations;
        for (;;) {
            declarations += upTo("{}");
            if (at_ == text_.size())
                break;
            if (text_[at_] == '}') {
                ++at_;
                break;
            }
            // Its declarations end with their last ';': what follows starts the block.
            const std::size_t semicolon = declarations.rfind(';');
            declarations.resize(semicolon == std::string::npos ? 0 : semicolon + 1);
            skipBlock();
        }
        return declarations;
    }

    // Passes a block from its '{' through its matching '}' (or the end).
    void skipBlock()
    {
        for (std::size_t depth = 0; at_ < text_.size();) {
            const std::size_t brace = std::min(text_.find_first_of("{}", at_), text_.size());
            at_ = std::min(brace + 1, text_.size());
            if (brace < text_.size() && (text_[brace] == '{' ? ++depth : --depth) == 0)
                return;
        }
    }

    // The text up to the first of `stops` (or the end), which reading stops at.
    std::string_view upTo(std::string_view stops)
    {
        const std::size_t from = at_;
        at_ = std::min(text_.find_first_of(stops, at_), text_.size());
        return text_.substr(from, at_ - from);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t& mediaBlocksLeft_;
    const Keep& keep_;
    PlainSheet sheet_;
};

PlainSheet writePlain(std::string_view sheet, std::size_t& mediaBlocksLeft, const SheetWriter::Keep& keep = {})
{
    const std::string text = sheetText(sheet);
    return SheetWriter(text, mediaBlocksLeft, keep).write();
}

} // namespace

bool plainMediaQueries(std::string_view list)
{
    if (list.find_first_not_of(kSheetBlanks) == std::string_view::npos)
        return true;
    std::size_t items = 0;
    for (std::size_t i = 0; i <= list.size();) {
        if (i == list.size() || list[i] == ',') {
            if (items == 0)
                return false; // an empty query
            items = 0;
            ++i;
        } else if (kSheetBlanks.find(list[i]) != std::string_view::npos) {
            ++i;
        } else if (list[i] == '(') {
            const std::size_t close = list.find_first_of("(),", i + 1);
            if (close == std::string_view::npos || list[close] != ')')
                return false;
            i = close + 1;
            ++items;
        } else {
            const std::size_t end = std::min(list.find_first_of(" \n\r\t\f(),", i), list.size());
            if (end < list.size() && list[end] == ')')
                return false;
            i = end;
            ++items;
        }
    }
    return true;
}

std::string plainStyleSheet(std::string_view sheet)
{
    std::size_t mediaBlocks = kMostMediaBlocks;
    return writePlain(sheet, mediaBlocks).text;
}

std::size_t styleSelectors(std::string_view sheet, std::size_t most, std::size_t& mediaBlocksLeft)
{
    const PlainSheet plain = writePlain(sheet, mediaBlocksLeft);
    return plain.refused ? most + 1 : std::min(plain.selectors, most + 1);
}

// An element the engine matches selectors against, in document order: where
// its parent and previous sibling element are, and its place among its
// parent's children (elements, words and spaces), which the engine passes
// over to reach it from a sibling.
struct MatchedElement {
    litehtml::element* element = nullptr;
    std::ptrdiff_t parent = -1;
    std::ptrdiff_t previous = -1;
    double place = 0;
};

namespace {

// What applying a page's style sheets may cost the engine, in units of about
// one call of its matching (some 25 ns): a tenth of a second or so.
constexpr double kStyleWork = 4e6;
// What reading a selector of n parts costs the engine, in those units:
// kSelectorReading + n * n * kSelectorPartReading.
constexpr double kSelectorReading = 150;
constexpr double kSelectorPartReading = 8;
// What applying a rule to an element it matches costs the engine, in those
// units: it reads the rule's declarations again for each.
constexpr double kApplying = 64;
constexpr double kApplyingPerByte = 8;
// A tap matches again, at each element, every rule applied to it: once for
// each of the four events it makes (over, down, up, leave).
constexpr double kMatchesPerTap = 4;

// What trying a compound on an element costs the engine, in those units: a
// pseudo-class's argument is read again at every try, what lies within
// brackets in it again for each level.
double compoundWeight(const litehtml::css_element_selector& compound)
{
    double bytes = static_cast<double>(compound.m_tag.size()), reading = 0;
    for (const auto& attribute : compound.m_attrs) {
        bytes += static_cast<double>(attribute.attribute.size() + attribute.val.size());
        for (const auto& name : attribute.class_val)
            bytes += static_cast<double>(name.size());
        if (attribute.condition != litehtml::select_pseudo_class)
            continue;
        double depth = 1;
        for (char c : attribute.val) {
            depth += c == '(' ? 1 : c == ')' && depth > 1 ? -1 : 0;
            reading += 2 * depth;
        }
    }
    return 1 + bytes / 32 + reading;
}

std::vector<MatchedElement> matchedElements(const litehtml::element::ptr& root)
{
    std::vector<MatchedElement> elements;
    std::vector<std::ptrdiff_t> lastChild;
    // Depth first without recursion, children in order.
    std::vector<std::tuple<litehtml::element::ptr, std::ptrdiff_t, int>> pending;
    if (root)
        pending.emplace_back(root, -1, 0);
    while (!pending.empty()) {
        auto [element, parent, place] = std::move(pending.back());
        pending.pop_back();
        if (!dynamic_cast<const litehtml::html_tag*>(element.get()))
            continue;
        const auto index = static_cast<std::ptrdiff_t>(elements.size());
        elements.push_back({element.get(), parent, parent < 0 ? -1 : lastChild[parent], double(place)});
        lastChild.push_back(-1);
        if (parent >= 0)
            lastChild[parent] = index;
        for (int i = static_cast<int>(element->get_children_count()); i-- > 0;)
            pending.emplace_back(element->get_child(i), index, i);
    }
    return elements;
}

// What applying `selector` to `elements` costs the engine at most, in those
// units: the calls of its matching, and for each element it matches,
// `applying` and its matching there again at a tap. The engine tries the selector's last compound on every element
// and, where that matches, the compounds before it on each ancestor (or
// previous sibling) in turn, from each of those again, without remembering:
// the calls multiply with every combinator on a deep page. `matches`: where
// each compound matches, its last first, as the engine matches them; none:
// as though each matched everywhere.
double styleWork(const std::vector<MatchedElement>& elements, const litehtml::css_selector& selector, double applying,
                 const std::vector<const std::vector<char>*>* matches)
{
    std::vector<const litehtml::css_selector*> chain; // its last compound first
    bool pseudo = false;
    for (const litehtml::css_selector* part = &selector; part; part = part->m_left.get()) {
        chain.push_back(part);
        for (const auto& attribute : part->m_right.m_attrs)
            pseudo = pseudo || attribute.condition == litehtml::select_pseudo_class;
    }
    const auto tried = [matches](std::size_t i, std::size_t level) { return !matches || (*(*matches)[level])[i]; };
    // For each element, the compounds so far: the calls trying them there
    // takes and whether they match there; and the sums of both over its
    // ancestors and over its previous siblings.
    const std::size_t count = elements.size();
    std::vector<double> calls(count, compoundWeight(chain.back()->m_right)), nextCalls(count);
    std::vector<double> aboveCalls(count), beforeCalls(count);
    std::vector<char> match(count), nextMatch(count), aboveMatch(count), beforeMatch(count);
    for (std::size_t i = 0; i < count; ++i)
        match[i] = tried(i, chain.size() - 1);
    for (std::size_t level = chain.size() - 1; level-- > 0;) {
        const litehtml::css_selector& part = *chain[level];
        const double own = compoundWeight(part.m_right);
        for (std::size_t i = 0; i < count; ++i) {
            const MatchedElement& e = elements[i];
            double tries = 0;
            bool reached = false;
            if (e.parent >= 0) {
                const auto parent = static_cast<std::size_t>(e.parent);
                aboveCalls[i] = calls[parent] + aboveCalls[parent];
                aboveMatch[i] = match[parent] || aboveMatch[parent];
                if (e.previous >= 0) {
                    const auto previous = static_cast<std::size_t>(e.previous);
                    beforeCalls[i] = calls[previous] + beforeCalls[previous];
                    beforeMatch[i] = match[previous] || beforeMatch[previous];
                }
                switch (part.m_combinator) {
                case litehtml::combinator_descendant:
                    tries = aboveCalls[i], reached = aboveMatch[i];
                    break;
                case litehtml::combinator_child:
                    tries = calls[parent], reached = match[parent];
                    break;
                case litehtml::combinator_adjacent_sibling:
                    tries = e.place + 1 + (e.previous < 0 ? 0 : calls[static_cast<std::size_t>(e.previous)]);
                    reached = e.previous >= 0 && match[static_cast<std::size_t>(e.previous)];
                    break;
                case litehtml::combinator_general_sibling:
                    tries = e.place + 1 + beforeCalls[i], reached = beforeMatch[i];
                    break;
                }
            }
            const bool matched = tries > 0 && tried(i, level);
            nextCalls[i] = own + (matched ? tries : 0);
            nextMatch[i] = matched && reached;
        }
        std::swap(calls, nextCalls);
        std::swap(match, nextMatch);
    }
    double total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += calls[i] + (match[i] ? applying + kMatchesPerTap * calls[i] : 0);
    // Where a pseudo-class matched, the engine matches the selector again with it.
    return pseudo ? 2 * total : total;
}

} // namespace

struct StyleAllowance::Impl {
    explicit Impl(const litehtml::element::ptr& root) : elements_(matchedElements(root)) {}

    std::string plainSheet(std::string_view sheet, std::string_view page)
    {
        std::size_t rules = 0, dropped = 0;
        const SheetWriter::Keep keep = [&](std::string_view selectors, std::string_view declarations) {
            ++rules;
            const bool kept = afford(selectors, declarations);
            dropped += kept ? 0 : 1;
            return kept;
        };
        std::string plain = writePlain(sheet, mediaBlocksLeft_, keep).text;
        ++sheets_;
        if (dropped > 0)
            fnd::logInfo("web page " + (page.empty() ? std::string("without an address") : fnd::redactURL(page)) +
                         ": style sheet " + std::to_string(sheets_) + " leaves out " + std::to_string(dropped) +
                         " of its " + std::to_string(rules) + " rules, past what applying the page's styles may cost");
        return plain;
    }

    // Working a rule's cost out is work too (`ours`), spent whether the rule
    // is kept or not: its selectors read, the bound that takes every
    // compound as matching and, where that is well above what matching them
    // costs, the compounds matched (each once for the page).
    bool afford(std::string_view list, std::string_view declarations)
    {
        double ours = 0, engines = 0;
        const double elements = static_cast<double>(elements_.size());
        const double applying = kApplying + kApplyingPerByte * static_cast<double>(declarations.size());
        litehtml::string_vector selectors;
        litehtml::split_string(std::string(list), selectors, ",");
        for (const std::string& text : selectors) {
            if (ours + engines > left_)
                break;
            litehtml::css_selector selector(nullptr, "");
            const bool read = selector.parse(text);
            std::vector<const litehtml::css_element_selector*> compounds; // the last first
            double checks = 0;
            for (const litehtml::css_selector* part = &selector; part; part = part->m_left.get()) {
                compounds.push_back(&part->m_right);
                checks += matches_.count(keyOf(part->m_right)) ? 0 : elements * compoundWeight(part->m_right);
            }
            const double parts = static_cast<double>(compounds.size());
            const double reading = kSelectorReading + parts * parts * kSelectorPartReading;
            ours += reading + elements * parts / 4;
            engines += reading;
            if (!read)
                continue;
            const double most = styleWork(elements_, selector, applying, nullptr);
            if (most <= 4 * checks) {
                engines += most;
                continue;
            }
            if (ours + engines + checks > left_)
                return refuse(ours);
            ours += checks;
            std::vector<const std::vector<char>*> matches;
            for (const auto* compound : compounds)
                matches.push_back(&matchesOf(*compound));
            engines += styleWork(elements_, selector, applying, &matches);
        }
        if (ours + engines > left_)
            return refuse(ours);
        left_ -= ours + engines;
        return true;
    }

    bool refuse(double ours)
    {
        left_ -= ours;
        return false;
    }

    // A compound as the text of its parts, each after its length.
    static std::string keyOf(const litehtml::css_element_selector& compound)
    {
        std::string key;
        const auto part = [&key](const std::string& text) { key += std::to_string(text.size()) + ':' + text; };
        part(compound.m_tag);
        for (const auto& attribute : compound.m_attrs) {
            key += std::to_string(attribute.condition);
            part(attribute.attribute);
            part(attribute.val);
        }
        return key;
    }

    // Where a compound matches, as the engine tries it first (pseudo-classes aside).
    const std::vector<char>& matchesOf(const litehtml::css_element_selector& compound)
    {
        auto [kept, fresh] = matches_.try_emplace(keyOf(compound));
        if (fresh) {
            kept->second.reserve(elements_.size());
            for (const MatchedElement& e : elements_)
                kept->second.push_back(e.element->select(compound, false) != litehtml::select_no_match);
        }
        return kept->second;
    }

    std::vector<MatchedElement> elements_;
    std::unordered_map<std::string, std::vector<char>> matches_; // by compound
    double left_ = kStyleWork;
    std::size_t mediaBlocksLeft_ = kMostMediaBlocks;
    std::size_t sheets_ = 0; // read so far
};

StyleAllowance::StyleAllowance(const std::shared_ptr<litehtml::element>& root) : impl_(std::make_unique<Impl>(root)) {}

StyleAllowance::~StyleAllowance() = default;

std::string StyleAllowance::plainSheet(std::string_view sheet, std::string_view page)
{
    return impl_->plainSheet(sheet, page);
}

} // namespace kit::detail
