#pragma once

#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <optional>

// The topic detail's floor table: a block runs at the start of every touch,
// in a row or on the table itself, before the table reacts; and it remembers
// the floor row a reply answers.
class TableView : public ui::TableView {
public:
    using ui::TableView::TableView;
    static std::shared_ptr<TableView> make(const ui::Rect& frame);

    void setClickBlock(std::function<void()> block) { clickBlock_ = std::move(block); }
    const std::optional<ui::IndexPath>& currentIndexPath() const { return currentIndexPath_; }
    void setCurrentIndexPath(std::optional<ui::IndexPath> indexPath) { currentIndexPath_ = indexPath; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void cellTouchBegan(ui::TableViewCell& cell) override;

private:
    void runClickBlock();

    std::function<void()> clickBlock_;
    std::optional<ui::IndexPath> currentIndexPath_;
};
