// The shared bars of the community and store screens: the page dots, the
// endless banner carousel and the styled search bar.
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RWCircleScrollView.h"
#include "app/shell/views/RWPageControl.h"
#include "app/shell/views/RWSearchBar.h"

#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"

#include "platform/kit/WebImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/support/ClientSandboxTest.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using ui::testing::EventDriver;
using ui::testing::ScrollDriver;

using CarouselTest = screenstest::Test;

// ---- RWPageControl

TEST_F(CarouselTest, PageDotsSitSideBySideCentredWithTheCurrentOneSelected)
{
    // Images are looked up by name once; the loop compares each dot's image with these two.
    const ui::Image select = ZTCommonMethod::imageNamed("page_control_select");
    const ui::Image unselect = ZTCommonMethod::imageNamed("page_control_unselect");
    // One row of the table: xs holds the expected left edge of each dot, so its length is also the
    // expected number of dots, and y is the top they share.
    struct Case {
        int pages;
        int current;
        ui::Rect frame;
        std::vector<double> xs;
        double y;
    };
    // Dots are 10 by 10 and the row is centred in the view's own coordinates: x starts at (width -
    // 10 * pages) / 2 and y is (height - 10) / 2. Three pages in 100 by 10 give (100 - 30) / 2 =
    // 35, then 45 and 55. The frame's origin plays no part, as the row with 7, 3 shows, and a
    // count of zero or less gives no dots.
    const std::vector<Case> cases{
        {3, 1, {0, 0, 100, 10}, {35, 45, 55}, 0},
        {1, 0, {0, 0, 100, 30}, {45}, 10},
        {5, 4, {7, 3, 50, 20}, {0, 10, 20, 30, 40}, 5},
        {4, 0, {0, 0, 20, 10}, {-10, 0, 10, 20}, 0}, // wider than the view: still centred
        {0, 0, {0, 0, 100, 10}, {}, 0},
        {-2, 0, {0, 0, 100, 10}, {}, 0},
    };
    for (const auto& c : cases) {
        auto dots = RWPageControl::make(c.frame);
        dots->setSelectImage(select);
        dots->setUnselectImage(unselect);
        dots->setPageNumber(c.pages);
        dots->setCurrentPage(c.current);
        // This has to stop the test on a mismatch, because the loop below indexes the subviews by
        // the expected count.
        ASSERT_EQ(dots->subviews().size(), c.xs.size()) << c.pages;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            auto dot = std::dynamic_pointer_cast<ui::ImageView>(dots->subviews()[i]);
            ASSERT_TRUE(dot);
            // The tag carries the page index of the dot, counted from 0.
            EXPECT_EQ(dot->tag(), static_cast<int>(i));
            EXPECT_EQ(dot->frame(), ui::Rect(c.xs[i], c.y, 10, 10)) << c.pages << " dot " << i;
            EXPECT_EQ(dot->image(), (static_cast<int>(i) == c.current ? select : unselect));
        }
    }
}

// Setting an image does not touch dots that already exist; they pick it up when something makes
// the control draw again, here a change of frame. Callers who want the images at once set them
// before the page number.
TEST_F(CarouselTest, PageDotImagesShowAtTheNextRedraw)
{
    auto dots = RWPageControl::make({0, 0, 100, 10});
    dots->setPageNumber(2);
    const ui::Image select = ZTCommonMethod::imageNamed("page_control_select");
    dots->setSelectImage(select);
    auto first = std::dynamic_pointer_cast<ui::ImageView>(dots->subviews().front());
    ASSERT_TRUE(first);
    // The select image is set by now, but the dot was made before it and still has none.
    EXPECT_FALSE(first->image());
    dots->setFrame({0, 0, 120, 10});
    // The dot is fetched again after the redraw, so the check holds whether the control keeps its
    // dot views or replaces them.
    first = std::dynamic_pointer_cast<ui::ImageView>(dots->subviews().front());
    EXPECT_EQ(first->image(), select);
    // Two dots take 20 of the new width: (120 - 20) / 2 = 50. With the old width of 100 it would
    // be 40.
    EXPECT_EQ(first->frame().minX(), 50);
}

// ---- RWCircleScrollView

// Pages as plain views named by their index; counts what it was asked.
class Pages : public CircleDataSource {
public:
    explicit Pages(int count) : count(count) {}
    int numberForViews() override { return count; }
    // Each call makes a new view, so finding the same pointer again later proves that the carousel
    // kept the view and did not ask for it twice.
    std::shared_ptr<ui::View> viewAtCurrentIndex(int index) override
    {
        // Indices are kept in the order asked, repeats included; a page served from the cache
        // leaves no entry.
        asked.push_back(index);
        auto view = ui::View::make();
        view->setIdentifier("page " + std::to_string(index));
        return view;
    }
    // Tests change this between reloads to make the source grow short or empty under a running
    // carousel.
    int count;
    std::vector<int> asked;
};

// Keeps taps and page reports apart, so a test can show that a drag adds to one and not to the
// other.
class Listener : public CircleDelegate {
public:
    void selectViewMethod(int index) override { taps.push_back(index); }
    void scrollToIndex(int index) override { indices.push_back(index); }
    std::vector<int> taps;
    std::vector<int> indices;
};

// The test holds the source and the listener beside the view, so it can read their records, change
// the count or drop the listener while the view stays on the window.
struct Carousel {
    std::shared_ptr<RWCircleScrollView> view;
    std::shared_ptr<Pages> pages;
    std::shared_ptr<Listener> listener;
};

// The delegate is set before the data source, because setting the source already loads the first
// three pages. The view covers y 100 to 250 of the window, which the tap by coordinates further
// down relies on.
Carousel makeCarousel(const std::shared_ptr<ui::Window>& window, int count)
{
    Carousel c{RWCircleScrollView::initWithFrame({0, 100, 300, 150}), std::make_shared<Pages>(count),
               std::make_shared<Listener>()};
    c.view->setCircledelegate(c.listener);
    c.view->setCircledatasource(c.pages);
    window->addSubview(c.view);
    return c;
}

// The identifiers of the previous, current and next page.
std::vector<std::string> shown(const RWCircleScrollView& view)
{
    // A place that holds no view gives an empty string, so the result keeps one entry per place
    // and can be compared by position.
    std::vector<std::string> ids;
    for (const auto& page : view.curViews())
        ids.push_back(page ? page->identifier() : "");
    return ids;
}

// A drag by most of a page; negative distances move to the previous page.
void drag(RWCircleScrollView& view, double pages)
{
    // With a width of 300, one page means 180 points: past the half of the page at which paging
    // moves on, but short of a full page. The rest that follows lets the view come to a stop
    // before anything is checked.
    ScrollDriver::drag(view, {view.frame().width() * 0.6 * pages, 0});
    ScrollDriver::rest(view);
}

TEST_F(CarouselTest, StartsOnItsMiddlePageThreeWidthsWide)
{
    auto c = makeCarousel(window, 5);
    EXPECT_TRUE(c.view->isPagingEnabled());
    EXPECT_FALSE(c.view->showsHorizontalScrollIndicator());
    // Three places of 300 side by side, however many pages the source has.
    EXPECT_EQ(c.view->contentSize(), ui::Size(900, 150));
    // An offset of one width shows the middle place, leaving room to drag by one page either way.
    EXPECT_EQ(c.view->contentOffset(), ui::Point(300, 0));
    EXPECT_EQ(c.view->curPage(), 0);
    EXPECT_EQ(c.view->totalPage(), 5);
    // The places hold previous, current and next, taken round the end: with five pages the one
    // before page 0 is (0 - 1 + 5) % 5 = 4.
    EXPECT_EQ(shown(*c.view), (std::vector<std::string>{"page 4", "page 0", "page 1"}));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(c.view->curViews()[i]->frame(), ui::Rect(300.0 * static_cast<double>(i), 0, 300, 150));

    c.view->setIsAutoScroll(true);
    EXPECT_TRUE(c.view->isAutoScroll());
    advance(30);
    EXPECT_EQ(c.view->curPage(), 0); // the flag moves nothing
    c.view->endAutoScroll();
    EXPECT_FALSE(c.view->isAutoScroll());
}

TEST_F(CarouselTest, DraggedPastEitherEndItWrapsAndTellsTheDelegate)
{
    auto c = makeCarousel(window, 5);
    // Right from page 0 shows page 4.
    drag(*c.view, -1);
    // One step back from 0 wraps to 4, and the neighbours become 3 and 0.
    EXPECT_EQ(c.view->curPage(), 4);
    EXPECT_EQ(c.listener->indices.back(), 4);
    EXPECT_EQ(shown(*c.view), (std::vector<std::string>{"page 3", "page 4", "page 0"}));
    // After a page turn the offset is one width again and the views have moved round it instead.
    // That return to the middle is what lets the carousel be dragged without end.
    EXPECT_EQ(c.view->contentOffset(), ui::Point(300, 0));

    // Left from page 4 shows page 0, then on through 1.
    c.listener->indices.clear();
    // One step on from the last page: (4 + 1) % 5 = 0.
    drag(*c.view, 1);
    EXPECT_EQ(c.view->curPage(), 0);
    // Calling back() on an empty vector is undefined, so this must stop the test first. Only the
    // last report is compared; how many arrive on the way is left open.
    ASSERT_FALSE(c.listener->indices.empty());
    EXPECT_EQ(c.listener->indices.back(), 0);
    EXPECT_EQ(shown(*c.view), (std::vector<std::string>{"page 4", "page 0", "page 1"}));
    drag(*c.view, 1);
    EXPECT_EQ(c.listener->indices.back(), 1);

    // A short drag springs back to the page it left.
    ScrollDriver::drag(*c.view, {60, 0});
    // The 60 points dragged are less than half of the 300 wide page, so paging returns to the
    // place it started from.
    ScrollDriver::rest(*c.view);
    EXPECT_EQ(c.view->curPage(), 1);
    EXPECT_EQ(c.view->contentOffset(), ui::Point(300, 0));
}

TEST_F(CarouselTest, OnePageFillsAllThreePlacesWithViewsOfItsOwn)
{
    // A view can have only one superview and one frame, so a single page that must stand in three
    // places needs three separate views.
    auto c = makeCarousel(window, 1);
    // Previous, current and next all come to index 0 when the count is 1, and the source is asked
    // once for each place.
    EXPECT_EQ(c.pages->asked, (std::vector<int>{0, 0, 0}));
    const auto first = c.view->curViews();
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[0], first[2]);
    EXPECT_TRUE(c.view->cacheDic().empty());

    drag(*c.view, 1);
    // The turn wraps onto the same page, (0 + 1) % 1 = 0, and is still reported to the delegate.
    EXPECT_EQ(c.view->curPage(), 0);
    EXPECT_EQ(c.listener->indices.back(), 0);
    EXPECT_EQ(shown(*c.view), (std::vector<std::string>{"page 0", "page 0", "page 0"}));
    // Asked again for every place: nothing is cached with one or two pages.
    EXPECT_EQ(c.pages->asked.size(), 6u);
}

TEST_F(CarouselTest, ReloadsKeepCachedPagesAndNeverAskPastTheEnd)
{
    // With more than two pages the three places never need the same page at once, so one view per
    // page can be cached and used again. The steps below build on each other: the cache filled
    // here is what the later reloads are measured against.
    auto c = makeCarousel(window, 5);
    // The first load makes pages 4, 0 and 1; turning back to page 4 needs 3, 4 and 0, so only page
    // 3 is new.
    drag(*c.view, -1); // page 4
    const auto keys = c.view->cacheDic();
    EXPECT_EQ(keys.size(), 4u); // 4, 0, 1 and 3
    const auto page4 = c.view->curViews()[1];

    // More than two pages again: the views made earlier come back.
    c.pages->asked.clear();
    // A reload with an unchanged count keeps the current page, 4, and takes all three places from
    // the cache.
    c.view->reLoadData();
    EXPECT_EQ(c.view->curViews()[1], page4);
    EXPECT_TRUE(c.pages->asked.empty());

    // None: what is shown stays and nothing is reported.
    c.listener->indices.clear();
    // A source that has become empty is treated as nothing to show yet, not as an order to clear
    // the view.
    c.pages->count = 0;
    c.view->reLoadData();
    EXPECT_EQ(c.view->curViews()[1], page4);
    EXPECT_EQ(page4->superview(), c.view);
    EXPECT_EQ(c.view->curPage(), 4);
    EXPECT_TRUE(c.listener->indices.empty());
    EXPECT_TRUE(c.pages->asked.empty());

    // Fewer than the page shown: back to page 0, reported, nothing asked past the end.
    c.pages->count = 2;
    // Page 4 no longer exists when the count is 2, so the current page has to be brought back into
    // range before any place is filled.
    c.view->reLoadData();
    EXPECT_EQ(c.view->curPage(), 0);
    ASSERT_FALSE(c.listener->indices.empty());
    EXPECT_EQ(c.listener->indices.back(), 0);
    // The order is previous, current, next: (0 - 1 + 2) % 2 = 1, then 0, then 1. Page 1 stands on
    // both sides and needs two views, so it is asked for twice and the cached ones are not used.
    EXPECT_EQ(c.pages->asked, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(shown(*c.view), (std::vector<std::string>{"page 1", "page 0", "page 1"}));
}

TEST_F(CarouselTest, ATapReportsThePageShownAndADragDoesNot)
{
    auto c = makeCarousel(window, 3);
    drag(*c.view, 1);
    // The middle place is the one on screen, and the index reported is that of its page, 1, not
    // its position among the three views. The drag before it left taps empty.
    ASSERT_TRUE(EventDriver::tap(c.view->curViews()[1]));
    EXPECT_EQ(c.listener->taps, (std::vector<int>{1}));
    // This point is the centre of the carousel, which spans 0 to 300 across and 100 to 250 down;
    // the last argument makes it two taps.
    EventDriver::tapAt({150, 175}, nullptr, 2);
    EXPECT_EQ(c.listener->taps.size(), 1u); // a double tap is no selection

    // Without a delegate a tap does nothing.
    c.listener.reset();
    // The tap still finds its view and goes through; it just has nobody to tell.
    EXPECT_TRUE(EventDriver::tap(c.view->curViews()[1]));
}

TEST_F(CarouselTest, WithoutAWidthScrollingChangesNoPage)
{
    // With a width of 0 the edges of all three places fall on offset 0, so an offset of 40 lies
    // past every one of them. The page must stay at 0 all the same.
    auto c = makeCarousel(window, 3);
    c.view->setFrame({0, 100, 0, 150});
    c.view->setContentOffset({0, 0});
    c.view->setContentOffset({40, 0});
    EXPECT_EQ(c.view->curPage(), 0);
}

// ---- RWSearchBar

TEST_F(CarouselTest, SearchBarLooksOfTheGroupChoiceAndTheGoodsSearch)
{
    // The group choice: no background, a round white field with a thin border.
    auto group = RWSearchBar::make({0, 64, 375, 44});
    // Both colours start as red so that reading clear afterwards proves the change came from
    // setIsCleanBackgroud.
    group->setBarTintColor(ui::Color::red());
    group->setBackgroundColor(ui::Color::red());
    group->setIsCleanBackgroud(true);
    group->setIsCorner(true);
    group->setHasBorder(true);
    // The background view still exists but has been taken out of the bar.
    EXPECT_FALSE(group->backgroundView()->superview());
    EXPECT_EQ(group->barTintColor(), ui::Color::clear());
    EXPECT_EQ(group->backgroundColor(), ui::Color::clear());
    const auto& field = *group->textField();
    EXPECT_EQ(field.layer().cornerRadius, 14.5);
    EXPECT_TRUE(field.clipsToBounds());
    EXPECT_EQ(field.backgroundColor(), ui::Color::white());
    EXPECT_EQ(field.layer().borderWidth, 0.5);
    EXPECT_EQ(field.layer().borderColor, ui::Color::lightGray());

    // The corner and border setters leave the bar's colours alone.
    auto corner = RWSearchBar::make();
    // The same red start, this time to show that it survives.
    corner->setBackgroundColor(ui::Color::red());
    corner->setIsCorner(true);
    corner->setHasBorder(true);
    EXPECT_EQ(corner->backgroundColor(), ui::Color::red());
    // A flag set to no only keeps its value.
    corner->setIsCleanBackgroud(false);
    EXPECT_TRUE(corner->backgroundView()->superview());
    EXPECT_EQ(corner->backgroundColor(), ui::Color::red());

    // The goods search: a tinted field, its own font and colour, "取消".
    auto goods = RWSearchBar::make();
    const ui::Color tint = ZTCommonMethod::hexColor("eeeeee", 1);
    goods->setIsCleanBackgroud(true);
    // This tint is lost again: setIsNoBorder(true) below clears the field's background. The second
    // call shows that the colour sticks when it is set last, so callers need that order.
    goods->setTextBackground(tint);
    goods->setFont(ui::Font::systemFont(13));
    goods->setTextColor(ui::Color::darkGray());
    goods->setIsNoBorder(true);
    EXPECT_EQ(goods->textField()->backgroundColor(), ui::Color::clear());
    goods->setTextBackground(tint);
    EXPECT_EQ(goods->textField()->backgroundColor(), tint);
    EXPECT_EQ(goods->textField()->font().pointSize(), 13);
    EXPECT_EQ(goods->textField()->textColor(), ui::Color::darkGray());
}

TEST_F(CarouselTest, CancelTitleChangesOnlyAShownCancelButton)
{
    // The title given is always stored, but it is written to the button only if the button is
    // showing at that moment.
    auto bar = RWSearchBar::make();
    bar->cancelButton()->setTitle("Cancel", ui::ControlState::Normal);
    bar->setCancelButtonTitle("取消");
    EXPECT_EQ(bar->cancelButtonTitle(), "取消");
    EXPECT_EQ(bar->cancelButton()->title(ui::ControlState::Normal), "Cancel");
    // Showing the button later does not apply the stored title; it has to be set again once the
    // button is visible.
    bar->setShowsCancelButton(true);
    EXPECT_EQ(bar->cancelButton()->title(ui::ControlState::Normal), "Cancel");
    bar->setCancelButtonTitle("关闭");
    EXPECT_EQ(bar->cancelButton()->title(ui::ControlState::Normal), "关闭");
}

// ---- With the sandbox's banners

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
void keep(const ui::Image& image, const std::string& name)
{
    // Without the variable getenv returns null and nothing is written, so normal runs leave no
    // files behind.
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

// A banner header as the feeds build theirs: the poster with its caption,
// the dots following the page shown.
class BannerHeader : public CircleDataSource, public CircleDelegate {
public:
    int numberForViews() override { return static_cast<int>(banners.size()); }
    std::shared_ptr<ui::View> viewAtCurrentIndex(int index) override
    {
        // An index outside the list throws here, so a carousel that asks past the end fails the
        // test.
        const auto& banner = banners.at(static_cast<std::size_t>(index));
        // The page takes its size from the carousel, so that pointer must be set before this
        // object becomes the data source.
        auto page = ui::View::make(carousel->bounds());
        auto poster = ui::ImageView::make(page->bounds());
        poster->setContentMode(ui::ContentMode::ScaleAspectFill);
        poster->setClipsToBounds(true);
        // A banner may come without an object or a poster; it then keeps an empty image view and
        // still gets its caption.
        if (banner->object && banner->object->poster)
            kit::setImageWithURL(*poster, banner->object->poster->url, ZTCommonMethod::imageNamed("zt_topic_placeholder"));
        page->addSubview(poster);
        // A strip 30 high along the bottom, 10 in from each side: in a carousel of 351 by 156 it
        // starts at y 126 and is 331 wide.
        auto caption = ui::Label::make({10, page->bounds().height() - 30, page->bounds().width() - 20, 30});
        caption->setText(banner->show_words.value_or(""));
        caption->setTextColor(ui::Color::white());
        page->addSubview(caption);
        return page;
    }
    // Needs the dots to exist before the carousel can report a page.
    void scrollToIndex(int index) override { dots->setCurrentPage(index); }
    void selectViewMethod(int index) override { tapped.push_back(index); }

    std::vector<std::shared_ptr<ZTAdEntity>> banners;
    std::shared_ptr<RWCircleScrollView> carousel;
    std::shared_ptr<RWPageControl> dots;
    std::vector<int> tapped;
};

using BannerSnapshotTest = pgtest::ClientWindowTest;

TEST_F(BannerSnapshotTest, StoreAndFeedBannersDraggedWithTheirDots)
{
    // The callbacks below write into these locals by reference, so the lists can be read only
    // after settle() and must outlive it.
    std::vector<std::shared_ptr<ZTAdEntity>> store;
    std::vector<std::shared_ptr<ZTAdEntity>> feed;
    ZTStoreClient::requestForGetStoreHomeInfo([&](std::shared_ptr<ZTStoreHomeEntity> home) { store = home->ad_recommends; },
                                              [](const fnd::Error&) {});
    ZTCommunityClient::requestForGetHomeHotTopicsWithIsHasBanner(
        true, 0, 0, [&](std::shared_ptr<ZTV2HomeEntity> home) { feed = home->banner_recommends; },
        [](const fnd::Error&) {});
    settle();
    // The error callbacks do nothing; a failed request shows up here or in the next check as a
    // list of the wrong size.
    ASSERT_EQ(store.size(), 3u);
    // An empty list would also make 1 % n below divide by zero.
    ASSERT_FALSE(feed.empty());

    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ZTAdEntity>> banners;
    };
    for (const auto& c : {Case{"store", store}, Case{"feed", feed}}) {
        auto header = std::make_shared<BannerHeader>();
        header->banners = c.banners;
        const int n = static_cast<int>(c.banners.size());
        header->carousel = RWCircleScrollView::initWithFrame({12, 80, 351, 156});
        // Each dot gets 15 points and the row ends at x 351, which is 12 short of the carousel's
        // right edge at 363. Three banners give x 306 and width 45.
        header->dots = RWPageControl::make({351.0 - n * 15, 140, n * 15.0, 36});
        header->dots->setSelectImage(ZTCommonMethod::imageNamed("page_control_select"));
        header->dots->setUnselectImage(ZTCommonMethod::imageNamed("page_control_unselect"));
        // The count comes after both images, so the dots are made with them.
        header->dots->setPageNumber(n);
        // The header is attached only now that its carousel, dots and banners are all in place,
        // since its callbacks use them.
        header->carousel->setCircledelegate(header);
        header->carousel->setCircledatasource(header);
        window->addSubview(header->carousel);
        window->addSubview(header->dots);

        // Two steps on and one back: three banners go 1, 2, 1; two go 1, 0, 1; a single one stays
        // at 0. In each case that is 1 % n.
        drag(*header->carousel, 1);
        drag(*header->carousel, 1);
        drag(*header->carousel, -1);
        // Posters are set by URL, so they get a chance to arrive before the picture is taken.
        settle();
        const int expected = 1 % n;
        EXPECT_EQ(header->carousel->curPage(), expected) << c.name;
        EXPECT_EQ(header->dots->currentPage(), expected) << c.name;
        // The search is limited to the middle place, because the neighbouring places carry
        // captions too.
        auto caption = EventDriver::findByText(c.banners[static_cast<std::size_t>(expected)]->show_words.value_or(""),
                                               header->carousel->curViews()[1]);
        EXPECT_TRUE(caption) << c.name;
        auto image = render::renderScreen(2);
        keep(image, std::string("carousel_") + c.name + ".png");
        ASSERT_TRUE(image);

        ASSERT_TRUE(EventDriver::tap(header->carousel->curViews()[1]));
        EXPECT_EQ(header->tapped, (std::vector<int>{expected})) << c.name;
        // Both views leave the window so that the next case, which uses the same frame, is drawn
        // and tapped on its own.
        header->carousel->removeFromSuperview();
        header->dots->removeFromSuperview();
    }
}

TEST_F(BannerSnapshotTest, BothSearchBarLooks)
{
    // A light grey window makes the white field and the cleared bars tell apart in the picture.
    window->setBackgroundColor(ZTCommonMethod::hexColor("f0f0f0", 1));
    auto group = RWSearchBar::make({0, 64, 375, 44});
    group->setPlaceholder("搜索小组");
    group->setIsCleanBackgroud(true);
    group->setIsCorner(true);
    group->setHasBorder(true);
    auto goods = RWSearchBar::make({0, 120, 375, 44});
    goods->setPlaceholder("搜索商品");
    // The button must be showing before its title is set below, or the title would not reach it.
    goods->setShowsCancelButton(true);
    goods->setIsCleanBackgroud(true);
    goods->setTextBackground(ZTCommonMethod::hexColor("e6e6e6", 1));
    goods->setCancelButtonTitle("取消");
    window->addSubview(group);
    window->addSubview(goods);
    // Layout is run by hand so the parts of both bars have their frames before rendering.
    window->layoutIfNeeded();
    auto image = render::renderScreen(2);
    keep(image, "search_bars.png");
    ASSERT_TRUE(image);
    EXPECT_TRUE(EventDriver::findByText("取消", goods));
}

} // namespace
