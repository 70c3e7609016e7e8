/*
 * Creates the picture and the tip label once, on the first show, and keeps both; each show then
 * refreshes their content and frames, and hide only switches visibility, so showing again costs no
 * rebuilding.
 */
#include "app/shell/views/ZTEmptySign.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <string>

void ZTEmptySign::show(ui::View& parent, const ui::Image& picture, std::string_view tip, double areaHeight,
                       double pictureShift)
{
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Font font = ui::Font::systemFont(kFontSize);
    const double L = font.lineHeight();
    const double gap = 24 * W / 360;
    // Both views are made together, so one null check covers the pair. Only this branch adds them
    // to a parent, so later calls must pass the same one.
    if (!imageView_) {
        imageView_ = ui::ImageView::make();
        label_ = ui::Label::make();
        label_->setFont(font);
        label_->setTextColor(ZTCommonMethod::hexColor(kTipColor, 1));
        label_->setTextAlignment(ui::TextAlignment::Center);
        parent.addSubview(imageView_);
        parent.addSubview(label_);
    }
    imageView_->setImage(picture);
    const ui::Size size = picture.size();
    // With areaHeight 400, gap 24, L 16 and a picture 100 high, the top is 130; the tip then runs
    // from 254 to 270, leaving 130 below.
    imageView_->setFrame({(parent.bounds().width() - size.width - pictureShift) / 2,
                          (areaHeight - gap - L - size.height) / 2, size.width, size.height});
    label_->setFrame({0, imageView_->frame().maxY() + gap, W, L});
    label_->setText(std::string(tip));
    imageView_->setHidden(false);
    label_->setHidden(false);
}

void ZTEmptySign::hide()
{
    if (!imageView_)
        return;
    imageView_->setHidden(true);
    label_->setHidden(true);
}
