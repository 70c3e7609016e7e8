/*
 * Shows an activity's banner with a countdown over it and a thin line along the bottom edge. The
 * views are made on the first setActivity and then reused, while frames, picture and times are
 * renewed on each call. The activity is held weakly: once its owner releases it, a tap does
 * nothing.
 */
#include "app/store/home/ZTStoreActivity.h"

#include "app/service/entity/ZTActivityEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTCountDown.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/home/StoreHomeMetrics.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"

ZTStoreActivity::ZTStoreActivity(const ui::Rect& frame) : ui::View(frame) { setBackgroundColor(ui::Color::clear()); }

void ZTStoreActivity::createViews()
{
    // Runs outside the constructor because sharedAs needs the view to be owned by a shared pointer
    // already. The banner is added first, so the countdown and the line lie above it.
    activityView_ = ui::ImageView::make();
    activityView_->setUserInteractionEnabled(true);
    activityView_->setIdentifier("storeActivityBanner");
    activityView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<ZTStoreActivity>(sharedAs<ZTStoreActivity>())](ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->showGoodsDetail();
        }));
    addSubview(activityView_);
    countdown_ = ZTCountDown::make();
    addSubview(countdown_);
    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(ZTCommonMethod::hexColor(kLineColor, 1));
    addSubview(lineView_);
}

void ZTStoreActivity::setActivity(const std::shared_ptr<ZTActivityEntity>& activity)
{
    activity_ = activity;
    if (!activityView_)
        createViews();
    const auto size = bounds().size;
    activityView_->setFrame(bounds());
    ZTGoodsPicture::show(*activityView_, activity ? activity->banner : nullptr);

    const double W = StoreHomeMetrics::W(), H = StoreHomeMetrics::H();
    lineView_->setFrame({0, size.height - 0.5, W, 0.5});
    // The right margin scales with the screen, 12 points at H = 640, while the bottom margin is a
    // fixed 12. The size is read on each call, so a resized view is laid out anew at the next
    // setActivity.
    countdown_->setFrame({W - H * 12 / 640 - kCountdownWidth, size.height - 12 - ZTCountDown::kHeight, kCountdownWidth,
                          ZTCountDown::kHeight});
    countdown_->showActivityTimes(activity ? activity->start_time.value_or("") : "",
                                  activity ? activity->end_time.value_or("") : "");
}

void ZTStoreActivity::showGoodsDetail()
{
    auto activity = activity_.lock();
    // The empty check must come before front(), which is undefined on an empty list.
    if (!activity || activity->goods.empty())
        return;
    StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage(activity->goods.front()));
}
