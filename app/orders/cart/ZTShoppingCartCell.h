#pragma once

#include "app/shell/views/UIButton+ButtonIndexPath.h"

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTShoppingCartCellFrame;

// One cart line placed and filled from its layout. Its own handlers of the
// selection mark, minus and plus run before the screen's actions on every
// tap: the row decides and records the change (the line's count, the
// button's isResponse), the screen then saves it.
class ZTShoppingCartCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "cartItemCell";
    static constexpr std::string_view kReduceImage = "zt_goods_number_reduce";
    static constexpr std::string_view kAddImage = "zt_goods_number_add";
    static constexpr std::string_view kPlaceholder = "teacher_work_placeholder";
    static constexpr std::string_view kStockLimitText = "购买数量达到库存上限";
    static constexpr std::string_view kLowestText = "购买数量已达到最低值";
    static constexpr std::string_view kTitleColor = "3c3c3c";
    static constexpr std::string_view kGreyColor = "a0a0a0";
    static constexpr std::string_view kBorderColor = "b4b4b4";
    static constexpr std::string_view kPriceColor = "f7943d";

    ZTShoppingCartCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTShoppingCartCell"; }

    // Places the views and fills them from the line; the layout is not kept alive.
    void setCellFrame(const std::shared_ptr<ZTShoppingCartCellFrame>& cellFrame);
    std::shared_ptr<ZTShoppingCartCellFrame> cellFrame() const { return cellFrame_.lock(); }

    // The screen's actions after the row's own, and the row's index path on
    // the three buttons; adding them again on reuse adds nothing.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*selectAction)(ui::Button&),
                   void (T::*addAction)(ui::Button&), void (T::*deleteAction)(ui::Button&),
                   const ui::IndexPath& indexPath)
    {
        for (const auto& button : {selectedbutton_, addbutton_, deletebutton_})
            ButtonIndexPath::setIndexPath(*button, indexPath);
        selectedbutton_->addTarget(target, selectAction, ui::ControlEvent::TouchUpInside);
        addbutton_->addTarget(target, addAction, ui::ControlEvent::TouchUpInside);
        deletebutton_->addTarget(target, deleteAction, ui::ControlEvent::TouchUpInside);
    }

    // The row's handlers.
    void selectMethod(ui::Button& sender);
    void addMethod(ui::Button& sender);
    void deleteMethod(ui::Button& sender);

    // The chosen style's stock; 0 for a line without a chosen style.
    std::int32_t storeNumber() const { return storeNumber_; }

    const std::shared_ptr<ui::Button>& selectedbutton() const { return selectedbutton_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<ui::Button>& deletebutton() const { return deletebutton_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ui::Button>& addbutton() const { return addbutton_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::View>& numberMangerView() const { return numberMangerView_; }

private:
    // Moves the line's count by one step within its bounds; the button
    // records whether it moved.
    void step(ui::Button& sender, int by);

    std::weak_ptr<ZTShoppingCartCellFrame> cellFrame_;
    std::int32_t storeNumber_ = 0;
    std::shared_ptr<ui::Button> selectedbutton_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> styleLabel_;
    std::shared_ptr<ui::Button> deletebutton_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::Button> addbutton_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::View> numberMangerView_;
};
