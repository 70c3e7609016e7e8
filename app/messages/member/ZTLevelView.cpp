/*
 * Draws a level text and a progress bar over a stretched picture. The constructor creates the
 * parts without placing them; contentFill does the placing and is run by both setters. It works
 * from the current bounds, so the view needs its frame before a setter is called, and a new frame
 * alone moves nothing.
 */
#include "app/messages/member/ZTLevelView.h"

#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/ZTProgressView.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

ZTLevelView::ZTLevelView()
{
    // Added first so that it lies behind the text and the bar.
    bgView_ = ui::ImageView::make();
    addSubview(bgView_);
    levelLabel_ = ui::Label::make();
    levelLabel_->setFont(ui::Font::systemFont(kFontSize));
    levelLabel_->setTextColor(ZTCommonMethod::hexColor(kColor, 1));
    addSubview(levelLabel_);
    progressView_ = std::make_shared<ZTProgressView>(ui::Rect{{0, 0}, kBarSize});
    progressView_->layer().cornerRadius = kBarRadius;
    // Without clipping, the bar's pictures would show past the rounded corners.
    progressView_->setClipsToBounds(true);
    progressView_->setBgImage(ZTCommonMethod::imageNamed(kTrackImage));
    progressView_->setSelectedImage(ZTCommonMethod::imageNamed(kFillImage));
    progressView_->setProgress(kInitialProgress);
    addSubview(progressView_);
}

std::shared_ptr<ZTLevelView> ZTLevelView::make() { return std::make_shared<ZTLevelView>(); }

void ZTLevelView::setLvName(std::string name)
{
    lvName_ = std::move(name);
    contentFill();
}

void ZTLevelView::setProgress(float progress)
{
    progress_ = progress;
    contentFill();
}

double ZTLevelView::textWidth(std::string_view text)
{
    const ui::Font font = ui::Font::systemFont(kFontSize);
    return ui::measureText(ui::AttributedString(std::string(text)), {ui::kUnboundedSize, font.lineHeight()},
                           ui::LineBreakMode::WordWrap, font)
        .width;
}

void ZTLevelView::contentFill()
{
    const double h = bounds().height();
    const double l10 = ui::Font::systemFont(kFontSize).lineHeight();
    // The bar follows the measured text: a text 30 wide ends at 35, so the bar runs from 40 to
    // 180.
    levelLabel_->setFrame({kTextX, (h - l10) / 2, textWidth(lvName_), l10});
    levelLabel_->setText(lvName_);
    bgView_->setFrame(bounds());
    // The cap keeps the left 20 points of the picture unstretched at any width.
    bgView_->setImage(ZTCommonMethod::imageNamed(kPillImage).stretchable(kPillCap, 0));
    progressView_->setFrame(
        {levelLabel_->frame().maxX() + kBarGap, (h - kBarSize.height) / 2, kBarSize.width, kBarSize.height});
    progressView_->setProgress(progress_);
}
