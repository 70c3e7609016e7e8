#pragma once

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTShakeResult;
struct ZTInnerGoodsEntity;

// "帕一发" ("摇一摇" in the lite edition): shake the phone for a goods the
// store picks. Each shake vibrates and asks for one; every answer that
// arrives replaces the tip with the result card, or the card's goods with
// its own, and the last answer stays. Failures change nothing. Shakes count
// only while the screen is on top: it is first responder from each
// appearance until it is about to go.
class ZTShakeGoodsVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTShakeGoodsVC";
    static constexpr std::string_view kTitle = "帕一发";
    static constexpr std::string_view kLiteTitle = "摇一摇";
    static constexpr std::string_view kTip = "摇一摇，会帕出什么呢";
    static constexpr std::string_view kLiteTip = "摇一摇，会摇出什么呢";
    static constexpr std::string_view kShakeImage = "zt_store_shake_icon";
    static constexpr std::string_view kTipColor = "c6c6c6";
    static constexpr std::string_view kCardBorderColor = "cccccc";
    static constexpr double kTipFontSize = 14;
    static constexpr double kImageTop = 40;
    // The tip and the card lie this far above the stack's bottom.
    static constexpr double kBottomOffset = 120;
    static constexpr double kCardX = 10;
    static constexpr double kCardWidth = 300;

    ZTShakeGoodsVC();
    ~ZTShakeGoodsVC() override;
    const char* className() const override { return "ZTShakeGoodsVC"; }

    void createUI() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool canBecomeFirstResponder() const override { return true; }
    void motionEnded(ui::MotionType motion) override;
    void motionBegan(ui::MotionType) override {}
    void motionCancelled(ui::MotionType) override {}

    // Vibrates and asks the store for a goods.
    void shake();
    // A goods arrived (none when the reply had none).
    void showResult(std::shared_ptr<ZTInnerGoodsEntity> goods);

    const std::shared_ptr<ui::ImageView>& shakeImageView() const { return shakeImageView_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ZTShakeResult>& shakeResult() const { return shakeResult_; }

private:
    std::shared_ptr<ui::ImageView> shakeImageView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ZTShakeResult> shakeResult_;
};
