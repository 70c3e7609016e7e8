/*
 * Turns a post into the rectangles and total height of its row. setPostEntity works from top to
 * bottom: the badges start from the nickname's edge, the quote from the date line, the text from
 * the quote, and a running bottom edge carries pictures and tips down to cellHeight. The static
 * text builders supply the strings measured here, so a view has to draw the same strings in the
 * same font sizes for them to fit. setGroupEntity adds the group link afterwards, because it is
 * centred on the avatar's frame.
 */
#include "app/community/detail/ZTHomeDetailCellFrame.h"

#include "app/community/detail/ZTHomeDetailImageViewListSize.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTReliedEntity.h"
#include "app/service/entity/ZTRewardEntity.h"
#include "app/service/entity/ZTRewardsEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>

namespace {

// The largest float rather than the largest double, so the value stays finite if it is narrowed to
// float on the way.
constexpr double kUnbounded = std::numeric_limits<float>::max();

ui::Size measure(std::string_view text, double fontSize, double width, double height)
{
    return NSStringQen::stringSizeWithFont(text, ui::Font::systemFont(fontSize), width, height,
                                           ui::LineBreakMode::WordWrap);
}

// One line: unbounded width, the font's line height.
ui::Size measureLine(std::string_view text, double fontSize)
{
    return measure(text, fontSize, kUnbounded, ui::Font::systemFont(fontSize).lineHeight());
}

double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

// Shared by tipsText and setPostEntity, so the tips frame and the tips text appear under the same
// condition.
bool hasTips(const ZTPostEntity& post) { return post.rewards && !post.rewards->rewards.empty(); }

} // namespace

std::string ZTHomeDetailCellFrame::dateText(const ZTPostEntity& post)
{
    const auto date = NSStringQen::dateYMDHMSFromString(post.create_time.value_or(""));
    return date ? NSDateQen::toStringYMD(NSDateQen::getNowDateFromatAnDate(*date)) : std::string();
}

std::string ZTHomeDetailCellFrame::tipsText(const ZTPostEntity& post)
{
    if (!hasTips(post))
        return {};
    std::string names;
    // The separator goes in once something has been written, so A and B give "A、B" with none in
    // front. The amount comes from the rewards object and is not summed from the entries.
    for (const auto& reward : post.rewards->rewards) {
        if (!names.empty())
            names += "、";
        if (reward && reward->user)
            names += reward->user->nick.value_or("");
    }
    return names + " 打赏了" + std::to_string(post.rewards->amount) + "根橡果";
}

std::string ZTHomeDetailCellFrame::groupText(const ZTBaseGroupEntity& group)
{
    // The spaces are measured with the title and so give the link its side padding.
    return "  " + group.title.value_or("") + "  ";
}

std::string ZTHomeDetailCellFrame::quoteText(const ZTPostEntity& post)
{
    if (!post.replied_post)
        return {};
    return " " + std::to_string(post.replied_floor) + "楼 " + post.replied_post->content.value_or("");
}

void ZTHomeDetailCellFrame::setPostEntity(std::shared_ptr<ZTPostEntity> post)
{
    postEntity_ = std::move(post);
    // A null post is laid out as an empty one, so the frames of an earlier post do not linger.
    static const ZTPostEntity none;
    const ZTPostEntity& p = postEntity_ ? *postEntity_ : none;
    const double w = screenWidth();

    headerFrame = {12, 12, 28, 28};
    const ui::Size n = measureLine(p.publisher ? p.publisher->nick.value_or("") : std::string(), kNickFontSize);
    nickFrame = {headerFrame.maxX() + 12, 12, n.width, n.height};
    // Centres the 14-point badge on the nickname: a nickname 16 high gives y = 1 + 12 = 13.
    levelFrame = {nickFrame.maxX() + 6, (n.height - 14) * 0.5 + 12, 32, 14};
    landlordFrame = p.isPostwithPublisherId(landlordId) ? ui::Rect{levelFrame.maxX() + 6, levelFrame.minY(), 28, 14}
                                                        : ui::Rect{};
    const ui::Size f = measureLine(p.getFloor(), kFloorFontSize);
    floorFrame = {nickFrame.minX(), nickFrame.maxY(), f.width, f.height};
    floorFavorFrame = {w - 12 - 35, 12, 35, 35};
    const ui::Size t = measureLine(dateText(p), kDateFontSize);
    createTimeFrame = {floorFrame.maxX() + 6, nickFrame.maxY(), t.width, t.height};
    const bool quoted = p.replied_post != nullptr;
    // Without a quote the frame keeps its position but has no height. With the date ending at 40
    // it starts at 52, so the text starts at 52, or at 52 + 25 + 6 = 83 under a quote.
    replayFrame = {12, createTimeFrame.maxY() + 12, w - 24, quoted ? 25.0 : 0.0};
    const ui::Size c = measure(p.content.value_or(""), kContentFontSize, w - 24, kUnbounded);
    contentFrame = {12, replayFrame.maxY() + (quoted ? 6 : 0), w - 24, c.height};

    double bottom = contentFrame.maxY();
    imageListViewFrame = {};
    if (!p.images.empty()) {
        ZTHomeDetailImageViewListSize size;
        // setImages sets a width of its own, so resetWidth has to follow it: on a 320-point screen
        // the column goes from 306 to 296.
        size.setImages(p.images);
        size.resetWidth(static_cast<float>(w - 24));
        imageListViewFrame = {12, contentFrame.maxY() + 12, size.imageListSize().width, size.imageListSize().height};
        bottom = imageListViewFrame.maxY();
    }
    rewardFrame = {};
    rewardSepFrame = {};
    if (hasTips(p)) {
        // Measured 6 points narrower than the screen, though the label starts at 12.
        const ui::Size r = measure(tipsText(p), kTipsFontSize, w - 6, kUnbounded);
        rewardFrame = {12, bottom + 8, r.width, r.height};
        rewardSepFrame = {12, rewardFrame.minY() - 12 - 1, w - 12, 1};
        bottom = rewardFrame.maxY();
    }
    // The 12 points below the last block belong to the row, and the bottom line takes the final
    // point of that height.
    cellHeight = bottom + 12;
    bottomLineFrame = {12, cellHeight - 1, w - 24, 1};
}

void ZTHomeDetailCellFrame::setGroupEntity(std::shared_ptr<ZTBaseGroupEntity> group)
{
    groupEntity_ = std::move(group);
    if (!groupEntity_)
        return;
    const ui::Size g = measure(groupText(*groupEntity_), kGroupFontSize, kUnbounded, 20);
    // Right-aligned with a 12-point margin: at 320 points a link 60 wide starts at 248.
    // Subtracting half of its height of 20 centres it on the avatar.
    groupButtonFrame = {screenWidth() - 12 - g.width, headerFrame.midY() - 10, g.width, 20};
}
