/*
 * Works out all rectangles of a comment row and its height in one pass when the comment is set.
 * The order of the steps matters: the avatar places the nickname, the nickname places the stars
 * and the age, and the text below gives the row its height. A comment changed afterwards is not
 * measured again until setCommentEntity is called once more.
 */
#include "app/store/goods/ZTGoodsCommentCellFrame.h"

#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>

namespace {

// Width without limit and a height of one line, so the text is measured unwrapped.
ui::Size oneLine(const std::string& text, double fontSize)
{
    const auto font = ui::Font::systemFont(fontSize);
    return NSStringSize::sizeWithFont(text, font, std::numeric_limits<float>::max(),
                                      static_cast<float>(font.lineHeight()), ui::LineBreakMode::WordWrap);
}

} // namespace

float ZTGoodsCommentCellFrame::unit()
{
    return static_cast<float>(ui::Screen::main().applicationFrame().height() / 640);
}

// Used for measuring here and for display in the cell, so both follow the same wording.
std::string ZTGoodsCommentCellFrame::ageText(const ZTGoodsCommentEntity& comment)
{
    return NSDateQen::ageOfServerTime(comment.create_time);
}

void ZTGoodsCommentCellFrame::setCommentEntity(std::shared_ptr<ZTGoodsCommentEntity> comment)
{
    commentEntity_ = std::move(comment);
    static const ZTGoodsCommentEntity none;
    const ZTGoodsCommentEntity& c = commentEntity_ ? *commentEntity_ : none;
    const float u = unit();
    const double W = ui::Screen::main().applicationFrame().width();
    const double L13 = ui::Font::systemFont(kNameFontSize).lineHeight();
    const double L10 = ui::Font::systemFont(kDateFontSize).lineHeight();

    // With a unit of 1 the avatar covers 12 to 40 both ways, so the nickname starts at x 52.
    iconViewFrame = {12 * u, 12 * u, 28 * u, 28 * u};

    const std::string nick = c.publisher ? c.publisher->nick.value_or("") : std::string();
    // The whole nickname, however long.
    nameLabelFrame = {iconViewFrame.maxX() + 12 * u, 12 * u + (28 * u - L13) / 2, oneLine(nick, kNameFontSize).width,
                      L13};

    // Stars are placed for a score of 0 too; the cell hides them then, and no other frame depends
    // on theirs.
    const auto stars = ZTCommonMethod::imageWithScore(static_cast<float>(c.score)).size();
    scoreViewFrame = {nameLabelFrame.maxX() + 12 * u, nameLabelFrame.y() + (L13 - stars.height) / 2, stars.width,
                      stars.height};

    const double ageWidth = oneLine(ageText(c), kDateFontSize).width;
    // Set from the right: on a 360 wide frame an age 50 wide starts at 298 and ends at 348.
    dateLabelFrame = {W - 12 * u - ageWidth, nameLabelFrame.y(), ageWidth, L10};

    const std::string content = c.content.value_or("");
    const double contentWidth = W - nameLabelFrame.x() - 12 * u;
    // Empty text is given no height instead of being measured; with a unit of 1 the row is then 40
    // + 6 + 0 + 12 = 58 high.
    const double contentHeight =
        content.empty() ? 0
                        : NSStringSize::sizeWithFont(content, ui::Font::systemFont(kContentFontSize),
                                                     static_cast<float>(contentWidth),
                                                     std::numeric_limits<float>::max(), ui::LineBreakMode::WordWrap)
                              .height;
    contentLabelFrame = {nameLabelFrame.x(), iconViewFrame.maxY() + 6 * u, contentWidth, contentHeight};
    cellHeight = static_cast<float>(contentLabelFrame.maxY() + 12 * u);
}
