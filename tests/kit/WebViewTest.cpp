// The web view: loading, pictures, refused addresses, links, height and paint.
#include "bench/CameraJpeg.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pictures.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/ui/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

std::string pngBytes(ui::Size size)
{
    auto data = ui::Image::withColor(ui::Color::rgb(40, 120, 200), size).pngData();
    return std::string(data.begin(), data.end());
}

// A large picture in few bytes: one bit a pixel, all one colour.
std::string monoPng(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A PNG whose header tells `width` x `height` and whose pixels fail their check.
std::string damagedPng(int width, int height)
{
    std::string damaged = monoPng(width, height);
    const std::size_t data = damaged.find("IDAT") + 4;
    damaged[data] = static_cast<char>(~damaged[data]);
    damaged[data + 1] = static_cast<char>(~damaged[data + 1]);
    return damaged;
}

class Recorder : public kit::WebViewDelegate {
public:
    std::vector<std::pair<std::string, kit::WebNavigationType>> asked;
    int starts = 0, finishes = 0;
    std::vector<fnd::Error> failures;
    bool allow = true;
    bool shouldStartLoad(kit::WebView&, const std::string& url, kit::WebNavigationType type) override
    {
        asked.emplace_back(url, type);
        return allow;
    }
    void didStartLoad(kit::WebView&) override { ++starts; }
    void didFinishLoad(kit::WebView&) override { ++finishes; }
    void didFailLoad(kit::WebView&, const fnd::Error& error) override { failures.push_back(error); }
};

// Pages by address (held ones answer when the test says so), and pictures
// that arrive when the test says so.
struct FakeWeb {
    std::map<std::string, std::string> pages;
    std::vector<std::string> pageRequests;
    std::set<std::string> held;
    std::map<std::string, kit::WebView::PageAnswer> heldAnswers;
    std::map<std::string, kit::ImageFetchDone> pictures;
    std::vector<std::string> pictureRequests;
    std::vector<std::string> pictureCancels;

    struct Token : kit::ImageFetchToken {
        std::function<void()> cancelled;
        void cancel() override { cancelled(); }
    };

    void install()
    {
        kit::WebView::setPageLoaderForTesting([this](const kit::URLRequest& request, kit::WebView::PageAnswer answer) {
            pageRequests.push_back(request.url);
            if (held.count(request.url)) {
                heldAnswers[request.url] = std::move(answer);
                return;
            }
            auto it = pages.find(request.url);
            answer(it == pages.end() ? std::nullopt : std::optional<std::string>(it->second));
        });
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            pictureRequests.push_back(url);
            pictures[url] = std::move(done);
            auto token = std::make_shared<Token>();
            token->cancelled = [this, url] { pictureCancels.push_back(url); };
            return token;
        });
    }
    void deliverPicture(const std::string& url, ui::Size size)
    {
        auto done = std::move(pictures.at(url));
        pictures.erase(url);
        done(pngBytes(size), std::nullopt);
    }
};

std::string times(std::string_view text, std::size_t count)
{
    std::string out;
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

std::string paragraphs(int count)
{
    std::string html = "<html><head><title>段落</title></head><body>";
    for (int i = 0; i < count; ++i)
        html += "<p>第" + std::to_string(i + 1) + "段：竹溪会自营仓发货，七天无理由退换。</p>";
    return html + "</body></html>";
}

class WebViewTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        web.install();
        view = kit::WebView::make({0, 0, 375, 400});
        view->setDelegate(recorder);
        window->addSubview(view);
    }
    double height() { return std::stod(view->stringByEvaluatingJavaScript("document.body.offsetHeight")); }
    // Loads `page` and checks it either shows (titled `title`, taller than
    // `least`, cut short of its tall end) or fails as no page at all.
    void expectShownOrRefused(const std::string& page, bool shows, const std::string& title, double least)
    {
        *recorder = {};
        view->loadHTMLString(page);
        pump();
        if (!shows) {
            ASSERT_EQ(recorder->failures.size(), 1u);
            EXPECT_EQ(recorder->failures[0].code, kit::kWebViewErrorNoPage);
            EXPECT_EQ(recorder->finishes, 0);
            return;
        }
        EXPECT_TRUE(recorder->failures.empty());
        EXPECT_EQ(recorder->finishes, 1);
        EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title"), title);
        EXPECT_GT(view->documentHeight(), least);
        EXPECT_LT(view->documentHeight(), 9000000);
    }

    // Every picture asked for arrives as `bytes`, and those they bring near after them.
    void deliverAsked(const std::string& bytes)
    {
        while (!web.pictures.empty()) {
            auto arriving = std::move(web.pictures);
            web.pictures.clear();
            for (auto& [url, done] : arriving)
                done(bytes, std::nullopt);
            pump();
            advance(kit::WebView::kPictureGroupWait);
        }
    }

    // Loads a page of one picture, at its top-left corner, and takes the
    // answer its download waits for.
    auto loadOnePicture(const std::string& url, const std::string& attributes)
    {
        view->loadHTMLString("<html><head><style>body{margin:0}img{display:block}</style></head><body><img src=\"" +
                             url + "\" " + attributes + "></body></html>");
        pump();
        auto done = std::move(web.pictures.at(url));
        web.pictures.erase(url);
        return done;
    }

    FakeWeb web;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<kit::WebView> view;
};

TEST_F(WebViewTest, APageFinishesOnceWithAHeightThatGrowsWithItsContent)
{
    web.pages["http://pages/short"] = paragraphs(2);
    web.pages["http://pages/long"] = paragraphs(20);

    view->loadRequest("http://pages/short");
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(view->request(), "http://pages/short");
    pump();
    EXPECT_EQ(recorder->starts, 1);
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_FALSE(view->isLoading());
    ASSERT_EQ(recorder->asked.size(), 1u);
    EXPECT_EQ(recorder->asked[0].second, kit::WebNavigationType::Other);
    const double shortHeight = height();
    EXPECT_GT(shortHeight, 40);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title"), "段落");

    view->loadRequest("http://pages/long");
    pump();
    EXPECT_EQ(recorder->finishes, 2);
    const double longHeight = height();
    EXPECT_GT(longHeight, shortHeight * 5);
    EXPECT_DOUBLE_EQ(view->scrollView()->contentSize().height, view->documentHeight());
    EXPECT_GE(view->documentHeight(), longHeight);

    // No script engine: anything else answers "".
    for (const char* script : {"document.cookie", "window.location.href", "alert(1)", "document.body.scrollHeight"})
        EXPECT_EQ(view->stringByEvaluatingJavaScript(script), "") << script;
}

TEST_F(WebViewTest, AHeightFromTextOfNoBaseAndAMissingPage)
{
    view->loadHTMLString("<html><body style=\"margin:0\"><div style=\"height:123px\"></div></body></html>");
    pump();
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.body.offsetHeight"), "123");
    EXPECT_TRUE(recorder->asked.empty()); // text is not a request
    EXPECT_EQ(view->request(), "");

    // A zero-height body reports 0.
    view->loadHTMLString("<html><body style=\"margin:0\"></body></html>");
    pump();
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.body.offsetHeight"), "0");

    view->loadRequest("http://pages/missing");
    pump();
    ASSERT_EQ(recorder->failures.size(), 1u);
    EXPECT_EQ(recorder->failures[0].code, -1011);
    EXPECT_EQ(recorder->finishes, 2);

    // A page nested past what the layout takes fails instead of hanging; sloppy
    // markup whose ends are implied still shows.
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<div>";
    view->loadHTMLString(deep);
    pump();
    ASSERT_EQ(recorder->failures.size(), 2u);
    EXPECT_EQ(recorder->failures[1].code, kit::kWebViewErrorNoPage);
    std::string sloppy = "<ul>";
    for (int i = 0; i < 3000; ++i)
        sloppy += "<li><p>项<br><img src=\"x.png\"><td><!-- <div> --><script>if (a<b) {}</script>";
    view->loadHTMLString(sloppy);
    pump();
    EXPECT_EQ(recorder->failures.size(), 2u);
    EXPECT_EQ(recorder->finishes, 3);

    // Each level of tables doubles the layout's time: tables, or cells made by
    // the page's styles, nested past the bound fail; a few levels show.
    const auto nested = [](const std::string& open, int levels) {
        std::string html = "<style>div { display: table-cell }</style>";
        for (int i = 0; i < levels; ++i)
            html += open;
        return html + "表";
    };
    view->loadHTMLString(nested("<div>", 40));
    pump();
    ASSERT_EQ(recorder->failures.size(), 3u);
    EXPECT_EQ(recorder->failures[2].code, kit::kWebViewErrorNoPage);
    view->loadHTMLString(nested("<table><tr><td>", 40));
    pump();
    ASSERT_EQ(recorder->failures.size(), 4u);
    view->loadHTMLString(nested("<table><tr><td>", 4));
    pump();
    EXPECT_EQ(recorder->failures.size(), 4u);
    EXPECT_EQ(recorder->finishes, 4);
}

// The load waits for its pictures a while; the wait ends the load, never
// the pictures: one arriving after it is laid out as it comes.
TEST_F(WebViewTest, FinishWaitsForPicturesAWhileAndLatePicturesStillShow)
{
    const std::string page =
        "<html><body style=\"margin:0\"><p>上</p><img src=\"http://pics/a.png\"><img src=\"b.png\"><p>下</p>"
        "</body></html>";
    struct Case {
        const char* name;
        double after; // seconds after the page showed
    };
    for (Case c : {Case{"in time", kit::WebView::kPictureWait - 0.5}, Case{"late", kit::WebView::kPictureWait + 50}}) {
        SCOPED_TRACE(c.name);
        kit::resetWebImageForTesting();
        web.install();
        recorder->finishes = 0;
        view->loadHTMLString(page, "http://pics/");
        pump();
        ASSERT_EQ(web.pictures.size(), 2u); // the relative one resolved against the base
        ASSERT_TRUE(web.pictures.count("http://pics/b.png"));
        const double before = height();
        advance(c.after);
        const int finished = c.after > kit::WebView::kPictureWait ? 1 : 0;
        EXPECT_EQ(recorder->finishes, finished);
        EXPECT_TRUE(view->isLoading() == (finished == 0));
        web.deliverPicture("http://pics/a.png", {200, 150});
        pump(); // decoded on a decode thread
        advance(kit::WebView::kPictureGroupWait);
        EXPECT_GE(view->scrollView()->contentSize().height, before + 150) << "laid out as it came";
        EXPECT_EQ(recorder->finishes, finished);
        web.deliverPicture("http://pics/b.png", {100, 300});
        pump();
        EXPECT_EQ(recorder->finishes, 1);
        advance(kit::WebView::kPictureGroupWait);
        EXPECT_GE(view->scrollView()->contentSize().height, before + 450);
        EXPECT_DOUBLE_EQ(view->scrollView()->contentSize().height, view->documentHeight());
        advance(kit::WebView::kPictureWait);
        EXPECT_EQ(recorder->finishes, 1);
    }
}

// A window that shows frames: the whole of a long page waits for the frame
// of its first screen.
TEST_F(WebViewTest, ALongPageShowsItsFirstScreenAFrameBeforeTheWholePageWhichLooksTheSameThere)
{
    std::string page = paragraphs(1200);
    page.insert(page.find("<p>第4段"), "<img src=\"http://pics/top.png\" width=\"120\" height=\"90\">");
    page.insert(page.rfind("</body>"), "<img src=\"http://pics/end.png\">");
    ASSERT_GE(page.size(), kit::WebView::kFirstScreenFrom);

    // Without such a window the whole page shows at once.
    view->loadHTMLString(page, "http://pages/whole/");
    pump();
    const double whole = view->documentHeight();
    ASSERT_EQ(web.pictures.size(), 2u);
    const auto wholeShot = render::renderScreen(1).pngData();
    web.deliverPicture("http://pics/top.png", {120, 90});
    web.deliverPicture("http://pics/end.png", {100, 100});
    pump();
    ASSERT_EQ(recorder->finishes, 1);
    kit::resetWebImageForTesting();
    web.install();
    web.pictureRequests.clear();

    int frames = 0;
    loop().setFrameRequester([&] { ++frames; });
    view->loadHTMLString(page, "http://pages/first/");
    pump();
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(view->isLoading());
    EXPECT_GT(view->documentHeight(), view->bounds().height());
    EXPECT_LT(view->documentHeight(), whole / 4);
    EXPECT_TRUE(web.pictureRequests.empty()); // the whole page asks for them
    EXPECT_TRUE(view->canGoBack());           // the page is shown: it has its entry
    EXPECT_TRUE(render::renderScreen(1).pngData() == wholeShot);
    view->scrollView()->setContentOffset({0, 100});

    loop().frameShown();
    pump();
    EXPECT_DOUBLE_EQ(view->documentHeight(), whole);
    EXPECT_DOUBLE_EQ(view->scrollView()->contentSize().height, whole);
    EXPECT_EQ(view->scrollView()->contentOffset().y, 100); // where the reader went stays
    EXPECT_EQ(web.pictureRequests.size(), 2u);
    view->scrollView()->setContentOffset({0, 0});
    EXPECT_TRUE(render::renderScreen(1).pngData() == wholeShot);
    web.deliverPicture("http://pics/top.png", {120, 90});
    web.deliverPicture("http://pics/end.png", {100, 100});
    pump();
    EXPECT_EQ(recorder->finishes, 2);
    EXPECT_FALSE(view->isLoading());

    // Another page loaded before the frame came: the long one never replaces it.
    view->loadHTMLString(page, "http://pages/left/");
    pump();
    view->loadHTMLString(paragraphs(2));
    pump();
    const double shortPage = view->documentHeight();
    EXPECT_EQ(recorder->finishes, 3);
    loop().frameShown();
    pump();
    EXPECT_DOUBLE_EQ(view->documentHeight(), shortPage);
    EXPECT_EQ(recorder->finishes, 3);
    EXPECT_EQ(web.pictureRequests.size(), 2u);
    loop().setFrameRequester(nullptr);
}

// The engine's memory grows with a page: one past what a page may cost shows
// its start, cut at a block's end, or fails when it has no such place.
TEST_F(WebViewTest, APagePastWhatItMayCostShowsItsStartOrFailsWithAnError)
{
    const std::string start = "<html><head><title>段落</title></head><body><p>开头</p>";
    const std::string end = "<div style=\"height:9000000px\"></div></body></html>";
    std::string text; // 15 MB of paragraphs, far past the words
    while (text.size() < (std::size_t{15} << 20))
        text += "<p>竹溪会自营仓发货，七天无理由退换。Free returns within seven days.</p>";
    std::string elements;
    for (std::size_t i = 0; i <= kit::WebView::kMaxPageElements; i += 50)
        elements += "<p>" + times("<i></i>", 50) + "</p>";
    std::string selectors = "<style>"; // 4,000 selectors over 20,000 elements
    for (int i = 0; i < 2000; ++i)
        selectors += "div.c" + std::to_string(i) + ", div { margin: " + std::to_string(i % 5) + "px }\n";
    selectors += "</style>" + times("<div>x</div>", 20000);
    struct Case {
        const char* name;
        std::string page;
        bool shows;
    };
    const Case cases[] = {
        {"text", start + text + end, true},
        {"elements", start + elements + end, true},
        {"bytes", start + "<!--" + std::string(kit::WebView::kMaxPageBytes, 'x') + "-->" + end, true},
        {"selectors times elements", start + selectors + end, true},
        {"no block to cut after", "<table><tr><td>" + times("字", kit::WebView::kMaxPageWords + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectShownOrRefused(c.page, c.shows, "段落", 20);
    }
}

// The engine's work for each element grows with the elements above it: a
// page nested to the limit shows, one level deeper fails, and a page of many
// elements deep down shows its start; nesting counts as the parser builds the
// page, not as its tags are left open.
TEST_F(WebViewTest, APageNestedToTheLimitShowsOneLevelDeeperFailsAndManyElementsDeepShowTheirStart)
{
    const auto nested = [](std::string_view open, int levels, const std::string& inside) {
        return "<html><head><title>层</title></head><body>" + times(open, static_cast<std::size_t>(levels)) + inside;
    };
    const int levels = kit::WebView::kMaxNesting - 2; // below the page and its body
    const std::string tall = "<div style=\"height:9000000px\"></div>";
    std::string fonts;
    for (int i = 0; i < 600; ++i)
        fonts += "<p><font size=\"" + std::to_string(i) + "\">字";
    struct Case {
        const char* name;
        std::string page;
        bool shows;
    };
    const Case cases[] = {
        {"blocks", nested("<div>", levels, "字"), true},
        {"blocks, one deeper", nested("<div>", levels + 1, "字"), false},
        {"inline", nested("<b>", levels, "字"), true},
        {"inline, one deeper", nested("<b>", levels + 1, "字"), false},
        {"lists", nested("<ul><li>", levels / 2, "字"), true},
        {"lists, one deeper", nested("<ul><li>", levels / 2 + 1, "字"), false},
        {"paragraphs deep down", nested("<div>", levels - 10, times("<p>字</p>", 2000) + tall), true},
        // elements left open end with the paragraph or block around them
        {"paragraphs of spans left open", nested("", 0, times("<p><span>字", 600)), true},
        {"blocks of spans left open", nested("", 0, times("<div><span>字</div>", 600)), true},
        // formatting elements left open are opened again: alike, only thrice
        {"paragraphs of fonts left open", nested("", 0, times("<p><font>字", 600)), true},
        {"paragraphs of fonts left open, each its own", nested("", 0, fonts), false},
        {"paragraphs of bold closed across, apart by lines", nested("", 0, times("<p><b>字</p>\n", 600)), false},
        // the parser's own tree, where the model of it falls short: inside a
        // select the end tag is dropped, and each marquee holds the next
        {"marquees closed inside selects", nested("", 0, times("<select></marquee><input><marquee>", 600)), false},
        // a long page shows its first screen before the rest is parsed: the rest is checked all the same
        {"marquees closed inside selects past the first screen",
         nested("", 0, times("<p>竹溪会自营仓发货，七天无理由退换。</p>", 2000) + times("<select></marquee><input><marquee>", 600)),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectShownOrRefused(c.page, c.shows, "层", 10);
    }
}

// An article of 600 paragraphs whose 300 rules name font lists and
// translucent colours; `commas`: as sites write them, else plainly. Either
// lays out the same: every family falls back to the system font.
std::string styledArticle(bool commas)
{
    std::string html = "<html><head><meta charset=\"utf-8\"><title>长文</title><style>";
    for (int i = 0; i < 300; ++i) {
        const std::string rule = ".a" + std::to_string(i);
        html += rule + " p, " + rule + " .lead{";
        html += commas ? "font-family:\"PingFang SC\",\"Helvetica Neue\",Arial,sans-serif;color:rgba(0,0,0,0.8)"
                       : "font-family:sans-serif;color:#333";
        html += ";line-height:1.6;margin:0 0 12px}\n";
    }
    html += "</style></head><body class=\"a1\">";
    for (int i = 0; i < 600; ++i)
        html += "<p>第" + std::to_string(i + 1) + "段：竹溪会自营仓发货，<b>七天</b>无理由退换放心。</p>\n";
    return html + "</body></html>";
}

// The commas of declarations are no selectors: such an article shows whole.
TEST_F(WebViewTest, AnArticleWhoseStylesListFontsAndColoursShowsWhole)
{
    view->loadHTMLString(styledArticle(false));
    pump();
    const double plain = view->documentHeight();
    view->loadHTMLString(styledArticle(true));
    pump();
    EXPECT_EQ(recorder->finishes, 2);
    EXPECT_GT(plain, 600 * 20);
    EXPECT_DOUBLE_EQ(view->documentHeight(), plain);
}

// Three characters fit a line: a mark that may not start a line takes the
// character before it to the next, and one that may not end a line goes on
// with the character after it, so the first line's third place stays blank.
TEST_F(WebViewTest, ALineNeitherStartsWithClosingPunctuationNorEndsWithAnOpeningMark)
{
    for (const char* text : {"一二三，四", "一二三。」", "一二三、四", "一二【三四", "一二“三四"}) {
        SCOPED_TRACE(text);
        view->loadHTMLString(std::string("<html><body style=\"margin:0\"><div style=\"width:61px;font-size:20px;"
                                         "line-height:30px\">") + text + "</div></body></html>");
        pump();
        ASSERT_DOUBLE_EQ(view->documentHeight(), 60);
        const ui::Image page = render::renderView(*view, 1);
        auto inked = [&](int left, int right) {
            int dark = 0;
            for (int y = 2; y < 28; ++y)
                for (int x = left; x < right; ++x)
                    dark += page.pixel(x, y).r < 0.5 ? 1 : 0;
            return dark;
        };
        EXPECT_GT(inked(2, 18), 0);
        EXPECT_GT(inked(22, 38), 0);
        EXPECT_EQ(inked(42, 58), 0);
    }
}

// A page's pictures come a few at a time, and only its first ones.
TEST_F(WebViewTest, APageFetchesItsFirstPicturesAFewAtATime)
{
    std::string page = "<html><body>";
    for (int i = 0; i < 200; ++i)
        page += "<img src=\"http://pics/" + std::to_string(i) + ".png\" width=\"10\" height=\"10\">";
    view->loadHTMLString(page + "</body></html>");
    pump();
    std::size_t most = 0;
    for (int delivered = 0; !web.pictures.empty(); ++delivered) {
        most = std::max(most, web.pictures.size());
        EXPECT_EQ(recorder->finishes, 0);
        // Failed or arrived, each lets the next go.
        const std::string url = web.pictures.begin()->first;
        if (delivered % 3 == 0) {
            auto done = std::move(web.pictures.begin()->second);
            web.pictures.erase(web.pictures.begin());
            done(std::nullopt, fnd::Error{"NSURLErrorDomain", -1, "offline"});
        } else {
            web.deliverPicture(url, {10, 10});
        }
        pump();
    }
    EXPECT_EQ(most, kit::WebView::kMaxPictureFetches);
    EXPECT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictures);
    EXPECT_EQ(web.pictureRequests.front(), "http://pics/0.png");
    EXPECT_EQ(recorder->finishes, 1);
}

// A long photo article shows whole: past its first pictures, each is
// fetched once the member scrolls within a screen of it, and only then.
TEST_F(WebViewTest, ALongArticleFetchesItsLaterPicturesAsTheMemberScrollsNearThem)
{
    constexpr int kPictures = 100, kEvery = 300; // a 100-point picture every 300 points
    std::string page = "<html><body style=\"margin:0\">";
    for (int i = 0; i < kPictures; ++i)
        page += "<div style=\"height:" + std::to_string(kEvery) + "px\"><img src=\"http://pics/" + std::to_string(i) +
                ".png\" width=\"100\" height=\"100\"></div>";
    view->loadHTMLString(page + "</body></html>");
    pump();
    auto deliverAll = [&] {
        while (!web.pictures.empty()) {
            web.deliverPicture(web.pictures.begin()->first, {100, 100});
            pump();
        }
    };
    deliverAll();
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictures) << "the first ones, before any scroll";

    // The view is 400 points high, in a window 667 high: a screen of 667
    // points above and below what shows.
    ASSERT_EQ(window->bounds().height(), 667);
    struct Step {
        double offset;
        std::vector<int> fetched;
    };
    const Step steps[] = {
        {60 * kEvery, {58, 59, 60, 61, 62, 63}},
        {kPictures * kEvery - 500, {96, 97, 98, 99}},
        {0, {}},
        {42 * kEvery, {40, 41, 42, 43, 44, 45}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.offset);
        web.pictureRequests.clear();
        view->scrollView()->setContentOffset({0, step.offset});
        pump();
        std::vector<int> fetched;
        for (const auto& url : web.pictureRequests)
            fetched.push_back(std::stoi(url.substr(url.rfind('/') + 1)));
        std::sort(fetched.begin(), fetched.end());
        EXPECT_EQ(fetched, step.fetched);
        deliverAll();
    }
    EXPECT_EQ(recorder->finishes, 1);
}

// A page decodes the pictures it shows within what it may cost: not one of
// too many pixels, nor those past its budget of decoded bytes; they show as
// missing.
TEST_F(WebViewTest, PicturesPastWhatAPageMayDecodeShowAsMissing)
{
    constexpr int kWide = 1024, kHigh = 2048; // 8 MiB decoded
    const std::size_t fit = kit::WebView::kMaxPictureBytes / (std::size_t{kWide} * kHigh * 4);
    const std::string picture = monoPng(kWide, kHigh);
    // Just past the pixels one picture may have.
    const int hugeHigh = static_cast<int>(kit::WebView::kMaxPicturePixels / 4096);
    const std::string huge = monoPng(4097, hugeHigh);
    auto address = [](std::size_t i) { return "http://pics/" + std::to_string(i) + ".png"; };
    std::string page = "<html><body style=\"margin:0\"><div><img src=\"http://pics/huge.png\"></div>";
    for (std::size_t i = 0; i < fit + 2; ++i)
        page += "<div><img src=\"" + address(i) + "\"></div>";
    // Every decoded picture stays in the memory cache, to be seen there, and
    // every one shows at once in a view as tall as the page.
    kit::ImageCache::shared().setMemoryLimit(std::size_t{1} << 30);
    view->setFrame({0, 0, 375, (fit + 3) * kHigh});
    view->loadHTMLString(page + "</body></html>");
    pump();
    for (std::size_t next = 0; next < web.pictureRequests.size(); ++next) {
        const std::string url = web.pictureRequests[next];
        auto done = std::move(web.pictures.at(url));
        web.pictures.erase(url);
        done(url == "http://pics/huge.png" ? huge : picture, std::nullopt);
        pump();
    }
    EXPECT_EQ(recorder->finishes, 1);
    auto& cache = kit::ImageCache::shared();
    EXPECT_FALSE(cache.memoryImage("http://pics/huge.png")) << "not decoded";
    for (std::size_t i = 0; i < fit + 2; ++i)
        EXPECT_EQ(cache.memoryImage(address(i)).has_value(), i < fit) << address(i);
    // The one refused for its size keeps its box, no wider than the page;
    // those past the budget take no room.
    EXPECT_NEAR(view->documentHeight(), fit * kHigh + 375.0 * hugeHigh / 4097, kHigh / 2);
}

// A page's picture is decoded at the size its layout gives it at the
// screen's scale: the sides its styles set, the picture's own otherwise (or
// within its max-width); it keeps its size in points, so the page's layout
// is the same.
TEST_F(WebViewTest, APagePictureIsDecodedAtItsLaidOutSize)
{
    ASSERT_EQ(ui::Screen::main().scale(), 2);
    kit::ImageCache::shared().setMemoryLimit(std::size_t{1} << 30);
    struct Case {
        const char* name;
        const char* attributes;
        ui::Size source;
        ui::Size decoded; // 0 x 0: not decoded, it shows as missing
        bool svg = false;  // a few bytes declaring `source` at the screen's scale
    };
    // The body is 343 points wide. A phone's 48-megapixel photo decodes
    // scaled: what it costs is what it shows.
    const Case cases[] = {
        {"the page's width", "style=\"width:100%\"", {1600, 1200}, {686, 515}},
        {"a width and a height: covers both", "width=\"100\" height=\"100\"", {1600, 1200}, {267, 200}},
        {"within its max-width", "style=\"max-width:100%\"", {1600, 1200}, {686, 515}},
        {"its own size", "", {1600, 1200}, {1600, 1200}},
        {"48 megapixels at the page's width", "style=\"width:100%\"", {8000, 6000}, {686, 515}},
        {"48 megapixels at its own size", "", {8000, 6000}, {}},
        {"an SVG declaring 4000 points drawn at 100", "width=\"100\" height=\"100\"", {8000, 8000}, {200, 200}, true},
        {"an SVG declaring 4000 points at its own size", "", {8000, 8000}, {}, true},
    };
    std::map<double, std::string> photos;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::resetWebImageForTesting();
        kit::ImageCache::shared().setMemoryLimit(std::size_t{1} << 30);
        web.install();
        const std::string url = "http://pics/camera.jpg";
        view->loadHTMLString("<html><body style=\"margin:0 16px\"><img src=\"" + url + "\" " + c.attributes +
                             "></body></html>");
        pump();
        auto done = std::move(web.pictures.at(url));
        web.pictures.erase(url);
        auto& photo = photos[c.svg ? -1 : c.source.width];
        if (photo.empty())
            photo = c.svg ? "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"4000\">"
                            "<circle cx=\"2000\" cy=\"2000\" r=\"1500\" fill=\"#3a6\"/></svg>"
                          : bench::cameraJpeg(static_cast<int>(c.source.width), static_cast<int>(c.source.height));
        done(photo, std::nullopt);
        pump();
        const auto kept = kit::ImageCache::shared().memoryImage(url);
        ASSERT_EQ(kept.has_value(), c.decoded.width > 0);
        if (!kept)
            continue;
        EXPECT_NEAR(kept->pixelSize().width, c.decoded.width, 1);
        EXPECT_NEAR(kept->pixelSize().height, c.decoded.height, 1);
        EXPECT_NEAR(kept->size().width, c.source.width / (c.svg ? 2 : 1), c.source.width / 100);
    }
}

// Camera photos laid out at the page's width count at that size against the
// page's budget, so forty of them show; pictures laid out at their own
// size soon spend it, and then those not fetched yet are never fetched.
TEST_F(WebViewTest, APageOfCameraPhotosShowsThemAllAndFetchesNoneItCannotShow)
{
    const std::string photo = bench::cameraJpeg(2400, 1800);
    auto page = [](const char* style) {
        std::string html = std::string("<html><head><style>body{margin:0 16px}img{") + style +
                           "}</style></head><body>";
        for (std::size_t i = 0; i < kit::WebView::kMaxPictures; ++i)
            html += "<div><img src=\"http://pics/" + std::to_string(i) + ".jpg\"></div>";
        return html + "</body></html>";
    };
    auto deliverAll = [&] {
        for (std::size_t next = 0; next < web.pictureRequests.size(); ++next) {
            const std::string url = web.pictureRequests[next];
            if (!web.pictures.count(url))
                continue;
            auto done = std::move(web.pictures.at(url));
            web.pictures.erase(url);
            done(photo, std::nullopt);
            pump();
        }
    };

    view->loadHTMLString(page("width:100%"));
    pump();
    deliverAll();
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictures);
    // Each 343 x 257 points.
    EXPECT_NEAR(view->documentHeight(), kit::WebView::kMaxPictures * 257.25, kit::WebView::kMaxPictures * 5.0);

    // 16.5 MB each: a few fit, the next does not, and after it only those
    // already on their way come.
    kit::resetWebImageForTesting();
    web.install();
    web.pictureRequests.clear();
    view->loadHTMLString(page(""));
    pump();
    deliverAll();
    EXPECT_EQ(recorder->finishes, 2);
    const std::size_t fit = kit::WebView::kMaxPictureBytes / (2400 * 1800 * 4);
    EXPECT_LE(web.pictureRequests.size(), fit + kit::WebView::kMaxPictureFetches);
    EXPECT_NEAR(view->documentHeight(), fit * 1800.0, 1800);
}

TEST_F(WebViewTest, PicturesArrivingTogetherTakeOneLayoutAndOnesAfterThePageWasLeftChangeNothing)
{
    const std::string page = "<html><body style=\"margin:0\"><p>上</p><img src=\"a.png\"><img src=\"b.png\">"
                             "<img src=\"c.png\"><p>下</p></body></html>";
    view->loadHTMLString(page, "http://pics/");
    pump();
    ASSERT_EQ(web.pictures.size(), 3u);
    const double before = view->scrollView()->contentSize().height;

    // Two come a moment apart: the page takes them in one layout after a short wait.
    web.deliverPicture("http://pics/a.png", {200, 150});
    pump();
    web.deliverPicture("http://pics/b.png", {100, 300});
    pump();
    EXPECT_EQ(view->scrollView()->contentSize().height, before);
    advance(kit::WebView::kPictureGroupWait);
    EXPECT_GE(view->scrollView()->contentSize().height, before + 450);
    EXPECT_DOUBLE_EQ(view->scrollView()->contentSize().height, view->documentHeight());
    EXPECT_EQ(recorder->finishes, 0);

    // Asked before that pass, the page answers with the pictures in.
    web.deliverPicture("http://pics/c.png", {100, 100});
    pump();
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_GE(height(), before + 550);

    // The page is left while a picture's layout waits, and another arrives after: the new page keeps its own.
    view->loadHTMLString(page, "http://pics/again/");
    pump();
    ASSERT_EQ(web.pictures.size(), 3u);
    web.deliverPicture("http://pics/again/a.png", {200, 150});
    view->loadHTMLString(paragraphs(1));
    web.deliverPicture("http://pics/again/b.png", {100, 300});
    pump();
    const double shown = view->documentHeight();
    EXPECT_LT(shown, before + 150);
    EXPECT_DOUBLE_EQ(view->scrollView()->contentSize().height, shown);
    EXPECT_EQ(recorder->finishes, 2);
    advance(kit::WebView::kPictureWait + 1);
    EXPECT_EQ(recorder->finishes, 2);
    EXPECT_EQ(view->documentHeight(), shown);

    // A view that goes while a layout waits leaves nothing behind.
    view->loadHTMLString(page, "http://pics/last/");
    pump();
    web.deliverPicture("http://pics/last/a.png", {200, 150});
    view->removeFromSuperview();
    view.reset();
    pump();
    advance(kit::WebView::kPictureWait + 1);
}

// In a window that shows frames, pictures arriving apart (each in a pass of
// its own, as replies come) over a short time are laid out together after
// it, at the next frame: a frame alone does not end the wait. The load's
// last picture is laid out as it comes. Each layout marks the page's view
// for drawing once.
TEST_F(WebViewTest, PicturesArrivingWithinAShortWaitTakeOneLayoutAtTheFrameAfterIt)
{
    constexpr int kPictures = 24;
    std::string page = "<html><body style=\"margin:0\">";
    for (int i = 0; i < kPictures; ++i)
        page += "<p>第" + std::to_string(i + 1) + "段</p><img src=\"" + std::to_string(i) + ".png\">";
    int frames = 0;
    loop().setFrameRequester([&] { ++frames; });
    view->loadHTMLString(page + "</body></html>", "http://pics/");
    pump();
    std::shared_ptr<ui::View> document;
    for (const auto& v : view->scrollView()->subviews())
        if (std::string_view(v->className()) == "WebDocumentView")
            document = v;
    ASSERT_TRUE(document);
    const unsigned shown = document->displayGeneration();
    double laidOut = view->scrollView()->contentSize().height;
    for (int batch = 1; !web.pictures.empty(); ++batch) {
        SCOPED_TRACE(batch);
        std::vector<std::string> arriving;
        for (const auto& [url, done] : web.pictures)
            arriving.push_back(url);
        const bool last = web.pictureRequests.size() == kPictures;
        for (const std::string& url : arriving) {
            web.deliverPicture(url, {100, 50});
            pump();
            loop().frameShown();
            pump();
            if (!last)
                advance(kit::WebView::kPictureGroupWait / (kit::WebView::kMaxPictureFetches + 1));
        }
        if (last) {
            EXPECT_EQ(recorder->finishes, 1) << "the last is laid out as it comes";
        } else {
            EXPECT_EQ(view->scrollView()->contentSize().height, laidOut) << "none before the wait and a frame";
            EXPECT_EQ(document->displayGeneration(), shown + batch - 1);
            frames = 0;
            advance(kit::WebView::kPictureGroupWait);
            EXPECT_EQ(document->displayGeneration(), shown + batch - 1) << "the wait over, the frame not yet";
            EXPECT_GT(frames, 0) << "the pictures ask for a frame";
            loop().frameShown();
            pump();
        }
        EXPECT_EQ(document->displayGeneration(), shown + batch);
        EXPECT_GT(view->scrollView()->contentSize().height, laidOut);
        laidOut = view->scrollView()->contentSize().height;
    }
    EXPECT_EQ(document->displayGeneration(), shown + kPictures / kit::WebView::kMaxPictureFetches);
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_DOUBLE_EQ(view->documentHeight(), laidOut);
    loop().setFrameRequester(nullptr);
}

// The page's paint is kept across frames: on an opaque web view it is copied
// from what an earlier frame kept; clear over the white window it is drawn
// afresh. Each change below comes after a frame was kept, and the two agree.
class WebViewPaintTest : public WebViewTest {
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        window->setBackgroundColor(ui::Color::white());
    }
    // The screen from kept paint matches the one drawn afresh; returns it.
    // The first frame after a change is drawn too; the next is copied.
    ui::Image expectKeptMatchesFresh()
    {
        view->setBackgroundColor(ui::Color::white());
        const ui::Image first = render::renderScreen(2);
        ui::Image kept = render::renderScreen(2);
        view->setBackgroundColor(ui::Color::clear());
        const auto fresh = render::renderScreen(2).pngData();
        view->setBackgroundColor(ui::Color::white());
        EXPECT_TRUE(first.pngData() == fresh);
        EXPECT_TRUE(kept.pngData() == fresh);
        return kept;
    }
    static std::string page()
    {
        std::string html = "<html><head><title>长文</title></head><body>"
                           "<p style=\"background:#fde;border:2px solid #c33\">置顶：<a href=\"/x\">活动说明</a></p>"
                           "<img src=\"http://pics/top.png\">";
        for (int i = 0; i < 40; ++i)
            html += "<p>第" + std::to_string(i + 1) + "段：竹溪会自营仓发货，<b>七天</b>无理由退换。</p>";
        return html + "</body></html>";
    }
};

TEST_F(WebViewPaintTest, KeptPaintMatchesFreshDrawingWhereverThePageScrolls)
{
    view->loadHTMLString(page(), "http://pics/");
    pump();
    web.deliverPicture("http://pics/top.png", {300, 120});
    pump();
    auto scroll = view->scrollView();
    ASSERT_GT(view->documentHeight(), 1200);
    // Whole and half points (whole device pixels at scale 2), across the
    // kept bands' edges, a quarter point (drawn afresh), the foot, and back.
    const double foot = view->documentHeight() - 400;
    for (double y : {0.0, 0.5, 127.5, 300.0, 100.25, foot, 0.0}) {
        SCOPED_TRACE(y);
        scroll->setContentOffset({0, y});
        expectKeptMatchesFresh();
    }
}

TEST_F(WebViewPaintTest, KeptPaintGoesWhenAPictureArrivesTheWidthChangesOrThePageIsLeft)
{
    view->loadHTMLString(page(), "http://pics/");
    pump();
    const ui::Image waiting = expectKeptMatchesFresh();

    // The picture arrives after the page was painted: the page moves and shows it.
    web.deliverPicture("http://pics/top.png", {300, 120});
    pump();
    const ui::Image arrived = expectKeptMatchesFresh();
    EXPECT_FALSE(arrived.pngData() == waiting.pngData());

    // Narrower: laid out and painted again at the new width.
    view->setFrame({0, 0, 300, 400});
    view->layoutIfNeeded();
    const ui::Image narrow = expectKeptMatchesFresh();
    EXPECT_FALSE(narrow.pngData() == arrived.pngData());

    // Left before its picture comes: the next page shows, and the late picture changes nothing.
    view->loadHTMLString("<html><body><p>新页</p><img src=\"http://pics/late.png\"></body></html>", "http://pics/");
    pump();
    ASSERT_TRUE(web.pictures.count("http://pics/late.png"));
    view->loadHTMLString(paragraphs(3));
    pump();
    const ui::Image next = expectKeptMatchesFresh();
    web.deliverPicture("http://pics/late.png", {300, 120});
    pump();
    EXPECT_TRUE(expectKeptMatchesFresh().pngData() == next.pngData());
}

// Pages share the words they measured and shaped, each in its own font only:
// the same words in bold at the same size still show bold, before and after.
TEST_F(WebViewPaintTest, PagesShareTheirWordsOnlyInTheSameFont)
{
    auto shot = [&](const std::string& body) {
        view->loadHTMLString("<html><body style=\"font-size:23px\">" + body + "</body></html>");
        pump();
        return render::renderScreen(2).pngData();
    };
    const auto plain = shot("<p>竹溪会自营仓发货</p>");
    EXPECT_FALSE(shot("<p><b>竹溪会自营仓发货</b></p>") == plain);
    EXPECT_TRUE(shot("<p>竹溪会自营仓发货</p>") == plain);
}

TEST_F(WebViewTest, OtherSchemesAreRefusedAndNothingIsSent)
{
    for (const char* url : {"javascript:alert(document.cookie)", "file:///etc/passwd", "data:text/html,<p>x</p>",
                            "plumgrove://safepay?x=1", "ftp://files/a", "relative/page.html", "http:///nohost", ""}) {
        SCOPED_TRACE(url);
        recorder->failures.clear();
        view->loadRequest(url);
        EXPECT_FALSE(view->isLoading());
        pump();
        ASSERT_EQ(recorder->failures.size(), 1u);
        EXPECT_EQ(recorder->failures[0].domain, kit::kWebViewErrorDomain);
        EXPECT_EQ(recorder->failures[0].code, kit::kWebViewErrorUnsupportedURL);
        EXPECT_EQ(recorder->failures[0].message, "unsupported URL");
    }
    EXPECT_TRUE(web.pageRequests.empty());
    EXPECT_TRUE(recorder->asked.empty());
    EXPECT_EQ(recorder->starts, 0);

    // Pictures of other schemes are never asked for either.
    view->loadHTMLString("<img src=\"file:///etc/passwd\"><img src=\"data:image/png;base64,AAAA\">"
                         "<img src=\"javascript:x()\"><img src=\"relative.png\">");
    pump();
    EXPECT_TRUE(web.pictureRequests.empty());
    EXPECT_EQ(recorder->finishes, 1);
}

TEST_F(WebViewTest, ALinkAsksAndNavigatesButOtherSchemesAreNotFollowed)
{
    web.pages["http://pages/dir/next.html"] = paragraphs(1);
    const std::string links = "<html><body style=\"margin:0\">"
                              "<a href=\"javascript:steal()\" style=\"display:block;height:40px\">脚本</a>"
                              "<a href=\"plumgrove://safepay\" style=\"display:block;height:40px\">应用</a>"
                              "<a href=\"next.html\" style=\"display:block;height:40px\">下一页</a>"
                              "</body></html>";
    web.pages["http://pages/dir/index.html"] = links;
    view->loadRequest("http://pages/dir/index.html");
    pump();
    recorder->asked.clear();

    view->tapAt({20, 20});
    view->tapAt({20, 60});
    pump();
    EXPECT_TRUE(recorder->asked.empty());
    EXPECT_EQ(web.pageRequests.size(), 1u);
    EXPECT_EQ(view->request(), "http://pages/dir/index.html");

    recorder->allow = false;
    view->tapAt({20, 100});
    pump();
    ASSERT_EQ(recorder->asked.size(), 1u);
    EXPECT_EQ(recorder->asked[0].first, "http://pages/dir/next.html");
    EXPECT_EQ(recorder->asked[0].second, kit::WebNavigationType::LinkClicked);
    EXPECT_EQ(web.pageRequests.size(), 1u); // refused by the delegate

    recorder->allow = true;
    view->tapAt({20, 100});
    pump();
    EXPECT_EQ(view->request(), "http://pages/dir/next.html");
    EXPECT_EQ(web.pageRequests.back(), "http://pages/dir/next.html");
    EXPECT_EQ(recorder->finishes, 2);

    // Text without a base: a relative link leads nowhere.
    view->loadHTMLString(links);
    pump();
    recorder->asked.clear();
    view->tapAt({20, 100});
    pump();
    EXPECT_TRUE(recorder->asked.empty());
}

TEST_F(WebViewTest, ThePageScrollsUnlessScrollingIsOff)
{
    web.pages["http://pages/long"] = paragraphs(30);
    view->loadRequest("http://pages/long");
    pump();
    auto scroll = view->scrollView();
    ui::testing::ScrollDriver::drag(*scroll, {0, 300});
    ui::testing::ScrollDriver::rest(*scroll);
    EXPECT_NEAR(scroll->contentOffset().y, 300, 1);

    scroll->setContentOffset({0, 0});
    scroll->setScrollEnabled(false);
    ui::testing::ScrollDriver::drag(*scroll, {0, 300});
    ui::testing::ScrollDriver::rest(*scroll);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(WebViewTest, HistoryStepsBackAndForwardAndANewPageDropsWhatLayAhead)
{
    for (const char* name : {"a", "b", "c", "d"})
        web.pages[std::string("http://pages/") + name] = paragraphs(1);
    EXPECT_FALSE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    view->goBack(); // nothing to go back to
    pump();
    EXPECT_TRUE(recorder->asked.empty());

    for (const char* name : {"a", "b", "c"}) {
        view->loadRequest(std::string("http://pages/") + name);
        pump();
    }
    EXPECT_TRUE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    recorder->asked.clear();
    view->goBack();
    pump();
    EXPECT_EQ(view->request(), "http://pages/b");
    view->goBack();
    pump();
    EXPECT_EQ(view->request(), "http://pages/a");
    EXPECT_FALSE(view->canGoBack());
    EXPECT_TRUE(view->canGoForward());
    ASSERT_EQ(recorder->asked.size(), 2u);
    EXPECT_EQ(recorder->asked[1].second, kit::WebNavigationType::BackForward);
    EXPECT_EQ(recorder->finishes, 5);

    view->goForward();
    pump();
    EXPECT_EQ(view->request(), "http://pages/b");
    EXPECT_TRUE(view->canGoForward());
    view->reload();
    pump();
    EXPECT_EQ(recorder->asked.back().second, kit::WebNavigationType::Reload);
    EXPECT_EQ(view->request(), "http://pages/b");
    EXPECT_TRUE(view->canGoForward()); // a reload keeps what lies ahead

    // A new page drops "c"; back from it reaches "b", then "a".
    view->loadRequest("http://pages/d");
    pump();
    EXPECT_FALSE(view->canGoForward());
    view->goBack();
    pump();
    EXPECT_EQ(view->request(), "http://pages/b");
    view->goForward();
    pump();
    EXPECT_EQ(view->request(), "http://pages/d");

    // A failed or refused load leaves the history as it was.
    const auto failuresBefore = recorder->failures.size();
    view->loadRequest("http://pages/missing");
    pump();
    view->loadRequest("ftp://files/a");
    pump();
    EXPECT_EQ(recorder->failures.size(), failuresBefore + 2);
    EXPECT_FALSE(view->canGoForward());
    view->goBack();
    pump();
    EXPECT_EQ(view->request(), "http://pages/b");
}

TEST_F(WebViewTest, StoppingALoadEndsItWithoutFinishOrFailure)
{
    web.pages["http://pages/slow"] = paragraphs(2);
    web.held.insert("http://pages/slow");
    view->loadRequest("http://pages/slow");
    pump();
    EXPECT_EQ(recorder->starts, 1);
    ASSERT_TRUE(web.heldAnswers.count("http://pages/slow"));
    EXPECT_TRUE(view->isLoading());
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());
    web.heldAnswers["http://pages/slow"](web.pages["http://pages/slow"]); // too late
    pump();
    EXPECT_EQ(recorder->finishes, 0);
    EXPECT_TRUE(recorder->failures.empty());
    EXPECT_EQ(view->documentHeight(), 0);
    EXPECT_FALSE(view->canGoBack());

    // Stopped while its pictures load: they are given up and nothing follows.
    view->loadHTMLString("<html><body><p>图</p><img src=\"http://pics/a.png\"></body></html>");
    pump();
    ASSERT_EQ(web.pictures.size(), 1u);
    view->stopLoading();
    web.deliverPicture("http://pics/a.png", {200, 150});
    advance(kit::WebView::kPictureWait + 1);
    EXPECT_EQ(recorder->finishes, 0);
    EXPECT_TRUE(recorder->failures.empty());
}

// A photo article of camera photos laid out at the page's width.
std::string photoArticle(std::size_t photos, const std::string& folder = "http://pics/")
{
    std::string page = "<html><head><style>body{margin:0 16px;font-size:0;line-height:0}img{width:100%}</style>"
                       "</head><body>";
    for (std::size_t i = 0; i < photos; ++i)
        page += "<div><img src=\"" + folder + std::to_string(i) + ".jpg\"></div>";
    return page + "</body></html>";
}

// The numbers of the photos whose decodes the page holds.
std::vector<int> decodedPhotos(const kit::WebView& view)
{
    std::vector<int> numbers;
    for (const auto& picture : view.pictureStates())
        if (picture.decoded)
            numbers.push_back(std::stoi(picture.url.substr(picture.url.rfind('/') + 1)));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// As a phone's browser does, the page holds the decodes of the photos near
// what shows only: those far away go, giving their bytes back to the
// budget, and are decoded again from the disk (never downloaded again) when
// the member comes back to them. Nothing else keeps a decode here.
TEST_F(WebViewTest, FarPhotosLetTheirDecodesGoAndAreDecodedAgainFromTheDiskWhenTheMemberComesBack)
{
    constexpr std::size_t kPhotos = 60;
    const std::size_t photoBytes = 686 * 515 * 4; // at the page's width at scale 2
    kit::ImageCache::shared().setMemoryLimit(0);
    const std::string photo = bench::cameraJpeg(2400, 1800);
    auto deliverAsked = [&] { WebViewTest::deliverAsked(photo); };
    view->loadHTMLString(photoArticle(kPhotos));
    pump();
    deliverAsked();
    ASSERT_EQ(recorder->finishes, 1);
    ASSERT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictures);
    // Each photo's line is a few points higher than the photo.
    const double height = view->documentHeight();
    const double line = height / kit::WebView::kMaxPictures;
    EXPECT_NEAR(line, 343 * 0.75, 10);

    // The view is 400 points high, a screen the window's height: what lies
    // within three screens of what shows stays.
    const double screen = window->bounds().height();
    auto scrollTo = [&](double offset) {
        view->scrollView()->setContentOffset({0, offset});
        pump();
        deliverAsked();
        advance(kit::WebView::kPictureGroupWait);
    };
    auto within = [&](double offset, double screens) {
        std::vector<int> near;
        for (int i = 0; i < int(kit::WebView::kMaxPictures); ++i)
            if ((i + 1) * line >= offset - screens * screen && i * line <= offset + 400 + screens * screen)
                near.push_back(i);
        return near;
    };
    const auto held = decodedPhotos(*view);
    EXPECT_EQ(held, within(0, kit::WebView::kReleaseScreens));
    EXPECT_EQ(view->decodedPictureBytes(), held.size() * photoBytes);

    struct Step {
        const char* name;
        double offset;
    };
    const Step steps[] = {{"down to the 30th", 30 * line}, {"back to the top", 0}, {"to the 20th", 20 * line}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        scrollTo(step.offset);
        const auto now = decodedPhotos(*view);
        // Those within a screen are decoded again; those past three screens went.
        for (int i : within(step.offset, 1))
            EXPECT_TRUE(std::binary_search(now.begin(), now.end(), i)) << i;
        const auto kept = within(step.offset, kit::WebView::kReleaseScreens);
        for (int i : now)
            EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), i)) << i;
        EXPECT_EQ(view->decodedPictureBytes(), now.size() * photoBytes);
        EXPECT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictures) << "decoded from the disk";
        EXPECT_DOUBLE_EQ(view->documentHeight(), height) << "a picture that went keeps its box";
    }
}

// A page in a list's cell, its own scrolling off, made 1 point high and
// grown to its page once loaded and as later pictures grow it, as a goods
// description is.
struct PageInACell : ui::TableViewDataSource, ui::TableViewDelegate, kit::WebViewDelegate, ui::ScrollViewObserver {
    static constexpr double kAbove = 300; // the row above the page's
    std::shared_ptr<kit::WebView> view = kit::WebView::make({0, 0, 375, 1});
    std::weak_ptr<ui::TableView> table;
    double height = 0;

    int numberOfRows(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& path) override
    {
        auto cell = std::make_shared<ui::TableViewCell>();
        if (path.row == 1)
            cell->contentView()->addSubview(view);
        return cell;
    }
    double heightForRow(ui::TableView&, const ui::IndexPath& path) override { return path.row == 0 ? kAbove : height; }
    void didFinishLoad(kit::WebView&) override
    {
        loaded = true;
        grow();
    }
    void scrollViewDidChangeContentSize(ui::ScrollView&) override
    {
        if (loaded && view->documentHeight() != height)
            grow();
    }
    void grow()
    {
        height = view->documentHeight();
        view->setFrame({0, 0, 375, height});
        if (auto list = table.lock()) {
            list->beginUpdates();
            list->endUpdates();
        }
    }
    bool loaded = false;
};

// What shows of a page in a list's cell is where the list shows it: the
// photos within a screen of it are decoded, those past three screens let go,
// and the later ones are fetched as the list scrolls near them, each once.
TEST_F(WebViewTest, APageInAListsCellHoldsThePhotosNearWhereTheListShowsItAndFetchesEachOnce)
{
    constexpr std::size_t kPhotos = 60;
    kit::ImageCache::shared().setMemoryLimit(0);
    const std::string photo = bench::cameraJpeg(2400, 1800);
    auto list = std::make_shared<PageInACell>();
    auto table = ui::TableView::make(window->bounds());
    list->table = table;
    table->setDataSource(list);
    table->setDelegate(list);
    window->addSubview(table);
    auto& page = *list->view;
    page.scrollView()->setScrollEnabled(false);
    page.setDelegate(list);
    page.scrollView()->addObserver(list);
    table->reloadData();
    pump();
    page.loadHTMLString(photoArticle(kPhotos));
    pump();
    deliverAsked(photo);
    ASSERT_GT(list->height, 10 * 667);
    ASSERT_DOUBLE_EQ(page.bounds().height(), list->height);

    const double screen = window->bounds().height();
    auto expectHeldNear = [&] {
        // What the list shows of the page, in the page's points.
        const double top = std::max(0.0, table->contentOffset().y - PageInACell::kAbove);
        const double bottom = std::min(list->height, table->contentOffset().y - PageInACell::kAbove + screen);
        for (const auto& picture : page.pictureStates()) {
            const double far = kit::WebView::kReleaseScreens * screen;
            if (picture.bottom >= top - screen && picture.top <= bottom + screen) {
                EXPECT_TRUE(picture.decoded) << picture.url << " lies near";
            } else if (picture.bottom < top - far || picture.top > bottom + far) {
                EXPECT_FALSE(picture.decoded) << picture.url << " lies far";
            }
        }
    };
    expectHeldNear();
    // Down half a screen at a time to the end, which grows as photos come.
    auto end = [&] { return table->contentSize().height - screen; };
    for (double offset = 0; offset < end() + screen / 2; offset += screen / 2) {
        SCOPED_TRACE(offset);
        table->setContentOffset({0, std::min(offset, end())});
        pump();
        deliverAsked(photo);
        expectHeldNear();
    }
    const std::set<std::string> distinct(web.pictureRequests.begin(), web.pictureRequests.end());
    EXPECT_EQ(distinct.size(), kPhotos) << "every photo";
    EXPECT_EQ(web.pictureRequests.size(), kPhotos) << "each once";
}

// A picture the page refuses to decode (more pixels than a decode may read)
// stops downloading as soon as its header tells its size, and keeps the box
// that size gives it, empty as a missing picture's; one the page takes goes
// on downloading.
TEST_F(WebViewTest, ARefusedPictureStopsDownloadingAtItsHeaderAndKeepsItsBox)
{
    const ui::Color look = ui::Color::rgb(40, 200, 60);
    ASSERT_TRUE(pgtest::nameFailedPictureLook(home(), look));
    view->loadHTMLString(photoArticle(2));
    pump();
    ASSERT_EQ(web.pictures.size(), 2u);
    const double empty = view->documentHeight();
    const std::string huge = bench::cameraJpeg(12000, 9000); // 108 megapixels
    const std::string photo = bench::cameraJpeg(2400, 1800);
    const std::string_view header(huge.data(), 2048);

    EXPECT_TRUE(kit::imageBytesArriving("http://pics/1.jpg", std::string_view(photo.data(), 2048)));
    EXPECT_FALSE(kit::imageBytesArriving("http://pics/0.jpg", header)) << "refused: the fetch stops";
    pump();
    EXPECT_EQ(kit::ImageManager::shared().runningDownloads(), 1u);
    // Late bytes of the stopped fetch change nothing.
    web.pictures.at("http://pics/0.jpg")(huge, std::nullopt);
    web.pictures.at("http://pics/1.jpg")(photo, std::nullopt);
    pump();
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_EQ(decodedPhotos(*view), std::vector<int>{1});
    EXPECT_FALSE(kit::ImageCache::shared().memoryImage("http://pics/0.jpg"));
    EXPECT_NEAR(view->documentHeight() - empty, 2 * 343 * 0.75, 4) << "both boxes";
    // The refused one's box has the failed-picture look in its middle.
    EXPECT_TRUE(pgtest::near(render::renderScreen(2).pixel(2 * 187, 2 * 128), look));
}

// A picture refused for its size, its sides not set by the page, keeps the
// box it would be drawn at: no wider than the room it has beside its own
// padding, its height by its sides' ratio, so that what follows it stays
// in the first screens; the look covers it.
TEST_F(WebViewTest, APictureRefusedForItsSizeKeepsABoxNoWiderThanItsRoom)
{
    const ui::Color look = ui::Color::rgb(40, 200, 60);
    ASSERT_TRUE(pgtest::nameFailedPictureLook(home(), look));
    view->setFrame(window->bounds());
    // More pixels than a decode may read; more than a page's picture may decode to at its own size.
    const std::string huge = bench::cameraJpeg(12000, 9000);
    const std::string large = bench::cameraJpeg(5000, 4000);
    view->loadHTMLString("<html><body style=\"margin:0 16px\"><p>前</p><img src=\"http://pics/huge.jpg\">"
                         "<div style=\"width:200px\"><img src=\"http://pics/large.jpg\" style=\"padding:10px\"></div>"
                         "<p>后</p></body></html>");
    pump();
    EXPECT_FALSE(kit::imageBytesArriving("http://pics/huge.jpg", std::string_view(huge.data(), 2048)));
    EXPECT_FALSE(kit::imageBytesArriving("http://pics/large.jpg", std::string_view(large.data(), 2048)));
    pump();
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_LT(view->documentHeight(), view->bounds().height()) << "the text after them follows";
    const ui::Image page = render::renderView(*view, 1);
    struct Box {
        const char* url;
        double left, width, height;
    };
    for (const Box& box : {Box{"http://pics/huge.jpg", 16, 343, 257}, Box{"http://pics/large.jpg", 26, 180, 144}}) {
        SCOPED_TRACE(box.url);
        const auto states = view->pictureStates();
        const auto state = std::find_if(states.begin(), states.end(), [&](const auto& s) { return s.url == box.url; });
        ASSERT_NE(state, states.end());
        EXPECT_DOUBLE_EQ(state->bottom - state->top, box.height);
        const int middle = static_cast<int>((state->top + state->bottom) / 2);
        const int right = static_cast<int>(box.left + box.width);
        EXPECT_TRUE(pgtest::near(page.pixel(static_cast<int>(box.left) + 1, static_cast<int>(state->top) + 1), look));
        EXPECT_TRUE(pgtest::near(page.pixel(right - 2, middle), look)) << "the look to its right side";
        EXPECT_TRUE(pgtest::near(page.pixel(right + 2, middle), ui::Color::white())) << "its box ends";
    }
}

// A picture that will not come (its download failed, or the decoder refuses
// or cannot read it) keeps a box as one refused for its size does: as large as its
// header tells, else as the page's markup sets it (one side alone for both),
// else as the failed-picture look is; the look covers the whole box, and
// the log says why, once: where it failed, not again for the page.
TEST_F(WebViewTest, APictureThatWillNotComeKeepsABoxWithTheFailedPictureLook)
{
    const ui::Color look = ui::Color::rgb(40, 200, 60);
    ASSERT_TRUE(pgtest::nameFailedPictureLook(home(), look));
    const std::string damaged = damagedPng(240, 180);
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: the download failed
        const char* attributes;
        ui::Size box;
        const char* log; // the one line that says why, or "" when refused for its size
    };
    const Case cases[] = {
        {"damaged: its header's size", damaged, "", {240, 180}, "a downloaded picture cannot be decoded (a PNG could not be read: "},
        {"damaged: the sides its markup sets", damaged, "width=\"120\" height=\"90\"", {120, 90},
         "a downloaded picture cannot be decoded (a PNG could not be read: "},
        {"a progressive 4:4:4 photo of 32 MP the decoder refuses: its header's shape",
         bench::cameraJpeg(6528, 4896, {}, true, true), "style=\"width:300px\"", {300, 225},
         "a picture of 6528 x 4896 pixels refused: "},
        {"no picture: the sides its markup sets", "<html>not found</html>", "width=\"300\" height=\"200\"",
         {300, 200}, ""},
        {"no picture: the width alone its markup sets", "<html>not found</html>", "style=\"width:80px\"", {80, 80},
         ""},
        {"the download failed: the look's own size", std::nullopt, "", {50, 50}, "a picture's download failed (offline): "},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        auto done = loadOnePicture("http://pics/" + std::to_string(i) + ".png", c.attributes);
        pgtest::LogCapture log;
        if (c.bytes)
            done(*c.bytes, std::nullopt);
        else
            done(std::nullopt, fnd::Error{"NSURLErrorDomain", -1, "offline"});
        pump();
        EXPECT_DOUBLE_EQ(view->documentHeight(), c.box.height);
        const ui::Image page = render::renderView(*view, 1);
        const int x = static_cast<int>(c.box.width), y = static_cast<int>(c.box.height);
        for (const auto& [px, py] : {std::pair{x / 2, y / 2}, {1, 1}, {x - 2, 1}, {1, y - 2}, {x - 2, y - 2}})
            EXPECT_TRUE(pgtest::near(page.pixel(px, py), look)) << "the look at " << px << ", " << py;
        EXPECT_TRUE(pgtest::near(page.pixel(x + 2, y / 2), ui::Color::white())) << "its box ends";
        if (*c.log) {
            const auto lines = log.lines();
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) {
                                        const auto at = line.find(c.log);
                                        return at != std::string::npos && line.size() > at + std::strlen(c.log) + 10;
                                    }),
                      1)
                << "the log says why, once";
            EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("as missing") != std::string::npos;
            })) << "the page says it again";
        }
    }
}

// The failed-picture look keeps its own size in the middle of a box of any
// shape (taken down whole into a box smaller than it), the rest of the box
// the colour of its edge: never blown up and cut, its strokes coarse.
TEST_F(WebViewTest, TheFailedPictureLookKeepsItsOwnSizeInTheMiddleOfItsBox)
{
    const ui::Color grey = ui::Color::rgb(238, 240, 242), stroke = ui::Color::rgb(160, 40, 40);
    ASSERT_TRUE(pgtest::nameFailedPictureLook(home(), grey, 50, stroke));
    struct Case {
        const char* name;
        std::string bytes;
        const char* attributes;
        ui::Size box;
        double look; // the side the look is drawn at
    };
    const Case cases[] = {
        {"a damaged banner as wide as the page", damagedPng(500, 40), "style=\"width:100%\"", {375, 30}, 30},
        {"a tall box its markup sets", "<html>not found</html>", "width=\"90\" height=\"360\"", {90, 360}, 50},
        {"a square box larger than the look", "<html>not found</html>", "width=\"300\" height=\"300\"", {300, 300},
         50},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        loadOnePicture("http://pics/" + std::to_string(i) + ".png", c.attributes)(c.bytes, std::nullopt);
        pump();
        ASSERT_DOUBLE_EQ(view->documentHeight(), c.box.height);
        const ui::Image page = render::renderView(*view, 2);
        const auto at = [&](double x, double y) { return page.pixel(int(2 * x), int(2 * y)); };
        const double mx = c.box.width / 2, my = c.box.height / 2, side = c.look;
        // Its stroke spans the middle two fifths of the look's side, no more.
        for (const auto& [x, y] : {std::pair{mx, my}, {mx - 0.18 * side, my}, {mx + 0.18 * side, my},
                                   {mx, my - 0.18 * side}, {mx, my + 0.18 * side}})
            EXPECT_TRUE(pgtest::near(at(x, y), stroke)) << "the stroke at " << x << ", " << y;
        for (const auto& [x, y] : {std::pair{mx - 0.23 * side, my}, {mx + 0.23 * side, my}, {mx, my - 0.23 * side},
                                   {mx, my + 0.23 * side}, {0.5, 0.5}, {c.box.width - 0.5, c.box.height - 0.5},
                                   {0.5, c.box.height - 0.5}, {c.box.width - 0.5, 0.5}})
            EXPECT_TRUE(pgtest::near(at(x, y), grey)) << "the grey at " << x << ", " << y;
        if (c.box.width < view->bounds().width()) {
            EXPECT_TRUE(pgtest::near(at(c.box.width + 1, my), ui::Color::white())) << "its box ends";
        }
        if (c.box.height < view->bounds().height()) {
            EXPECT_TRUE(pgtest::near(at(mx, c.box.height + 1), ui::Color::white())) << "its box ends";
        }
    }
}

// Over HTTP from the sandbox, with its picture, painted.
class WebViewSandboxTest : public pgtest::WithKeyWindow<pgtest::SandboxTest> {};

TEST_F(WebViewSandboxTest, ASandboxPageLoadsWithItsPictureAndPaints)
{
    auto recorder = std::make_shared<Recorder>();
    auto view = kit::WebView::make({0, 20, 375, 647});
    view->setDelegate(recorder);
    window->addSubview(view);
    const std::string base = server->baseURL(sandbox::Service::Community);

    view->loadRequest(base + "pages/goods_detail.html");
    ASSERT_TRUE(waitFor([&] { return recorder->finishes + static_cast<int>(recorder->failures.size()) > 0; }));
    ASSERT_TRUE(recorder->failures.empty()) << recorder->failures[0].message;
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title"), "明前西湖龙井 250克");
    // The picture (400 x 300 shown 351 wide) is in the height.
    EXPECT_GT(std::stod(view->stringByEvaluatingJavaScript("document.body.offsetHeight")), 263 + 200);
    EXPECT_EQ(server->requests(sandbox::Service::Community, "images/topic_01.jpg").size(), 1u);

    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "web-view-sandbox-page.png"));

    // A reply that is no page fails.
    view->loadRequest(base + "topic/info?id=1");
    ASSERT_TRUE(waitFor([&] { return !recorder->failures.empty(); }));
    EXPECT_EQ(recorder->failures[0].code, -1016);
}

TEST_F(WebViewSandboxTest, HeaderFieldsGoWithTheirPageOnlyAndTheHistoryStepsBack)
{
    auto recorder = std::make_shared<Recorder>();
    auto view = kit::WebView::make({0, 20, 375, 647});
    view->setDelegate(recorder);
    window->addSubview(view);
    const std::string base = server->baseURL(sandbox::Service::Community);
    auto loaded = [&](int finishes) {
        return waitFor([&] { return recorder->finishes >= finishes || !recorder->failures.empty(); }) &&
               recorder->failures.empty();
    };

    view->loadRequest(kit::URLRequest{base + "pages/guide_1.html", {{"Authorization", "Bearer t0ken-1"}}});
    ASSERT_TRUE(loaded(1));
    // Two links followed (each page's link is its first 40 points).
    for (int i = 0; i < 2; ++i) {
        view->tapAt({60, 32});
        ASSERT_TRUE(loaded(2 + i));
    }
    EXPECT_EQ(view->request(), base + "pages/guide_3.html");
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "web-view-after-two-links.png"));

    auto authorization = [&](const std::string& path) {
        std::vector<std::string> seen;
        for (const auto& r : server->requests(sandbox::Service::Community, path))
            seen.push_back(r.header("Authorization").value_or("-"));
        return seen;
    };
    EXPECT_EQ(authorization("pages/guide_1.html"), std::vector<std::string>{"Bearer t0ken-1"});
    EXPECT_EQ(authorization("images/topic_02.jpg"), std::vector<std::string>{"-"});
    EXPECT_EQ(authorization("pages/guide_2.html"), std::vector<std::string>{"-"});
    EXPECT_EQ(authorization("pages/guide_3.html"), std::vector<std::string>{"-"});

    // Back twice reaches the first page, asked for again as it was.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(view->canGoBack());
        view->goBack();
        ASSERT_TRUE(loaded(4 + i));
    }
    EXPECT_EQ(view->request(), base + "pages/guide_1.html");
    EXPECT_FALSE(view->canGoBack());
    EXPECT_EQ(authorization("pages/guide_1.html"), (std::vector<std::string>{"Bearer t0ken-1", "Bearer t0ken-1"}));
}

TEST_F(WebViewSandboxTest, RedirectsKeepHeaderFieldsOnTheirOriginAndErrorPagesShow)
{
    auto recorder = std::make_shared<Recorder>();
    auto view = kit::WebView::make({0, 20, 375, 647});
    view->setDelegate(recorder);
    window->addSubview(view);
    const std::string base = server->baseURL(sandbox::Service::Community);
    std::string otherHost = base;
    otherHost.replace(otherHost.find("127.0.0.1"), 9, "localhost");
    auto settled = [&](std::size_t loads) {
        return waitFor([&] { return recorder->finishes + recorder->failures.size() >= loads; });
    };

    struct Case {
        std::string to;
        const char* path;
        const char* header;
    };
    const Case cases[] = {{base + "pages/guide_1.html", "pages/guide_1.html", "Bearer t0ken-2"},
                          {otherHost + "pages/guide_2.html", "pages/guide_2.html", "-"}};
    std::size_t loads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        view->loadRequest(kit::URLRequest{base + "test/redirect?to=" + fnd::percentEncodeComponent(c.to),
                                          {{"Authorization", "Bearer t0ken-2"}}});
        ASSERT_TRUE(settled(++loads));
        ASSERT_TRUE(recorder->failures.empty()) << recorder->failures[0].message;
        EXPECT_EQ(view->request(), c.to); // relative links resolve against where it led
        const auto requests = server->requests(sandbox::Service::Community, c.path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].header("Authorization").value_or("-"), c.header);
    }

    // An error status with a page is a page; without one it fails.
    view->loadRequest(base + "test/status?code=404&page=1");
    ASSERT_TRUE(settled(++loads));
    EXPECT_TRUE(recorder->failures.empty());
    EXPECT_EQ(view->stringByEvaluatingJavaScript("document.title"), "404");
    view->loadRequest(base + "test/status?code=404");
    ASSERT_TRUE(settled(++loads));
    ASSERT_EQ(recorder->failures.size(), 1u);
    EXPECT_EQ(recorder->failures[0].code, -1016); // JSON is no page
}

// A photo article longer than its first pictures on a slow link: its later
// pictures take no room before they come, so they lie where the first ones
// end. Where they lie is read again after each layout: those queued when the
// member scrolled there early wait while the first ones push them away, and
// the member reading down to them gets every one, laid out as it comes, after
// the load has finished.
TEST_F(WebViewTest, ALongPhotoArticleFetchesItsLaterPicturesWhereTheyLieAfterEachLayoutAndShowsThemAll)
{
    constexpr std::size_t kPhotos = 60;
    constexpr double kPhotoHeight = 343 * 0.75;
    std::string page = "<html><head><style>body{margin:0 16px;font-size:0;line-height:0}img{width:100%}</style>"
                       "</head><body>";
    for (std::size_t i = 0; i < kPhotos; ++i)
        page += "<div><img src=\"http://pics/" + std::to_string(i) + ".jpg\"></div>";
    view->loadHTMLString(page + "</body></html>");
    pump();
    advance(kit::WebView::kPictureWait + 1);
    ASSERT_EQ(recorder->finishes, 1) << "the load ended before any picture came";
    // Each photo that came adds its height to what the page had without any.
    const double empty = view->documentHeight();
    auto shown = [&] { return std::lround((view->documentHeight() - empty) / kPhotoHeight); };
    auto scroll = view->scrollView();
    auto scrollBy = [&](double screens) {
        const double bottom = std::max(0.0, scroll->contentSize().height - scroll->bounds().height());
        scroll->setContentOffset({0, std::clamp(scroll->contentOffset().y + screens * scroll->bounds().height(), 0.0, bottom)});
        pump();
    };
    // Those on their way arrive together, as a slow link's six do.
    auto arrive = [&] {
        std::vector<std::string> arriving;
        for (const auto& [url, done] : web.pictures)
            arriving.push_back(url);
        for (const std::string& url : arriving)
            web.deliverPicture(url, {400, 300});
        pump();
        advance(kit::WebView::kPictureGroupWait);
    };

    // At the end while the first ones come: the later ones lie in view.
    arrive();
    scrollBy(100);
    while (!web.pictures.empty())
        arrive();
    EXPECT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictures) << "none fetched where the member is not";
    EXPECT_EQ(shown(), long{kit::WebView::kMaxPictures});

    // Read down a screen at a time.
    for (int screens = 0; screens < 100 && scroll->contentOffset().y + scroll->bounds().height() < scroll->contentSize().height;
         ++screens) {
        scrollBy(1);
        arrive();
    }
    while (!web.pictures.empty())
        arrive();
    EXPECT_EQ(web.pictureRequests.size(), kPhotos);
    EXPECT_EQ(shown(), long{kPhotos}) << "every picture takes its room";
    EXPECT_EQ(recorder->finishes, 1);
}

// A page out of the window (covered by another screen, its cell not shown)
// lets the pictures on their way arrive over a slow link, asks the server
// for no more while out, and asks for the next ones once back.
TEST_F(WebViewSandboxTest, APageOutOfTheWindowLetsItsPicturesArriveAndAsksNoMoreUntilBack)
{
    // About half a second a picture.
    ASSERT_TRUE(server->injectFault("community:GET:images/*=slow:8"));
    const std::string base = server->baseURL(sandbox::Service::Community);
    // Shared: the fetcher outlives this body until the fixture tears down.
    auto fetchedCount = std::make_shared<std::size_t>(0);
    const std::size_t& fetched = *fetchedCount;
    kit::setImageFetcher([fetchedCount](const std::string& url, kit::ImageFetchDone done) {
        ++*fetchedCount;
        return kit::defaultImageFetcher()(url, std::move(done));
    });
    auto view = kit::WebView::make({0, 20, 375, 647});
    window->addSubview(view);
    std::string page = "<html><body>";
    for (int i = 0; i < 20; ++i)
        page += "<img src=\"images/topic_01.jpg?n=" + std::to_string(i) + "\">";
    view->loadHTMLString(page + "</body></html>", base);
    auto pictureRequests = [&] { return server->requests(sandbox::Service::Community, "images/topic_01.jpg").size(); };
    ASSERT_TRUE(waitFor([&] { return pictureRequests() == kit::WebView::kMaxPictureFetches; }));

    view->removeFromSuperview();
    EXPECT_TRUE(waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; }))
        << "the pictures on their way arrived";
    pump();
    EXPECT_EQ(fetched, kit::WebView::kMaxPictureFetches);
    EXPECT_EQ(pictureRequests(), kit::WebView::kMaxPictureFetches);
    EXPECT_GT(view->decodedPictureBytes(), 0u);

    // Back in the window, the page asks for the next ones.
    window->addSubview(view);
    EXPECT_TRUE(waitFor([&] { return fetched > kit::WebView::kMaxPictureFetches; }));
    view->removeFromSuperview();
    kit::setImageFetcher({});
}

// A screen showing a page across it.
class PageScreen : public ui::ViewController {
public:
    std::shared_ptr<kit::WebView> page = kit::WebView::make();
    void viewDidLoad() override
    {
        page->setFrame(view()->bounds());
        page->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        view()->addSubview(page);
    }
};

// A page covered by another screen (one pushed over it, another tab
// chosen) lets the pictures on their way arrive and asks for no more until
// it shows again; none is fetched twice.
TEST_F(WebViewTest, ACoveredPageLetsItsPicturesArriveAndAsksNoMoreUntilItShowsAgain)
{
    struct Screens {
        std::shared_ptr<ui::ViewController> root;
        std::function<void()> cover, uncover;
    };
    struct Way {
        const char* name; // also the folder of its photos
        std::function<Screens(const std::shared_ptr<PageScreen>&)> make;
    };
    const Way ways[] = {
        {"pushed-over",
         [](const std::shared_ptr<PageScreen>& screen) {
             auto nav = ui::NavigationController::withRoot(screen);
             return Screens{nav, [nav] { nav->pushViewController(std::make_shared<ui::ViewController>(), true); },
                            [nav] { nav->popViewController(true); }};
         }},
        {"another-tab",
         [](const std::shared_ptr<PageScreen>& screen) {
             auto tabs = std::make_shared<ui::TabBarController>();
             tabs->setViewControllers({screen, std::make_shared<ui::ViewController>()});
             return Screens{tabs, [tabs] { tabs->setSelectedIndex(1); }, [tabs] { tabs->setSelectedIndex(0); }};
         }},
    };
    constexpr std::size_t kPhotos = 20;
    const std::string photo = bench::cameraJpeg(800, 600);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        web.pictureRequests.clear();
        web.pictureCancels.clear();
        auto screen = std::make_shared<PageScreen>();
        const Screens screens = way.make(screen);
        window->setRootViewController(screens.root);
        pump();
        screen->page->loadHTMLString(photoArticle(kPhotos, std::string("http://pics/") + way.name + "/"));
        pump();
        ASSERT_EQ(web.pictures.size(), kit::WebView::kMaxPictureFetches);

        screens.cover();
        advance(ui::NavigationController::kPushDuration);
        ASSERT_FALSE(screen->page->window());
        deliverAsked(photo);
        EXPECT_TRUE(web.pictureCancels.empty());
        EXPECT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictureFetches) << "none more while covered";
        EXPECT_GT(screen->page->decodedPictureBytes(), 0u) << "those on their way arrived";

        screens.uncover();
        advance(ui::NavigationController::kPushDuration);
        deliverAsked(photo);
        const std::set<std::string> distinct(web.pictureRequests.begin(), web.pictureRequests.end());
        EXPECT_EQ(distinct.size(), kPhotos) << "all of them";
        EXPECT_EQ(web.pictureRequests.size(), kPhotos) << "each once";
        EXPECT_TRUE(web.pictureCancels.empty());
    }
}

// A page whose screen is popped stops its pictures as the member goes back,
// by the back tap or a swipe: those on their way are cancelled at once, and
// none starts during the transition, even with bytes of those cancelled
// still coming in. A swipe given up leaves them be.
TEST_F(WebViewTest, APoppedPageStopsItsPicturesAsTheMemberGoesBack)
{
    // How the member goes back; a swipe given up stays on the page.
    struct Case {
        const char* name;
        std::function<void(ui::NavigationController&)> back;
        bool leaves;
    };
    const auto swipe = [](double distance) {
        return [distance](ui::NavigationController&) {
            ui::testing::EventDriver::drag(ui::Point{5, 300}, ui::Point{5 + distance, 305}, 10, 0.5);
        };
    };
    const std::vector<Case> cases = {
        {"the back tap", [](ui::NavigationController& nav) { nav.popViewController(true); }, true},
        {"a swipe back", swipe(300), true},
        {"a swipe given up", swipe(60), false},
    };
    view->removeFromSuperview(); // the screens' own pages only
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web = {};
        const std::string folder = "http://pics/" + std::to_string(&c - cases.data()) + "/";
        auto screen = std::make_shared<PageScreen>();
        auto nav = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
        pump();
        nav->pushViewController(screen, true);
        advance(ui::NavigationController::kPushDuration);
        screen->page->loadHTMLString(photoArticle(20, folder));
        pump();
        ASSERT_EQ(web.pictures.size(), kit::WebView::kMaxPictureFetches);
        std::vector<std::string> onTheirWay;
        for (const auto& [url, done] : web.pictures)
            onTheirWay.push_back(url);

        c.back(*nav);
        std::sort(web.pictureCancels.begin(), web.pictureCancels.end());
        EXPECT_EQ(web.pictureCancels, c.leaves ? onTheirWay : std::vector<std::string>{}) << "cancelled as it leaves";
        deliverAsked(bench::cameraJpeg(800, 600));
        advance(ui::NavigationController::kPushDuration);
        EXPECT_EQ(static_cast<bool>(screen->page->window()), !c.leaves);
        if (!c.leaves)
            continue;
        EXPECT_EQ(web.pictureRequests.size(), kit::WebView::kMaxPictureFetches) << "none started after it";
        EXPECT_EQ(screen->page->decodedPictureBytes(), 0u);
    }
}

// Over a slow link, a page left at the back tap starts no download after it,
// and opened again it asks only for the rest of each photo it had cut: no
// photo is fetched twice, and each is kept whole.
TEST_F(WebViewSandboxTest, APageLeftAndOpenedAgainFetchesNoPhotoTwice)
{
    const std::string small = bench::cameraJpeg(64, 48);
    const std::string large = bench::cameraJpeg(1600, 1200);
    constexpr std::size_t kPhotos = kit::WebView::kMaxPictureFetches;
    for (std::size_t i = 0; i < kPhotos; ++i)
        server->route(sandbox::Service::Community, "GET", "photos/" + std::to_string(i) + ".jpg",
                      [small, large, i](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          return sandbox::Reply::text(i == 0 ? small : large, "image/jpeg");
                      });
    // The first photo arrives in a moment; the others take about a second.
    ASSERT_TRUE(server->injectFault("community:GET:photos/*=slow:20"));
    const std::string folder = server->baseURL(sandbox::Service::Community) + "photos/";
    auto nav = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    pump();
    auto open = [&] {
        auto screen = std::make_shared<PageScreen>();
        nav->pushViewController(screen, false);
        pump();
        screen->page->loadHTMLString(photoArticle(kPhotos, folder));
        return screen;
    };
    auto asked = [&] { return server->requests(sandbox::Service::Community); };

    auto screen = open();
    // Left once the first photo is in and every other has begun arriving (its
    // header read, as a watcher of each hears).
    std::set<std::string> begun;
    std::vector<std::shared_ptr<kit::ImageOperation>> watchers;
    for (std::size_t i = 1; i < kPhotos; ++i) {
        const std::string url = folder + std::to_string(i) + ".jpg";
        watchers.push_back(kit::ImageManager::shared().loadImage(url, kit::ImageOptions::None, {}, [&begun, url](ui::Size) {
            begun.insert(url);
            return std::optional<ui::Size>(ui::Size{400, 300});
        }));
    }
    ASSERT_TRUE(waitFor([&] { return !decodedPhotos(*screen->page).empty() && begun.size() == kPhotos - 1; }));
    for (const auto& watcher : watchers)
        kit::ImageManager::shared().cancel(watcher);
    ASSERT_EQ(asked().size(), kPhotos);
    nav->popViewController(true);
    advance(ui::NavigationController::kPushDuration);
    ASSERT_FALSE(screen->page->window());
    EXPECT_TRUE(waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; }));
    EXPECT_EQ(asked().size(), kPhotos) << "none started after the back tap";

    server->clearLog();
    screen = open();
    ASSERT_TRUE(waitFor([&] { return decodedPhotos(*screen->page).size() == kPhotos; }));
    std::set<std::string> again;
    for (const auto& request : asked()) {
        SCOPED_TRACE(request.path);
        EXPECT_TRUE(again.insert(request.path).second) << "asked once";
        std::string range;
        for (const auto& [name, value] : request.headers)
            if (name == "Range")
                range = value;
        ASSERT_TRUE(range.starts_with("bytes=")) << "what arrived before the back tap is not asked again";
        EXPECT_GT(std::stol(range.substr(6)), 0);
        const auto kept = fnd::readFile(kit::ImageCache::shared().diskPath(folder + request.path.substr(7)));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(*kept == large) << kept->size() << " bytes kept of " << large.size();
    }
    EXPECT_EQ(again.size(), kPhotos - 1) << "the first photo comes from the disk";
}

} // namespace
