#pragma once

// The side menu's "设置": two rows, the product's about page (a content page
// of the content service) and the feedback form.

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
}

class ZTSettingViewController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTSettingViewController";
    static constexpr std::string_view kTitle = "设置";
    static constexpr std::string_view kAboutTitle = "关于墨维港湾";
    static constexpr std::string_view kSuggestTitle = "问题与建议反馈";
    static constexpr std::string_view kSuggestIdentifier = "suggestVC";
    static constexpr std::string_view kWebIdentifier = "ZTWebViewController";
    // Appended directly to the content script address.
    static constexpr std::string_view kAboutQuery = "?m=content&c=index&a=show&catid=18&id=1";
    static constexpr int kBackTag = 1003;
    static constexpr double kFooterHeight = 1;

    ZTSettingViewController();
    ~ZTSettingViewController() override;
    const char* className() const override { return "ZTSettingViewController"; }

    // The about page's address, before the page screen adds the member's id.
    static std::string aboutURL();

    void createUI() override;
    void viewWillAppear(bool animated) override;
    // The back button's action: pops for the back button's tag.
    void promptViewButtonClick_action(ui::Button& sender);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void openAbout();
    void openSuggest();

    const std::array<std::string_view, 2> titles_{kAboutTitle, kSuggestTitle};
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::TableView> tableView_;
};
