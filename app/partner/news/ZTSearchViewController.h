#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class Button;
}

class ZTNewsFeedListModel;
class ZTPromptView;

// "搜索资讯": the partner's news found by a text, five hits a page with the
// news rows. The search button or the keyboard's search key searches the
// field; pulling down searches it again, pulling up lists the next hits of
// the search shown. A hit opens its article and counts one more reading on
// its row at once (the service is not told).
class ZTSearchViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTSearchViewController";
    static constexpr std::string_view kTitle = "搜索资讯";
    static constexpr std::string_view kSearchTitle = "搜索";
    static constexpr std::string_view kEmptyText = "请输入搜索内容";
    static constexpr std::string_view kNoHitsText = "未搜索到相关内容";
    static constexpr std::string_view kFailedText = "查询失败请重试";
    static constexpr std::string_view kArticleTitle = "最新资讯";
    // Where the box and the button sit (x from the left, or from the right
    // edge for the button), and where the table starts.
    static constexpr double kBoxX = 10;
    static constexpr double kBoxY = 72;
    static constexpr double kBoxHeight = 32;
    static constexpr double kBoxRightGap = 80;
    static constexpr double kFieldInset = 8;
    static constexpr double kButtonRightGap = 64;
    static constexpr double kButtonWidth = 54;
    static constexpr double kTableY = 112;
    static constexpr double kBoxRadius = 5;
    static constexpr double kBoxBorder = 0.5;
    static constexpr double kFieldFontSize = 14;
    static constexpr double kRefreshFontSize = 11;
    static ui::Color boxColor() { return ui::Color::rgb(241, 242, 243); }
    static ui::Color boxBorderColor() { return ui::Color::rgb(191, 191, 202); }

    ZTSearchViewController();
    ~ZTSearchViewController() override;
    const char* className() const override { return "ZTSearchViewController"; }

    // Made on first use; each fetch hands it the table and the empty state.
    const std::shared_ptr<ZTNewsFeedListModel>& searchModel();
    const std::shared_ptr<ui::TextField>& searchTxtField() const { return searchTxtField_; }
    const std::shared_ptr<ui::Button>& searchBtn() const { return searchBtn_; }
    const std::shared_ptr<ui::View>& baseSearchView() const { return baseSearchView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZTPromptView>& promptView() const { return promptView_; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void externTouchMethod(const ui::TouchSet& touches) override;

    void search_action();
    void btnBackClick();
    // The pull controls' steps.
    void pullDown();
    void pullUp();

    bool textFieldShouldReturn(ui::TextField& field) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void observe();
    void endRefreshing();
    void hideLoadingBox();

    std::shared_ptr<ZTNewsFeedListModel> searchModel_;
    std::shared_ptr<ui::TextField> searchTxtField_;
    std::shared_ptr<ui::Button> searchBtn_;
    std::shared_ptr<ui::View> baseSearchView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZTPromptView> promptView_;
    std::vector<fnd::Observer> observers_;
};

void registerNewsSearchScreen();
