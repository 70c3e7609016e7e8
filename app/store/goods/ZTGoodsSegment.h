#pragma once

// The switch of the outside-shop goods page between its experience reports
// ("体验报告", left) and its comments ("自由评论", right): two titles over a
// line that marks the chosen one.

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>

class ZTGoodsSegment : public ui::View {
public:
    static constexpr std::string_view kLeftTitle = "体验报告";
    static constexpr std::string_view kRightTitle = "自由评论";
    // The tag the page finds its segment by.
    static constexpr int kHostTag = 84372;
    static constexpr double kButtonWidth = 60;
    static constexpr double kButtonHeight = 32;

    // The switch with the left side chosen; its frame is the host's.
    ZTGoodsSegment();
    static std::shared_ptr<ZTGoodsSegment> make();
    const char* className() const override { return "ZTGoodsSegment"; }

    bool isLeft() const { return isLeft_; }
    // Selects exactly the side asked for.
    void setIsLeft(bool isLeft);
    // The host's action on both buttons, after the segment's own.
    template <class T, class S>
    void forChooseAddTarget(const std::shared_ptr<T>& target, void (T::*action)(S&))
    {
        leftItem_->addTarget(target, action, ui::ControlEvent::TouchUpInside);
        rightItem_->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    }

    const std::shared_ptr<ui::Button>& leftItem() const { return leftItem_; }
    const std::shared_ptr<ui::Button>& rightItem() const { return rightItem_; }
    const std::shared_ptr<ui::View>& whiteStrip() const { return whiteStrip_; }

private:
    void selectMethod(ui::Button& sender);

    std::shared_ptr<ui::View> whiteStrip_;
    std::shared_ptr<ui::Button> leftItem_;
    std::shared_ptr<ui::Button> rightItem_;
    bool isLeft_ = true;
};
