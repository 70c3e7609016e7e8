/*
 * Turns one table row into whichever store-home section its kind asks for. The data setters in the
 * header only store values; setStoreType then picks the view, fills it with the stored data and
 * hangs it on the content view, so the data and the parent screen have to be set first. Several of
 * the section views hold their data weakly, so the row's shared pointers are what keeps that data
 * on screen.
 */
#include "app/store/home/ZTStoreCell.h"

#include "app/service/entity/ZTActivityEntity.h"
#include "app/service/entity/ZTStoreCategoryDetailEntity.h"
#include "app/store/ZTCountDown.h"
#include "app/store/ZTStoreCellCategory.h"
#include "app/store/home/StoreHomeMetrics.h"
#include "app/store/home/ZTStoreActivity.h"
#include "app/store/home/ZTStoreCellCloudbuy.h"
#include "app/store/home/ZTStoreCellGoodsShow.h"
#include "app/store/home/ZTStoreCellNewSell.h"
#include "app/store/home/ZTStoreCellPavixRecom.h"

ZTStoreCell::ZTStoreCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());
}

std::string_view ZTStoreCell::tipFor(const ZTActivityEntity* activity)
{
    // A null activity and a missing time both reach the status check as empty strings, so callers
    // need not test for them.
    const auto state = ZTCountDown::countdownStatusWithStartTime(activity ? activity->start_time.value_or("") : "",
                                                                 activity ? activity->end_time.value_or("") : "");
    return state.status == ZTCountDown::kRunning ? kRunningTip : kOtherTip;
}

std::shared_ptr<ui::View> ZTStoreCell::contentOf(std::int32_t storeType)
{
    const double W = StoreHomeMetrics::W(), S = StoreHomeMetrics::S();
    const auto parent = parentVC_.lock();
    switch (storeType) {
    case kActivity:
        // The banner and the recommended reports get their frame once, here at creation; the other
        // kinds are framed again at every call. With W at 360 the banner is 100 high.
        if (!activityView_)
            activityView_ = ZTStoreActivity::make({0, 0, W, W * 100 / 360});
        activityView_->setActivity(activity_);
        activityView_->setParentVC(parent);
        // The tip is worked out from the state at this moment; the row does not refresh it as time
        // passes, only at the next setStoreType.
        activityView_->setShowTip(std::string(tipFor(activity_.get())));
        return activityView_;
    case kCloudbuy:
        if (!cloudbuyView_)
            cloudbuyView_ = ZTStoreCellCloudbuy::make();
        cloudbuyView_->setCloudbuyContent(cloudbuys_);
        cloudbuyView_->setParentVC(parent);
        cloudbuyView_->setFrame({0, 0, W, S * 165 / 375});
        return cloudbuyView_;
    case kNewSell:
        if (!newSellView_)
            newSellView_ = ZTStoreCellNewSell::make();
        newSellView_->setParentVC(parent);
        newSellView_->setCollections(newsales_);
        newSellView_->setFrame({0, 0, W, S * 95 / 375});
        return newSellView_;
    case kPavixRecom:
        if (!pavixRecomView_)
            pavixRecomView_ = ZTStoreCellPavixRecom::make({0, 0, W, W * 144 / 360});
        pavixRecomView_->setParentVC(parent);
        pavixRecomView_->setRecommonds(pavixrecoms_);
        return pavixRecomView_;
    case kCategoryGrid:
        if (!categoryView_)
            categoryView_ = ZTStoreCellCategory::make();
        categoryView_->setParentVC(parent);
        categoryView_->setCategorys(storeCategorys_ ? *storeCategorys_ : CategoryList{});
        categoryView_->setFrame({0, 0, W, S * 90 / 375});
        return categoryView_;
    case kGoodsShow:
        if (!goodsShowView_)
            goodsShowView_ = ZTStoreCellGoodsShow::make();
        // The parent goes in before the detail because setCategoryDetail copies the section's
        // current parent into its tiles; the other order would give them the previous one.
        goodsShowView_->setParentVC(parent);
        goodsShowView_->setCategoryDetail(storeCategoryDetail_);
        goodsShowView_->setFrame({0, 0, W, W * 284 / 360});
        return goodsShowView_;
    default:
        return nullptr;
    }
}

void ZTStoreCell::setStoreType(std::int32_t storeType)
{
    storeType_ = storeType;
    // The old view is detached only if it still hangs on this row. Setting the same kind again
    // takes the same view down, refills it and puts it back.
    if (detailView_ && detailView_->superview().get() == contentView().get())
        detailView_->removeFromSuperview();
    // An unknown kind yields null and leaves detailView_ as it was. After kind 1, a call with 7
    // puts the cloud-buy strip back without refilling it, while storeType() reports 7.
    if (auto view = contentOf(storeType))
        detailView_ = std::move(view);
    if (detailView_)
        contentView()->addSubview(detailView_);
}

void ZTStoreCell::setCategoryIndex(std::int32_t categoryIndex)
{
    categoryIndex_ = categoryIndex;
    // The goods section exists only after the first kGoodsShow, and contentOf does not pass the
    // number on, so on a fresh row this call has to follow setStoreType.
    if (goodsShowView_)
        goodsShowView_->setCategoryIndex(categoryIndex);
}
