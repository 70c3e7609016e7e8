/*
 * Builds the strings, attributed texts and labels that the cloud-buy rows share. The two-coloured
 * texts start with one colour over the whole text and then lay a second one over part of it, found
 * by pattern in digitsInOrange and by position in the others. For the sale counts, saleCounts
 * formats the numbers and fillSaleCounts writes them with their captions into labels the caller
 * holds. Nothing is kept between calls except the compiled digit pattern.
 */
#include "app/cloudbuy/ZTCloudbuyTexts.h"

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Regex.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Label.h"

#include <string>

namespace ZTCloudbuyTexts {

namespace {
// "幸运云购码：" is six characters.
constexpr std::size_t kCodeStart = 6;
} // namespace

ui::Color hex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

ui::Color orange() { return hex("ff5800"); }

std::shared_ptr<ui::Label> label(double size, std::string_view color, ui::TextAlignment alignment)
{
    auto view = ui::Label::make();
    view->setFont(ui::Font::systemFont(size));
    view->setTextColor(hex(color));
    view->setTextAlignment(alignment);
    return view;
}

// 5 shares read "￥5.00".
std::string shareMoney(std::int32_t shares) { return fnd::format("￥%0.2f", static_cast<double>(shares)); }

ui::AttributedString digitsInOrange(std::string_view text, const ui::Font& font, const ui::Color& color)
{
    ui::AttributedString out{std::string(text), {.font = font, .foregroundColor = color}};
    // The pattern also matches the empty string, so ranges of length 0 can turn up between the
    // digits and are skipped below. In "本次购买12份" only the range at 4 with length 2 is coloured.
    // The expression is static so that it is compiled once, on the first call.
    static const fnd::Regex digits("[0-9]*");
    for (const auto& range : digits.matchRanges(text))
        if (range.length > 0)
            out.addForegroundColor({range.location, range.length}, orange());
    return out;
}

ui::AttributedString tailInOrange(std::string_view text, std::size_t from, const ui::Font& font,
                                  const ui::Color& color)
{
    ui::AttributedString out{std::string(text), {.font = font, .foregroundColor = color}};
    // A start at or past the end colours nothing; the test also keeps the unsigned subtraction
    // from wrapping round.
    if (from < out.length())
        out.addForegroundColor({from, out.length() - from}, orange());
    return out;
}

std::string shownTime(const std::optional<std::string>& time)
{
    return time ? NSStringQen::dateShowYMDHMSFromString(*time).value_or("") : std::string();
}

ui::AttributedString luckyCode(int code, const ui::Font& font, const ui::Color& color)
{
    // The prefix fills positions 0 to 5, so for the code 123 positions 6 to 8 turn orange. The
    // start counts characters, not bytes: in UTF-8 the prefix is 18 bytes long.
    return tailInOrange(fnd::format("幸运云购码：%d", code), kCodeStart, font, color);
}

ui::AttributedString stateTag(std::int32_t status)
{
    ui::ParagraphStyle indent;
    indent.firstLineHeadIndent = 5;
    // Any status other than 3 and 1 falls through to the last text, including a value not known
    // here.
    const char* text = status == 3 ? "已揭晓" : status == 1 ? "进行中..." : "计算中...";
    return ui::AttributedString(text, {.font = ui::Font::systemFont(11), .foregroundColor = ui::Color::white(),
                                       .paragraph = indent});
}

ui::AttributedString winnerLine(const std::optional<std::string>& nick)
{
    // "获得者:" is four characters.
    ui::AttributedString line("获得者:" + nick.value_or(""),
                              {.font = ui::Font::systemFont(11), .foregroundColor = hex("333333")});
    // The range covers the prefix with its colon, so a new prefix needs a new length here. Without
    // a nick the prefix stands alone.
    line.addForegroundColor({0, 4}, hex("aaaaaa"));
    return line;
}

std::array<std::string, 3> saleCounts(const ZTCloudbuyEntity& cloud)
{
    return {fnd::format("%d", cloud.boughtCopies()), fnd::format("%d", cloud.max_copies),
            fnd::format("%d", cloud.book_remain_copies)};
}

// The parameters alternate count and caption, whereas fillSaleCounts takes the three counts first
// and then the three captions, so the labels have to be reordered between the two.
void makeSaleCountLabels(std::shared_ptr<ui::Label>& readyCount, std::shared_ptr<ui::Label>& readyBuy,
                         std::shared_ptr<ui::Label>& allCount, std::shared_ptr<ui::Label>& allNeed,
                         std::shared_ptr<ui::Label>& remainCount, std::shared_ptr<ui::Label>& remain)
{
    readyCount = label(10, "ff5800", ui::TextAlignment::Left);
    readyBuy = label(10, "aaaaaa", ui::TextAlignment::Left);
    allCount = label(10, "aaaaaa", ui::TextAlignment::Center);
    allNeed = label(10, "aaaaaa", ui::TextAlignment::Center);
    remainCount = label(10, "0092ff", ui::TextAlignment::Right);
    remain = label(10, "aaaaaa", ui::TextAlignment::Right);
}

void fillSaleCounts(const std::array<ui::Label*, 6>& labels, const ZTCloudbuyEntity& cloud, bool started)
{
    // No share is left to book, yet some bookings may still be unpaid. The caption then takes its
    // number from remain_copies, not from the booked count tested here: 3 gives "已购(3份未付款)".
    const bool unpaid = cloud.book_remain_copies == 0 && cloud.status == 1 && started;
    const auto counts = saleCounts(cloud);
    // The texts are matched to the labels by index, so this order and the callers' array must
    // change together.
    const std::string texts[] = {counts[0],
                                 counts[1],
                                 counts[2],
                                 unpaid ? fnd::format("已购(%d份未付款)", cloud.remain_copies) : std::string("已购"),
                                 "总需",
                                 "剩余"};
    // The pointers are used without a test, so all six must point to labels.
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts[i]);
}

} // namespace ZTCloudbuyTexts
