#include "tests/support/PlumgroveTest.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cmath>

namespace {

using ui::Color;

class PainterTest : public pgtest::Test {};

void expectColor(const ui::Image& image, double xPt, double yPt, Color want, const char* what)
{
    int x = static_cast<int>(std::floor(xPt * image.scale()));
    int y = static_cast<int>(std::floor(yPt * image.scale()));
    Color got = image.pixel(x, y);
    EXPECT_NEAR(got.r, want.r, 0.02) << what << " at " << xPt << "," << yPt;
    EXPECT_NEAR(got.g, want.g, 0.02) << what << " at " << xPt << "," << yPt;
    EXPECT_NEAR(got.b, want.b, 0.02) << what << " at " << xPt << "," << yPt;
    EXPECT_NEAR(got.a, want.a, 0.02) << what << " at " << xPt << "," << yPt;
}

TEST_F(PainterTest, BackgroundBorderAndTransformedViewLandOnTheirPixels)
{
    auto root = ui::View::make({0, 0, 200, 100});
    root->setBackgroundColor(Color::white());
    root->layer().borderWidth = 4;
    root->layer().borderColor = Color::blue();
    // 40 x 40 red square centred at (100, 50), scaled to half about its centre.
    auto square = ui::View::make({80, 30, 40, 40});
    square->setBackgroundColor(Color::red());
    square->setTransform(ui::Transform::scale(0.5, 0.5));
    root->addSubview(square);
    auto label = ui::Label::make({10, 10, 60, 20});
    label->setText("plumgrove");
    root->addSubview(label);

    ui::Image image = render::renderView(*root);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.scale(), 2);
    EXPECT_EQ(image.pixelSize(), ui::Size(400, 200));
    EXPECT_TRUE(render::writePNG(image, home() / "tree.png"));

    expectColor(image, 2, 50, Color::blue(), "border, left edge");
    expectColor(image, 198, 98, Color::blue(), "border, bottom right corner");
    expectColor(image, 150, 80, Color::white(), "background");
    expectColor(image, 100, 50, Color::red(), "centre of the scaled square");
    expectColor(image, 85, 35, Color::white(), "inside the square's old frame, outside its scaled one");
    expectColor(image, 91, 41, Color::red(), "inside the scaled square");
}

} // namespace
