// How deep a page nests, as the web view's model of the HTML parser counts
// it, against the tree the engine's own parser (gumbo) builds of the page.
#include "platform/kit/internal/HtmlNesting.h"
#include "platform/kit/internal/HtmlPage.h"

#include <gtest/gtest.h>

#include <gumbo.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace html_nesting {

std::string read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pages the fuzz target for pages starts from, as the parser builds
// them: the model, which keeps pages that would make the parser work without
// end from it, counts none shallower than its tree. It may count one deeper
// by a table's levels: what a table holds outside its cells, the parser
// moves before it, and an element a formatting end tag moves lies where it
// was until then.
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
        const int model = kit::detail::nestingDepth(html), tree = kit::detail::parsedNesting(html);
        EXPECT_GE(model, tree) << file.filename();
        EXPECT_LE(model, tree + 4) << file.filename();
    }
}

// The parses handed back to the parser, as the engine hands back its own
// once it has made its elements of one: how many, and the error records
// they held.
struct ParsesDone {
    int parses = 0;
    unsigned errors = 0;
};
ParsesDone parsesDone;

// The engine's parse keeps no record of a page's errors, each of which
// holds the names of the elements open at it: stray end tags deep down would
// cost memory by the gigabyte. Such a page's parse, under the parser's
// defaults, holds a record for each; the one the engine makes as it loads
// the page holds none.
TEST(HtmlNesting, TheEnginesParseKeepsNoErrorRecords)
{
    std::string html = "<html><body>";
    for (int i = 0; i < 100; ++i)
        html += "<div>";
    for (int i = 0; i < 1000; ++i)
        html += "</x>";
    html += "<p>end</p>";
    GumboOutput* defaults = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    EXPECT_GE(defaults->errors.length, 1000u);
    gumbo_destroy_output(&kGumboDefaultOptions, defaults);

    parsesDone = {};
    const kit::detail::HtmlPage page(html, "http://pages.invalid/", {});
    EXPECT_GE(parsesDone.parses, 1);
    EXPECT_EQ(parsesDone.errors, 0u);
}

} // namespace html_nesting

// Counts what each parse handed back held, then hands it on to the parser.
extern "C" void gumbo_destroy_output(const GumboOptions* options, GumboOutput* output)
{
    using Destroy = void (*)(const GumboOptions*, GumboOutput*);
    static const auto parsers = reinterpret_cast<Destroy>(::dlsym(RTLD_NEXT, "gumbo_destroy_output"));
    ++html_nesting::parsesDone.parses;
    html_nesting::parsesDone.errors += output->errors.length;
    parsers(options, output);
}
