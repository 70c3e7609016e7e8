#pragma once

#include "platform/ui/TableView.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class RefreshHeader;
class RefreshBackFooter;
} // namespace kit

struct ZTTopicEntity;
class ZTV2TopicCellFrame;

// A table that is its own data source and delegate, with a pull-down refresh
// that begins as soon as the table is made (so the first page is asked for
// once the table is on screen), a pull-up load, and one row object per row in
// cellsFrameArray. Subclasses supply the cells and heights from the row
// objects. Make it with make<T>(frame, style) so the controls can be set up.
class ZTBaseTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Block = std::function<void()>;
    using SelectBlock = std::function<void(ui::TableView&, const ui::IndexPath&)>;
    // Row objects: shared_ptr<ZTV2TopicCellFrame> for topic rows, whatever
    // else a subclass keeps (its header record, pinned topics).
    using RowObject = std::any;

    static constexpr double kHeaderStateFontSize = 12;
    static constexpr double kHeaderTimeFontSize = 13;
    static constexpr double kFooterStateFontSize = 13;
    static constexpr const char* kCellIdentifier = "ZTBaseTableViewCell";

    ZTBaseTableView(const ui::Rect& frame, ui::TableViewStyle style);
    ~ZTBaseTableView() override;
    template <class T = ZTBaseTableView>
    static std::shared_ptr<T> make(const ui::Rect& frame, ui::TableViewStyle style = ui::TableViewStyle::Plain)
    {
        auto table = std::make_shared<T>(frame, style);
        table->setUp();
        return table;
    }
    const char* className() const override { return "ZTBaseTableView"; }

    // RGB 227 by day, 27 at night.
    static ui::Color backgroundColorForTheme();

    std::vector<RowObject> cellsFrameArray;
    // The topic-row layout of row `index`, or none when that row holds something else.
    std::shared_ptr<ZTV2TopicCellFrame> topicCellFrameAt(std::size_t index) const;

    void setHeaderRereshingBlock(Block block) { headerRereshingBlock_ = std::move(block); }
    void setFooterRereshingBlock(Block block) { footerRereshingBlock_ = std::move(block); }
    void setDidSelectRowAtIndexPath(SelectBlock block) { didSelectRowAtIndexPath_ = std::move(block); }
    const Block& headerRereshingBlock() const { return headerRereshingBlock_; }
    const Block& footerRereshingBlock() const { return footerRereshingBlock_; }
    const SelectBlock& didSelectRowAtIndexPath() const { return didSelectRowAtIndexPath_; }

    std::shared_ptr<kit::RefreshHeader> refreshHeader() const { return header_; }
    std::shared_ptr<kit::RefreshBackFooter> refreshFooter() const { return footer_; }

    // All rows replaced by one topic row per record; reloads and ends the pull-down.
    virtual void refreshingTable(const std::vector<std::shared_ptr<ZTTopicEntity>>& topics);
    // One topic row appended per record; reloads and ends the pull-up.
    virtual void loadDataTable(const std::vector<std::shared_ptr<ZTTopicEntity>>& topics);
    // Reloads the whole table (the row given is not read).
    void refreshIndex(const std::optional<ui::IndexPath>& = std::nullopt) { reloadData(); }

    // Data source and delegate: one section, a row per row object.
    using ui::TableView::cellForRow;
    using ui::TableViewDataSource::cellForRow;
    using ui::TableView::numberOfSections;
    using ui::TableViewDataSource::numberOfSections;
    int numberOfRows(ui::TableView&, int section) override;
    // A plain cell; subclasses give their own.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override;

protected:
    // Controls, background and the first refresh; run by make().
    virtual void setUp();

private:
    Block headerRereshingBlock_;
    Block footerRereshingBlock_;
    SelectBlock didSelectRowAtIndexPath_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::RefreshBackFooter> footer_;
};
