// How deep a page nests, as the web view's model of the HTML parser counts
// it, against the tree the engine's own parser (gumbo) builds of the page.
#include "platform/kit/internal/HtmlNesting.h"

#include <gtest/gtest.h>

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace html_nesting {

// The levels an element of the parser's tree counts as the model counts
// them: one for each of svg's and math's; of HTML's, none for empty
// elements, paragraphs, items and a table's parts, four for a table, two for
// a list, none for the page, its head and body where the parser made them up.
int levels(const GumboNode& node)
{
    const GumboElement& element = node.v.element;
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
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return 1;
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

// The deepest element of the parser's tree, its levels counted as above.
int treeDepth(const std::string& html)
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    int deepest = 0;
    std::vector<std::pair<const GumboNode*, int>> pending{{output->root, 0}};
    while (!pending.empty()) {
        const auto [node, above] = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const int depth = above + levels(*node);
        deepest = std::max(deepest, depth);
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth);
    }
    gumbo_destroy_output(&options, output);
    return deepest;
}

std::string read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pages the fuzz target for pages starts from, as the parser builds
// them: the model never counts a page shallower than its tree, or the engine
// would meet pages past the bound. It may count one deeper by a table's
// levels: what a table holds outside its cells, the parser moves before it,
// and an element a formatting end tag moves lies where it was until then.
TEST(HtmlNesting, CountsTheFuzzSeedsAsDeepAsTheParsersTreeOrATablesLevelsDeeper)
{
    const std::filesystem::path seeds = PLUMGROVE_PAGE_SEEDS;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(seeds))
        if (entry.is_regular_file() && entry.path().filename() != "skip.txt")
            files.push_back(entry.path());
    ASSERT_FALSE(files.empty()) << seeds;
    for (const auto& file : files) {
        const std::string html = read(file);
        const int model = kit::detail::nestingDepth(html), tree = treeDepth(html);
        EXPECT_GE(model, tree) << file.filename();
        EXPECT_LE(model, tree + 4) << file.filename();
    }
}

} // namespace html_nesting
