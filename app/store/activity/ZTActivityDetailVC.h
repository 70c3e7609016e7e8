#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <array>
#include <memory>
#include <string_view>

namespace ui {
class Button;
class Control;
class ImageView;
class ScrollView;
} // namespace ui

class ZTCountDown;
class ZTStoreActivity;
struct ZTActivityDetailEntity;
struct ZTActivityEntity;

// The flash-sale page ("秒杀"): the last, the current and the next round side
// by side on three horizontal pages under the tabs "上期回顾", "本期抢购" (shown
// first) and "下期预告". Each round shows its count-down, the slogan and its
// strip, whose banner opens the first goods; the last and the current round
// list their buyers. The orange indicator follows the pages as they scroll,
// and a tab is selected again once they are at rest. The page loads once; a
// failed load leaves it empty. Its count-downs, the strips' too, stop with it.
class ZTActivityDetailVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTActivityDetailVC";
    static constexpr std::string_view kTitle = "秒杀";
    static constexpr std::string_view kHelpImage = "zt_activity_help";
    static constexpr std::string_view kHelpHighlightedImage = "zt_activity_help_s";
    static constexpr std::string_view kIndicatorImage = "zt_activity_selected";
    static constexpr std::array<std::string_view, 3> kTabTitles = {"上期回顾", "本期抢购", "下期预告"};
    static constexpr std::array<std::string_view, 4> kBuyerTitles = {"买家", "型号", "数量", "成交时间"};
    static constexpr std::string_view kSlogan = "限时限量 疯狂抢购";
    static constexpr std::string_view kMoreFormat = "更多活动，尽在%@!";
    static constexpr std::string_view kNoRound = "更多活动敬请期待！";
    static constexpr std::string_view kGuideTitle = "秒杀秘籍";
    static constexpr std::string_view kGuidePath = "mall/secbuy_book.html";
    static constexpr std::string_view kLastCell = "lastCell";
    static constexpr std::string_view kCurrentCell = "currentCell";
    static constexpr int kIndicatorTag = 834672;
    static constexpr int kLastTableTag = 215431;
    static constexpr int kCurrentTableTag = 215432;
    static constexpr double kRowHeight = 35;

    static constexpr int kLastPage = 0;
    static constexpr int kCurrentPage = 1;
    static constexpr int kNextPage = 2;

    ZTActivityDetailVC();
    ~ZTActivityDetailVC() override;
    const char* className() const override { return "ZTActivityDetailVC"; }

    void createUI() override;
    void loadData();
    void createContent();
    void createLeftView();
    void createMidView();
    void createRightView();
    void createTopView();
    // A tab: the pages scroll, animated, to its round.
    void tapMethod(ui::Control& sender);
    // The pages at rest: the tab of the page shown is selected.
    void buttonStatusManager();
    // The guide "秒杀秘籍" in the web-page screen.
    void showStrategyView();

    // The tab bar's height, S × 55 / 375.
    static double barHeight();
    // The guide's address on the web host that "isTest" picks.
    static std::string guideURL();

    const std::shared_ptr<ZTActivityDetailEntity>& detailEntity() const { return detailEntity_; }
    const std::shared_ptr<ui::ScrollView>& baseView() const { return baseView_; }
    const std::array<std::shared_ptr<ui::ScrollView>, 3>& pages() const { return pages_; }
    const std::array<std::shared_ptr<ZTCountDown>, 3>& countdowns() const { return countdowns_; }
    const std::array<std::shared_ptr<ZTStoreActivity>, 3>& strips() const { return strips_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::ImageView>& indicator() const { return indicator_; }
    const std::array<std::shared_ptr<ui::Button>, 3>& tabButtons() const { return tabs_; }
    const std::shared_ptr<ui::Button>& helpButton() const { return helpButton_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    std::shared_ptr<ui::ScrollView> makePage(int index);
    // The count-down, slogan and strip of a round on its page.
    void addActivityBlock(int index, const std::shared_ptr<ZTActivityEntity>& activity, std::string_view tip);
    // The grey line of a page without its round.
    void addNoticeLabel(int index, std::string text);
    // The head bar and the buyers' table of a round, when it has buyers.
    void addBuyers(int index, const ZTActivityEntity& activity, int tag);
    // The round a buyers' table lists, by its tag.
    std::shared_ptr<ZTActivityEntity> roundOf(const ui::TableView& table) const;
    void selectTab(int index);

    std::shared_ptr<ZTActivityDetailEntity> detailEntity_;
    std::shared_ptr<ui::ScrollView> baseView_;
    std::array<std::shared_ptr<ui::ScrollView>, 3> pages_;
    std::array<std::shared_ptr<ZTCountDown>, 3> countdowns_;
    std::array<std::shared_ptr<ZTStoreActivity>, 3> strips_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::ImageView> indicator_;
    std::array<std::shared_ptr<ui::Button>, 3> tabs_;
    std::shared_ptr<ui::Button> helpButton_;
};
