#pragma once

// The first row of the own-store goods page's comments and reports sections:
// the section's title and "更多", which the page wires to the full list.

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Label;
}

class ZTGoodsCellHeader : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "goodsHeaderCell";
    static constexpr std::string_view kMoreTitle = "更多";
    static constexpr std::string_view kMoreImage = "zt_store_more_icon";
    static constexpr double kMoreWidth = 80;

    explicit ZTGoodsCellHeader(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTGoodsCellHeader"; }

    const std::string& showTitle() const { return showTitle_; }
    void setShowTitle(std::string title);
    void hiddenMoreButton(bool hidden);
    // "更多" on touch-up-inside.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*showAction)())
    {
        moreButton_->addTarget(target, showAction, ui::ControlEvent::TouchUpInside);
    }
    // Takes exactly that target and action off "更多".
    template <class T>
    void removeTarget(const T* target, void (T::*managerAction)())
    {
        moreButton_->removeTarget(target, managerAction, ui::ControlEvent::TouchUpInside);
    }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }

private:
    std::string showTitle_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> moreButton_;
};
