#pragma once

// "商品详情": the page of a goods of the own store. One grouped table under
// the bar: the goods header, the latest two comments, the first experience
// report and the goods' HTML detail, each under its title row; the goods bar
// below it. Each load cycle (at build and on every pull-down) asks for the
// goods, the first reports and the first comments at once and completes
// when all three of that cycle have answered. The style sheet chooses a
// style and a quantity to buy at once or to add to the cart.

#include "app/shell/BaseViewController.h"
#include "app/store/goods/GoodsPageParts.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Label;
} // namespace ui

class RWActionSheet;
class StyleView;
class ZTGoodsCommentCellFrame;
class ZTGoodsHeaderView;
class ZTGoodsMutual;
class ZTGoodsStyleShowView;
class ZTGoodsTopicCellFrame;
struct ZTInnerGoodsEntity;

class ZTStoreGoodsInfoVC : public BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTStoreGoodsInfoVC";
    static constexpr std::string_view kTitle = "商品详情";
    static constexpr std::string_view kCommentSuccessNotification = GoodsPageParts::kCommentSuccessNotification;

    static constexpr std::int32_t kTipTag = 10742;
    static constexpr std::string_view kNoGoodsTip = "商品不存在";
    static constexpr std::string_view kNoStockText = "库存不足，请稍后购买";
    static constexpr std::string_view kNoStyleText = "您还未选择款式!";
    static constexpr std::string_view kAddedText = "添加购物车成功";
    static constexpr std::string_view kCommentsTitle = "宝贝评价（%d）";
    static constexpr std::string_view kReportsTitle = "真实体验（%d）";
    static constexpr std::string_view kDetailTitle = "商品详情";
    static constexpr std::int32_t kPageSize = 10;
    static constexpr std::size_t kShownComments = 2;
    // The table ends above the goods bar.
    static constexpr double kTableBottomSpace = 113;
    static constexpr double kMutualHeight = 49;
    static constexpr double kBarButtonSize = 44;
    static constexpr double kRefreshFontSize = 11;

    // The sections in the order they stand; each only when it has content.
    enum class Section { Comments, Reports, Detail };

    ZTStoreGoodsInfoVC();
    ~ZTStoreGoodsInfoVC() override;
    const char* className() const override { return "ZTStoreGoodsInfoVC"; }

    // Set before the push: the goods, or only its id.
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods) { goodsEntity_ = std::move(goods); }
    void setGoods_id(std::string goodsId) { goods_id_ = std::move(goodsId); }
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goodsEntity_; }
    const std::string& goods_id() const { return goods_id_; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // A new load cycle.
    void loadContentData();
    // Bar buttons.
    void shoppingshowMethod();
    void shareMethod();
    // "更多" of the comments and of the reports.
    void showMoreCommentAction();
    void showMoreTopicAction();
    // The goods bar's "立即购买" and "加入购物车": the style sheet in buy or cart mode.
    void buyMethod();
    void addMethod();
    // The chooser's buttons.
    void sureOpera();
    void buyRightNow();
    void addToShoppingcart();
    void closeChooseView();

    // The sections shown now, from the lists and the goods.
    std::vector<Section> sections() const;

    const std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>>& topicFrames() const { return topicFrames_; }
    const std::vector<std::shared_ptr<ZTGoodsCommentCellFrame>>& commentFrames() const { return commentFrames_; }
    std::int32_t report_total() const { return report_total_; }
    std::int32_t comment_total() const { return comment_total_; }
    float cell_detail_height() const { return cell_detail_height_; }
    // Completed cycles, for tests.
    int completions() const { return completions_; }
    // None before the first completed cycle.
    const std::shared_ptr<ui::TableView>& tableView() const { return table_; }
    const std::shared_ptr<ZTGoodsHeaderView>& headerView() const { return header_; }
    const std::shared_ptr<ZTGoodsMutual>& mutualView() const { return mutual_; }
    const std::shared_ptr<StyleView>& styleView() const { return styleView_; }
    const std::shared_ptr<ZTGoodsStyleShowView>& styleShowView() const { return styleShowView_; }
    const std::shared_ptr<RWActionSheet>& shareSheet() const { return shareSheet_; }
    const std::shared_ptr<ui::View>& masksView() const { return masksView_; }
    std::shared_ptr<ui::Label> tipLabel();

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::optional<std::string> currentId() const;
    void loadComplete(std::uint64_t cycle);
    void cycleCompleted();
    void showTip(const std::string& text);
    void makeTable();
    void placeHeader();
    void placeBar();
    void reloadTable();
    void showStyleSheet(std::int32_t operaStyle);
    // Quantity and style are chosen; else the toast that says what is missing.
    bool checkChoice();
    std::optional<Section> sectionAt(int section) const;
    std::shared_ptr<ui::TableViewCell> titleRow(ui::TableView& table, Section section);
    void observeNotifications();
    void keyboardShow(double keyboardHeight);
    void keyboardHidden();

    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::string goods_id_;
    std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>> topicFrames_;
    std::vector<std::shared_ptr<ZTGoodsCommentCellFrame>> commentFrames_;
    std::int32_t report_total_ = 0;
    std::int32_t comment_total_ = 0;
    int loadNumber_ = 0;
    std::string errorTip_;
    bool infoFailed_ = false;
    float cell_detail_height_ = 0;
    // Raised by every cycle; answers of an older one are dropped.
    std::uint64_t cycle_ = 0;
    int completions_ = 0;

    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ZTGoodsHeaderView> header_;
    std::shared_ptr<ZTGoodsMutual> mutual_;
    std::shared_ptr<StyleView> styleView_;
    std::shared_ptr<ZTGoodsStyleShowView> styleShowView_;
    std::shared_ptr<RWActionSheet> shareSheet_;
    std::shared_ptr<ui::View> masksView_;
    std::vector<fnd::Observer> observers_;
    GoodsPageParts::KeyboardFollower keyboard_;
};

void registerStoreGoodsInfoScreen();
