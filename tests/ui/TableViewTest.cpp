/*
 * Checks which rows a table configures, how cells and section views are reused, and how row
 * geometry, updates, selection and editing behave. The fixture connects one model to the table as
 * both data source and delegate; tests change the model first, then tell the table, and compare
 * its counters, cells and rects. Counting configured cells separately from created ones is what
 * tells reuse apart from new work. The last test uses a table screen that serves its own table
 * instead.
 */
#include "tests/ui/ScreenTestSupport.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"

using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

namespace {

// Rows are texts per section; heights per row default to the table's.
class Model : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Starts with one section that has no rows, not with zero sections.
    std::vector<std::vector<std::string>> rows{{}};
    std::map<IndexPath, double> heights;
    // The automatic value leaves the height to the table; a test sets a number to override it for
    // all sections.
    double header = kAutomaticDimension;
    double footer = kAutomaticDimension;
    int heightQueries = 0;
    int cellsMade = 0;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deleted;
    bool refuseSelection = false;

    int numberOfSections(TableView&) override { return static_cast<int>(rows.size()); }
    int numberOfRows(TableView&, int s) override { return static_cast<int>(rows[static_cast<std::size_t>(s)].size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& tv, const IndexPath& ip) override
    {
        // The pool is asked first, so cellsMade grows only when no cell was free. A table that
        // failed to return cells would show up there.
        auto cell = tv.dequeueReusableCell("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(ui::TableViewCellStyle::Default, "row");
            ++cellsMade;
        }
        // Set on each pass, because a reused cell still carries the text of its former row.
        cell->textLabel()->setText(rows[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]);
        return cell;
    }
    double heightForRow(TableView&, const IndexPath& ip) override
    {
        ++heightQueries;
        auto it = heights.find(ip);
        // Rows without an entry fall back to the table's own height, 44 in these tests.
        return it == heights.end() ? kAutomaticDimension : it->second;
    }
    double heightForHeader(TableView&, int) override { return header; }
    double heightForFooter(TableView&, int) override { return footer; }
    std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& ip) override
    {
        // Returning no index path vetoes the selection; returning the same one lets it go ahead.
        if (refuseSelection)
            return std::nullopt;
        return ip;
    }
    void didSelectRow(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    void commitEditingStyle(TableView&, ui::TableViewCellEditingStyle, const IndexPath& ip) override
    {
        // Only records the request. The row stays in the model, so the table's counts do not
        // change.
        deleted.push_back(ip);
    }
};

std::vector<std::string> numbered(int n, const std::string& prefix = "row ")
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

class TableViewTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        model = std::make_shared<Model>();
        model->rows = {numbered(100)};
        // The height of 440 fits exactly ten rows of 44, which many expected numbers below rest
        // on.
        table = TableView::make({0, 0, 320, 440});
        table->setDataSource(model);
        table->setDelegate(model);
        window->addSubview(table);
    }
    std::vector<std::string> visibleTexts()
    {
        std::vector<std::string> out;
        for (auto& cell : table->visibleCells())
            out.push_back(cell->textLabel()->text());
        return out;
    }
    std::shared_ptr<Model> model;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, OnlyVisibleRowsAreConfiguredAndCellsAreReused)
{
    table->layoutIfNeeded();
    // Row 10 starts at 440, just on the bottom edge, and is not configured. All 100 rows still
    // count towards the content height: 100 * 44 = 4400.
    EXPECT_EQ(table->configureCount(), 10);
    EXPECT_EQ(model->cellsMade, 10);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 4400);
    EXPECT_EQ(visibleTexts().front(), "row 0");

    // Scrolling one row brings one new row; the cell of row 0 serves it.
    auto first = table->cellForRow({0, 0});
    // Now 44 to 484 is in view, so rows 1 to 10 show. Row 0's cell has to reach the pool before
    // row 10 is configured, or an eleventh cell would be made.
    table->setContentOffset({0, 44});
    EXPECT_EQ(table->configureCount(), 11);
    EXPECT_EQ(model->cellsMade, 10);
    EXPECT_EQ(table->cellForRow({0, 10}), first);
    EXPECT_EQ(table->indexPathForCell(*first), (IndexPath{0, 10}));
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);

    // A half-shown row counts as visible.
    table->setContentOffset({0, 66});
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 1}));
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 11}));

    // A long fling through the list never holds more cells than fit.
    ui::testing::ScrollDriver::fling(*table, {0, 300}, {0, 4000});
    EXPECT_LE(model->cellsMade, 12);
    EXPECT_LE(table->visibleCells().size(), 11u);

    // Without a registered class an empty pool gives nothing.
    EXPECT_EQ(table->dequeueReusableCell("other"), nullptr);
    // With a class registered, an empty pool creates a cell instead of returning null.
    table->registerCellClass<TableViewCell>("other");
    EXPECT_NE(table->dequeueReusableCell("other"), nullptr);
}

TEST_F(TableViewTest, BeginEndUpdatesAskHeightsAgainWithoutConfiguringCells)
{
    auto before = table->visibleCells();
    int configured = table->configureCount();
    int asked = model->heightQueries;
    // Changing the model alone has no effect on the table; the empty update block below makes it
    // ask for the heights again.
    model->heights[{0, 2}] = 200;
    table->beginUpdates();
    table->endUpdates();
    // Heights are asked for all 100 rows, not just the visible ones, since the content height
    // depends on each of them.
    EXPECT_EQ(model->heightQueries, asked + 100);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 4400 - 44 + 200);
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 3}).y(), 44 * 2 + 200);
    EXPECT_DOUBLE_EQ(table->cellForRow({0, 2})->frame().height(), 200);
    // Fewer rows fit now: the cells of rows 7..9 go to the pool, nothing is configured.
    EXPECT_EQ(table->configureCount(), configured);
    auto after = table->visibleCells();
    // Row 2 now ends at 288, and rows 3 to 6 reach 464, past the bottom edge at 440. Row 7 would
    // start at 464, so seven rows remain.
    ASSERT_EQ(after.size(), 7u);
    // Compares the pointers, so the remaining rows must have kept the very same cells in the same
    // order.
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));

    model->heights.clear();
    table->beginUpdates();
    table->endUpdates();
    EXPECT_EQ(table->visibleCells().size(), 10u);
    // Rows 0 to 6 never left the view and keep their content; rows 7 to 9 had given up their cells
    // and are configured again.
    EXPECT_EQ(table->configureCount(), configured + 3) << "only the rows that came back into view";
}

// A row of no height in view, its bottom edge included, is configured (it
// may report a height once it has its content) but is never under a finger.
TEST_F(TableViewTest, RowsOfNoHeightInViewAreConfiguredButNeverTapped)
{
    // Row 3 takes no space, so rows 0 to 10 add up to ten heights of 44 and row 11 sits at 440.
    // Row 12 starts at 440 too, but having a height it counts as out of view.
    model->rows = {numbered(13)};
    model->heights[{0, 3}] = 0;
    model->heights[{0, 11}] = 0;
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_TRUE(table->cellForRow({0, 3}));
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 11}).y(), 440);
    EXPECT_TRUE(table->cellForRow({0, 11})) << "at the bottom edge";
    EXPECT_FALSE(table->cellForRow({0, 12}));
    // Row 2 covers 88 up to 132, and both row 3 and row 4 start at 132. The point at 132 must go
    // to row 4, the one with a height.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 132}), (IndexPath{0, 4}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 131}), (IndexPath{0, 2}));
}

TEST_F(TableViewTest, InsertDeleteAndReloadKeepTheCellsOfOtherRows)
{
    table->layoutIfNeeded();
    auto row3 = table->cellForRow({0, 3});
    int configured = table->configureCount();

    // The model changes before the table is told, because the table checks the announced change
    // against the model's new row count.
    model->rows[0].insert(model->rows[0].begin() + 1, "new");
    table->insertRows({{0, 1}});
    EXPECT_EQ(table->configureCount(), configured + 1);
    // The old row 3 moves down by one and keeps its cell; only the new row needs configuring.
    EXPECT_EQ(table->cellForRow({0, 4}), row3);
    EXPECT_EQ(visibleTexts()[1], "new");

    model->rows[0].erase(model->rows[0].begin(), model->rows[0].begin() + 2);
    // Both index paths refer to the list before the deletion. "row 0" and "new" go, so the old row
    // 3 moves from 4 to 2 and 99 rows remain.
    table->deleteRows({{0, 0}, {0, 1}});
    EXPECT_EQ(table->cellForRow({0, 2}), row3);
    EXPECT_EQ(visibleTexts().front(), "row 1");
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);

    configured = table->configureCount();
    model->rows[0][2] = "changed";
    table->reloadRows({{0, 2}});
    EXPECT_EQ(table->configureCount(), configured + 1);
    EXPECT_EQ(table->cellForRow({0, 2})->textLabel()->text(), "changed");

    // Counts that do not add up: a full reload instead of a wrong list.
    model->rows[0].push_back("a");
    model->rows[0].push_back("b");
    // One insertion is announced but the model grew by two: 99 + 1 is not 101. The reload takes
    // the model's count and shows its real first row.
    table->insertRows({{0, 0}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 101);
    EXPECT_EQ(visibleTexts().front(), "row 1");
}

TEST_F(TableViewTest, HeadersFootersAndTableHeader)
{
    model->rows = {numbered(2, "a"), numbered(2, "b")};
    model->header = 17;
    // A tiny positive height stands for no footer and has to come out as exactly 0 in the rects.
    model->footer = 1e-5; // none
    auto header = ui::View::make({0, 0, 10, 100});
    header->setHidden(true);
    table->setTableHeaderView(header);
    table->reloadData();
    EXPECT_DOUBLE_EQ(table->rectForRow({0, 0}).y(), 100 + 17) << "a hidden table header keeps its height";
    // The table header takes 100, section 0 takes 17 + 2 * 44, and section 1's own header another
    // 17, which gives 222.
    EXPECT_DOUBLE_EQ(table->rectForRow({1, 0}).y(), 100 + 17 + 88 + 17);
    EXPECT_DOUBLE_EQ(table->rectForFooterInSection(0).height(), 0);
    // The view was made 10 wide; the table stretches it to its own width and keeps its height.
    EXPECT_DOUBLE_EQ(header->frame().width(), 320);

    auto footer = ui::View::make({0, 0, 320, 30});
    table->setTableFooterView(footer);
    // Two sections of 105 below the header of 100 end at 310, where the footer view starts; its 30
    // makes 340.
    EXPECT_DOUBLE_EQ(table->contentSize().height, 100 + 2 * (17 + 88) + 30);
    EXPECT_DOUBLE_EQ(footer->frame().y(), 100 + 2 * (17 + 88));
}

class TitledModel : public Model {
public:
    std::optional<std::string> titleForHeader(TableView&, int s) override { return "section " + std::to_string(s); }
    double heightForFooter(TableView&, int) override { return 22; }
    std::shared_ptr<ui::View> viewForFooter(TableView& tv, int) override
    {
        // No view is built here. When the pool is empty, the factory registered for "foot"
        // supplies one, so footersAsked and the factory's count can differ.
        auto v = tv.dequeueReusableHeaderFooterView("foot");
        ++footersAsked;
        return v;
    }
    int footersAsked = 0;
};

TEST_F(TableViewTest, PlainHeadersFloatAndReusableFootersComeBack)
{
    auto titled = std::make_shared<TitledModel>();
    titled->rows = {numbered(20), numbered(20)};
    int footersMade = 0;
    table->registerHeaderFooter("foot", [&](const std::string& id) {
        ++footersMade;
        return std::make_shared<ui::TableViewHeaderFooterView>(id);
    });
    table->setDataSource(titled);
    table->setDelegate(titled);
    table->layoutIfNeeded();
    auto h0 = table->headerViewForSection(0);
    ASSERT_NE(h0, nullptr);
    // The header view reports no text of its own, yet the title can be found within the table by a
    // text search.
    EXPECT_EQ(h0->visibleText(), std::nullopt);
    EXPECT_NE(ui::testing::EventDriver::findByText("section 0", table), nullptr);

    table->setContentOffset({0, 300});
    EXPECT_DOUBLE_EQ(table->headerViewForSection(0)->frame().y(), 300) << "stays at the top of its section";
    EXPECT_EQ(table->footerViewForSection(1), nullptr);
    EXPECT_EQ(table->footerViewForSection(1), nullptr);
    // Footers float at the bottom while their section shows; one leaving gives its view to the next.
    for (double y : {600.0, 1200.0, 0.0, 1200.0})
        table->setContentOffset({0, y});
    ASSERT_NE(table->footerViewForSection(1), nullptr);
    // Section 1 goes on below the visible part, so its footer is held at the bottom edge, 1640,
    // instead of at the section's end.
    EXPECT_DOUBLE_EQ(table->footerViewForSection(1)->frame().maxY(), 1200 + 440);
    EXPECT_EQ(footersMade, 2);
    EXPECT_EQ(titled->footersAsked, 4);
}

TEST_F(TableViewTest, TapSelectsThroughTheDelegateAndEditingReachesCells)
{
    table->layoutIfNeeded();
    auto cell = table->cellForRow({0, 2});
    EXPECT_TRUE(ui::testing::EventDriver::tap(cell));
    EXPECT_EQ(model->selected, std::vector<IndexPath>{IndexPath(0, 2)});
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 2));

    // Row 50 starts at 2200, far out of view, so a row can be tapped without a cell on screen. The
    // new selection replaces the old one and clears the visible cell's state.
    EXPECT_TRUE(table->tapRow({0, 50}));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 50));
    EXPECT_FALSE(cell->isSelected());
    table->deselectRow({0, 50}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());

    model->refuseSelection = true;
    // The tap still counts as delivered when the delegate refuses; only the selection stays empty.
    EXPECT_TRUE(table->tapRow({0, 51}));
    EXPECT_FALSE(table->indexPathForSelectedRow());

    table->setEditing(true, true);
    for (auto& c : table->visibleCells())
        EXPECT_TRUE(c->isEditing());
    table->scrollToRow({0, 90}, ui::TableViewScrollPosition::Top, false);
    // 90 * 44 is 3960, which is also the largest offset (4400 - 440), so row 90 can just reach the
    // top.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 90 * 44);
    for (auto& c : table->visibleCells())
        EXPECT_TRUE(c->isEditing()) << "rows configured while editing are editing too";
    table->commitEditing({0, 95});
    EXPECT_EQ(model->deleted, std::vector<IndexPath>{IndexPath(0, 95)});
}

TEST_F(TableViewTest, ScrollToRowPositions)
{
    struct Case {
        ui::TableViewScrollPosition position;
        int row;
        double offset;
    } cases[] = {{ui::TableViewScrollPosition::Top, 20, 880},
                 {ui::TableViewScrollPosition::Bottom, 20, 880 + 44 - 440},
                 {ui::TableViewScrollPosition::Middle, 20, 880 + 22 - 220},
                 {ui::TableViewScrollPosition::Top, 99, 4400 - 440}};
    for (auto& c : cases) {
        table->setContentOffset({0, 0});
        table->scrollToRow({0, c.row}, c.position, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.offset) << c.row;
    }
    // None: only as far as needed.
    table->setContentOffset({0, 0});
    table->scrollToRow({0, 3}, ui::TableViewScrollPosition::None, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
    table->scrollToRow({0, 12}, ui::TableViewScrollPosition::None, false);
    // Row 3 is already in view, so nothing moved. Row 12 ends at 572, and showing it fully takes
    // an offset of 132.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 13 * 44 - 440);
}

} // namespace

#include "platform/ui/ListControllers.h"

namespace {

// Overrides the row callbacks on the screen itself, with no separate model object; the
// controller's table asks the screen.
class SettingsTable : public ui::TableViewController {
public:
    SettingsTable() : TableViewController(ui::TableViewStyle::Grouped) {}
    int numberOfRows(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& tv, const IndexPath& ip) override
    {
        // The result is used without a null check, so a class for "cell" has to be registered
        // before the table asks for rows.
        auto cell = tv.dequeueReusableCell("cell", ip);
        cell->textLabel()->setText("设置" + std::to_string(ip.row));
        return cell;
    }
};

TEST_F(TableViewTest, TableScreensServeTheirOwnTableAndClearTheSelectionOnReturn)
{
    auto settings = std::make_shared<SettingsTable>();
    settings->tableView()->registerCellClass<TableViewCell>("cell");
    window->setRootViewController(settings);
    // This local hides the fixture's table, so the checks below concern the screen's own table.
    auto table = settings->tableView();
    EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
    // Cells exist only after layout, so the text search needs this first.
    pump(); // the layout pass
    EXPECT_NE(ui::testing::EventDriver::findByText("设置2"), nullptr);
    table->selectRow(IndexPath{0, 1}, false);
    settings->beginAppearanceTransition(false, false);
    settings->endAppearanceTransition();
    // The selection survives until the screen starts to appear again; it must be gone before the
    // transition is ended.
    settings->beginAppearanceTransition(true, false);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

} // namespace
