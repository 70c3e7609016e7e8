// A page of 20 topic rows as it arrives: records to cell frames, with texts
// never measured before (each page its own), against 1/50 of a 60 Hz frame.
#include "bench/Ratios.h"
#include "bench/SampleTexts.h"

#include "app/community/ZTV2TopicCellFrame.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::kSentenceCount;
using bench::kSentences;
// Also the stride of the number put in each text: r stays below kRows, so n * kRows + r never
// repeats. Page 2 holds 40 to 59, page 3 starts at 60.
constexpr int kRows = 20;

using Page = std::vector<std::shared_ptr<ZTTopicEntity>>;

// Page `n`: every text differs from every other page's.
Page makePage(long n)
{
    Page page;
    for (int r = 0; r < kRows; ++r) {
        auto t = std::make_shared<ZTTopicEntity>();
        t->title = "周末分享第" + std::to_string(n) + "期";
        std::string text = kSentences[(n + r) % kSentenceCount];
        text += "（" + std::to_string(n * kRows + r) + "）";
        // Rows 0, 3, ... 18 gain a second paragraph and rows 1, 5, ... 17 a longer last one; row 9
        // gets both.
        if (r % 3 == 0)
            text += std::string("\r\n") + kSentences[(n * 3 + r) % kSentenceCount];
        if (r % 4 == 1)
            text += kSentences[(n + 2 * r + 1) % kSentenceCount];
        t->content = std::move(text);
        // 0 to 3 images in turn, 30 a page.
        for (int i = 0; i < r % 4; ++i)
            t->images.push_back(std::make_shared<ZTImageEntity>());
        page.push_back(std::move(t));
    }
    return page;
}

void BM_TopicPageCellFrames(benchmark::State& state)
{
    // The library may call this function several times to settle its iteration count; a plain
    // local would start again at page 0 and repeat texts.
    static long next = 0; // pages stay fresh across the runs of the benchmark
    constexpr int kBatch = 128;
    std::vector<Page> pages;
    std::size_t at = 0;
    for (auto _ : state) {
        // Both are 0 at first, so the first pass fills the batch; after that, one pause serves 128
        // pages.
        if (at == pages.size()) {
            state.PauseTiming();
            pages.clear();
            for (int i = 0; i < kBatch; ++i)
                pages.push_back(makePage(next++));
            at = 0;
            state.ResumeTiming();
        }
        // Destroyed at the end of each pass, so freeing the frames is timed too.
        std::vector<std::shared_ptr<ZTV2TopicCellFrame>> frames;
        frames.reserve(kRows);
        for (const auto& topic : pages[at]) {
            auto frame = std::make_shared<ZTV2TopicCellFrame>();
            frame->setTopicEntity(topic);
            frames.push_back(std::move(frame));
        }
        benchmark::DoNotOptimize(frames);
        ++at;
    }
}
BENCHMARK(BM_TopicPageCellFrames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt picks its platform plugin while this is constructed, so the variable must be set before
    // it.
    QGuiApplication qt(argc, argv);
    // A 60 Hz frame is about 16.7 ms, which leaves a page some 0.33 ms, or 17 µs a row.
    return bench::runWithChecks(argc, argv,
                                {{"20 topic rows to cell frames", "BM_TopicPageCellFrames",
                                  bench::budget(bench::kFrame60Hz / 50, "1/50 of a 60 Hz frame"), 1.0}});
}
