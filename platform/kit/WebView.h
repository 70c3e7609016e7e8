#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fnd {
class Observer;
}

namespace ui {
class ScrollView;
class ScrollViewObserver;
} // namespace ui

namespace kit {

class WebView;

enum class WebNavigationType { LinkClicked, BackForward, Reload, Other };

// A top-level page request. Its header fields go with that request only:
// never with the page's pictures or links, nor to another host it redirects
// to (the origin must stay: scheme, host and port). They are never logged.
struct URLRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
};

inline constexpr std::string_view kWebViewErrorDomain = "PlumgroveWebViewErrorDomain";
// Not an absolute http or https address: refused, nothing is sent.
inline constexpr long kWebViewErrorUnsupportedURL = 101;
// The reply arrived but holds no page that can be shown (nested deeper than
// WebView::kMaxNesting, its tables deeper than WebView::kMaxTableNesting, or
// past the page bounds with no place to cut it).
inline constexpr long kWebViewErrorNoPage = 102;
// More than WebView::kMaxRedirects redirects, or one from https down to http.
inline constexpr long kWebViewErrorRedirect = 103;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before a page is fetched (a load from code or a link tap).
    virtual bool shouldStartLoad(WebView&, const std::string& /*url*/, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    // Once per load, when the page and its first pictures are in, or
    // kPictureWait seconds after the page showed; pictures still on their
    // way go on coming after it.
    virtual void didFinishLoad(WebView&) {}
    // Once per load that ends without a page: a transport error, a refused
    // address, or a reply that is no readable page (an HTTP error status
    // with an HTML body is a page). A stopped load reports neither.
    virtual void didFailLoad(WebView&, const fnd::Error&) {}
};

// A web page in a view: fetched over HTTP (text/html, in the charset the
// reply or the page names, else UTF-8; an error status's HTML is shown as
// the page), laid out and painted by an HTML and CSS engine at the view's
// width in the system font, inside a scroll view whose content is the
// laid-out page. Only absolute http and https addresses are fetched,
// pictures included, and redirects followed. No script of the page ever runs.
// A long page shows its first screen, laid out from its start, a frame
// before the whole page replaces it (RunLoop::postAfterFrame).
//
// History: every top-level page shown (a load from code, text, a followed
// link) becomes an entry; a new page drops the entries ahead of the current
// one. Going back or forward loads the entry again, with its header fields.
class WebView : public ui::View {
public:
    WebView();
    explicit WebView(const ui::Rect& frame);
    ~WebView() override;
    static std::shared_ptr<WebView> make(const ui::Rect& frame = {});
    const char* className() const override { return "WebView"; }

    // How long a load waits for its pictures before it finishes. It never
    // bounds which pictures show: for as long as the page shows, pictures
    // arriving are laid out as they come, those arriving within
    // kPictureGroupWait of each other together, at most once a frame.
    static constexpr double kPictureWait = 10;
    static constexpr double kPictureGroupWait = 0.1;
    // Elements nested deeper (as detail::nestsDeeperThan counts them, and
    // the parser's tree, detail::parsedNesting): far past any article, and
    // the engine's work grows with the depth.
    static constexpr int kMaxNesting = 512;
    // Tables and cells inside each other (HtmlPage::tableNesting).
    static constexpr int kMaxTableNesting = 16;
    static constexpr int kMaxRedirects = 20;
    // What one page may cost: past kMaxPageBytes bytes (as UTF-8),
    // kMaxPageElements elements, kMaxPageWords pieces of text (each word,
    // blank and Chinese character), kMaxStyleMatches elements times the
    // selectors of its style sheets or kMaxPageAncestors levels its
    // elements and pieces of text lie at (detail::PageBounds), only its
    // first part shows, cut at a block's end; a page with no such place fails
    // (kWebViewErrorNoPage).
    static constexpr std::size_t kMaxPageBytes = std::size_t{4} << 20;
    static constexpr std::size_t kMaxPageElements = 30'000;
    static constexpr std::size_t kMaxPageWords = 200'000;
    static constexpr std::size_t kMaxStyleMatches = 1'000'000;
    static constexpr std::size_t kMaxPageAncestors = 500'000;
    // A page's first kMaxPictures pictures are fetched at once, the others
    // as the member scrolls within a screen of them; at most
    // kMaxPictureFetches at a time. What shows of the page is the part of
    // the view that shows in its window, as a browser's viewport, whatever
    // scrolls it: its own scroll view or a list around it (a page in a
    // cell, its own scrolling off, is a page like any other); a screen is
    // the window's height.
    static constexpr std::size_t kMaxPictures = 40;
    static constexpr std::size_t kMaxPictureFetches = 6;
    // As a phone's browser does, a picture lying more than kReleaseScreens
    // screens from what shows lets its decode go, giving its bytes back to
    // the page's budget, and is decoded again from the disk once the member
    // scrolls within a screen of it; one on its way arrives wherever the
    // member went. A view out of the window (covered by another
    // screen, its tab or its cell not shown) lets the pictures on their way
    // arrive and starts none until it is back; one whose screen leaves for
    // good stops them all as the member leaves.
    static constexpr double kReleaseScreens = 3;
    // Pictures are decoded at their laid-out size at the screen's scale
    // (their own when the page's styles do not size them), 4 bytes a pixel:
    // one that would decode to more than kMaxPicturePixels, one of more than
    // kMaxPictureSourcePixels (a decode may read that many whole) or of a
    // size its header does not tell, or one past kMaxPictureBytes decoded
    // for the pictures the page holds, is not decoded and shows as missing;
    // while the budget is spent, the pictures not yet fetched are not
    // fetched. A picture that shows as missing for good (refused for its
    // size, failed, or one the decoder refuses or cannot read) keeps a box
    // covered by the failed-picture look (ui::failedPicture): the size its
    // header tells (no wider than its room where the page sets neither
    // side, its height by its sides' ratio), else the sides the page's
    // markup sets, else the look's own.
    static constexpr double kMaxPicturePixels = 4096.0 * 3072.0;
    static constexpr double kMaxPictureSourcePixels = 8192.0 * 8192.0;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{128} << 20;
    // Pages of at least kFirstScreenFrom bytes show their first kFirstScreenBytes
    // (cut at a block's end) first.
    static constexpr std::size_t kFirstScreenFrom = 64 * 1024;
    static constexpr std::size_t kFirstScreenBytes = 16 * 1024;

    void loadRequest(const std::string& url);
    void loadRequest(const URLRequest& request);
    // `baseURL` resolves the page's relative links and pictures; without one
    // only absolute http and https addresses are followed.
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    // Loads the current address again (or the same text).
    void reload();
    // Ends the running load without a finish or a failure; its pictures are
    // cancelled. What shows stays.
    void stopLoading();
    bool isLoading() const;
    // The address of the page shown or loading (empty for text without a base).
    const std::string& request() const;

    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();

    std::shared_ptr<ui::ScrollView> scrollView() const;

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate);
    std::shared_ptr<WebViewDelegate> delegate() const;

    // Answers "document.body.offsetHeight" (the body's laid-out height in
    // points, as text) and "document.title"; "" for anything else.
    std::string stringByEvaluatingJavaScript(std::string_view script);

    // The laid-out page's height (0 before a page is shown).
    double documentHeight() const;
    // Taps the page at a point of the view, as a finger does (tests).
    void tapAt(ui::Point point);

    void layoutSubviews() override;
    void didMoveToWindow() override;

    // Where each picture element of the page lies at its last layout, in
    // points, and whether the page holds its decode now; the bytes those
    // held and those on their way are charged (tests and benchmarks).
    struct PictureState {
        std::string url;
        double top = 0, bottom = 0;
        bool decoded = false;
    };
    std::vector<PictureState> pictureStates() const;
    std::size_t decodedPictureBytes() const;

    // Tests: answers top-level requests instead of the network, at once or
    // later, with page bytes (none: the page is missing). Null goes back to
    // HTTP.
    using PageAnswer = std::function<void(std::optional<std::string> page)>;
    using PageLoader = std::function<void(const URLRequest& request, PageAnswer answer)>;
    static void setPageLoaderForTesting(PageLoader loader);

    struct Page;
    // One page of the history: its address (after redirects), its header
    // fields, or the text it was made from.
    struct HistoryItem {
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::optional<std::string> html;
    };

private:
    void setUp();
    // `target`: the history entry the page becomes once shown (-1: a new one).
    void start(HistoryItem item, WebNavigationType type, int target);
    void fetch(unsigned generation, std::string url, std::vector<std::pair<std::string, std::string>> headers,
               int redirects);
    void received(unsigned generation, int status, std::optional<std::string> location, std::string bytes,
                  std::string contentType, int redirects);
    void fetched(unsigned generation, std::string bytes, std::string contentType);
    // What a call of show() puts on screen for a load.
    enum class Showing {
        Whole,            // the page, at once
        FirstScreen,      // only its start: the history entry made, no pictures asked
        AfterFirstScreen, // the page in place of its first screen, scrolled as it was
    };
    // Shows `html` as the load's page; false when it cannot be shown.
    bool show(unsigned generation, const std::string& html, Showing showing);
    void failed(unsigned generation, const fnd::Error& error);
    // Starts the page's queued pictures while fewer than kMaxPictureFetches
    // are on their way; true when any answered at once (from a cache).
    bool fetchPictures();
    // Queues the later pictures within a screen of what shows: on a scroll,
    // and after each layout (which moves them) once the member has scrolled.
    void fetchNearPictures(bool afterLayout);
    // `moved`: it changed the layout (one decoded again lies as it lay).
    void pictureArrived(bool moved);
    void layOutAfterFrame();
    // Lays the page out again when pictures arrived since it last was.
    void layOutArrivedPictures();
    void finish(unsigned generation);
    void relayout();
    void followLink(const std::string& url);
    void commitHistory();

    // What shows of the page, in document points, and a screen's height.
    struct Viewport {
        double top = 0, bottom = 0, screen = 0;
    };
    Viewport viewport() const;
    // Hears the scroll views around it move, and its screen leave, or no longer.
    void watchAround(bool watch);
    void screenLeft();

    class ScrollWatch;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ScrollViewObserver> scrollWatch_;
    std::vector<std::weak_ptr<ui::ScrollView>> outerScrolls_; // watched while in a window
    std::shared_ptr<ui::View> canvas_;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::unique_ptr<Page> page_;
    std::string request_;
    std::vector<HistoryItem> history_;
    int current_ = -1;
    HistoryItem pending_; // the load running now
    int pendingTarget_ = -1;
    unsigned generation_ = 0;
    unsigned pages_ = 0; // pages shown so far
    bool loading_ = false;
    bool offWindow_ = false; // left the window it was in
    bool left_ = false;      // its screen left for good, until it shows again
    // Hears its screen leave while in a window.
    std::unique_ptr<fnd::Observer> leaving_;
    double laidOutWidth_ = -1;
};

} // namespace kit
