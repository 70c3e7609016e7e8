/*
 * Tests the collection view with its flow layout: where items and headers are placed, which cells
 * are created while scrolling, and how taps select. One object acts as both data source and
 * delegate, and tests steer it through its public fields. Changes to those fields or to the layout
 * are made before the first layout pass or are followed by reloadData. Expected positions are
 * written as sums of insets, item sizes and spacings, so a failure shows which part of the
 * arithmetic is off.
 */
#include "tests/ui/ScreenTestSupport.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/testing/EventDriver.h"

#include <map>

using ui::CollectionView;
using ui::CollectionViewFlowLayout;
using ui::IndexPath;
using ui::Rect;

namespace {

class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    // One entry per section, holding its number of items. The braces make a single section of 30
    // items, not 30 sections.
    std::vector<int> items{30};
    std::vector<IndexPath> selected;
    // While this is empty the layout's own header size applies; any value set here, even a zero
    // size, takes its place.
    std::optional<ui::Size> headerSize;
    // The frame each cell had when it was handed out to be filled.
    std::map<IndexPath, Rect> framesWhenFilled;
    int numberOfSections(CollectionView&) override { return static_cast<int>(items.size()); }
    int numberOfItems(CollectionView&, int s) override { return items[static_cast<std::size_t>(s)]; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(CollectionView& cv, const IndexPath& ip) override
    {
        auto cell = cv.dequeueReusableCell("cell", ip);
        // Recorded before the cell is returned, so it shows the frame the data source could rely
        // on. A later fill for the same item overwrites it.
        framesWhenFilled[ip] = cell->frame();
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(CollectionView& cv, std::string_view kind,
                                                                            const IndexPath& ip) override
    {
        // The identifier must be the one registered in SetUp.
        return cv.dequeueReusableSupplementaryView(kind, "header", ip);
    }
    void didSelectItem(CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
    std::optional<ui::Size> referenceSizeForHeader(CollectionView&, int) override { return headerSize; }
};

class CollectionViewTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the window used at the end of this method comes from
        // it.
        ScreenTest::SetUp();
        layout = std::make_shared<CollectionViewFlowLayout>();
        grid = std::make_shared<Grid>();
        collection = CollectionView::make({0, 0, 375, 400}, layout);
        collection->registerCellClass<ui::CollectionViewCell>("cell");
        collection->registerSupplementaryClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader,
                                                                           "header");
        collection->setDataSource(grid);
        collection->setDelegate(grid);
        window->addSubview(collection);
    }
    // The item comes first here so that the section can default to 0, while an index path takes
    // the section first. The result is dereferenced unchecked, so the item has to exist.
    Rect frameOf(int item, int section = 0) { return collection->layoutAttributesForItem({section, item})->frame; }
    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<Grid> grid;
    std::shared_ptr<CollectionView> collection;
};

TEST_F(CollectionViewTest, FlowLayoutFillsLinesAndSharesTheFreeSpace)
{
    // Five 60-point codes per 375-point line with 10-point insets: 5 * 60 + 4 gaps fit in 355.
    layout->itemSize = {60, 40};
    // Top, left, bottom, right: 375 - 2 * 10 leaves 355 points for a line.
    layout->sectionInset = {12, 10, 12, 10};
    layout->minimumLineSpacing = 8;
    layout->headerReferenceSize = {0, 30};
    // Twelve items make lines of 5, 5 and 2; the second section has a single item.
    grid->items = {12, 1};
    collection->reloadData();
    EXPECT_DOUBLE_EQ(frameOf(0).x(), 10);
    EXPECT_DOUBLE_EQ(frameOf(0).y(), 30 + 12);
    EXPECT_DOUBLE_EQ(frameOf(4).maxX(), 365) << "the free space goes between the items";
    // 55 free points over 4 gaps give 13.75 between neighbours, more than the minimum spacing.
    EXPECT_DOUBLE_EQ(frameOf(1).x() - frameOf(0).maxX(), (355 - 300) / 4.0);
    // Lines repeat every 40 + 8 = 48 points, so item 5 starts at 90 and item 10 at 138.
    EXPECT_DOUBLE_EQ(frameOf(5).y(), 30 + 12 + 40 + 8);
    EXPECT_DOUBLE_EQ(frameOf(10).y(), 30 + 12 + 2 * 48);
    // The last line of several is packed from the left at the minimum spacing.
    EXPECT_DOUBLE_EQ(frameOf(10).x(), 10);
    EXPECT_DOUBLE_EQ(frameOf(11).x(), 10 + 60 + layout->minimumInteritemSpacing);
    // A line of one item centres it.
    EXPECT_DOUBLE_EQ(frameOf(0, 1).midX(), 375.0 / 2);
    // The header, both insets, three lines and the two gaps between them: 190 points.
    double section0 = 30 + 12 + 3 * 40 + 2 * 8 + 12;
    EXPECT_DOUBLE_EQ(frameOf(0, 1).y(), section0 + 30 + 12);
    EXPECT_DOUBLE_EQ(collection->contentSize().height, section0 + 30 + 12 + 40 + 12);
    auto header = collection->supplementaryView(ui::kCollectionElementKindSectionHeader, {0, 0});
    ASSERT_NE(header, nullptr);
    // The width of 0 in the reference size is ignored for vertical scrolling: the header spans the
    // full 375.
    EXPECT_EQ(header->frame(), (Rect{0, 0, 375, 30}));

    // Delegate sizes win over the layout's; taller items are centred in their line.
    grid->headerSize = ui::Size{0, 0};
    layout->scrollDirection = ui::ScrollDirection::Vertical;
    grid->items = {3};
    layout->itemSize = {100, 50};
    collection->reloadData();
    // The delegate's zero size beats the layout's 30 points, so no header view exists and the
    // first item starts right after the top inset.
    EXPECT_EQ(collection->supplementaryView(ui::kCollectionElementKindSectionHeader, {0, 0}), nullptr);
    EXPECT_DOUBLE_EQ(frameOf(0).y(), 12);
}

TEST_F(CollectionViewTest, HorizontalLayoutRunsInColumns)
{
    // The axes swap: items fill a column downwards, and line spacing becomes the gap between
    // columns.
    layout->scrollDirection = ui::ScrollDirection::Horizontal;
    layout->itemSize = {100, 180};
    layout->minimumLineSpacing = 5;
    grid->items = {9};
    collection->reloadData();
    // Two per column (180 + 10 + 180 fit in 400), spread to the edges.
    EXPECT_DOUBLE_EQ(frameOf(0).y(), 0);
    // The free 40 points all go between the two items, so the second runs from 220 to 400.
    EXPECT_DOUBLE_EQ(frameOf(1).maxY(), 400);
    EXPECT_DOUBLE_EQ(frameOf(2).x(), 105);
    // Nine items in pairs need five columns, the last one half full: 520 points.
    EXPECT_DOUBLE_EQ(collection->contentSize().width, 5 * 100 + 4 * 5);
}

TEST_F(CollectionViewTest, OnlyVisibleItemsHaveCellsAndTapsSelect)
{
    layout->itemSize = {100, 100};
    grid->items = {60};
    collection->layoutIfNeeded();
    // Three per line, lines of 100 + 10: four lines touch a 400-point view.
    EXPECT_EQ(collection->configureCount(), 12);
    collection->setContentOffset({0, 110});
    // Scrolling by one line brings in the three items of the line at 440, while the nine still in
    // view are not filled again.
    EXPECT_EQ(collection->configureCount(), 15);
    EXPECT_EQ(collection->visibleCells().size(), 12u);
    // New and reused cells come framed for their item, as the data source fills them.
    for (int item : {0, 11, 12, 14})
        EXPECT_EQ(grid->framesWhenFilled.at(IndexPath(0, item)), frameOf(item)) << item;
    // Item 40 lies on the line at y = 1430, far below the visible part, yet it can be tapped and
    // has a cell afterwards.
    EXPECT_TRUE(collection->tapItem({0, 40}));
    EXPECT_EQ(grid->selected, std::vector<IndexPath>{IndexPath(0, 40)});
    EXPECT_TRUE(collection->cellForItem({0, 40})->isSelected());
    EXPECT_TRUE(ui::testing::EventDriver::tap(collection->cellForItem({0, 41})));
    // Selecting 41 replaced 40: one item is selected at a time.
    EXPECT_EQ(collection->indexPathsForSelectedItems(), std::vector<IndexPath>{IndexPath(0, 41)});
    EXPECT_EQ(collection->indexPathForItemAtPoint(frameOf(41).origin), IndexPath(0, 41));
}

} // namespace
