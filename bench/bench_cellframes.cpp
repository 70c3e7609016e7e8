// A page of 20 topic rows as it arrives: records to cell frames, with texts
// never measured before (each page its own), against 1/50 of a 60 Hz frame.
#include "bench/Ratios.h"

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

// Topic texts in the sandbox's manner: Chinese with full-width punctuation,
// digits and the odd Latin word.
const char* const kSentences[] = {
    "托朋友从龙井村带回来的明前茶，芽头很整齐。85度水温，玻璃杯下投，汤色嫩绿，豆花香很明显。",
    "在宜兴丁蜀镇的小店里淘的，卖家说是底槽清，容量大概120毫升。开壶用了豆腐和甘蔗，出水很顺。",
    "去年秋天种下的'果汁阳台'，今年四月第一茬花开了十几朵。心得：盆要大、光要足、春季每周一次薄肥。",
    "路线：龙井村—十里琅珰—云栖竹径—九溪烟树，全程约12公里，累计爬升500米。建议早上八点前出发。",
    "去年秋天腌的糖桂花终于派上用场：糯米粉和粘米粉7比3，加温水揉成絮状，过筛后铺一层糖桂花。",
    "一是早，日出前后半小时雾最浓；二是压曝光，宁暗勿亮；三是找前景，柳枝、游船、断桥都可以。",
    "大家今年都喝上新茶了吗？懂行的朋友帮忙看看？附一张白堤拍的，用的是iPhone，没有修图。",
    "周末约了几个朋友去满觉陇喝茶，顺便看看桂花开了没有，有一起的吗？人多可以拼车（7座SUV）。",
};
constexpr int kSentenceCount = static_cast<int>(std::size(kSentences));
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
        if (r % 3 == 0)
            text += std::string("\r\n") + kSentences[(n * 3 + r) % kSentenceCount];
        if (r % 4 == 1)
            text += kSentences[(n + 2 * r + 1) % kSentenceCount];
        t->content = std::move(text);
        for (int i = 0; i < r % 4; ++i)
            t->images.push_back(std::make_shared<ZTImageEntity>());
        page.push_back(std::move(t));
    }
    return page;
}

void BM_TopicPageCellFrames(benchmark::State& state)
{
    static long next = 0; // pages stay fresh across the runs of the benchmark
    constexpr int kBatch = 128;
    std::vector<Page> pages;
    std::size_t at = 0;
    for (auto _ : state) {
        if (at == pages.size()) {
            state.PauseTiming();
            pages.clear();
            for (int i = 0; i < kBatch; ++i)
                pages.push_back(makePage(next++));
            at = 0;
            state.ResumeTiming();
        }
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
    QGuiApplication qt(argc, argv);
    return bench::runWithChecks(argc, argv,
                                {{"20 topic rows to cell frames", "BM_TopicPageCellFrames",
                                  bench::budget(bench::kFrame60Hz / 50, "1/50 of a 60 Hz frame"), 1.0}});
}
