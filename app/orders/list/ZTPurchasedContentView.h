#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {
class ViewController;
}

class ZTPurchasedDetailCellFrame;
struct ZTInnerOrderEntity;

// The goods rows of an order card: an inner table, one 67-point row per goods
// line. A tap on a row beside its button opens the goods page by platform.
class ZTPurchasedContentView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Frames = std::vector<std::shared_ptr<ZTPurchasedDetailCellFrame>>;

    static std::shared_ptr<ZTPurchasedContentView> make();
    ZTPurchasedContentView();
    const char* className() const override { return "ZTPurchasedContentView"; }

    // Both held weakly.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Lays out the rows of the order's goods lines and reloads them.
    void setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order);
    std::shared_ptr<ZTInnerOrderEntity> orderEntity() const { return orderEntity_.lock(); }

    const Frames& detailFrames() const { return detailFrames_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTInnerOrderEntity> orderEntity_;
    Frames detailFrames_;
    std::shared_ptr<ui::TableView> tableView_;
};
