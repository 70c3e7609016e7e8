#pragma once

// The page of a goods sold on an outside shop's own web page. Once the goods
// has loaded: one plain table from the top of the page, the goods header over
// a section that shows either the experience reports ("体验报告") or the
// comments ("自由评论"), switched by the segment, each paged by pulling up;
// round back and share buttons float over the top; the goods bar below has
// only "客服" and "收藏". A failed goods load leaves the bar with the title
// and the two floating buttons.

#include "app/shell/BaseViewController.h"
#include "app/store/goods/GoodsPageParts.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
} // namespace ui

class RWActionSheet;
class ZTGoodsCommentCellFrame;
class ZTGoodsHeaderView;
class ZTGoodsMutual;
class ZTGoodsSegment;
class ZTGoodsTopicCellFrame;
struct ZTInnerGoodsEntity;

class ZTGoodsInfoVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTGoodsInfoVC";
    // The bar's title for a page opened without a goods record.
    static constexpr std::string_view kDefaultTitle = "墨维港湾";
    static constexpr std::int32_t kPageSize = 10;
    static constexpr double kMutualHeight = 44;
    static constexpr double kSegmentHeight = 40;
    static constexpr double kFloatingTop = 27;
    static constexpr double kFloatingInset = 7;
    static constexpr double kRefreshFontSize = 11;
    static ui::Color tableColor() { return ui::Color::rgb(235, 235, 235); }

    ZTGoodsInfoVC();
    ~ZTGoodsInfoVC() override;
    const char* className() const override { return "ZTGoodsInfoVC"; }

    // Set before the push: the goods, or only its id.
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods) { goodsEntity_ = std::move(goods); }
    void setGoods_id(std::string goodsId) { goods_id_ = std::move(goodsId); }
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goodsEntity_; }
    const std::string& goods_id() const { return goods_id_; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The floating buttons.
    void backMethod();
    void shareMethod();
    // Either switch of the segment.
    void segmentChoose(ui::Button& sender);
    // The pull-up: the page after the shown list's last record.
    void footerRefreshing();
    // A page of reports or comments; none for the first page.
    void loadGoodsTopics(const std::optional<std::string>& lastSort);
    void loadGoodsComments(const std::optional<std::string>& lastSort);

    // True while the reports are shown.
    bool isLeft() const { return isLeft_; }
    const std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>>& cellFrames() const { return cellFrames_; }
    const std::vector<std::shared_ptr<ZTGoodsCommentCellFrame>>& commentFrames() const { return commentFrames_; }
    // None until the goods has loaded (the header is made on a failure too).
    std::shared_ptr<ui::TableView> tableView() const { return table_.lock(); }
    const std::shared_ptr<ZTGoodsHeaderView>& headerView() const { return header_; }
    const std::shared_ptr<ZTGoodsMutual>& mutualView() const { return mutual_; }
    const std::shared_ptr<ui::Button>& backButtonView() const { return floatingBack_; }
    const std::shared_ptr<ui::Button>& shareButtonView() const { return floatingShare_; }
    const std::shared_ptr<RWActionSheet>& shareSheet() const { return shareSheet_; }
    const std::shared_ptr<ui::View>& masksView() const { return masksView_; }
    // None before the table first asks for its section header.
    const std::shared_ptr<ZTGoodsSegment>& segment() const { return segment_; }
    // True once the goods-info request has answered, either way.
    bool infoAnswered() const { return infoAnswered_; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::optional<std::string> currentId() const;
    void goodsLoaded(std::shared_ptr<ZTInnerGoodsEntity> goods);
    void goodsFailed();
    void makeHeader();
    void placeFloatingButtons();
    void loadData();
    // A page of one side into `list`, from `request` (id, last sort value,
    // success, failure) and `toFrames` (a reply's rows).
    template <class Reply, class Frame, class Request, class ToFrames>
    void loadSide(bool left, const std::optional<std::string>& lastSort,
                  std::vector<std::shared_ptr<Frame>> ZTGoodsInfoVC::*list, Request request, ToFrames toFrames);
    // Ends the pull-up; reloads when a page of the shown side changed its list.
    void pageAnswered(bool left, bool applied);
    void reloadTable();
    void observeNotifications();
    void keyboardShow(double keyboardHeight);
    void keyboardHidden();

    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::string goods_id_;
    std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>> cellFrames_;
    std::vector<std::shared_ptr<ZTGoodsCommentCellFrame>> commentFrames_;
    bool isLeft_ = true;
    bool infoAnswered_ = false;
    // Raised by each side's first page; a page asked before it is dropped.
    std::uint64_t topicGeneration_ = 0;
    std::uint64_t commentGeneration_ = 0;

    std::weak_ptr<ui::TableView> table_;
    std::shared_ptr<ZTGoodsHeaderView> header_;
    std::shared_ptr<ZTGoodsMutual> mutual_;
    std::shared_ptr<ZTGoodsSegment> segment_;
    std::shared_ptr<ui::Button> floatingBack_;
    std::shared_ptr<ui::Button> floatingShare_;
    std::shared_ptr<RWActionSheet> shareSheet_;
    std::shared_ptr<ui::View> masksView_;
    std::vector<fnd::Observer> observers_;
    GoodsPageParts::KeyboardFollower keyboard_;
};
