#pragma once

// The share sheet: a white sheet at the bottom of the screen over a dimming
// mask, with an optional title, the share panel and a cancel button. It
// holds the object to share; a tap on a tile closes the sheet, builds the
// share data for that object and platform and hands them to the share
// service. The owner keeps the sheet; the sheet does not keep its screen.

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class ViewController;
} // namespace ui

class RWMasksView;
class ZTShareView;

class RWActionSheet : public ui::View {
public:
    static constexpr double kRowHeight = 40;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kMaskAlpha = 0.6;
    static constexpr std::string_view kSeparatorColor = "c6c6c6";
    static constexpr std::string_view kCancelBackground = "f5f5f5";
    static constexpr std::string_view kCancelTitleColor = "333333";
    static constexpr std::string_view kFullEditionName = "竹溪会";
    static constexpr std::string_view kLiteEditionName = "梅园集";
    // With the edition's name.
    static constexpr std::string_view kGoodsSentence = "我在%@发现一个不错的商品，赶紧来看吧";

    // A shared dictionary, such as the invitation's {"content", "shareURL"}.
    using Dictionary = std::map<std::string, std::string>;

    // What the share service is handed.
    struct ShareData {
        std::optional<std::string> title;
        std::optional<std::string> content;
        std::optional<std::string> url;
        std::optional<std::string> imageUrl;
        bool operator==(const ShareData&) const = default;
    };

    // The main screen's bounds as its frame; the views are built at once.
    static std::shared_ptr<RWActionSheet> initWithTitle(std::optional<std::string> title, std::string cancelButton);
    const char* className() const override { return "RWActionSheet"; }

    // Keeps the panel, makes the sheet its tiles' tap target, puts it in and lays the sheet out.
    void setContentView(const std::shared_ptr<ZTShareView>& contentView);
    // A std::shared_ptr<ZTInnerGoodsEntity>, a std::shared_ptr<ZTTopicEntity>,
    // a Dictionary, or anything else (shared with no data).
    void setShareObject(std::any shareObject) { shareObject_ = std::move(shareObject); }
    void setBaseController(std::weak_ptr<ui::ViewController> controller) { baseController_ = std::move(controller); }

    // Slides the sheet up over a new dark mask; only then do taps on the mask count.
    void show();
    // Slides the sheet down, then takes the mask away.
    void hidden();
    // A tap on the mask: closes the sheet when it lies above it.
    void tapMethod(ui::TapGestureRecognizer& tap);
    // A tap on a tile.
    void shareMethod(ui::TapGestureRecognizer& tap);

    // The platform number of a tile's share type (0 for types without one).
    static int sharePlatform(std::int32_t shareType);
    // The share data of an object for a platform.
    static ShareData shareData(const std::any& shareObject, int platform);
    // "竹溪会" or "梅园集", by edition.
    static std::string editionName();

    const std::optional<std::string>& title() const { return title_; }
    const std::any& shareObject() const { return shareObject_; }
    std::shared_ptr<ui::ViewController> baseController() const { return baseController_.lock(); }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ZTShareView>& contentView() const { return contentView_; }
    const std::shared_ptr<RWMasksView>& masksview() const { return masksview_; }

    // Public for make_shared; use initWithTitle.
    RWActionSheet() = default;

private:
    void build();
    void layout();
    void cancelTapped(ui::Button&) { hidden(); }

    std::optional<std::string> title_;
    std::string cancelTitle_;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<RWMasksView> masksview_;
    std::shared_ptr<ZTShareView> contentView_;
    std::any shareObject_;
    std::weak_ptr<ui::ViewController> baseController_;
};
