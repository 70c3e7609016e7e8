#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/internal/ListParts.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) = 0;
    // Shown in a plain header (or footer) view when the delegate gives no view.
    virtual std::optional<std::string> titleForHeader(TableView&, int /*section*/) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooter(TableView&, int /*section*/) { return std::nullopt; }
    virtual bool canEditRow(TableView&, const IndexPath&) { return true; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

// Heights: return kAutomaticDimension (the default) to use the table's
// own row, header or footer height; automatic headers and footers of a plain
// table are there only for a title (a view from the delegate needs a height
// from it too). A header or footer of 1e-5 points or less is none.
class TableViewDelegate : public ScrollViewDelegate {
public:
    static constexpr double kAutomaticDimension = -1;
    virtual double heightForRow(TableView&, const IndexPath&) { return kAutomaticDimension; }
    virtual double heightForHeader(TableView&, int /*section*/) { return kAutomaticDimension; }
    virtual double heightForFooter(TableView&, int /*section*/) { return kAutomaticDimension; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual bool shouldHighlightRow(TableView&, const IndexPath&) { return true; }
    // The row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRow(TableView&, const IndexPath&) {}
    virtual std::optional<IndexPath> willDeselectRow(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didDeselectRow(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRow(TableView&, const IndexPath&)
    {
        return TableViewCellEditingStyle::Delete;
    }
};

// A vertical list of sections of rows.
//
// Cells exist only for rows inside the visible rectangle: the data source is
// asked for a row's cell when it comes into view (during layout, on a scroll,
// or when visibleCells and friends are read), and cells that leave the view
// go to a pool by reuse identifier. dequeueReusableCell gives a pooled cell,
// a new one from a registered factory, or none. reloadData asks the counts
// and every height at once and configures the visible rows at the next
// layout; beginUpdates/endUpdates (and insert, delete, reload of rows) ask the
// counts and heights again and keep the cells of rows that stay, without
// configuring them again. Inconsistent counts after an update are logged and
// handled as a full reload.
class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>(const std::string&)>;

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;
    static std::shared_ptr<TableView> make(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    const char* className() const override { return "TableView"; }

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kNoHeight = 1e-5;

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Also the scroll delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    std::optional<EdgeInsets> separatorInset() const { return separatorInset_; }
    void setSeparatorInset(std::optional<EdgeInsets> inset);
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(const EdgeInsets& margins) { layoutMargins_ = margins; }

    // Sized by its own frame height (kept when it is hidden); width follows the table.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool v) { allowsSelection_ = v; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool v) { allowsMultipleSelection_ = v; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool v) { allowsSelectionDuringEditing_ = v; }
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);

    // ---- reuse
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& reuseIdentifier)
    {
        registerCell(reuseIdentifier, [](const std::string& id) {
            return std::make_shared<Cell>(TableViewCellStyle::Default, id);
        });
    }
    void registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterFactory factory);
    // A pooled cell, a new one when a factory is registered, or none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // The same, for a row (a factory must be registered; logged when none).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    template <class Cell>
    std::shared_ptr<Cell> dequeueReusableCellAs(const std::string& reuseIdentifier)
    {
        return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(reuseIdentifier));
    }
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& reuseIdentifier);

    // ---- data
    void reloadData();
    void reloadRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::None);
    // Whole sections: the visible rows of the table are configured again.
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void beginUpdates();
    void endUpdates();

    int numberOfSections();
    int numberOfRowsInSection(int section);

    // ---- geometry (content coordinates)
    Rect rectForRow(const IndexPath& indexPath);
    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect);

    // ---- visible cells (rows in view are configured first)
    std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);

    // ---- selection
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // From code: no delegate calls.
    void selectRow(const std::optional<IndexPath>& indexPath, bool animated,
                   TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRow(const IndexPath& indexPath, bool animated);

    void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // ---- test driver
    // A tap on the row (scrolled into view first): highlight, will-select,
    // select, did-select, as a finger's tap does.
    bool tapRow(const IndexPath& indexPath);
    // Commits the editing style of the row through the data source.
    void commitEditing(const IndexPath& indexPath);
    // How many times the data source was asked for a cell (tests of reuse).
    int configureCount() const { return configureCount_; }

    // From cells. A subclass may act on a touch in a cell before the table does.
    virtual void cellTouchBegan(TableViewCell& cell);
    void cellTapped(TableViewCell& cell);
    void cellTouchCancelled(TableViewCell& cell);

    void layoutSubviews() override;
    void setFrame(const Rect& frame) override;

protected:
    void contentOffsetDidChange() override;

private:
    struct Section {
        int rows = 0;
        double header = 0;
        double footer = 0;
        std::vector<double> rowHeights;
        double top = 0; // of the header
        double rowsTop = 0;
        double height() const;
    };
    void loadGeometry(bool keepCounts = false);
    void layoutGeometry();
    void ensureLoaded();
    void updateVisible();
    std::shared_ptr<TableViewCell> configure(const IndexPath& ip);
    void recycle(const IndexPath& ip, const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<View> makeHeaderFooter(int section, bool header);
    void recycleHeaderFooter(const std::shared_ptr<View>& view);
    void applyUpdates();
    void select(const IndexPath& ip, bool byUser);
    void deselect(const IndexPath& ip, bool byUser);
    void styleCell(TableViewCell& cell, const IndexPath& ip);
    void restyleCells();
    void setEndView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);
    bool validIndexPath(const IndexPath& ip) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    double estimatedRowHeight_ = 0;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    std::optional<EdgeInsets> separatorInset_;
    EdgeInsets layoutMargins_{8, 15, 8, 15};
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;

    detail::ReuseQueue<std::string, TableViewCell, CellFactory> cellQueue_;
    detail::ReuseQueue<std::string, TableViewHeaderFooterView, HeaderFooterFactory> headerQueue_;

    bool loaded_ = false;
    bool cellsStale_ = true;
    std::vector<Section> sections_;
    detail::ShownCells<TableViewCell> cells_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    bool updating_ = false;
    int updateDepth_ = 0;
    struct Pending {
        std::vector<IndexPath> inserts, deletes, reloads;
        bool sections = false;
    } pending_;
    int configureCount_ = 0;
};

} // namespace ui
