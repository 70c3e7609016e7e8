#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ViewController;
} // namespace ui

class ChatMoreView;

// A bottom tool bar of a more button alone, which no screen places: the
// button slides a photo panel up under its row, and down again. The bar is
// made one panel higher than its row, so the panel waits below the row's
// bottom edge until the bar moves up.
class PhotoToolBar : public ui::View {
public:
    static constexpr double kPanelHeight = 147;
    static constexpr double kAnimationDuration = 0.4;
    static constexpr std::string_view kBackgroundColor = "#ebebeb";
    static constexpr std::string_view kMoreImage = "chatBar_more";
    static constexpr std::string_view kMoreSelectedImage = "chatBar_moreSelected";

    explicit PhotoToolBar(const ui::Rect& frame);
    static std::shared_ptr<PhotoToolBar> initWithFrame(const ui::Rect& frame);
    const char* className() const override { return "PhotoToolBar"; }

    // The screen presenting the panel's pickers; the panel gets it too once it exists.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent);
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // The photos chosen in the panel (none before it was first opened).
    std::vector<ui::Image> images() const;

    // Opens the panel, or puts it away when it is open.
    void moreAction();
    // Moves the bar down by the panel's height; the panel goes when it is down.
    void hiddenMoreView();
    bool isMoreViewShown() const { return moreShown_; }

    const std::shared_ptr<ui::View>& toolbarView() const { return toolbarView_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<ChatMoreView>& moreView() const { return moreView_; }

private:
    void showMoreView();
    void moveBy(double dy, ui::View::Completion completion = {});

    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::View> toolbarView_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ChatMoreView> moreView_;
    bool moreShown_ = false;
    fnd::Observer keyboardObserver_;
};
