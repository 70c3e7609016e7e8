#pragma once

#include <iterator>

namespace bench {

// Topic texts in the sandbox's manner: Chinese with full-width punctuation,
// digits and the odd Latin word.
inline const char* const kSentences[] = {
    "托朋友从龙井村带回来的明前茶，芽头很整齐。85度水温，玻璃杯下投，汤色嫩绿，豆花香很明显。",
    "在宜兴丁蜀镇的小店里淘的，卖家说是底槽清，容量大概120毫升。开壶用了豆腐和甘蔗，出水很顺。",
    "去年秋天种下的'果汁阳台'，今年四月第一茬花开了十几朵。心得：盆要大、光要足、春季每周一次薄肥。",
    "路线：龙井村—十里琅珰—云栖竹径—九溪烟树，全程约12公里，累计爬升500米。建议早上八点前出发。",
    "去年秋天腌的糖桂花终于派上用场：糯米粉和粘米粉7比3，加温水揉成絮状，过筛后铺一层糖桂花。",
    "一是早，日出前后半小时雾最浓；二是压曝光，宁暗勿亮；三是找前景，柳枝、游船、断桥都可以。",
    "大家今年都喝上新茶了吗？懂行的朋友帮忙看看？附一张白堤拍的，用的是iPhone，没有修图。",
    "周末约了几个朋友去满觉陇喝茶，顺便看看桂花开了没有，有一起的吗？人多可以拼车（7座SUV）。",
};
inline constexpr int kSentenceCount = static_cast<int>(std::size(kSentences));

} // namespace bench
