#include "tests/support/PlumgroveTest.h"

#include "bench/CameraJpeg.h"
#include "bench/PoolThreads.h"
#include "platform/kit/WebImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtCore/QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

TEST_F(PainterTest, ClippingFadingHidingAndImagePlacement)
{
    auto root = ui::View::make({0, 0, 200, 100});
    root->setBackgroundColor(Color::white());
    // A rounded card that clips its child: the corner stays white.
    auto card = ui::View::make({0, 0, 100, 100});
    card->setBackgroundColor(Color::blue());
    card->layer().cornerRadius = 20;
    card->setClipsToBounds(true);
    auto overflow = ui::View::make({-50, -50, 200, 200});
    overflow->setBackgroundColor(Color::green());
    card->addSubview(overflow);
    root->addSubview(card);
    // A half-transparent view fades with its child as one picture: where the
    // child covers it, only the child shows through.
    auto fade = ui::View::make({100, 0, 100, 50});
    fade->setBackgroundColor(Color::red());
    fade->setAlpha(0.5);
    auto cover = ui::View::make({50, 0, 50, 50});
    cover->setBackgroundColor(Color::black());
    fade->addSubview(cover);
    auto hidden = ui::View::make({0, 0, 50, 50});
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    fade->addSubview(hidden);
    root->addSubview(fade);
    // A 2 x 1 image aspect-fitted into 100 x 50 leaves bars above and below.
    auto image = ui::ImageView::make({100, 50, 100, 50});
    image->setBackgroundColor(Color::yellow());
    image->setImage(ui::Image::withColor(Color::blue(), {2, 1}));
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    image->setFrame({100, 50, 100, 100});
    root->addSubview(image);

    ui::Image shot = render::renderView(*root);
    expectColor(shot, 1, 1, Color::white(), "the clipped corner");
    expectColor(shot, 50, 50, Color::green(), "the child inside the card");
    expectColor(shot, 120, 25, Color(1, 0.5, 0.5, 1), "the faded parent over white");
    expectColor(shot, 175, 25, Color(0.5, 0.5, 0.5, 1), "the faded child, not mixed with its parent");
    expectColor(shot, 150, 60, Color::yellow(), "the bar above the fitted image");
    expectColor(shot, 150, 99, Color::blue(), "the fitted image");
}

// The largest difference of a colour channel between two images of one size.
double maxDifference(const ui::Image& a, const ui::Image& b)
{
    EXPECT_EQ(a.pixelSize(), b.pixelSize());
    double worst = 0;
    const ui::Size size = a.pixelSize();
    for (int y = 0; y < static_cast<int>(size.height); ++y)
        for (int x = 0; x < static_cast<int>(size.width); ++x) {
            Color p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    return worst;
}

// A background is left out only where opaque views under it paint their own
// over it whole: the same views over a ground view of the background's colour
// (always filled whole) give the same pixels, gaps and fractional edges
// included, through see-through lists, clips, fades and shadows.
TEST_F(PainterTest, ABackgroundUnderOpaqueRowsLooksAsIfFilledWhole)
{
    struct Row {
        ui::Rect frame;
        Color color;
        double alpha = 1, radius = 0;
    };
    // A see-through list holding rows, as a table holds its cells.
    struct List {
        ui::Rect frame;
        bool clips = false, shadow = false;
        double alpha = 1;
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        double scale = 2;
        ui::Point scrolled{};
        std::optional<List> list;
    };
    const Color grey{0.5, 0.5, 0.5, 1}, green{0.1, 0.7, 0.2, 1};
    const std::vector<Row> fractional{
        {{0, 0, 120, 10.3}, Color::blue()}, {{0, 10.3, 120, 20.45}, green}, {{0, 33.25, 120, 40.1}, Color::blue()}};
    const std::vector<Case> cases{
        {"rows on whole points", {{{0, 0, 120, 40}, Color::blue()}, {{0, 40, 120, 40}, green}, {{0, 80, 120, 40}, Color::blue()}}},
        {"fractional edges and a gap", fractional},
        {"at scale 3", {{{0.2, 0, 119.7, 10.3}, Color::blue()}, {{0, 10.3, 120, 20.45}, green}}, 3},
        {"past the edges", {{{-10, -5, 70, 60}, Color::blue()}, {{60.4, 50, 80, 90}, green}}},
        {"translucent and rounded rows", {{{0, 0, 120, 60}, Color::blue(), 0.5}, {{0, 60, 120, 60}, green, 1, 8}}},
        {"scrolled", {{{0, 0, 120, 50.5}, Color::blue()}, {{0, 50.5, 120, 50}, green}}, 2, {0, 20.25}},
        {"rows in a see-through list", fractional, 2, {}, List{{5.5, 10.25, 110, 100}}},
        {"rows cut by the list's edge", fractional, 2, {}, List{{5.5, 10.25, 110, 30.3}, true}},
        {"rows in a faded list", fractional, 2, {}, List{{5.5, 10.25, 110, 100}, false, false, 0.5}},
        {"rows in a list with a shadow", fractional, 2, {}, List{{5.5, 10.25, 110, 100}, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = [&](bool ground) {
            auto root = ui::View::make({0, 0, 120, 120});
            root->setBounds({c.scrolled.x, c.scrolled.y, 120, 120});
            if (ground) {
                auto under = ui::View::make({c.scrolled.x, c.scrolled.y, 120, 120});
                under->setBackgroundColor(grey);
                root->addSubview(under);
            } else {
                root->setBackgroundColor(grey);
            }
            std::shared_ptr<ui::View> holder = root;
            if (c.list) {
                holder = ui::View::make(c.list->frame);
                holder->layer().masksToBounds = c.list->clips;
                holder->setAlpha(c.list->alpha);
                if (c.list->shadow) {
                    holder->layer().shadowOpacity = 0.5;
                    holder->layer().shadowRadius = 3;
                }
                root->addSubview(holder);
            }
            for (const Row& r : c.rows) {
                auto row = ui::View::make(r.frame);
                row->setBackgroundColor(r.color);
                row->setAlpha(r.alpha);
                row->layer().cornerRadius = r.radius;
                holder->addSubview(row);
            }
            return root;
        };
        EXPECT_EQ(maxDifference(render::renderView(*scene(false), c.scale), render::renderView(*scene(true), c.scale)), 0);
    }
}

// A grey ground with a white card that casts a shadow: an opaque card, or a
// clear one whose child paints the same white over it.
struct ShadowScene {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::View> fill;

    // `height`: the card's; a tall one's shadow has many rows alike.
    explicit ShadowScene(bool clearCard = false, double height = 60)
        : root(ui::View::make({0, 0, 120, height + 60})), card(ui::View::make({30, 30, 60, height}))
    {
        root->setBackgroundColor(Color::rgb(200, 200, 200));
        card->setBackgroundColor(clearCard ? Color::clear() : Color::white());
        if (clearCard) {
            fill = ui::View::make({0, 0, 60, height});
            fill->setBackgroundColor(Color::white());
            card->addSubview(fill);
        }
        card->layer().shadowColor = Color::black();
        card->layer().shadowOpacity = 0.8;
        card->layer().shadowRadius = 2;
        card->layer().shadowOffset = {4, 0};
        root->addSubview(card);
    }
};

// Also for a tall card, whose box shadow keeps its many like rows once, seen
// through (drawn whole) or not (drawn around the card).
TEST_F(PainterTest, ABoxShadowLooksLikeTheShadowOfWhatTheSubtreePaints)
{
    const struct {
        double height, alpha;
    } cases[] = {{60, 1}, {300, 1}, {300, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height) + ", alpha " + std::to_string(c.alpha));
        ShadowScene box(false, c.height), painted(true, c.height);
        box.card->setAlpha(c.alpha);
        painted.card->setAlpha(c.alpha);
        ui::Image a = render::renderView(*box.root);
        // Dark right of the card where the offset shadow shows, plain ground far off.
        for (double y : {32.0, 30 + c.height / 2, 28 + c.height})
            EXPECT_LT(a.pixel(186, static_cast<int>(2 * y)).r, c.alpha < 1 ? 0.75 : 0.5) << y;
        expectColor(a, 10, 10, Color::rgb(200, 200, 200), "ground far from the card");
        EXPECT_LT(maxDifference(a, render::renderView(*painted.root)), 2.5 / 255);
    }
}

// A shadow that was drawn once is drawn anew after anything it is made from
// changes: the picture is the one a scene built with the new values paints.
TEST_F(PainterTest, AKeptShadowIsRedrawnWhenWhatItIsMadeFromChanges)
{
    struct Case {
        const char* what;
        std::function<void(ShadowScene&)> change;
    };
    const Case cases[] = {
        {"radius", [](ShadowScene& s) { s.card->layer().shadowRadius = 10; }},
        {"opacity", [](ShadowScene& s) { s.card->layer().shadowOpacity = 0.3; }},
        {"colour", [](ShadowScene& s) { s.card->layer().shadowColor = Color::red(); }},
        {"offset", [](ShadowScene& s) { s.card->layer().shadowOffset = {-6, 5}; }},
        {"size", [](ShadowScene& s) {
             s.card->setFrame({30, 30, 40, 70});
             if (s.fill)
                 s.fill->setFrame({0, 0, 40, 70});
         }},
        {"shape", [](ShadowScene& s) {
             if (s.fill)
                 s.fill->setFrame({10, 0, 50, 30});
         }},
    };
    for (bool clearCard : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (clearCard ? ", shape from the subtree" : ", box"));
            ShadowScene kept(clearCard);
            ui::Image before = render::renderView(*kept.root);
            EXPECT_EQ(maxDifference(before, render::renderView(*kept.root)), 0) << "drawn again unchanged";
            c.change(kept);
            ShadowScene fresh(clearCard);
            c.change(fresh);
            ui::Image after = render::renderView(*kept.root);
            EXPECT_EQ(maxDifference(after, render::renderView(*fresh.root)), 0);
            if (clearCard || std::string(c.what) != "shape") {
                EXPECT_GT(maxDifference(before, after), 0.02);
            }
        }
}

TEST_F(PainterTest, AScreenBeingPushedIsPaintedWhereItIsShownHalfWay)
{
    auto window = ui::Window::make();
    window->makeKeyAndVisible();
    auto screen = [](Color color) {
        auto vc = std::make_shared<ui::ViewController>();
        vc->view()->setBackgroundColor(color);
        return vc;
    };
    auto nav = ui::NavigationController::withRoot(screen(Color::blue()));
    nav->setNavigationBarHidden(true);
    window->setRootViewController(nav);
    nav->pushViewController(screen(Color::red()), true);
    advance(ui::NavigationController::kPushDuration / 2);
    ui::Image half = render::renderScreen();
    EXPECT_TRUE(render::writePNG(half, home() / "half-way.png"));
    expectColor(half, 5, 300, Color::blue(), "the screen giving way, on the left");
    expectColor(half, 370, 300, Color::red(), "the screen coming in, on the right");
    advance(ui::NavigationController::kPushDuration / 2);
    expectColor(render::renderScreen(), 5, 300, Color::red(), "the pushed screen, in place");
    window.reset();
}

// Screen frames are painted on kept bitmaps: a frame still held is never
// painted over, and a bitmap kept from another screen size or an earlier
// frame shows nothing of it.
TEST_F(PainterTest, ScreenFramesStayWholeAcrossScreenSizesAndHeldFrames)
{
    ui::Application::shared().setStatusBarHidden(true);
    auto window = ui::Window::make();
    window->makeKeyAndVisible();
    auto show = [&](Color color) {
        window->setFrame(ui::Screen::main().bounds());
        window->setBackgroundColor(color);
        return render::renderScreen();
    };

    ui::Image held = show(Color::green());
    ui::Image next = show(Color::red());
    expectColor(held, 100, 300, Color::green(), "a frame held while the next one is painted");
    expectColor(next, 100, 300, Color::red(), "the next frame");
    held = {};
    next = {};

    // A screen that ends on half a pixel: its last column is the window's
    // edge over the black ground, whatever the kept bitmap showed before.
    ui::Screen::main().configure({321, 481}, 1.5);
    show(Color::red());
    ui::Image odd = show(Color::white());
    EXPECT_EQ(odd.pixelSize(), ui::Size(482, 722));
    for (int y : {0, 300, 721}) {
        const Color edge = odd.pixel(481, y);
        EXPECT_NEAR(edge.r, edge.g, 0.02) << "grey, not the red of the frame before, at row " << y;
        EXPECT_NEAR(edge.g, edge.b, 0.02) << "at row " << y;
    }
    expectColor(odd, 320.5, 480.5, Color::white(), "the last whole pixel");
    odd = {};

    ui::Screen::main().reset();
    ui::Image back = show(Color::blue());
    EXPECT_EQ(back.pixelSize(), ui::Size(750, 1334));
    expectColor(back, 1, 1, Color::blue(), "the top left after the size came back");
    expectColor(back, 374, 666, Color::blue(), "the bottom right after the size came back");
    window.reset();
}

// Pictures and labels keep what they drew between frames: whatever the
// order of sizes, texts and colours, each frame shows the present ones.
TEST_F(PainterTest, KeptPicturesAndLabelsFollowTheirSizesTextsAndColours)
{
    // 12 x 12 points: blue corners of 4, a red cross between them.
    ui::ImageContext drawing({12, 12}, false, 2);
    drawing.fill({0, 0, 12, 12}, Color::red());
    for (double x : {0.0, 8.0})
        for (double y : {0.0, 8.0})
            drawing.fill({x, y, 4, 4}, Color::blue());
    const ui::Image capped = drawing.image();
    auto root = ui::View::make({0, 0, 200, 100});
    root->setBackgroundColor(Color::white());
    auto stretched = ui::ImageView::make(capped.resizable(ui::EdgeInsets::all(4), ui::ImageResizingMode::Stretch));
    auto tiled = ui::ImageView::make(capped.resizable(ui::EdgeInsets::all(4)));
    auto label = ui::Label::make({0, 60, 200, 40});
    label->setFont(ui::Font::systemFont(30));
    root->addSubview(stretched);
    root->addSubview(tiled);
    root->addSubview(label);

    // Whether the label shows ink of `color` anywhere.
    auto inked = [](const ui::Image& image, Color color) {
        for (int y = 120; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (const Color c = image.pixel(x, y);
                    std::abs(c.r - color.r) < 0.1 && std::abs(c.g - color.g) < 0.1 && std::abs(c.b - color.b) < 0.1)
                    return true;
        return false;
    };
    const struct {
        double width, height;
        const char* text;
        Color ink;
    } frames[] = {
        {40, 20, "竹", Color::green()}, {40, 20, "竹", Color::green()}, {40, 20, "竹", Color::green()},
        {60, 30, "竹", Color::red()},   {60, 30, "溪", Color::red()},   {60, 30, "", Color::red()},
        {40, 20, "会", Color::blue()},  {40, 20, "会", Color::blue()},  {30, 40, "会", Color::blue()},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(std::to_string(f.width) + " x " + std::to_string(f.height) + " " + f.text);
        stretched->setFrame({0, 0, f.width, f.height});
        tiled->setFrame({100, 0, f.width, f.height});
        label->setText(f.text);
        label->setTextColor(f.ink);
        const ui::Image image = render::renderView(*root);
        pump(); // copies of what was drawn twice are made between frames
        for (double left : {0.0, 100.0}) {
            expectColor(image, left + 1, 1, Color::blue(), "top left cap");
            expectColor(image, left + f.width - 1, f.height - 1, Color::blue(), "bottom right cap");
            expectColor(image, left + f.width / 2, 1, Color::red(), "top edge between the caps");
            expectColor(image, left + f.width + 1, f.height / 2, Color::white(), "past the right edge");
            expectColor(image, left + f.width / 2, f.height + 1, Color::white(), "under the bottom edge");
        }
        const Color others[] = {Color::green(), Color::red(), Color::blue()};
        for (const Color& other : others)
            EXPECT_EQ(inked(image, other), *f.text && other == f.ink) << "ink " << other.r << other.g << other.b;
    }
}

// A picture of as many pixels as its view covers whole device pixels (one
// decoded at its drawn size) is copied as it is from the first frame on,
// however the view's frame falls between device pixels: moved by a fraction
// of a pixel it would only blur.
TEST_F(PainterTest, APictureAtItsViewsRoundedPixelSizeIsCopiedAsItIs)
{
    ui::ImageContext drawing({81, 81}, true, 1);
    drawing.fill({0, 0, 81, 81}, Color::white());
    for (int y = 0; y < 81; ++y)
        for (int x = y % 2; x < 81; x += 2)
            drawing.fill({double(x), double(y), 1, 1}, Color::black());
    const ui::Image picture = drawing.image();
    auto root = ui::View::make({0, 0, 100, 100});
    root->setBackgroundColor(Color::white());
    auto avatar = ui::ImageView::make(picture);
    avatar->setFrame({12.13, 12.13, 40.4375, 40.4375}); // 24.26 to 105.135 device pixels
    root->addSubview(avatar);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const ui::Image image = render::renderView(*root);
        pump();
        int moved = 0;
        for (int y = 0; y < 81; ++y)
            for (int x = 0; x < 81; ++x)
                moved += image.pixel(24 + x, 24 + y) != picture.pixel(x, y);
        EXPECT_EQ(moved, 0);
    }
}

// A capped picture of one colour, stretched or tiled to any size at any
// scale, shows that colour at every device pixel it covers whole: its slices
// meet on whole device pixels, with no partly covered pixels between them.
TEST_F(PainterTest, SlicesOfACappedPictureJoinWithoutSeams)
{
    const Color red = Color::rgb(255, 88, 0);
    ui::ImageContext drawing({30, 20}, false, 2);
    drawing.fill({0, 0, 30, 20}, red);
    const ui::Image flat = drawing.image();
    const struct {
        ui::Image image;
        const char* what;
    } pictures[] = {
        {flat.stretchable(2, 2), "stretched, caps 2 and 2"},
        {flat.stretchable(15, 10), "stretched from its middle"},
        {flat.resizable({3, 5, 7, 2}, ui::ImageResizingMode::Stretch), "stretched, uneven caps"},
        {flat.resizable({3, 5, 7, 2}), "tiled, uneven caps"},
    };
    const ui::Rect frames[] = {{0.3, 0.7, 61.37, 24.6}, {10.25, 5.5, 47.3, 20}, {1, 1.4, 100.8, 33.3}, {2.6, 3.1, 9.7, 6.2}};
    auto root = ui::View::make({0, 0, 120, 50});
    root->setBackgroundColor(Color::white());
    auto view = ui::ImageView::make();
    root->addSubview(view);
    for (const double scale : {2.0, 3.0})
        for (const auto& picture : pictures)
            for (const ui::Rect& frame : frames) {
                SCOPED_TRACE(std::string(picture.what) + " at scale " + std::to_string(scale) + ", " +
                             std::to_string(frame.width()) + " x " + std::to_string(frame.height()));
                view->setImage(picture.image);
                view->setFrame(frame);
                const auto& copies = ::ui::detail::imageData(picture.image)->drawn.entries;
                // Drawn as it is, then from the copy made after the frame that
                // shows it at that size a second time.
                for (int pass = 0; pass < 2; ++pass) {
                    if (pass == 1) {
                        render::renderView(*root, scale);
                        pump();
                        const QSize pixels(static_cast<int>(std::lround(frame.width() * scale)),
                                           static_cast<int>(std::lround(frame.height() * scale)));
                        ASSERT_TRUE(std::any_of(copies.begin(), copies.end(),
                                                [&](const auto& copy) { return copy.first == pixels; }))
                            << "a copy kept for this size";
                    }
                    const ui::Image image = render::renderView(*root, scale);
                    int seams = 0;
                    for (int y = static_cast<int>(std::ceil(frame.y() * scale));
                         y < static_cast<int>(std::floor(frame.maxY() * scale)); ++y)
                        for (int x = static_cast<int>(std::ceil(frame.x() * scale));
                             x < static_cast<int>(std::floor(frame.maxX() * scale)); ++x) {
                            const Color c = image.pixel(x, y);
                            seams += std::max({std::abs(c.r - red.r), std::abs(c.g - red.g), std::abs(c.b - red.b)}) > 1.5 / 255;
                        }
                    EXPECT_EQ(seams, 0) << "pixels unlike the picture's colour, pass " << pass;
                }
            }
}

// Rounded views that clip are painted apart and cut with kept masks, and a
// box's shadow is not blended under the box: whatever the order of sizes,
// corners show what is behind them and the shadow only around its box.
TEST_F(PainterTest, RoundedClipsAndBoxShadowsFollowTheirSizes)
{
    auto root = ui::View::make({0, 0, 200, 100});
    root->setBackgroundColor(Color::white());
    auto card = ui::View::make();
    card->layer().cornerRadius = 10;
    card->setClipsToBounds(true);
    auto inside = ui::View::make({-20, -20, 300, 300});
    inside->setBackgroundColor(Color::green());
    card->addSubview(inside);
    auto box = ui::View::make();
    box->setBackgroundColor(Color::blue());
    box->layer().shadowColor = Color::black();
    box->layer().shadowOpacity = 1;
    box->layer().shadowRadius = 0;
    box->layer().shadowOffset = {4, 4};
    root->addSubview(card);
    root->addSubview(box);
    const ui::Size sizes[] = {{40, 40}, {40, 40}, {60, 30}, {40, 40}, {33.5, 47.25}};
    for (const ui::Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        card->setFrame({10, 10, size.width, size.height});
        box->setFrame({100, 10, size.width, size.height});
        const ui::Image image = render::renderView(*root);
        expectColor(image, 11, 11, Color::white(), "the card's rounded top left corner");
        expectColor(image, 10 + size.width - 1, 10 + size.height - 1, Color::white(), "its bottom right corner");
        expectColor(image, 10 + size.width / 2, 11, Color::green(), "inside its top edge");
        expectColor(image, 11, 10 + size.height / 2, Color::green(), "inside its left edge");
        expectColor(image, 10 + size.width / 2, 10 + size.height / 2, Color::green(), "its middle");
        expectColor(image, 10 + size.width + 1, 10 + size.height / 2, Color::white(), "right of it");
        expectColor(image, 100 + size.width / 2, 10 + size.height / 2, Color::blue(), "the box's middle");
        expectColor(image, 100 + size.width - 1, 10 + size.height - 1, Color::blue(), "the box's bottom right, over its shadow");
        expectColor(image, 100 + size.width + 2, 10 + size.height / 2, Color::black(), "the shadow right of the box");
        expectColor(image, 100 + size.width / 2, 10 + size.height + 2, Color::black(), "the shadow under the box");
        expectColor(image, 101, 10 + size.height + 2, Color::white(), "left of the shadow's offset");
    }
}

// A rounded view that clips shows, at each pixel, what it paints with square
// corners mixed with what is behind it by the rounded outline's coverage:
// over a striped, partly translucent ground, with translucent content, a
// rounded view inside it that reaches past its edge, and a card hanging off
// the picture's edge.
TEST_F(PainterTest, RoundedClipsMixWhatTheyPaintWithWhatIsBehindByTheirOutline)
{
    struct Scene {
        std::shared_ptr<ui::View> root = ui::View::make({0, 0, 200, 120});

        // `cornered`: the outer cards' corners rounded, or square; `look`: what
        // they show, their clipped content, or a white outline on black for
        // their coverage.
        enum class Look { Content, Outline, Nothing };
        Scene(bool cornered, Look look)
        {
            root->setBackgroundColor(look == Look::Outline ? Color::black() : Color::clear());
            for (int i = 0; look != Look::Outline && i < 20; ++i) {
                auto stripe = ui::View::make({i * 10.0, 0, 5, 120});
                stripe->setBackgroundColor(i % 3 ? Color::rgb(30, 160, 90) : Color(0.9, 0.6, 0.1, 0.5));
                root->addSubview(stripe);
            }
            auto card = [&](const ui::Rect& frame, double radius, const std::shared_ptr<ui::View>& parent) {
                auto view = ui::View::make(frame);
                view->layer().cornerRadius = cornered || parent != root ? radius : 0;
                view->setClipsToBounds(look == Look::Content);
                view->setBackgroundColor(look == Look::Outline ? Color::white() : Color(0.1, 0.2, 0.9, 0.7));
                view->setHidden(look == Look::Nothing);
                parent->addSubview(view);
                return view;
            };
            auto outer = card({20, 15, 90, 70}, 16, root);
            auto offEdge = card({170, 60, 50, 50}, 12, root);
            if (look != Look::Content)
                return;
            auto spill = ui::View::make({-10, 40, 120, 50});
            spill->setBackgroundColor(Color(1, 0, 0, 0.4));
            outer->addSubview(spill);
            auto inner = card({60, -8, 40, 30}, 8, outer);
            inner->setBackgroundColor(Color::rgb(250, 250, 250));
            auto label = ui::Label::make({-5, 0, 60, 30});
            label->setText("竹溪");
            label->setFont(ui::Font::boldSystemFont(24));
            inner->addSubview(label);
            auto photo = ui::ImageView::make({-4, -4, 30, 30});
            photo->setImage(ui::Image::withColor(Color::rgb(120, 40, 160), {4, 4}));
            offEdge->addSubview(photo);
        }
    };
    // The outer cards overlap nowhere: the outline scene's white is one card's coverage.
    const ui::Image shown = render::renderView(*Scene(true, Scene::Look::Content).root);
    const ui::Image square = render::renderView(*Scene(false, Scene::Look::Content).root);
    const ui::Image behind = render::renderView(*Scene(true, Scene::Look::Nothing).root);
    const ui::Image outline = render::renderView(*Scene(true, Scene::Look::Outline).root);
    EXPECT_TRUE(render::writePNG(shown, home() / "rounded.png"));
    ASSERT_EQ(shown.pixelSize(), behind.pixelSize());

    // The inner view is rounded in both the square and the rounded scene.
    auto premultiplied = [](Color c) { return std::array<double, 4>{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; };
    double worst = 0;
    int mixed = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 400; ++x) {
            const double a = outline.pixel(x, y).r;
            mixed += a > 0.02 && a < 0.98;
            const auto want = premultiplied(square.pixel(x, y)), back = premultiplied(behind.pixel(x, y)),
                       got = premultiplied(shown.pixel(x, y));
            for (std::size_t k = 0; k < 4; ++k)
                worst = std::max(worst, std::abs(got[k] - (a * want[k] + (1 - a) * back[k])));
        }
    EXPECT_GT(mixed, 100) << "antialiased corners were compared";
    EXPECT_LT(worst, 2.5 / 255);
}

// The CPU time each thread of Qt's pool has used so far, by thread id.
std::map<int, double> poolThreadTimes()
{
    std::map<int, double> times;
    for (const pid_t id : bench::qtPoolThreads())
        times[id] = bench::threadSeconds(id);
    return times;
}

// The CPU time Qt's pool has spent since `before`: none when nothing was
// handed to it (its threads sleep; they are kept from expiring meanwhile).
double poolWorkSince(const std::map<int, double>& before)
{
    double work = 0;
    for (const auto& [id, seconds] : poolThreadTimes()) {
        const auto it = before.find(id);
        work += seconds - (it == before.end() ? 0 : it->second);
    }
    return work;
}

// A frame hands no work to Qt's thread pool, where on a busy machine it
// would wait for the pool's threads to be given a core: a list being
// dragged, its scroll indicators showing, at any scale a window paints at.
TEST_F(PainterTest, ADraggedListsFrameHandsNoWorkToQtsThreadPool)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int expiry = pool.expiryTimeout();
    pool.setExpiryTimeout(-1);
    auto root = ui::View::make({0, 0, 375, 667});
    root->setBackgroundColor(Color::white());
    auto list = ui::ScrollView::make({0, 0, 375, 667});
    list->setContentSize({750, 4000});
    for (int i = 0; i < 40; ++i) {
        auto row = ui::View::make({0, 100.0 * i, 750, 99});
        row->setBackgroundColor(Color::white());
        list->addSubview(row);
    }
    root->addSubview(list);
    list->beginDragging();
    list->dragTo({-40, -300});
    ASSERT_TRUE(list->isDragging());
    for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        pool.waitForDone();
        const auto before = poolThreadTimes();
        const ui::Image frame = render::renderView(*root, scale);
        EXPECT_EQ(poolWorkSince(before), 0);
        // Each indicator darkens the white rows somewhere along its line.
        auto darkest = [&](bool down, double at) {
            double least = 1;
            const int across = static_cast<int>(at * scale), length = static_cast<int>((down ? 667 : 375) * scale);
            for (int i = 0; i < length; ++i)
                least = std::min(least, (down ? frame.pixel(across, i) : frame.pixel(i, across)).r);
            return least;
        };
        EXPECT_LT(darkest(true, 375 - 3 - 1.25), 0.8) << "the vertical indicator";
        EXPECT_LT(darkest(false, 667 - 3 - 1.25), 0.8) << "the horizontal indicator";
    }
    pool.setExpiryTimeout(expiry);
}

// A picture shown in a view arrives decoded at the size the frames paint it,
// at the scale they are painted at (a window's, which may not be the
// screen's): a frame copies it as it is, resampling nothing.
TEST_F(PainterTest, APictureArrivesAtTheSizeFramesPaintIt)
{
    kit::resetWebImageForTesting();
    std::vector<std::pair<std::string, kit::ImageFetchDone>> fetches;
    kit::setImageFetcher([&](const std::string& url, kit::ImageFetchDone done) -> std::shared_ptr<kit::ImageFetchToken> {
        fetches.emplace_back(url, std::move(done));
        return nullptr;
    });
    const std::string photo = bench::cameraJpeg(1600, 1200);
    auto window = ui::Window::make();
    window->makeKeyAndVisible();
    int n = 0;
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        ui::Screen::main().setPaintedScale(scale);
        auto view = ui::ImageView::make({10, 10.25, 355, 110});
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setClipsToBounds(true);
        window->addSubview(view);
        kit::setImageWithURL(*view, "http://img.test/photo" + std::to_string(n++) + ".jpg");
        ASSERT_EQ(fetches.size(), 1u);
        auto done = std::move(fetches.back().second);
        fetches.clear();
        done(photo, std::nullopt);
        pump();
        const ui::Image shown = view->image();
        ASSERT_TRUE(shown);
        const ui::Rect content = ui::contentRect(ui::ContentMode::ScaleAspectFill, shown.size(), view->bounds());
        EXPECT_NEAR(shown.pixelSize().width, content.width() * scale, 0.5);
        EXPECT_NEAR(shown.pixelSize().height, content.height() * scale, 0.5);
        for (int frame = 0; frame < 2; ++frame)
            render::renderScreen(scale);
        EXPECT_TRUE(::ui::detail::imageData(shown)->drawn.asked.empty()) << "no frame resampled it";
        view->removeFromSuperview();
    }
    kit::resetWebImageForTesting();
}

// A rounded background covers each device pixel by the share of it inside
// its outline: tall thin pills, circles, radii of part pixels.
TEST_F(PainterTest, ARoundedFillCoversEachPixelByItsShareInsideTheOutline)
{
    const struct {
        ui::Size size;
        double radius;
        double scale;
    } cases[] = {
        {{3, 122}, 1.5, 1}, {{90, 70}, 16, 1},    {{60, 60}, 30, 2},  {{33.5, 47.5}, 10.25, 2},
        {{100, 40}, 6, 3},  {{60.5, 60.5}, 40, 2}, {{41.5, 9.5}, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height) + " at " +
                     std::to_string(c.scale));
        auto root = ui::View::make({0, 0, c.size.width + 4, c.size.height + 4});
        auto box = ui::View::make({2, 2, c.size.width, c.size.height});
        box->setBackgroundColor(Color::black());
        box->layer().cornerRadius = c.radius;
        root->addSubview(box);
        const ui::Image image = render::renderView(*root, c.scale);
        const double w = c.size.width * c.scale, h = c.size.height * c.scale, at = 2 * c.scale;
        const double r = std::min(c.radius, std::min(c.size.width, c.size.height) / 2) * c.scale;
        constexpr int kSamples = 16; // a side
        double worst = 0;
        for (int y = 0; y < static_cast<int>(h + 2 * at); ++y)
            for (int x = 0; x < static_cast<int>(w + 2 * at); ++x) {
                int in = 0;
                for (int a = 0; a < kSamples; ++a)
                    for (int b = 0; b < kSamples; ++b) {
                        const double px = x + (a + 0.5) / kSamples - at, py = y + (b + 0.5) / kSamples - at;
                        const double dx = (px - std::clamp(px, r, w - r)) / r, dy = (py - std::clamp(py, r, h - r)) / r;
                        in += px >= 0 && px < w && py >= 0 && py < h && dx * dx + dy * dy <= 1;
                    }
                worst = std::max(worst, std::abs(image.pixel(x, y).a - in / double(kSamples * kSamples)));
            }
        EXPECT_LT(worst, 6.0 / 255); // what sampling the outline tells apart
    }
}

} // namespace
