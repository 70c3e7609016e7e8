/*
 * Turns the wheels of a three-part picker and checks what reaches its delegate. One object is both
 * data source and delegate: its province and city indices decide the row counts the picker asks
 * for, and its selection callback moves them before reloading the wheels that depend on them.
 */
#include "tests/ui/ScreenTestSupport.h"

#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"

using ui::PickerView;

namespace {

// Province, city, district: the later wheels depend on the earlier ones.
class Regions : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::vector<std::vector<std::vector<std::string>>> data{
        {{"a1", "a2", "a3"}, {"b1"}}, {{"c1", "c2"}, {"d1", "d2", "d3", "d4"}}};
    std::vector<std::pair<int, int>> reported;
    // Both index into data, so city returns to 0 when province changes: an index kept from a
    // longer province could run past a shorter one.
    int province = 0, city = 0;

    int numberOfComponents(PickerView&) override { return 3; }
    int numberOfRows(PickerView&, int c) override
    {
        if (c == 0)
            return static_cast<int>(data.size());
        if (c == 1)
            return static_cast<int>(data[static_cast<std::size_t>(province)].size());
        return static_cast<int>(data[static_cast<std::size_t>(province)][static_cast<std::size_t>(city)].size());
    }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override
    {
        return "c" + std::to_string(c) + "r" + std::to_string(row);
    }
    void didSelectRow(PickerView& picker, int row, int c) override
    {
        // Stored as wheel then row, the reverse of the parameters.
        reported.emplace_back(c, row);
        if (c == 0) {
            province = row;
            city = 0;
            picker.reloadComponent(1);
            picker.selectRow(0, 1, false);
            // Selecting from code makes no callback, so the city branch below does not run and the
            // districts need their own reload.
            picker.reloadComponent(2);
        }
        if (c == 1) {
            city = row;
            picker.reloadComponent(2);
        }
    }
};

class PickerViewTest : public uitest::ScreenTest {};

TEST_F(PickerViewTest, ThreeWheelsReportTurnsButNotSelectionsFromCode)
{
    auto regions = std::make_shared<Regions>();
    auto picker = PickerView::make({0, 451, 375, PickerView::kHeight});
    picker->setDataSource(regions);
    picker->setDelegate(regions);
    window->addSubview(picker);
    EXPECT_EQ(picker->numberOfComponents(), 3);
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 3);
    EXPECT_DOUBLE_EQ(picker->wheel(1)->frame().width(), 125);

    picker->spinTo(1, 0);
    // A single entry also shows that the callback's own selectRow on wheel 1 went unreported.
    EXPECT_EQ(regions->reported, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 2);

    picker->selectRow(3, 2, false);
    EXPECT_EQ(picker->selectedRowInComponent(2), 1) << "clamped to the last row";
    EXPECT_EQ(regions->reported.size(), 1u);

    // A finger's fling on the city wheel comes to rest on a whole row.
    auto wheel = picker->wheel(1);
    ui::testing::ScrollDriver::fling(*wheel, {0, 20}, {0, 200});
    EXPECT_EQ(regions->reported.back(), (std::pair<int, int>{1, 1}));
    // Row 0 rests at an offset of minus the top inset, so adding the inset gives the distance
    // turned: one row height is row 1.
    double offset = wheel->contentOffset().y + wheel->contentInset().top;
    EXPECT_DOUBLE_EQ(offset, PickerView::kDefaultRowHeight);
    // Province 1, city 1 holds d1 to d4.
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 4);
    EXPECT_EQ(picker->viewForRow(3, 2)->visibleText(), "c2r3");
}

} // namespace
