#pragma once

// The header of the goods lists: an optional banner of the category's
// advertised goods, a row of three equal buttons (the category button and the
// sales and price sort buttons) and below the row a strip of sub-categories
// that the category button opens and closes.
//
// The header's own actions on the three buttons are added when it is built,
// so they run before the screen's: a screen's sort handler reads the `sort`
// the header has just set.

#include "app/store/lists/SortButton.h"

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class ScrollView;
class ViewController;
} // namespace ui

struct ZTGoodsCategoryEntity;
struct ZTStoreCategoryEntity;

// What the header tells the screen that shows it (its parentVC).
class ZTGoodsCategoryChooser {
public:
    virtual ~ZTGoodsCategoryChooser() = default;
    // A sub-category was chosen in the strip: its id, none for all of them.
    virtual void setCategoryId(const std::optional<std::string>& /*categoryId*/) {}
};

class ZTGoodsCategoryHeader : public ui::View {
public:
    static constexpr std::string_view kAllTitle = "全部分类";
    static constexpr std::string_view kSalesTitle = "销量";
    static constexpr std::string_view kPriceTitle = "价格";
    static constexpr std::string_view kShowCategoryImage = "zt_goods_list_showcategory";
    static constexpr std::string_view kShowCategorySelectedImage = "zt_goods_list_showcategory_s";
    static constexpr std::string_view kSortNormalImage = "zt_goods_list_normal";
    static constexpr std::string_view kSortAscImage = "zt_goods_list_asc";
    static constexpr std::string_view kSortDescImage = "zt_goods_list_desc";
    static constexpr std::string_view kBannerPlaceholder = "zt_activity_placeholder";
    static constexpr std::string_view kTitleColor = "3c3c3c";
    static constexpr std::string_view kAccentColor = "f7943d";
    static constexpr std::string_view kChipColor = "a0a0a0";
    static constexpr std::string_view kChipBorderColor = "b4b4b4";
    static constexpr std::string_view kSeparatorColor = "e6e6e6";
    static constexpr int kFirstSeparatorTag = 4367;
    static constexpr int kSecondSeparatorTag = 4376;
    static constexpr double kRowHeight = 34;
    static constexpr double kStripFadeDuration = 0.4;

    // A strip entry: a sub-category, or null for all of them ("全部分类").
    using Entry = std::shared_ptr<ZTGoodsCategoryEntity>;
    // What an entry reads: the sub-category's name, or "全部分类".
    static std::string entryTitle(const Entry& entry);

    // Every view, with the button row at the top (no banner).
    ZTGoodsCategoryHeader();
    // The header with the banner's tap.
    static std::shared_ptr<ZTGoodsCategoryHeader> make();
    const char* className() const override { return "ZTGoodsCategoryHeader"; }

    // Lays the banner, the row, the separators and the strip out again.
    void setHasBanner(bool hasBanner);
    bool hasBanner() const { return hasBanner_; }

    // Adds the target's handlers, each given the tapped button, after the
    // header's own actions (the target is held weakly).
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*categoryChoose)(ui::Button&),
                   void (T::*saleSort)(SortButton&), void (T::*priceSort)(SortButton&));

    // The category whose banner goods the banner shows.
    void setNavigation(std::shared_ptr<ZTStoreCategoryEntity> navigation);
    const std::shared_ptr<ZTStoreCategoryEntity>& navigation() const { return navigation_; }
    // Lays the strip's buttons out for the entries.
    void setCategories(std::vector<Entry> categories);
    const std::vector<Entry>& categories() const { return categories_; }
    // The screen that pushes the banner's goods page and hears of a choice (held weakly).
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    // The category button's title, its picture moved to stay right of it; deselected.
    void setChooseTitle(const std::string& title);
    void setCategoryChoose(bool selected);
    // No: the category button loses its pictures. Yes changes nothing.
    void isShowCategoryImage(bool show);
    // Yes: the category button resets both sort buttons and either sort
    // button deselects the category button; no takes those links away.
    void isNoCategory(bool noCategory);
    void removeOtherSortSelected();
    void removeCategorySelected();

    // ---- the header's own actions
    // The banner's goods page, by the goods' platform.
    void showGoodsDetail();
    // Opens or closes the strip, fading it over 0.4 s.
    void categoriesShow();
    void methodForChangeSort(SortButton& sender);
    void categoryChooseMethod(ui::Button& sender);

    bool isOpen() const { return isOpen_; }
    int selectTag() const { return selectTag_; }
    const std::shared_ptr<ui::ImageView>& banner() const { return banner_; }
    const std::shared_ptr<ui::Button>& categoryButton() const { return categoryButton_; }
    const std::shared_ptr<SortButton>& salesButton() const { return salesButton_; }
    const std::shared_ptr<SortButton>& priceButton() const { return priceButton_; }
    const std::shared_ptr<ui::ScrollView>& strip() const { return strip_; }
    const std::vector<std::shared_ptr<ui::Button>>& stripButtons() const { return stripButtons_; }

private:
    void layoutRow();
    void colourChips();

    std::shared_ptr<ZTStoreCategoryEntity> navigation_;
    std::vector<Entry> categories_;
    std::weak_ptr<ui::ViewController> parentVC_;
    bool hasBanner_ = false;
    bool isOpen_ = false;
    int selectTag_ = 0;
    std::shared_ptr<ui::ImageView> banner_;
    std::shared_ptr<ui::Button> categoryButton_;
    std::shared_ptr<SortButton> salesButton_;
    std::shared_ptr<SortButton> priceButton_;
    std::shared_ptr<ui::View> firstSeparator_;
    std::shared_ptr<ui::View> secondSeparator_;
    std::shared_ptr<ui::ScrollView> strip_;
    std::vector<std::shared_ptr<ui::Button>> stripButtons_;
};

template <class T>
void ZTGoodsCategoryHeader::addTarget(const std::shared_ptr<T>& target, void (T::*categoryChoose)(ui::Button&),
                                      void (T::*saleSort)(SortButton&), void (T::*priceSort)(SortButton&))
{
    categoryButton_->addTarget(target, categoryChoose, ui::ControlEvent::TouchUpInside);
    salesButton_->addTarget(target, saleSort, ui::ControlEvent::TouchUpInside);
    priceButton_->addTarget(target, priceSort, ui::ControlEvent::TouchUpInside);
}
