// Goods search and the store's hot search words, as the account service
// answers them: a search-engine reply with "total" and "hits" (the goods are
// the store's, StoreState.h), and the hot words under "items". Sample data:
// data/search.json. Both answer JSON as text/html, as the account service
// does.

#include "sandbox/Routes.h"
#include "sandbox/Sandbox.h"
#include "sandbox/routes/Params.h"
#include "sandbox/routes/StoreState.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

namespace {

// Works byte by byte. In the C locale just A to Z change, so the bytes of Chinese text pass
// through and still match. tolower() needs a value that fits an unsigned char, and a plain char of
// UTF-8 text can be negative, hence the cast.
std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string textOf(const Json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Reply searchAnswer(Json body) { return Reply::jsonAsHTML(body); }

// goods points into the catalogue and owns nothing; price and sales are copied out so that the
// sort need not look them up in the JSON again.
struct Hit {
    const Json* goods;
    double score;
    std::int64_t priceFen;
    std::int64_t sales;
};

// Words of the keyword separated by blanks; every word must be found.
std::vector<std::string> words(const std::string& keyword)
{
    std::vector<std::string> out;
    std::string word;
    // The blank added at the end flushes the last word through the same branch as the others, and
    // runs of blanks give no empty words: "Red  cup" becomes "red" and "cup".
    for (char c : keyword + " ") {
        if (c == ' ') {
            if (!word.empty())
                out.push_back(lowered(word));
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

Reply search(const RecordedRequest& req, Sandbox& sb)
{
    const std::string keyword = req.param("keyword").value_or("");
    const auto wanted = words(keyword);
    if (wanted.empty())
        return searchAnswer(Json{{"code", 400}, {"message", "请输入搜索关键词"}, {"total", 0}, {"hits", Json::array()}});
    const std::string type = req.param("type").value_or("good");
    const std::string index = req.param("index").value_or(sb.data("search").value("index", "mall"));

    std::vector<Hit> hits;
    const Json& catalogue = sb.data("store");
    if (type == "good" && catalogue.is_object() && catalogue.contains("goods")) {
        for (const Json& g : catalogue["goods"]) {
            const std::string name = lowered(textOf(g, "name"));
            const std::string intro = lowered(textOf(g, "intro") + " " + textOf(g, "merchant"));
            double score = 0;
            bool all = true;
            // A wanted word adds 2 when the name has it, else 0.75 when the intro or merchant
            // does. Two words, one in the name and one in the intro, give 2.75; a word found in
            // neither drops the goods.
            for (const std::string& w : wanted) {
                const bool inName = name.find(w) != std::string::npos;
                const bool inIntro = intro.find(w) != std::string::npos;
                all = all && (inName || inIntro);
                score += inName ? 2.0 : inIntro ? 0.75 : 0;
            }
            if (!all)
                continue;
            // Sales order the near ties: 5000 a month add 0.5, while 20000 weigh as much as one
            // word found in the name.
            score += static_cast<double>(g.value("month_sales", 0)) / 10000.0;
            hits.push_back(Hit{&g, score, g.value("price_fen", 0LL), g.value("month_sales", 0LL)});
        }
    }
    const std::string sort = req.param("sort").value_or("");
    // An empty or unknown sort falls through to the score, highest first; stable sorting keeps the
    // catalogue's order among equals.
    std::stable_sort(hits.begin(), hits.end(), [&sort](const Hit& a, const Hit& b) {
        if (sort == "price_asc")
            return a.priceFen < b.priceFen;
        if (sort == "price_desc")
            return a.priceFen > b.priceFen;
        if (sort == "sales_desc" || sort == "month_sales_desc")
            return a.sales > b.sales;
        if (sort == "month_sales_asc")
            return a.sales < b.sales;
        return a.score > b.score;
    });

    // A negative skip starts at the first hit and a limit below 1 becomes 1.
    const long long skip = std::max(0LL, integerParam(req, "skip").value_or(0));
    const long long limit = std::max(1LL, integerParam(req, "limit").value_or(10));
    Json page = Json::array();
    for (long long i = skip; i < static_cast<long long>(hits.size()) && i < skip + limit; ++i) {
        const Hit& hit = hits[static_cast<std::size_t>(i)];
        // Cuts the score to three decimals without rounding: 2.1239 becomes 2123 and then 2.123.
        page.push_back(Json{{"score", static_cast<double>(static_cast<long long>(hit.score * 1000)) / 1000.0},
                            {"index", index},
                            {"type", "good"},
                            {"id", textOf(*hit.goods, "id")},
                            {"object", store::goodsReply(sb, *hit.goods)}});
    }
    Json body{{"code", 0}, {"message", ""}, {"total", static_cast<long long>(hits.size())}, {"hits", page}};
    if (req.param("debug").value_or("0") == "1")
        body["debug"] = Json{{"words", wanted}, {"index", index}, {"type", type}, {"sort", sort}};
    return searchAnswer(body);
}

Reply hotWords(const RecordedRequest& req, Sandbox& sb)
{
    const Json& data = sb.data("search");
    const std::string objectType = req.param("object_type").value_or("");
    Json items = Json::array();
    for (const char* list : {"hot_words", "other_words"})
        if (data.is_object() && data.contains(list))
            for (const Json& word : data[list])
                if (objectType.empty() || textOf(word, "object_type") == objectType)
                    items.push_back(word);
    // Counted before the limit is applied, so total tells how many words matched.
    const long long total = static_cast<long long>(items.size());
    // The limit must be below the total, as begin() plus a larger number would lie past the end; a
    // missing, zero or negative limit keeps the whole list.
    if (auto limit = integerParam(req, "limit"); limit && *limit > 0 && *limit < total)
        items.erase(items.begin() + *limit, items.end());
    return searchAnswer(Json{{"code", 0}, {"message", ""}, {"total", total}, {"items", items}});
}

} // namespace

void installSearchRoutes(Sandbox& sandbox)
{
    sandbox.route(Service::Account, "GET", "search", search);
    sandbox.route(Service::Account, "GET", "datamining/stat", hotWords);
}

} // namespace sandbox
