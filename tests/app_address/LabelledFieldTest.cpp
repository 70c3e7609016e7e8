// The labelled inputs: where the name sits, the room it takes, its colour.
#include "app/orders/aftersale/ZTAddresField.h"
#include "app/orders/aftersale/ZTAddressTextView.h"
#include "app/shell/categories/NSString+Qen.h"

#include "platform/ui/Label.h"
#include "tests/support/PlumgroveTest.h"

namespace {

using LabelledFieldTest = pgtest::Test;

ui::Size nameSize(std::string_view name, double size = 14)
{
    return NSStringQen::lineSizeWithFont(name, ui::Font::systemFont(size));
}

TEST_F(LabelledFieldTest, FieldKeepsRoomForItsNameAndCentresIt)
{
    // An empty name still makes the label, and leaves the text at the edge.
    auto bare = ZTAddresField::make();
    bare->setFieldName("");
    ASSERT_TRUE(bare->nameLabel());
    EXPECT_FALSE(bare->leftView());
    EXPECT_FALSE(bare->isLeftViewShown());

    // Without a height the label stays at y 0, until a real frame centres it.
    auto field = ZTAddresField::make();
    field->setFieldName("收货人：");
    const ui::Size name = nameSize("收货人：");
    EXPECT_EQ(field->nameLabel()->frame(), ui::Rect(5, 0, name.width, name.height));
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftView()->frame(), ui::Rect(5, 0, name.width + 5, name.height));
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Always);
    field->setFrame({0, 74, 375, 40});
    EXPECT_EQ(field->nameLabel()->frame(), ui::Rect(5, (40 - name.height) / 2, name.width, name.height));
    EXPECT_TRUE(field->isLeftViewShown());

    // Another font measures the name again and centres it again.
    field->setNameFont(ui::Font::systemFont(18));
    const ui::Size larger = nameSize("收货人：", 18);
    EXPECT_EQ(field->nameLabel()->frame(), ui::Rect(5, (40 - larger.height) / 2, larger.width, larger.height));

    // The typed text's colour is not the name's.
    const ui::Color grey = ui::Color::rgb(0xae, 0xae, 0xae);
    field->setNameColor(grey);
    field->setTextColor(ui::Color::rgb(0x33, 0x33, 0x33));
    EXPECT_EQ(field->nameLabel()->textColor(), grey);
    EXPECT_EQ(field->textColor(), ui::Color::rgb(0x33, 0x33, 0x33));
}

TEST_F(LabelledFieldTest, TextViewPutsItsNameAtTheTopInTheTextsColour)
{
    auto view = ZTAddressTextView::make();
    view->setFieldName("详细地址：");
    const ui::Size name = nameSize("详细地址：");
    EXPECT_EQ(view->nameLabel()->frame(), ui::Rect(5, 0, name.width, name.height));
    view->setFrame({0, 200, 375, 80});
    EXPECT_EQ(view->nameLabel()->frame(), ui::Rect(5, 8, name.width, name.height));
    EXPECT_EQ(view->textRect().minX(), ui::TextView::make({0, 0, 375, 80})->textRect().minX());

    const ui::Color red = ui::Color::rgb(255, 0, 0);
    view->setTextColor(red);
    EXPECT_EQ(view->textColor(), red);
    EXPECT_EQ(view->nameLabel()->textColor(), red);
}

} // namespace
