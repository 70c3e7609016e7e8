#pragma once

// What the two full lists of a goods share ("真实体验" and "宝贝评价"): the
// bar with the title, a table under it with pull-down and pull-up, pages of
// ten by the `create_time` of the last item, the first page at once.
// Every first page starts a new generation; a page asked before it is
// dropped and only ends its own control.

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTInnerGoodsEntity;

class ZTGoodsPagedListVC : public BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr std::int32_t kPageSize = 10;
    static constexpr double kRefreshFontSize = 11;

    // Set before the push; held weakly (the goods page owns the record).
    void setGoodsEntity(const std::shared_ptr<ZTInnerGoodsEntity>& goods) { goodsEntity_ = goods; }
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity() const { return goodsEntity_.lock(); }

    // None before the view has loaded.
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }

    void createUI() override;
    // The pull controls' actions.
    void loadNewData();
    void loadMoreData();

protected:
    // What an answer does to the list; none for a failure.
    using Apply = std::function<void()>;
    using Answered = std::function<void(Apply apply)>;

    virtual std::string_view listTitle() const = 0;
    virtual ui::TableViewStyle listStyle() const = 0;
    virtual std::size_t itemCount() const = 0;
    // The `create_time` of the last item.
    virtual std::optional<std::string> lastSortValue() const = 0;
    // Asks for the page after `lastSort` (none: the first page, whose answer
    // empties the list before adding). `answered` runs the change only while
    // the page still belongs to the list, then ends the controls and reloads.
    virtual void requestPage(const std::string& goodsId, const std::optional<std::string>& lastSort,
                             Answered answered) = 0;
    // The table, once made and placed.
    virtual void tableMade(ui::TableView&) {}

private:
    void load(const std::optional<std::string>& lastSort);

    std::weak_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::weak_ptr<ui::TableView> tableView_;
    std::uint64_t generation_ = 0;
};
