#pragma once

// A second about screen: the product's line and its version over a light
// grey area. Nothing opens it; it is reached by its scene name.

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZTAboutViewController : public BaseViewController {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTAboutViewController";
    static constexpr std::string_view kTitle = "关于墨维港湾";
    static constexpr std::string_view kDetailText = "墨维港湾：竹溪会社区与商城的手机客户端";
    static constexpr std::string_view kEditionFormat = "版本 %s";
    static constexpr std::string_view kLogoImage = "iquor_logo";

    ZTAboutViewController();
    ~ZTAboutViewController() override;
    const char* className() const override { return "ZTAboutViewController"; }

    // "版本 " and the bundle's short version.
    static std::string editionText();

    void createUI() override;
    // The back button's action.
    void buttonClick_action(ui::Button& sender);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& detaileLable() const { return detaileLable_; }
    const std::shared_ptr<ui::Label>& editionLable() const { return editionLable_; }

private:
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> detaileLable_;
    std::shared_ptr<ui::Label> editionLable_;
};
