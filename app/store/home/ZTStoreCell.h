#pragma once

#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZTStoreActivity;
class ZTStoreCellCategory;
class ZTStoreCellCloudbuy;
class ZTStoreCellGoodsShow;
class ZTStoreCellNewSell;
class ZTStoreCellPavixRecom;
struct ZTActivityEntity;
struct ZTAdEntity;
struct ZTSquareCloudbuyEntity;
struct ZTStoreCategoryDetailEntity;
struct ZTStoreCategoryEntity;
namespace ui {
class ViewController;
}

// A row of the store home: one content view at a time, picked by the kind,
// filled from the data the row was handed before the kind was set. Each
// kind's view is made on first need and kept for the row's life; the row
// owns the data its views show.
class ZTStoreCell : public ui::TableViewCell {
public:
    using AdList = std::vector<std::shared_ptr<ZTAdEntity>>;
    using CategoryList = std::vector<std::shared_ptr<ZTStoreCategoryEntity>>;
    enum StoreType : std::int32_t {
        kActivity = 0,     // the flash-sale banner
        kCloudbuy = 1,     // the cloud-buy strip
        kNewSell = 2,      // the new-sales strip
        kPavixRecom = 3,   // the recommended reports
        kCategoryGrid = 4, // the grid of categories
        kGoodsShow = 5,    // the goods of one category
    };
    static constexpr std::string_view kReuseIdentifier = "storeCell";
    static constexpr std::string_view kRunningTip = "马上抢";
    static constexpr std::string_view kOtherTip = "去看看";

    explicit ZTStoreCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTStoreCell"; }

    // Each value reaches the content view at the next setStoreType.
    void setActivity(std::shared_ptr<ZTActivityEntity> activity) { activity_ = std::move(activity); }
    const std::shared_ptr<ZTActivityEntity>& activity() const { return activity_; }
    void setCloudbuys(std::shared_ptr<ZTSquareCloudbuyEntity> cloudbuys) { cloudbuys_ = std::move(cloudbuys); }
    const std::shared_ptr<ZTSquareCloudbuyEntity>& cloudbuys() const { return cloudbuys_; }
    void setNewsales(std::shared_ptr<const AdList> newsales) { newsales_ = std::move(newsales); }
    const std::shared_ptr<const AdList>& newsales() const { return newsales_; }
    void setPavixrecoms(std::shared_ptr<const AdList> pavixrecoms) { pavixrecoms_ = std::move(pavixrecoms); }
    const std::shared_ptr<const AdList>& pavixrecoms() const { return pavixrecoms_; }
    void setStoreCategorys(std::shared_ptr<const CategoryList> categorys) { storeCategorys_ = std::move(categorys); }
    const std::shared_ptr<const CategoryList>& storeCategorys() const { return storeCategorys_; }
    void setStoreCategoryDetail(std::shared_ptr<ZTStoreCategoryDetailEntity> detail)
    {
        storeCategoryDetail_ = std::move(detail);
    }
    const std::shared_ptr<ZTStoreCategoryDetailEntity>& storeCategoryDetail() const { return storeCategoryDetail_; }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    // Shows the content of the kind; a kind outside 0 to 5 puts back what was shown.
    void setStoreType(std::int32_t storeType);
    std::int32_t storeType() const { return storeType_; }
    // Keeps the block's number and hands it to the goods section, if there is one.
    void setCategoryIndex(std::int32_t categoryIndex);
    std::int32_t categoryIndex() const { return categoryIndex_; }

    // The banner's tip: "马上抢" while the activity runs, "去看看" before and after.
    static std::string_view tipFor(const ZTActivityEntity* activity);

    const std::shared_ptr<ui::View>& detailView() const { return detailView_; }
    const std::shared_ptr<ZTStoreActivity>& activityView() const { return activityView_; }
    const std::shared_ptr<ZTStoreCellCloudbuy>& cloudbuyView() const { return cloudbuyView_; }
    const std::shared_ptr<ZTStoreCellNewSell>& newSellView() const { return newSellView_; }
    const std::shared_ptr<ZTStoreCellPavixRecom>& pavixRecomView() const { return pavixRecomView_; }
    const std::shared_ptr<ZTStoreCellCategory>& categoryView() const { return categoryView_; }
    const std::shared_ptr<ZTStoreCellGoodsShow>& goodsShowView() const { return goodsShowView_; }

private:
    std::shared_ptr<ui::View> contentOf(std::int32_t storeType);

    std::int32_t storeType_ = -1;
    std::int32_t categoryIndex_ = 0;
    std::shared_ptr<ZTActivityEntity> activity_;
    std::shared_ptr<ZTSquareCloudbuyEntity> cloudbuys_;
    std::shared_ptr<const AdList> newsales_;
    std::shared_ptr<const AdList> pavixrecoms_;
    std::shared_ptr<const CategoryList> storeCategorys_;
    std::shared_ptr<ZTStoreCategoryDetailEntity> storeCategoryDetail_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::View> detailView_;
    std::shared_ptr<ZTStoreActivity> activityView_;
    std::shared_ptr<ZTStoreCellCloudbuy> cloudbuyView_;
    std::shared_ptr<ZTStoreCellNewSell> newSellView_;
    std::shared_ptr<ZTStoreCellPavixRecom> pavixRecomView_;
    std::shared_ptr<ZTStoreCellCategory> categoryView_;
    std::shared_ptr<ZTStoreCellGoodsShow> goodsShowView_;
};
