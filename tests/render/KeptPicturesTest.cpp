#include "tests/support/PlumgroveTest.h"

#include "platform/kit/WebView.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/FadePictures.h"
#include "platform/render/internal/LaterWork.h"
#include "platform/render/internal/ViewPainters.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/PixelMemory.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QImage>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using render::detail::keptFadePictures;
using ui::Color;

class KeptPicturesTest : public pgtest::Test {};

// A small card as a toast or a heads-up shows one: a box with a text, a
// coloured mark and a picture over it.
struct Card {
    std::shared_ptr<ui::View> root, box, mark;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::ImageView> picture;
};

Card makeCard()
{
    Card c;
    c.root = ui::View::make({0, 0, 200, 120});
    c.root->setBackgroundColor(Color::white());
    c.box = ui::View::make({20, 10, 160, 100});
    c.box->setBackgroundColor(Color::rgb(40, 40, 40));
    c.box->layer().cornerRadius = 8;
    c.label = ui::Label::make({10, 10, 140, 30});
    c.label->setText("加载中");
    c.label->setTextColor(Color::white());
    c.box->addSubview(c.label);
    c.mark = ui::View::make({10, 50, 40, 40});
    c.mark->setBackgroundColor(Color::red());
    c.box->addSubview(c.mark);
    c.picture = ui::ImageView::make({70, 50, 40, 40});
    c.picture->setImage(ui::Image::withColor(Color::blue(), {4, 4}));
    c.box->addSubview(c.picture);
    c.root->addSubview(c.box);
    return c;
}

// A fading view shows one picture of its subtree blended at its alpha: the
// picture is painted once while what it shows stays the same, and again as
// soon as anything in it changes; each frame has the pixels of the same
// views painted afresh at that alpha.
TEST_F(KeptPicturesTest, AFadingViewIsPaintedOnceWhileItShowsTheSame)
{
    const struct {
        const char* name;
        std::function<void(Card&)> change; // halfway through the fade
    } cases[] = {
        {"nothing changes", nullptr},
        {"its text", [](Card& c) { c.label->setText("加载完成"); }},
        {"a subview's colour", [](Card& c) { c.mark->setBackgroundColor(Color::green()); }},
        {"a subview moved", [](Card& c) { c.mark->setFrame({14, 52, 40, 40}); }},
        {"a subview hidden", [](Card& c) { c.picture->setHidden(true); }},
        {"its picture", [](Card& c) { c.picture->setImage(ui::Image::withColor(Color::yellow(), {4, 4})); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Card card = makeCard();
        card.box->setAlpha(0);
        ui::View::animate(0.3, [&] { card.box->setAlpha(1); });
        const std::size_t before = keptFadePictures().painted;
        std::vector<std::pair<QImage, double>> frames;
        for (int step = 1; step < 6; ++step) {
            advance(0.048);
            if (step == 3 && k.change)
                k.change(card);
            frames.emplace_back(::ui::detail::qimage(render::renderView(*card.root, 2)), card.box->presentationAlpha());
        }
        EXPECT_EQ(keptFadePictures().painted - before, k.change ? 2u : 1u);

        // The same views made anew, standing at each frame's alpha.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            Card fresh = makeCard();
            if (i >= 2 && k.change)
                k.change(fresh);
            ASSERT_LT(frames[i].second, 1);
            fresh.box->setAlpha(frames[i].second);
            EXPECT_EQ(::ui::detail::qimage(render::renderView(*fresh.root, 2)), frames[i].first) << "frame " << i;
        }
    }
}

// A view that scales its subviews (a screen shrinking under a sliding menu)
// shows one picture of them painted at their own size, scaled at each step:
// painted once while it shows the same, and again once anything in it changes.
TEST_F(KeptPicturesTest, AScalingViewIsPaintedOnceWhileItShowsTheSame)
{
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "its text changes" : "nothing changes");
        Card card = makeCard();
        ui::View::animate(0.3, [&] { card.box->setTransform(ui::Transform::scale(0.8, 0.8)); });
        const std::size_t before = keptFadePictures().painted;
        std::vector<QImage> frames;
        for (int step = 1; step < 6; ++step) {
            advance(0.048);
            if (step == 3 && change)
                card.label->setText("加载完成");
            frames.push_back(::ui::detail::qimage(render::renderView(*card.root, 2)));
        }
        EXPECT_EQ(keptFadePictures().painted - before, change ? 2u : 1u);
        EXPECT_NE(frames.front(), frames[1]) << "the box shrinks from frame to frame";
    }
}

// What is kept of fading views stays within its bound, and goes with them.
TEST_F(KeptPicturesTest, FadePicturesAreBoundedAndGoWithTheirViews)
{
    const auto before = keptFadePictures();
    std::vector<Card> cards;
    for (int i = 0; i < 40; ++i) {
        cards.push_back(makeCard());
        cards.back().box->setFrame({0, 0, 200, 120});
        cards.back().box->setAlpha(0.5);
        render::renderView(*cards.back().root, 8); // a picture of some 1.5 MB
        ASSERT_LE(keptFadePictures().bytes, render::detail::kMaxFadePictureBytes) << "after card " << i;
    }
    EXPECT_GT(keptFadePictures().bytes, render::detail::kMaxFadePictureBytes / 2);
    EXPECT_LT(keptFadePictures().entries, before.entries + cards.size()) << "the least recently shown went";
    cards.clear();
    EXPECT_EQ(keptFadePictures().entries, before.entries);
    EXPECT_EQ(keptFadePictures().bytes, before.bytes);
}

// What is kept counts only the pictures it holds: an entry whose view is
// already gone leaves with its bytes.
TEST_F(KeptPicturesTest, FadePicturesCountOnlyWhatTheyHold)
{
    auto& pictures = render::detail::FadePictures::shared();
    const auto before = keptFadePictures();
    const QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
    auto shown = ui::View::make();
    {
        ui::View loose; // held by no shared pointer: gone as far as the pictures can tell
        pictures.keep(loose, {}, picture);
        pictures.keep(*shown, {}, picture);
    }
    EXPECT_EQ(keptFadePictures().entries, before.entries + 1);
    EXPECT_EQ(keptFadePictures().bytes, before.bytes + static_cast<std::size_t>(picture.sizeInBytes()));
}

// A view that draws itself is told by what it says of its drawing: inside a
// fading view it is drawn once while it shows the same, and drawn again
// once it says it changed; a page draws only where it shows, and a new
// page inside a fading view shows at the next frame.
TEST_F(KeptPicturesTest, AFadingViewShowsWhatItsSelfDrawingViewsSayTheyDraw)
{
    struct Swatch : ui::View {
        using ui::View::View;
        bool hasCustomDrawing() const override { return true; }
        void draw(ui::GraphicsContext& g, const ui::Rect&) override
        {
            ++draws;
            g.setFillColor(color);
            g.fillRect(bounds());
        }
        Color color = Color::red();
        int draws = 0;
    };
    auto page = [](const char* colour) {
        return std::string("<html><body style=\"margin:0;background:") + colour +
               "\"><div style=\"height:300px\"></div></body></html>";
    };
    const struct {
        const char* name;
        std::function<std::shared_ptr<ui::View>()> make;
        std::function<void(ui::View&)> change;
    } cases[] = {
        {"a view that draws itself",
         [] { return std::make_shared<Swatch>(ui::Rect{0, 0, 100, 100}); },
         [](ui::View& v) {
             static_cast<Swatch&>(v).color = Color::green();
             v.setNeedsDisplay();
         }},
        {"a web page",
         [&] {
             auto web = kit::WebView::make({0, 0, 100, 100});
             web->loadHTMLString(page("#ff0000"));
             return web;
         },
         [&](ui::View& v) { static_cast<kit::WebView&>(v).loadHTMLString(page("#00ff00")); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto root = ui::View::make({0, 0, 100, 100});
        root->setBackgroundColor(Color::white());
        auto fading = ui::View::make({0, 0, 100, 100});
        fading->setAlpha(0.5);
        root->addSubview(fading);
        auto drawn = k.make();
        fading->addSubview(drawn);
        pump();
        auto centre = [&] { return render::renderView(*root, 2).pixel(100, 100); };
        const std::size_t painted = keptFadePictures().painted;
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_GT(centre().r, 0.7) << "frame " << frame;
        EXPECT_EQ(keptFadePictures().painted, painted + 1);
        if (auto* swatch = dynamic_cast<Swatch*>(drawn.get())) {
            EXPECT_EQ(swatch->draws, 1) << "drawn only to be painted";
        }
        k.change(*drawn);
        pump();
        const Color changed = centre();
        EXPECT_LT(changed.r, 0.7);
        EXPECT_GT(changed.g, 0.7);
        EXPECT_EQ(keptFadePictures().painted, painted + 2);
    }
}

// The copy of a picture or a text drawn a second time at a size is made
// after that frame, not in it; the frames after it show the copy, with the
// same pixels.
TEST_F(KeptPicturesTest, CopiesAreMadeBetweenFrames)
{
    ui::ImageContext drawing({12, 12}, false, 2);
    drawing.fill({0, 0, 12, 12}, Color::red());
    drawing.fill({4, 4, 4, 4}, Color::blue());
    const ui::Image capped = drawing.image().resizable(ui::EdgeInsets::all(4), ui::ImageResizingMode::Stretch);
    auto root = ui::View::make({0, 0, 200, 100});
    root->setBackgroundColor(Color::white());
    auto picture = ui::ImageView::make(capped);
    picture->setFrame({10, 10, 90, 60});
    root->addSubview(picture);
    auto label = ui::Label::make({110, 10, 80, 40});
    label->setText("竹溪");
    root->addSubview(label);
    const auto& copies = ::ui::detail::imageData(picture->image())->drawn.entries;

    const QImage first = ::ui::detail::qimage(render::renderView(*root, 2));
    const auto texts = render::detail::keptLabelTexts().bytes;
    EXPECT_EQ(::ui::detail::qimage(render::renderView(*root, 2)), first);
    EXPECT_TRUE(copies.empty()) << "the second frame draws as the first";
    EXPECT_EQ(render::detail::keptLabelTexts().bytes, texts);
    pump();
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_GT(render::detail::keptLabelTexts().bytes, texts);
    EXPECT_EQ(::ui::detail::qimage(render::renderView(*root, 2)), first) << "the copies show the same";
}

// A copy larger than a band of rows is made a band a step, each slice
// between frames running one step here, and shows as the picture or text
// drawn whole.
TEST_F(KeptPicturesTest, ALargeCopyIsMadeABandAtATimeBetweenFrames)
{
    render::detail::setLaterSliceSeconds(0);
    loop().setFrameRequester([] {});
    ui::ImageContext drawing({50, 50}, false, 2);
    drawing.fill({0, 0, 50, 50}, Color::blue());
    drawing.fill({10, 10, 30, 20}, Color::yellow());
    const ui::Image photo = drawing.image();
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "竹溪会自营仓发货，七天无理由退换。";
    const struct {
        const char* name;
        std::function<std::shared_ptr<ui::View>()> make;
        std::function<bool()> kept;
    } cases[] = {
        {"a picture",
         [&] {
             auto view = ui::ImageView::make(photo);
             view->setFrame({0, 0, 375, 500});
             return view;
         },
         [&] { return !::ui::detail::imageData(photo)->drawn.entries.empty(); }},
        {"a text",
         [&] {
             auto label = ui::Label::make({0, 0, 375, 500});
             label->setNumberOfLines(0);
             label->setText(words);
             return std::static_pointer_cast<ui::View>(label);
         },
         [] { return render::detail::keptLabelTexts().bytes > std::size_t{500'000}; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto root = ui::View::make({0, 0, 375, 500});
        root->setBackgroundColor(Color::white());
        root->addSubview(k.make());
        const QImage whole = ::ui::detail::qimage(render::renderView(*root, 2));
        EXPECT_EQ(::ui::detail::qimage(render::renderView(*root, 2)), whole);
        int frames = 0;
        while (!k.kept()) {
            ASSERT_LT(frames, 1000);
            loop().frameShown();
            pump();
            ++frames;
        }
        EXPECT_GT(frames, 4) << "made over several frames";
        EXPECT_EQ(::ui::detail::qimage(render::renderView(*root, 2)), whole) << "the copy shows the same";
    }
    render::detail::setLaterSliceSeconds(render::detail::kLaterSliceSeconds);
}

// A copy of what the frames show is made before work done ahead of need
// (memory, glyphs), however long that still runs: in the first slice after
// the frame that asks for it.
TEST_F(KeptPicturesTest, ACopyOfWhatShowsGoesBeforeWorkAhead)
{
    render::detail::setLaterSliceSeconds(0);
    loop().setFrameRequester([] {});
    int ahead = 0;
    const int owner = 0;
    render::detail::doLater(&owner, {}, [&ahead] { return ++ahead > 1000; }, render::detail::LaterFor::Ahead);
    ui::ImageContext drawing({12, 12}, false, 2);
    drawing.fill({0, 0, 12, 12}, Color::red());
    auto root = ui::View::make({0, 0, 100, 100});
    auto picture = ui::ImageView::make(drawing.image());
    picture->setFrame({10, 10, 30, 20});
    root->addSubview(picture);
    const auto& copies = ::ui::detail::imageData(picture->image())->drawn.entries;
    for (int frame = 0; frame < 2; ++frame)
        render::renderView(*root, 2);
    loop().frameShown();
    pump();
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(ahead, 0);
    loop().frameShown();
    pump();
    EXPECT_EQ(ahead, 1) << "then the work ahead goes on";
    render::detail::dropLaterWork();
    render::detail::setLaterSliceSeconds(render::detail::kLaterSliceSeconds);
}

// A frame's bitmap size at scale 2.
QSize screenPixels()
{
    const ui::Size screen = ui::Screen::main().bounds().size;
    return {static_cast<int>(std::ceil(screen.width * 2)), static_cast<int>(std::ceil(screen.height * 2))};
}

// The memory a few screens take is made ready between the first frames,
// not in them: bitmaps of a screen's size taken then land on it. Nothing
// of it shows, so it asks for no frame and is no change to repaint for: it
// runs after frames that come anyway, or once the loop has rested a while.
TEST_F(KeptPicturesTest, MemoryForAFewScreensIsReadyBetweenTheFirstFrames)
{
    const QSize pixels = screenPixels();
    const auto screenBytes = static_cast<std::size_t>(pixels.width()) * 4 * static_cast<std::size_t>(pixels.height());
    const struct {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"after frames shown", [&] {
             loop().frameShown();
             advance(0);
         }},
        {"at rest", [&] { advance(fnd::RunLoop::kFrameWait); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::detail::resetPixelMemoryForTesting();
        render::detail::dropLaterWork();
        int framesAsked = 0, changes = 0;
        loop().setFrameRequester([&] { ++framesAsked; });
        loop().setChangeObserver([&] { ++changes; });
        render::renderScreen(2);
        EXPECT_LT(ui::detail::freePixelBytes(), 2 * screenBytes) << "nothing made ready inside the frame";
        for (int turn = 0; turn < 100; ++turn)
            k.between();
        EXPECT_EQ(framesAsked, 0);
        EXPECT_EQ(changes, 0);
        const std::size_t ready = ui::detail::freePixelBytes();
        std::vector<QImage> screens;
        for (int i = 0; i < 3; ++i)
            screens.push_back(ui::detail::takePixels(pixels, QImage::Format_ARGB32_Premultiplied));
        EXPECT_LE(ui::detail::freePixelBytes() + 3 * screenBytes, ready);
        loop().setChangeObserver(nullptr);
        loop().setFrameRequester(nullptr);
    }
}

// Kept memory that no bitmap took for a minute of frames goes back to the
// system, never inside a frame: after it, or at rest once the rest has
// counted the minute up. A rest counts at most five seconds, so a screen
// left standing longer loses none of it. Giving back at rest shows
// nothing: it asks for no frame and is no change to repaint for.
TEST_F(KeptPicturesTest, MemoryUnusedForAMinuteOfFramesGoesBack)
{
    const auto screenBytes = static_cast<std::size_t>(screenPixels().width()) * 4 *
                             static_cast<std::size_t>(screenPixels().height());
    // The first frame after the rest that readies the memory counts five
    // seconds, the others the time between them.
    const struct {
        const char* name;
        double frameEvery;
        int frames;
        double keptAtRest; // seconds of rest after the last frame that keep it
        bool kept;
    } cases[] = {
        {"frames for half a minute", 0.5, 60, 0, true},
        {"frames for a minute", 0.5, 122, 0, false},
        {"frames for 57 seconds, then three seconds' rest", 0.5, 105, 2.9, false},
        {"frames for 50 seconds, then ten minutes' rest", 0.5, 91, 600, true},
        {"a frame after ten minutes' rest, and another", 600, 2, 0, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::detail::resetPixelMemoryForTesting();
        render::detail::dropLaterWork();
        render::renderScreen(2);
        for (int turn = 0; turn < 100; ++turn) // what the first frame readies
            advance(fnd::RunLoop::kFrameWait);
        const std::size_t kept = ui::detail::freePixelBytes();
        ASSERT_GE(kept, 3 * screenBytes);
        for (int i = 0; i < k.frames; ++i) {
            advance(k.frameEvery);
            const std::size_t before = ui::detail::freePixelBytes();
            render::renderScreen(2);
            ASSERT_EQ(ui::detail::freePixelBytes(), before) << "given back inside frame " << i;
        }
        pump();
        int framesAsked = 0, changes = 0;
        loop().setFrameRequester([&] { ++framesAsked; });
        loop().setChangeObserver([&] { ++changes; });
        advance(k.keptAtRest);
        if (k.kept) {
            EXPECT_EQ(ui::detail::freePixelBytes(), kept);
        } else {
            if (k.keptAtRest > 0) {
                EXPECT_EQ(ui::detail::freePixelBytes(), kept);
                advance(0.2);
            }
            EXPECT_LT(ui::detail::freePixelBytes(), 2 * screenBytes); // all but the frames' own
        }
        EXPECT_EQ(framesAsked, 0);
        EXPECT_EQ(changes, 0);
        loop().setChangeObserver(nullptr);
        loop().setFrameRequester(nullptr);
    }
}

// A fading view's picture covers where its subtree paints, not the whole
// of a clear view around it: a heads-up box over the screen costs a box.
TEST_F(KeptPicturesTest, AFadingPictureCoversOnlyWhereItsViewsPaint)
{
    struct Boxed : ui::View {
        using ui::View::View;
        bool hasCustomDrawing() const override { return true; }
        ui::Rect drawnRect() const override { return {100, 200, 100, 80}; }
        void draw(ui::GraphicsContext& g, const ui::Rect&) override
        {
            g.setFillColor(Color::red());
            g.fillRect(drawnRect());
        }
    };
    const struct {
        const char* name;
        std::function<std::shared_ptr<ui::View>()> make;
    } cases[] = {
        {"a clear view around a box", [] { return ui::View::make({0, 0, 375, 667}); }},
        {"a view that says where it draws", [] { return std::make_shared<Boxed>(ui::Rect{0, 0, 375, 667}); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto root = ui::View::make({0, 0, 375, 667});
        root->setBackgroundColor(Color::white());
        auto fading = k.make();
        auto box = ui::View::make({110, 210, 80, 60});
        box->setBackgroundColor(Color::red());
        fading->addSubview(box);
        fading->setAlpha(0.5);
        root->addSubview(fading);
        const auto before = keptFadePictures();
        const ui::Image frame = render::renderView(*root, 2);
        const bool drawsItself = fading->hasCustomDrawing();
        const std::size_t boxPixels = drawsItself ? 200 * 160 : 160 * 120;
        EXPECT_EQ(keptFadePictures().bytes, before.bytes + boxPixels * 4);
        const Color inside = frame.pixel(300, 450), outside = frame.pixel(100, 100);
        EXPECT_NEAR(inside.r, 1, 0.01);
        EXPECT_NEAR(inside.g, 0.5, 0.01);
        EXPECT_EQ(outside.g, 1);
    }
}

// Bitmaps land on memory that earlier ones let go, and what is kept free
// stays within its bound.
TEST_F(KeptPicturesTest, BitmapsReuseTheMemoryOthersLetGo)
{
    using ui::detail::takePixels;
    QImage frame = takePixels({750, 1334}, QImage::Format_RGB32);
    const uchar* memory = frame.constBits();
    frame = QImage();
    EXPECT_EQ(takePixels({750, 1334}, QImage::Format_RGB32).constBits(), memory);
    EXPECT_EQ(takePixels({700, 1334}, QImage::Format_ARGB32_Premultiplied).constBits(), memory) << "a little smaller";
    std::vector<QImage> many;
    for (int i = 0; i < 30; ++i)
        many.push_back(takePixels({1242, 2208}, QImage::Format_RGB32));
    many.clear();
    EXPECT_LE(ui::detail::freePixelBytes(), ui::detail::kMaxFreePixelBytes);
    EXPECT_GT(ui::detail::freePixelBytes(), ui::detail::kMaxFreePixelBytes / 2);
}

// A bitmap gone within its frame may lie on a larger free buffer rather than
// on fresh memory; a kept one only on a buffer near its size.
TEST_F(KeptPicturesTest, ABriefBitmapTakesALargerFreeBuffer)
{
    using ui::detail::PixelUse;
    using ui::detail::takePixels;
    QImage frame = takePixels({750, 1334}, QImage::Format_RGB32);
    const uchar* memory = frame.constBits();
    frame = QImage();
    const QImage kept = takePixels({700, 300}, QImage::Format_ARGB32_Premultiplied);
    EXPECT_NE(kept.constBits(), memory);
    EXPECT_EQ(takePixels({700, 300}, QImage::Format_ARGB32_Premultiplied, PixelUse::Brief).constBits(), memory);
}

// After a frame that took its share of the time, the work after it runs one
// step a slice, so that the next frame is not late.
TEST_F(KeptPicturesTest, AfterADearFrameASliceRunsOneStep)
{
    loop().setFrameRequester([] {});
    int steps = 0;
    const int owners[4] = {};
    for (const int& owner : owners)
        render::detail::doLater(&owner, {}, [&steps] {
            ++steps;
            return true;
        });
    for (int frame = 1; frame <= 4; ++frame) {
        render::detail::frameTook(render::detail::kLaterFrameShare);
        loop().frameShown();
        pump();
        EXPECT_EQ(steps, frame);
    }
    render::detail::frameTook(0);
}

// A page's tiles lie on the same kept memory as other bitmaps: once the
// page goes, bitmaps of a tile's size land on what its tiles let go.
TEST_F(KeptPicturesTest, APagesTilesShareTheBitmapMemory)
{
    std::string html = "<html><body style=\"margin:0\">";
    for (int i = 0; i < 40; ++i)
        html += "<p>第" + std::to_string(i + 1) + "段：竹溪会自营仓发货，七天无理由退换。</p>";
    html += "</body></html>";
    auto web = kit::WebView::make({0, 0, 375, 600});
    web->setBackgroundColor(Color::white());
    web->loadHTMLString(html);
    pump();
    for (int frame = 0; frame < 2; ++frame) // tiles are made from the second frame on
        render::renderView(*web, 2);
    web.reset();
    pump();
    const std::size_t free = ui::detail::freePixelBytes();
    std::vector<QImage> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.push_back(ui::detail::takePixels({750, 128}, QImage::Format_ARGB32_Premultiplied));
    EXPECT_LE(ui::detail::freePixelBytes() + 4 * std::size_t{750 * 4 * 128}, free);
}

// The flags the system keeps for the mapping holding `address`, as
// /proc/self/smaps states them; empty when none holds it.
std::string mappingFlags(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

// Bitmaps of a frame's size lie on whole large pages, advised as such, so
// that fresh ones cost a fault per 2 MB instead of one per 4 KB.
TEST_F(KeptPicturesTest, FrameSizedBitmapsLieOnLargePages)
{
    const bool systemHasThem = std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled");
    const struct {
        const char* name;
        QSize pixels;
    } cases[] = {
        {"a frame at scale 2", {750, 1334}},
        {"a frame at scale 3", {1242, 2208}},
        {"a picture a little over one large page", {600, 1000}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QImage bitmap = ui::detail::takePixels(k.pixels, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(bitmap.isNull());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmap.constBits()) % (std::uintptr_t{2} << 20), 0u);
        if (systemHasThem) {
            const std::string flags = mappingFlags(bitmap.constBits());
            EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
        }
    }
}

} // namespace
