/*
 * Shows the rating of goods in one right-aligned row. setGoods stores the goods and runs
 * setFramesAndContents, which measures the texts and then places the parts from the right edge
 * inwards, each from the frame of the one before. The layout uses the bounds of that moment, so
 * after a change of frame setGoods has to be called again.
 */
#include "app/store/ZTGoodsDockView.h"

#include "app/service/entity/ZTGoodsStat.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <limits>

namespace {

constexpr double kDockFontSize = 10;

std::shared_ptr<ui::Label> dockLabel(const ui::Color& color)
{
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(kDockFontSize));
    label->setTextColor(color);
    return label;
}

// Measured without a width limit so the text stays on one line, and in the same font as dockLabel
// so that the frames fit.
ui::Size oneLine(const std::string& text)
{
    const auto font = ui::Font::systemFont(kDockFontSize);
    return NSStringSize::sizeWithFont(text, font, std::numeric_limits<float>::max(),
                                      static_cast<float>(font.lineHeight()), ui::LineBreakMode::WordWrap);
}

} // namespace

ZTGoodsDockView::ZTGoodsDockView() : ZTGoodsDockView(ui::Rect{}) {}

ZTGoodsDockView::ZTGoodsDockView(const ui::Rect& frame) : ui::View(frame)
{
    starView_ = ui::ImageView::make();
    addSubview(starView_);
    scoreLabel_ = dockLabel(ui::Color::hex(0xf7943d));
    addSubview(scoreLabel_);
    scoreNumber_ = dockLabel(ui::Color::hex(0xa0a0a0));
    addSubview(scoreNumber_);
}

std::shared_ptr<ZTGoodsDockView> ZTGoodsDockView::make(const ui::Rect& frame)
{
    return std::make_shared<ZTGoodsDockView>(frame);
}

void ZTGoodsDockView::setGoods(const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    goods_ = goods;
    setFramesAndContents();
}

void ZTGoodsDockView::setFramesAndContents()
{
    // The goods are held weakly: once released, they count as score 0, the same as goods without a
    // stat.
    const auto goods = goods_.lock();
    const float score = goods && goods->stat ? goods->stat->avg_score : 0;
    const int count = goods && goods->stat ? goods->stat->score_count : 0;
    const double w = bounds().width();
    const double h = bounds().height();
    const double L10 = ui::Font::systemFont(kDockFontSize).lineHeight();
    // Moves the row down by half the difference between a 14 point and a 10 point line.
    const double d = (ui::Font::systemFont(14).lineHeight() - L10) / 2;
    const float g = static_cast<float>(6.0 / 640 * ui::Screen::main().applicationFrame().height());

    const auto countText = fnd::format("(%d人评分)", count);
    const auto countSize = oneLine(countText);
    if (score == 0) {
        scoreNumber_->setFrame({w - countSize.width, (h - L10) / 2, countSize.width, countSize.height});
        scoreNumber_->setText(std::string(kNoScoreText));
        return;
    }
    const auto scoreText = fnd::format("%0.1f", score);
    const auto scoreSize = oneLine(scoreText);
    // With w = 300, g = 6 and widths of 20, 60 and 50, the score starts at 280, the stars at 280 -
    // 6 - 60 = 214 and the count at 214 - 6 - 50 = 158.
    scoreLabel_->setFrame({w - scoreSize.width, (h - L10) / 2 + d, scoreSize.width, scoreSize.height});
    const auto stars = ZTCommonMethod::imageWithScore(score);
    const auto starSize = stars.size();
    starView_->setFrame(
        {scoreLabel_->frame().x() - g - starSize.width, (h - starSize.height) / 2 + d, starSize.width, starSize.height});
    scoreNumber_->setFrame({starView_->frame().x() - g - countSize.width, (h - L10) / 2 + d, countSize.width,
                            countSize.height});
    starView_->setImage(stars);
    scoreLabel_->setText(scoreText);
    scoreNumber_->setText(countText);
}
