#pragma once

// One favourite goods of the member: picture, name, price, stars and
// "前往购买"; in edit mode a mark before it chooses it for removal. Every view
// is the row's own subview, so the favourites screen finds the row of a
// tapped mark as the mark's parent.

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ZTCollectedCellFrame;

class ZTCollectedCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "CollectedCell";
    static constexpr std::string_view kGotoBuyTitle = "前往购买";
    static constexpr double kEditingSeconds = 0.3;
    static constexpr double kMarkSide = 40;

    explicit ZTCollectedCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTCollectedCell"; }

    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Keeps the layout (the screen's) and shows it.
    void setCellFrame(const std::shared_ptr<ZTCollectedCellFrame>& cellFrame);
    std::shared_ptr<ZTCollectedCellFrame> cellFrame() const { return cellFrame_.lock(); }
    // The mark's action on touch-up-inside; it receives the mark.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*selectedAction)(ui::Button&))
    {
        selectedbtn_->addTarget(target, selectedAction, ui::ControlEvent::TouchUpInside);
    }
    // The row's own edit layout, in one animation, instead of the platform's.
    void setEditing(bool editing, bool animated) override;
    // "前往购买": the own store's page, else the outside shop's web page.
    void showWebPage();

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::ImageView>& starView() const { return starView_; }
    const std::shared_ptr<ui::Button>& wentToBuy() const { return wentToBuy_; }
    const std::shared_ptr<ui::Button>& selectedbtn() const { return selectedbtn_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    void contentShow(const ZTCollectedCellFrame& cellFrame);

    std::weak_ptr<ZTCollectedCellFrame> cellFrame_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::ImageView> starView_;
    std::shared_ptr<ui::Button> wentToBuy_;
    std::shared_ptr<ui::Button> selectedbtn_;
    std::shared_ptr<ui::View> lineView_;
};
