#pragma once

// The bottom action sheet: an optional title, a column of buttons and a
// cancel button over a dark backdrop, shown through a mask handle. The
// owner keeps the sheet; the sheet does not keep its delegate.

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class RWMasksView;
class ZTActionSheet;

class ZTActionDelegate {
public:
    virtual ~ZTActionDelegate() = default;
    // 0 for the cancel button, k for the k-th other title (counting from 1).
    virtual void actionSheet(ZTActionSheet& sheet, int clickedButtonAtIndex) = 0;
};

class ZTActionSheet : public ui::View {
public:
    static constexpr double kButtonHeight = 40;
    // Between the last title and the cancel button.
    static constexpr double kCancelGap = 5;
    static constexpr ui::Color kBackdropColor = ui::Color::white(0, 0.7);
    static constexpr ui::Color kButtonTitleColor = ui::Color::rgb(51, 51, 51);
    static constexpr ui::Color kButtonLineColor = ui::Color::rgb(212, 212, 212);
    static constexpr ui::Color kTitleColor = ui::Color::rgb(170, 170, 170);
    static constexpr std::string_view kHeaderLineImage = "zt_action_sheet_title_line";

    // Keeps everything and builds the sheet at once; nothing shows until show().
    static std::shared_ptr<ZTActionSheet> initWithTitle(std::optional<std::string> title,
                                                        std::shared_ptr<ui::View> contentView,
                                                        std::weak_ptr<ZTActionDelegate> delegate,
                                                        std::string cancelButtonTitle,
                                                        std::vector<std::string> otherButtonTitles);
    const char* className() const override { return "ZTActionSheet"; }

    // Puts the backdrop on the mask at once, with no animation.
    void show();
    void dismiss();
    // Keeps a new content view; the sheet is not rebuilt.
    void setContentView(std::shared_ptr<ui::View> contentView) { contentView_ = std::move(contentView); }

    const std::optional<std::string>& title() const { return title_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    std::shared_ptr<ZTActionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZTActionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& cancelTitle() const { return cancelTitle_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::Button>& cancelbtn() const { return cancelbtn_; }
    const std::shared_ptr<RWMasksView>& masksview() const { return masksview_; }
    // The title label (none without a title) and the themed line above it.
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& headerLine() const { return headerLine_; }

    // Public for make_shared; use initWithTitle.
    ZTActionSheet() = default;

private:
    void build();
    std::shared_ptr<ui::Button> makeButton(const std::string& title, const ui::Rect& frame, int tag);
    void buttonClickMethod(ui::Button& button);

    std::optional<std::string> title_;
    std::shared_ptr<ui::View> contentView_;
    std::weak_ptr<ZTActionDelegate> delegate_;
    std::string cancelTitle_;
    std::vector<std::string> buttons_;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::Button> cancelbtn_;
    std::shared_ptr<RWMasksView> masksview_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> headerLine_;
};
