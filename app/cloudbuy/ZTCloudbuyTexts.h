#pragma once

// Texts of the cloud-buy rows: a number drawn in another colour, either every
// run of digits or everything from a fixed character on; the rows' labels.

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Label;
}
struct ZTCloudbuyEntity;

namespace ZTCloudbuyTexts {

// A colour of six hexadecimal digits at alpha 1.
ui::Color hex(std::string_view code);
// A label in the system font of `size` and the colour `color`.
std::shared_ptr<ui::Label> label(double size, std::string_view color, ui::TextAlignment alignment);

// The orange of numbers and buttons ("ff5800").
ui::Color orange();

// "￥%0.2f" of a share count, one share being one yuan.
std::string shareMoney(std::int32_t shares);

// `text` in `color` with every run of digits (the pattern "[0-9]*") orange.
ui::AttributedString digitsInOrange(std::string_view text, const ui::Font& font, const ui::Color& color);
// `text` in `color` from its `from`-th character (UTF-16 units, from 0) on orange.
ui::AttributedString tailInOrange(std::string_view text, std::size_t from, const ui::Font& font,
                                  const ui::Color& color);
// A server time as the rows show it; empty when it is absent or does not read.
std::string shownTime(const std::optional<std::string>& time);
// "幸运云购码：%d", the code orange (from the seventh character on).
ui::AttributedString luckyCode(int code, const ui::Font& font, const ui::Color& color);
// The state tag over an issue's picture: "已揭晓" (status 3), "进行中..."
// (1) or "计算中...", 11-point white, its first line set in by 5 points.
ui::AttributedString stateTag(std::int32_t status);
// "获得者:%@" of the winner's nick, 11-point "333333" with "获得者:" in "aaaaaa".
ui::AttributedString winnerLine(const std::optional<std::string>& nick);

// The count and caption labels under the share bar of the codes header and the
// member's row: bought in orange, all in grey, free in blue over grey captions,
// left, centred and right.
void makeSaleCountLabels(std::shared_ptr<ui::Label>& readyCount, std::shared_ptr<ui::Label>& readyBuy,
                         std::shared_ptr<ui::Label>& allCount, std::shared_ptr<ui::Label>& allNeed,
                         std::shared_ptr<ui::Label>& remainCount, std::shared_ptr<ui::Label>& remain);

// The three counts under a share bar: bought, all and free shares.
std::array<std::string, 3> saleCounts(const ZTCloudbuyEntity& cloud);
// The counts under a share bar, into labels in this order: bought, all and
// free shares, then "已购" (or, with every share of a selling issue that has
// started booked, "已购(%d份未付款)" with the unpaid shares), "总需", "剩余".
void fillSaleCounts(const std::array<ui::Label*, 6>& labels, const ZTCloudbuyEntity& cloud, bool started = true);

} // namespace ZTCloudbuyTexts
