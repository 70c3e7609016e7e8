// Reply → records: the hot-topic feed as the sandbox sends it (its first
// page of topics, with the banners), read as the HTTP layer reads a reply
// body and mapped to its records, against a simdjson DOM parse of the same
// bytes in the same run; CPU time.
#include "bench/Ratios.h"

#include "app/service/entity/EntityDocument.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonDom.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"

#include "sandbox/Sandbox.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <string>

namespace {

std::size_t keep(char* data, std::size_t size, std::size_t count, void* into)
{
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

// The reply body, fetched once from a sandbox of this process as the home
// feed asks for it (banners included, the page size the service picks).
std::string fetchHotFeed()
{
    sandbox::Sandbox server;
    if (!server.start())
        return {};
    const std::string url = server.baseURL(sandbox::Service::Community) + "apppage/tribe_hot?is_contain_banner_topics=1";
    std::string body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200)
        body.clear();
    curl_easy_cleanup(easy);
    server.stop();
    return body;
}

const std::string& pageText()
{
    static const std::string text = fetchHotFeed();
    return text;
}

// Whether the body maps to a page with topics and banners; else the benchmark says why.
bool usable(benchmark::State& state)
{
    if (pageText().empty()) {
        state.SkipWithError("the sandbox sent no hot feed");
        return false;
    }
    return true;
}

// The reference: a DOM parse of the same bytes by a parser kept across runs.
void BM_SimdjsonDOM(benchmark::State& state)
{
    if (!usable(state))
        return;
    const simdjson::padded_string text(pageText());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        auto error = parser.parse(text).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonDOM);

// What a reply pays: the body read into a document, the records mapped from it.
void BM_ReplyToRecords(benchmark::State& state)
{
    if (!usable(state))
        return;
    std::string body = pageText();
    for (auto _ : state) {
        std::shared_ptr<const fnd::JsonDocument> document;
        fnd::parseJsonDocument(body, document);
        auto page = entity::make<ZTV2HomeEntity>(*document);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReplyToRecords);

// For comparison, the tree path replies took before: a full tree, then records from it.
void BM_ReplyToRecordsThroughTree(benchmark::State& state)
{
    if (!usable(state))
        return;
    const std::string& body = pageText();
    for (auto _ : state) {
        auto page = ZTV2HomeEntity::fromDictionary(fnd::Json::parse(body));
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReplyToRecordsThroughTree);

} // namespace

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (std::string text = pageText(); !text.empty()) {
        std::shared_ptr<const fnd::JsonDocument> document;
        fnd::parseJsonDocument(text, document);
        auto page = document ? entity::make<ZTV2HomeEntity>(*document) : nullptr;
        std::printf("hot-feed reply: %zu bytes, %zu topics, %zu banners\n", text.size(),
                    page ? page->topics.size() : 0, page ? page->banner_recommends.size() : 0);
    }
    const auto simdjson = bench::benchmarkNamed("BM_SimdjsonDOM", "simdjson DOM");
    return bench::runWithChecks(argc, argv, {{"hot-feed reply to records", "BM_ReplyToRecords", simdjson, 3.0}});
}
