#pragma once

#include "app/shell/Storyboards.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
}

// Stand-ins for the tab screens and the side-menu destinations that are not
// built yet (and the class names of the tab screens). Tab screens carry the
// user button in their own bar.
namespace TabPlaceholders {
inline constexpr std::string_view kHotTopics = "ZTV2TopicViewController";
inline constexpr std::string_view kColumn = "ZTColumnViewController";
inline constexpr std::string_view kNotice = "ZTNoticeViewController";
inline constexpr std::string_view kSetting = "ZTSettingViewController";
inline constexpr std::string_view kNewsFeed = "ZTNewsFeedViewController";
} // namespace TabPlaceholders

// A tab screen not built yet: its name under its own bar with the user button.
class PlaceholderTabScreen : public PlaceholderScreen {
public:
    explicit PlaceholderTabScreen(std::string name);
    void createUI() override;
};

// The messages tab until it is built: a title button per page ("消息" for the
// member's messages, "通知" for the notices) and the messages list refresh
// the tab bar asks for.
class ZTNoticeViewController : public PlaceholderTabScreen {
public:
    enum class Page { Notices, Messages };

    ZTNoticeViewController();
    const char* className() const override { return "ZTNoticeViewController"; }

    std::shared_ptr<ui::Button> messageButton();
    std::shared_ptr<ui::Button> noticeButton();
    // Shows the page of the title button.
    void buttonClick_action(const std::shared_ptr<ui::Button>& sender);
    // Reloads the first page of the messages list.
    void messageVCReloadData();

    Page page() const { return page_; }
    int reloadCount() const { return reloadCount_; }

private:
    std::shared_ptr<ui::Button> messageButton_;
    std::shared_ptr<ui::Button> noticeButton_;
    Page page_ = Page::Notices;
    int reloadCount_ = 0;
};

// Registers the stand-ins above with the screen registries.
void registerTabPlaceholders();
