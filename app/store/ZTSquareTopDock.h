#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>

class ZTCountDown;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The head of a store section: a tip mark, the section's name, "更多" and,
// on demand, a count-down. Built once, and only when made with a width.
class ZTSquareTopDock : public ui::View {
public:
    static constexpr std::string_view kTipImage = "zt_collection_title_sign";
    static constexpr std::string_view kTipActivityImage = "zt_collection_title_sign_activity";
    static constexpr std::string_view kMoreImage = "zt_square_more";
    static constexpr std::string_view kMoreActivityImage = "zt_square_more_activity";
    static constexpr std::string_view kMoreTitle = "更多";

    ZTSquareTopDock();
    explicit ZTSquareTopDock(const ui::Rect& frame);
    ~ZTSquareTopDock() override;
    static std::shared_ptr<ZTSquareTopDock> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTSquareTopDock"; }

    // The count-down of an activity from its UTC start and end texts.
    void createCountdown(std::string_view start, std::string_view end);
    void setActivityStyle();
    void setNormalStyle();
    void countdownSureHidden();
    template <class T>
    void addMethodForShowMoreTarget(const std::shared_ptr<T>& target, void (T::*action)())
    {
        if (moreButton_)
            moreButton_->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    }

    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void setNameLabel(std::shared_ptr<ui::Label> label) { nameLabel_ = std::move(label); }
    const std::shared_ptr<ui::ImageView>& tipImageView() const { return tipImageView_; }
    const std::shared_ptr<ZTCountDown>& countdown() const { return countdown_; }

private:
    void createContent();
    void applyStyle(bool activity);

    std::shared_ptr<ui::ImageView> tipImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ZTCountDown> countdown_;
};
