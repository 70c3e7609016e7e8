/*
 * Creates its subviews once and lays them out by hand each time an order is set, so a reused card
 * only changes texts and frames. Widths come from the screen and not from the view's own bounds,
 * so the layout does not wait for the view to be sized.
 */
#include "app/orders/list/ZTPurchasedTopDockView.h"

#include "app/orders/list/ZTPurchasedStyle.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTPurchasedTopDockView::ZTPurchasedTopDockView()
{
    setBackgroundColor(ui::Color::white());
    iconView_ = ui::ImageView::make(ui::Image::named(kOrderIcon));
    orderNumberLabel_ = ZTAddition::labelWithFont(kFontSize, ZTPurchasedStyle::kTextColor);
    statusLabel_ = ZTAddition::labelWithFont(kFontSize, ZTPurchasedStyle::kAccentColor);
    topLine_ = ZTPurchasedStyle::makeHairline();
    bottomLine_ = ZTPurchasedStyle::makeHairline();
    // The list type is spelled out because the members point to different view classes and have no
    // common type to deduce.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{iconView_, orderNumberLabel_, statusLabel_,
                                                                          topLine_, bottomLine_})
        addSubview(v);
}

void ZTPurchasedTopDockView::setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    orderEntity_ = order;
    const double W = ui::Screen::main().applicationFrame().width();
    const double H = 30;
    const double L12 = ui::Font::systemFont(kFontSize).lineHeight();
    const ui::Size icon = iconView_->image().size();
    iconView_->setFrame({6, (H - icon.height) / 2, icon.width, icon.height});

    // Without an order, or without a number, the prefix stands alone.
    orderNumberLabel_->setText("订单号:" + (order ? order->extern_order_id.value_or("") : std::string()));
    orderNumberLabel_->setFrame({iconView_->frame().maxX() + 4, (H - L12) / 2, 200, L12});

    const std::string status = order ? order->status_message.value_or("") : std::string();
    statusLabel_->setText(status);
    // The measured width puts the text's right edge 6 points from the screen's: at W 320 a
    // 36-point text starts at 278 and ends at 314. A new status text therefore needs a new frame.
    const double width = NSStringQen::lineSizeWithFont(status, statusLabel_->font()).width;
    statusLabel_->setFrame({W - 6 - width, (H - L12) / 2, width, L12});

    topLine_->setFrame({0, 0, W, 0.5});
    // 29.5 plus the line's 0.5 ends exactly at the 30 points of H.
    bottomLine_->setFrame({6, 29.5, W - 12, 0.5});
}
