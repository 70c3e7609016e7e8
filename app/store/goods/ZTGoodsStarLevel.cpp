/*
 * Shows a row of tappable stars with a line of text for the chosen score. Each star carries its
 * score as its tag, and taps and setStarNumber both end in chooseStar, which stores the score,
 * repaints the row and sets the tip.
 */
#include "app/store/goods/ZTGoodsStarLevel.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTGoodsStarLevel::ZTGoodsStarLevel(const ui::Rect& frame) : ui::View(frame)
{
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Image empty = ui::Image::named(kStarImage);
    for (int k = 1; k <= kStarCount; ++k) {
        // The row is 4 * 40 + 30 = 190 wide, hence the centring on W - 190. At a width of 320 it
        // starts at 65, and star 3 covers 145 to 175, around the middle at 160.
        auto star = ui::Button::make({(W - 190) / 2 + kStarStep * (k - 1), kStarY, kStarSide, kStarSide});
        star->setTag(k);
        star->setIdentifier("star-" + std::to_string(k));
        star->setAdjustsImageWhenHighlighted(false);
        star->setAdjustsImageWhenDisabled(false);
        star->setImage(empty, ui::ControlState::Normal);
        star->addTarget(this, &ZTGoodsStarLevel::starTapped, ui::ControlEvent::TouchUpInside);
        addSubview(star);
        // Moved last, because `star` is empty afterwards.
        stars_[static_cast<std::size_t>(k - 1)] = std::move(star);
    }
    const ui::Font font = ui::Font::systemFont(kTipFontSize);
    tipLabel_ = ui::Label::make({0, kTipY, W, font.lineHeight()});
    tipLabel_->setFont(font);
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setTextColor(ZTCommonMethod::hexColor(kTipColor, 1));
    addSubview(tipLabel_);
}

std::shared_ptr<ZTGoodsStarLevel> ZTGoodsStarLevel::make(const ui::Rect& frame)
{
    return std::make_shared<ZTGoodsStarLevel>(frame);
}

void ZTGoodsStarLevel::setStarNumber(int number)
{
    // A tap does not touch this number: after setStarNumber(3) and a tap on star 5, starNumber is
    // 3 and currentStar is 5.
    starNumber_ = number;
    chooseStar(number);
}

std::string ZTGoodsStarLevel::tipWithStarNumber(int number)
{
    static constexpr std::array<std::string_view, kStarCount> kTips{"太难用了", "不喜欢", "一般般", "很喜欢",
                                                                    "强烈推荐"};
    // Checked before the array is indexed, so 0 or 6 gives an empty tip.
    if (number < 1 || number > kStarCount)
        return {};
    return std::string(kTips[static_cast<std::size_t>(number - 1)]);
}

void ZTGoodsStarLevel::starTapped(ui::Button& star) { chooseStar(star.tag()); }

void ZTGoodsStarLevel::chooseStar(int star)
{
    currentStar_ = star;
    const ui::Image lit = ui::Image::named(kLitStarImage);
    const ui::Image empty = ui::Image::named(kStarImage);
    // All stars are repainted so that a lower choice also puts stars out: going from 5 to 3 lights
    // tags 1 to 3 and empties 4 and 5.
    for (const auto& button : stars_)
        button->setImage(button->tag() <= star ? lit : empty, ui::ControlState::Normal);
    tipLabel_->setText(tipWithStarNumber(star));
}
