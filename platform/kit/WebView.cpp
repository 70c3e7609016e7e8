#include "platform/kit/WebView.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/internal/HtmlNesting.h"
#include "platform/kit/internal/HtmlPage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenLeaving.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QUrl>

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace kit {

namespace {

WebView::PageLoader& pageLoader()
{
    static WebView::PageLoader loader;
    return loader;
}

fnd::Error webError(long code, std::string message) { return {std::string(kWebViewErrorDomain), code, std::move(message)}; }
fnd::Error nestsTooDeep() { return webError(kWebViewErrorNoPage, "the page nests too deep"); }

// The charset named by the reply's content type or, failing that, by the
// page's own <meta> near its start; none means UTF-8.
std::string charsetOf(const std::string& contentType, const std::string& bytes)
{
    static const QRegularExpression named(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-:.]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    auto match = named.match(QString::fromLatin1(contentType.c_str()));
    if (!match.hasMatch())
        match = named.match(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), 1024))));
    return match.hasMatch() ? match.captured(1).toLower().toStdString() : std::string();
}

std::string toUTF8(std::string bytes, const std::string& charset)
{
    if (charset.empty() || charset == "utf-8" || charset == "utf8")
        return bytes;
    QStringDecoder decoder(charset.c_str());
    if (!decoder.isValid())
        return bytes;
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text.toStdString();
}

std::string sizeText(ui::Size size)
{
    return std::to_string(std::lround(size.width)) + " x " + std::to_string(std::lround(size.height));
}

class Canvas : public ui::View {
public:
    const char* className() const override { return "WebDocumentView"; }
    bool hasCustomDrawing() const override { return true; }
    void draw(ui::GraphicsContext& context, const ui::Rect&) override
    {
        if (page)
            page->draw(context, backdrop());
    }
    detail::HtmlPage* page = nullptr;

private:
    // The opaque colour under the page: the first background of this view,
    // its scroll view or the web view, those above it clear and all shown
    // whole. Nothing else of the web view lies under the page.
    std::optional<ui::Color> backdrop() const
    {
        std::shared_ptr<const ui::View> view = sharedAs<ui::View>();
        for (int level = 0; view && level < 3; ++level, view = view->superview()) {
            const ui::Color color = view->backgroundColor();
            if (view->presentationAlpha() < 1 || (!color.isClear() && color.a < 1))
                return std::nullopt;
            if (!color.isClear())
                return color;
        }
        return std::nullopt;
    }
};

} // namespace

// What one load keeps while it runs and once it shows.
struct WebView::Page {
    // Where each picture the page asked for stands.
    enum class Step : unsigned char {
        Later,    // fetched once the member scrolls near it: past the first kMaxPictures, or sent back
        Queued,   // to be asked of the loader
        Asked,    // asked of the loader, on its way
        Shown,    // arrived: the page holds its decode
        Released, // its decode went while it lay far from what shows: asked again once near
        Dropped,  // arrived without a picture, or never fetched: the load was stopped
    };
    // Where a picture's elements lie in the document, in points.
    struct Place {
        double top = 0, bottom = 0;
    };

    unsigned id = 0;         // tells this page from the next one
    unsigned generation = 0; // of the load that showed it
    std::unique_ptr<detail::HtmlPage> document;
    std::shared_ptr<net::DataTask> task;
    std::vector<std::string> wanted; // asked for while the engine worked, in the page's order
    std::vector<Step> steps;         // of each wanted picture
    std::vector<std::shared_ptr<ImageOperation>> operations; // of each wanted picture on its way
    std::set<std::string> waiting;   // of the first ones, not in yet: the load waits for them
    std::size_t fetching = 0;        // asked of the loader, not yet answered
    std::size_t pictureBytes = 0;    // decoded for the page's pictures it holds or has on their way
    std::map<std::string, std::size_t> charged; // of pictureBytes, by address
    std::map<std::string, ui::Size> headerSizes; // in pixels, as the pictures' headers told them
    std::set<std::string> refused;               // for good by the page, which logged why
    std::set<std::string> overBudget;            // refused while the budget was spent: asked again later
    bool budgetSpent = false;        // a picture did not fit: none is fetched until a decode goes
    bool toldSpent = false;          // the log says so
    bool starting = false;           // inside fetchPictures
    bool answeredAtOnce = false;     // a picture answered inside it (from a cache)
    bool movedAtOnce = false;        // and it changed the layout
    fnd::RunLoop::TaskId pictureTimeout = 0;
    // Where the pictures lie at the last layout, made when first needed after it.
    std::optional<std::map<std::string, Place>> places;
    bool scrolled = false; // since its pictures were asked
    // Pictures arrived since the last layout. Those arriving within
    // kPictureGroupWait of the first take one layout, after the next frame,
    // or earlier when the page is asked about: a page whose pictures stream
    // in lays out and paints a few times, never once a picture.
    bool needsLayout = false;
    bool layoutPosted = false;
    fnd::RunLoop::TaskId groupWait = 0;
    // A layout took arrived pictures since the last frame: the last picture
    // waits for the next one too.
    bool laidOutThisFrame = false;

    // The size in pixels a picture of `pixels` at `url` is decoded at for the
    // page, its laid-out box at the screen's scale, counted against the
    // budget; none: it is not decoded for the page.
    std::optional<ui::Size> sizePicture(const std::string& url, ui::Size pixels)
    {
        headerSizes[url] = pixels;
        const double count = pixels.width * pixels.height;
        if (!(count > 0) || count > kMaxPictureSourcePixels) {
            fnd::logInfo(count > 0 ? "web view shows a picture of " + sizeText(pixels) +
                                         " pixels as missing: more than a decode may read"
                                   : std::string("web view shows a picture as missing: its header tells no size"));
            refused.insert(url);
            return std::nullopt;
        }
        const ui::Size box = document->pictureBox(url);
        const double scale = ui::Screen::main().scale();
        const ui::Size drawn{box.width * scale, box.height * scale};
        const ui::Size decoded = ui::Image::decodedPixelSize(pixels, decodeFactor(pixels, drawn));
        if (decoded.width * decoded.height > kMaxPicturePixels) {
            fnd::logInfo("web view shows a picture of " + sizeText(pixels) + " pixels as missing: it would decode to " +
                         sizeText(decoded) + ", more than a page's picture may");
            refused.insert(url);
            return std::nullopt;
        }
        giveBack(url);
        const auto bytes = static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4;
        if (bytes > kMaxPictureBytes - pictureBytes) {
            budgetSpent = true;
            overBudget.insert(url);
            return std::nullopt;
        }
        pictureBytes += bytes;
        charged[url] = bytes;
        return drawn;
    }

    // The box, in points, of a picture that will not come: the size its
    // header told, else the sides the page's markup sets (one alone for both:
    // the failed-picture look is square), else that look's own size.
    ui::Size failedBox(const std::string& url) const
    {
        if (const auto told = headerSizes.find(url);
            told != headerSizes.end() && told->second.width > 0 && told->second.height > 0)
            return told->second;
        const ui::Size set = document->pictureBox(url);
        if (set.width > 0 || set.height > 0)
            return {set.width > 0 ? set.width : set.height, set.height > 0 ? set.height : set.width};
        return ui::failedPicture().size();
    }

    // What a picture's decode was charged goes back to the budget.
    void giveBack(const std::string& url)
    {
        if (const auto it = charged.find(url); it != charged.end()) {
            pictureBytes -= it->second;
            charged.erase(it);
            budgetSpent = toldSpent = false;
        }
    }

    // Pictures not asked for yet are never fetched; how many there were.
    std::size_t dropUnasked()
    {
        std::size_t dropped = 0;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == Step::Later || steps[i] == Step::Queued) {
                steps[i] = Step::Dropped;
                waiting.erase(wanted[i]);
                ++dropped;
            }
        return dropped;
    }

    // Where the pictures lie at the last layout.
    const std::map<std::string, Place>& placesNow()
    {
        if (!places) {
            places.emplace();
            for (const auto& [url, top, bottom] : document->picturePlaces()) {
                auto [place, fresh] = places->try_emplace(url, Place{top, bottom});
                if (!fresh)
                    place->second = {std::min(place->second.top, top), std::max(place->second.bottom, bottom)};
            }
        }
        return *places;
    }

    // Stops picture `i` on its way (its download too, when nothing else
    // waits for it): it goes back to `step`.
    void stopFetching(std::size_t i, Step step)
    {
        if (steps[i] != Step::Asked)
            return;
        if (operations[i])
            ImageManager::shared().cancel(operations[i]);
        operations[i].reset();
        giveBack(wanted[i]);
        overBudget.erase(wanted[i]);
        --fetching;
        steps[i] = step;
    }

    ~Page()
    {
        if (task)
            task->cancel();
        for (std::size_t i = 0; i < steps.size(); ++i)
            stopFetching(i, Step::Dropped);
        for (auto id : {pictureTimeout, groupWait})
            if (id)
                fnd::RunLoop::main().cancel(id);
    }
};

// Fetches a page's later pictures as the member scrolls near them, its own
// scroll view or one around it.
class WebView::ScrollWatch : public ui::ScrollViewObserver {
public:
    explicit ScrollWatch(WebView& view) : view_(view) {}
    void scrollViewDidChangeContentOffset(ui::ScrollView&) override { view_.fetchNearPictures(false); }

private:
    WebView& view_;
};

WebView::WebView() { setUp(); }
WebView::WebView(const ui::Rect& frame) : ui::View(frame) { setUp(); }
WebView::~WebView() = default;

std::shared_ptr<WebView> WebView::make(const ui::Rect& frame) { return std::make_shared<WebView>(frame); }

void WebView::setUp()
{
    setBackgroundColor(ui::Color::white());
    scrollView_ = ui::ScrollView::make(bounds());
    scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    scrollView_->setAlwaysBounceVertical(true);
    addSubview(scrollView_);
    scrollWatch_ = std::make_shared<ScrollWatch>(*this);
    scrollView_->addObserver(scrollWatch_);
    auto canvas = std::make_shared<Canvas>();
    canvas_ = canvas;
    scrollView_->addSubview(canvas_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& g) {
        tapAt(g.locationInView(this));
    });
    canvas_->addGestureRecognizer(tap);
}

void WebView::setPageLoaderForTesting(PageLoader loader) { pageLoader() = std::move(loader); }

std::shared_ptr<ui::ScrollView> WebView::scrollView() const { return scrollView_; }
void WebView::setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
std::shared_ptr<WebViewDelegate> WebView::delegate() const { return delegate_.lock(); }
bool WebView::isLoading() const { return loading_; }
const std::string& WebView::request() const { return request_; }

double WebView::documentHeight() const
{
    const_cast<WebView&>(*this).layOutArrivedPictures();
    return page_ && page_->document ? page_->document->height() : 0;
}

void WebView::loadRequest(const std::string& url) { loadRequest(URLRequest{url, {}}); }

void WebView::loadRequest(const URLRequest& request)
{
    start(HistoryItem{request.url, request.headers, std::nullopt}, WebNavigationType::Other, -1);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    start(HistoryItem{detail::resolveWebAddress({}, baseURL), {}, html}, WebNavigationType::Other, -1);
}

void WebView::reload()
{
    if (current_ >= 0)
        start(history_[static_cast<std::size_t>(current_)], WebNavigationType::Reload, current_);
    else if (pending_.html || !pending_.url.empty())
        start(pending_, WebNavigationType::Reload, pendingTarget_);
}

bool WebView::canGoBack() const { return current_ > 0; }
bool WebView::canGoForward() const { return current_ >= 0 && current_ + 1 < static_cast<int>(history_.size()); }

void WebView::goBack()
{
    if (canGoBack())
        start(history_[static_cast<std::size_t>(current_ - 1)], WebNavigationType::BackForward, current_ - 1);
}

void WebView::goForward()
{
    if (canGoForward())
        start(history_[static_cast<std::size_t>(current_ + 1)], WebNavigationType::BackForward, current_ + 1);
}

void WebView::commitHistory()
{
    // The entry takes the load's page text; reloads go through the history from here on.
    HistoryItem item = std::exchange(pending_, {});
    item.url = request_; // where redirects led
    if (pendingTarget_ >= 0 && pendingTarget_ < static_cast<int>(history_.size())) {
        current_ = pendingTarget_;
        history_[static_cast<std::size_t>(current_)] = std::move(item);
        return;
    }
    history_.resize(static_cast<std::size_t>(current_ + 1));
    history_.push_back(std::move(item));
    current_ = static_cast<int>(history_.size()) - 1;
}

void WebView::stopLoading()
{
    if (!loading_)
        return;
    ++generation_;
    loading_ = false;
    if (page_) {
        if (page_->task)
            page_->task->cancel();
        page_->task.reset();
        for (std::size_t i = 0; i < page_->steps.size(); ++i)
            page_->stopFetching(i, Page::Step::Dropped);
        page_->dropUnasked();
    }
}

void WebView::start(HistoryItem item, WebNavigationType type, int target)
{
    auto weak = std::weak_ptr<WebView>(sharedAs<WebView>());
    if (!item.html && detail::resolveWebAddress({}, item.url).empty()) {
        // Refused before anything is sent; what is shown stays. A load
        // started meanwhile has replaced it, as it replaces any other.
        fnd::logInfo("web view refused an address that is not http or https");
        fnd::RunLoop::main().post([weak, generation = generation_] {
            auto self = weak.lock();
            if (!self || self->generation_ != generation)
                return;
            if (auto d = self->delegate())
                d->didFailLoad(*self, webError(kWebViewErrorUnsupportedURL, "unsupported URL"));
        });
        return;
    }
    if (!item.html) {
        if (auto d = delegate(); d && !d->shouldStartLoad(*this, item.url, type))
            return;
    }
    stopLoading();
    const unsigned generation = ++generation_;
    loading_ = true;
    if (!item.html)
        item.url = detail::resolveWebAddress({}, item.url);
    request_ = item.url;
    pending_ = std::move(item);
    pendingTarget_ = target;
    fnd::RunLoop::main().post([weak, generation]() mutable {
        auto self = weak.lock();
        if (!self || self->generation_ != generation)
            return;
        if (auto d = self->delegate())
            d->didStartLoad(*self);
        if (self->generation_ != generation)
            return; // the delegate started another load
        if (self->pending_.html) {
            self->fetched(generation, *self->pending_.html, "text/html; charset=utf-8");
            return;
        }
        self->fetch(generation, self->pending_.url, self->pending_.headers, 0);
    });
}

namespace {

// Scheme, host and port: where a request's header fields may go.
std::string originOf(const std::string& url)
{
    const QUrl u(QString::fromStdString(url));
    return (u.scheme().toLower() + "://" + u.host().toLower() + ":" +
            QString::number(u.port(u.scheme().toLower() == "https" ? 443 : 80)))
        .toStdString();
}

} // namespace

void WebView::fetch(unsigned generation, std::string url, std::vector<std::pair<std::string, std::string>> headers,
                    int redirects)
{
    request_ = url;
    auto weak = std::weak_ptr<WebView>(sharedAs<WebView>());
    if (auto& loader = pageLoader()) {
        loader(URLRequest{url, std::move(headers)}, [weak, generation](std::optional<std::string> bytes) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation)
                return;
            if (bytes)
                self->fetched(generation, std::move(*bytes), "text/html");
            else
                self->failed(generation, fnd::Error{std::string(net::kResponseErrorDomain),
                                                    net::kErrorBadServerResponse, "Request failed: not found (404)"});
        });
        return;
    }
    auto manager = net::HTTPSessionManager::create();
    manager->setAcceptableContentTypes({"text/html"});
    manager->setAcceptsEveryStatus(true);
    net::Request request = manager->requestSerializer().requestWithMethod("GET", url, nullptr);
    for (const auto& [name, value] : headers)
        request.headers.set(name, value);
    // Redirects come back here, so header fields never follow one to another host.
    request.followRedirects = false;
    // The shown page stays until the new one arrives; only the task is kept.
    if (!page_)
        page_ = std::make_unique<Page>();
    page_->task = manager->bytesTask(
        std::move(request),
        [weak, generation, redirects](std::string body, std::string contentType) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation || !self->page_ || !self->page_->task)
                return;
            const auto& task = *self->page_->task;
            self->received(generation, task.statusCode(), task.responseHeader("Location"), std::move(body),
                           std::move(contentType), redirects);
        },
        [weak, generation](const fnd::Error& error) {
            if (auto view = weak.lock())
                view->failed(generation, error);
        });
}

void WebView::received(unsigned generation, int status, std::optional<std::string> location, std::string bytes,
                       std::string contentType, int redirects)
{
    if (status >= 300 && status < 400 && location) {
        const std::string next = detail::resolveWebAddress(request_, *location);
        const bool downgrade = fnd::asciiLowercase(request_.substr(0, 6)) == "https:" &&
                               fnd::asciiLowercase(next.substr(0, 6)) != "https:";
        if (next.empty() || downgrade || redirects >= kMaxRedirects) {
            failed(generation, webError(next.empty() ? kWebViewErrorUnsupportedURL : kWebViewErrorRedirect,
                                        "the page redirects where it cannot be followed"));
            return;
        }
        auto headers = pending_.headers;
        if (originOf(next) != originOf(request_))
            headers.clear();
        fetch(generation, next, std::move(headers), redirects + 1);
        return;
    }
    if ((status < 200 || status > 299) && bytes.empty()) {
        failed(generation, fnd::Error{std::string(net::kResponseErrorDomain), net::kErrorBadServerResponse,
                                      "Request failed: status " + std::to_string(status)});
        return;
    }
    fetched(generation, std::move(bytes), std::move(contentType));
}

void WebView::fetched(unsigned generation, std::string bytes, std::string contentType)
{
    if (generation != generation_)
        return;
    if (page_)
        page_->task.reset();
    const std::string charset = charsetOf(contentType, bytes);
    std::string html = toUTF8(std::move(bytes), charset);
    // The engine's memory grows with the page: past the bounds only its start shows.
    const std::size_t bounded =
        detail::boundedCut(html, {kMaxPageBytes, kMaxPageElements, kMaxPageWords, kMaxStyleMatches, kMaxPageAncestors});
    if (bounded == 0) {
        failed(generation, webError(kWebViewErrorNoPage, "the page is too large to show"));
        return;
    }
    if (bounded != std::string::npos) {
        fnd::logInfo("web view shows the first " + std::to_string(bounded) +
                     " bytes of a page too large to show whole");
        html.resize(bounded);
        html.shrink_to_fit();
    }
    // The model keeps from the parser pages that would make it work without
    // end; the parser's own tree is checked on what each step shows.
    if (detail::nestsDeeperThan(html, kMaxNesting)) {
        failed(generation, nestsTooDeep());
        return;
    }
    // A long page's first screen is laid out from its start; the whole page
    // waits until that has been shown.
    const std::size_t cut =
        html.size() >= kFirstScreenFrom ? detail::firstScreenCut(html, kFirstScreenBytes) : std::string::npos;
    if (cut == std::string::npos) {
        show(generation, html, Showing::Whole);
        return;
    }
    if (!show(generation, html.substr(0, cut), Showing::FirstScreen))
        return;
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    fnd::RunLoop::main().postAfterFrame([weak, generation, html = std::move(html)] {
        auto self = weak.lock();
        if (self && self->generation_ == generation)
            self->show(generation, html, Showing::AfterFirstScreen);
    });
}

bool WebView::show(unsigned generation, const std::string& html, Showing showing)
{
    // A long page's first screen waits only for the parse of its own start.
    if (detail::parsedNesting(html) > kMaxNesting) {
        failed(generation, nestsTooDeep());
        return false;
    }
    const bool whole = showing != Showing::FirstScreen;
    auto page = std::make_unique<Page>();
    page->id = ++pages_;
    page->generation = generation;
    Page* raw = page.get();
    detail::HtmlPage::Hooks hooks;
    if (whole)
        hooks.wantsPicture = [raw](const std::string& url) { raw->wanted.push_back(url); };
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    hooks.linkTapped = [weak](const std::string& url) {
        // After the engine's tap handling has returned: the load replaces the page.
        fnd::RunLoop::main().post([weak, url] {
            if (auto self = weak.lock())
                self->followLink(url);
        });
    };
    page->document = std::make_unique<detail::HtmlPage>(html, request_, std::move(hooks));
    if (page->document->tableNesting() > kMaxTableNesting) {
        failed(generation, webError(kWebViewErrorNoPage, "the page nests its tables too deep"));
        return false;
    }
    page_ = std::move(page);
    static_cast<Canvas&>(*canvas_).page = page_->document.get();
    if (showing != Showing::AfterFirstScreen) {
        commitHistory();
        scrollView_->setContentOffset({0, 0});
    }
    relayout();
    if (!whole)
        return true;

    // Pictures, through the remote-image loader: the first ones the layout
    // asked for at once, the others as the member scrolls near them.
    Page& shown = *page_;
    shown.steps.assign(shown.wanted.size(), Page::Step::Later);
    shown.operations.resize(shown.wanted.size());
    for (std::size_t i = 0; i < shown.wanted.size() && i < kMaxPictures; ++i) {
        shown.steps[i] = Page::Step::Queued;
        shown.waiting.insert(shown.wanted[i]);
    }
    if (shown.wanted.size() > kMaxPictures)
        fnd::logInfo("web view fetches the first " + std::to_string(kMaxPictures) + " of a page's " +
                     std::to_string(shown.wanted.size()) + " pictures, the others as they are scrolled near");
    // Cached pictures answer inside the loader: they join the first layout below.
    if (fetchPictures() && shown.movedAtOnce)
        relayout();
    if (shown.waiting.empty()) {
        finish(generation);
        return true;
    }
    // The wait ends the load, never the pictures: they go on coming.
    const unsigned id = shown.id;
    shown.pictureTimeout = fnd::RunLoop::main().after(kPictureWait, [weak, id, generation] {
        auto self = weak.lock();
        if (!self || !self->page_ || self->page_->id != id)
            return;
        self->page_->pictureTimeout = 0;
        self->finish(generation);
    });
    return true;
}

bool WebView::fetchPictures()
{
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    Page& page = *page_;
    const unsigned id = page.id;
    page.starting = true;
    page.answeredAtOnce = page.movedAtOnce = false;
    for (std::size_t i = 0; i < page.steps.size() && page.fetching < kMaxPictureFetches && !offWindow_ && !left_;
         ++i) {
        if (page.budgetSpent) {
            // Those not fetched yet would not be shown now: they wait until a decode goes.
            if (!std::exchange(page.toldSpent, true))
                fnd::logInfo("web view fetches no more pictures of a page while its picture budget is spent");
            for (std::size_t j = 0; j < page.steps.size(); ++j)
                if (page.steps[j] == Page::Step::Queued || page.steps[j] == Page::Step::Later)
                    page.waiting.erase(page.wanted[j]);
            break;
        }
        if (page.steps[i] != Page::Step::Queued)
            continue;
        page.steps[i] = Page::Step::Asked;
        const std::string& url = page.wanted[i];
        ++page.fetching;
        page.operations[i] = ImageManager::shared().loadImage(
            url, ImageOptions::None,
            [weak, id, i](const ui::Image& image, const std::optional<fnd::Error>& error, ImageCacheType,
                          const std::string& address) {
                auto self = weak.lock();
                if (!self || !self->page_ || self->page_->id != id)
                    return;
                Page& page = *self->page_;
                if (page.steps[i] != Page::Step::Asked)
                    return;
                --page.fetching;
                page.operations[i].reset();
                bool moved = false;
                if (image) {
                    page.steps[i] = Page::Step::Shown;
                    moved = page.document->setPicture(address, image);
                } else if (page.giveBack(address); page.overBudget.erase(address)) {
                    page.steps[i] = Page::Step::Later; // asked again once a decode goes
                } else {
                    // Failed, or refused for good: it keeps a box, with the failed-picture look.
                    // A failure is logged where it happened (the download, the decode).
                    page.steps[i] = Page::Step::Dropped;
                    if (!error && !page.refused.contains(address)) {
                        const auto told = page.headerSizes.find(address);
                        const bool sized = told != page.headerSizes.end() && told->second.width > 0;
                        fnd::logInfo("web view shows a picture" +
                                     (sized ? " of " + sizeText(told->second) + " pixels" : std::string()) +
                                     " as missing: no picture came");
                    }
                    moved = page.document->setPicture(address, {}, page.failedBox(address));
                }
                page.waiting.erase(address);
                if (page.starting) {
                    page.answeredAtOnce = true;
                    page.movedAtOnce = page.movedAtOnce || moved;
                    return; // the loop below goes on
                }
                self->fetchPictures();
                self->pictureArrived(moved);
            },
            [weak, id, url](ui::Size pixels) -> std::optional<ui::Size> {
                auto self = weak.lock();
                if (!self || !self->page_ || self->page_->id != id)
                    return std::nullopt;
                return self->page_->sizePicture(url, pixels);
            },
            this);
    }
    page.starting = false;
    return page.answeredAtOnce;
}

WebView::Viewport WebView::viewport() const
{
    const double top = scrollView_->contentOffset().y;
    const auto window = this->window();
    if (!window) {
        const double screen = bounds().height() > 0 ? bounds().height() : ui::Screen::main().bounds().height();
        return {top, top + screen, screen};
    }
    // Where nothing shows, top passes bottom: what lies nearest what shows
    // around the view is nearest.
    Viewport shown{top, top + bounds().height(), window->bounds().height()};
    for (const ui::View* view = superviewPointer(); view; view = view->superviewPointer())
        if (view->clipsToBounds() || !view->superviewPointer()) {
            const ui::Rect clip = view->convertRect(view->bounds(), canvas_.get());
            shown.top = std::max(shown.top, clip.minY());
            shown.bottom = std::min(shown.bottom, clip.maxY());
        }
    return shown;
}

void WebView::watchAround(bool watch)
{
    for (const auto& weak : outerScrolls_)
        if (auto scroll = weak.lock())
            scroll->removeObserver(scrollWatch_.get());
    outerScrolls_.clear();
    leaving_.reset();
    if (!watch)
        return;
    leaving_ = std::make_unique<fnd::Observer>(fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ui::kScreenWillLeaveNotification), [this](const fnd::Notification& note) {
            if (isDescendantOf(static_cast<const ui::View*>(note.sender)))
                screenLeft();
        }));
    for (ui::View* view = superviewPointer(); view; view = view->superviewPointer())
        if (auto* scroll = dynamic_cast<ui::ScrollView*>(view)) {
            scroll->addObserver(scrollWatch_);
            outerScrolls_.push_back(scroll->sharedAs<ui::ScrollView>());
        }
}

void WebView::fetchNearPictures(bool afterLayout)
{
    // Out of the window nothing changes: the member sees none of it.
    if (!page_ || !page_->document || page_->steps.empty() || offWindow_ || left_)
        return;
    Page& page = *page_;
    if (!afterLayout)
        page.scrolled = true;
    page.placesNow();
    // Near: a screen above and below what shows. Far: past kReleaseScreens of it.
    const Viewport shown = viewport();
    const auto lies = [&](std::size_t i, double screens) {
        const auto place = page.places->find(page.wanted[i]);
        return place != page.places->end() && place->second.bottom >= shown.top - screens * shown.screen &&
               place->second.top <= shown.bottom + screens * shown.screen;
    };
    bool near = false;
    for (std::size_t i = 0; i < page.steps.size(); ++i) {
        const bool first = i < kMaxPictures;
        switch (page.steps[i]) {
        case Page::Step::Shown:
            // Decoded again from the disk when the member comes back.
            if (!lies(i, kReleaseScreens)) {
                page.document->releasePicture(page.wanted[i]);
                page.giveBack(page.wanted[i]);
                page.steps[i] = Page::Step::Released;
            }
            break;
        case Page::Step::Asked:
            // What is on its way arrives: stopped, its bytes so far would be fetched again.
            break;
        case Page::Step::Queued:
        case Page::Step::Later:
            // The first ones come whatever shows; the others once the member scrolled near them.
            if (first && page.steps[i] == Page::Step::Queued)
                break;
            if (!first && !page.scrolled)
                break;
            [[fallthrough]];
        case Page::Step::Released:
            if (lies(i, 1)) {
                page.steps[i] = Page::Step::Queued;
                near = true;
            } else if (page.steps[i] == Page::Step::Queued) {
                page.steps[i] = Page::Step::Later;
            }
            break;
        case Page::Step::Dropped:
            break;
        }
    }
    if (near && fetchPictures())
        pictureArrived(page.movedAtOnce);
}

void WebView::pictureArrived(bool moved)
{
    Page& page = *page_;
    const bool last = loading_ && page.generation == generation_ && page.waiting.empty();
    if (!moved && !page.needsLayout) {
        // A picture decoded again lies where it lay: it is drawn, not laid out.
        canvas_->setNeedsDisplay();
        if (last)
            finish(page.generation);
        return;
    }
    page.needsLayout = true;
    if (last && !page.laidOutThisFrame) {
        // The last one: the finished page is laid out before anyone hears of it.
        relayout();
        finish(page.generation);
        return;
    }
    if (last && page.groupWait) {
        // The load's last picture is laid out after the next frame, not at the end of the wait.
        fnd::RunLoop::main().cancel(std::exchange(page.groupWait, 0));
        page.layoutPosted = false;
    }
    if (page.layoutPosted)
        return;
    page.layoutPosted = true;
    if (last) {
        layOutAfterFrame();
        return;
    }
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    page.groupWait = fnd::RunLoop::main().after(kPictureGroupWait, [weak, id = page.id] {
        auto self = weak.lock();
        if (!self || !self->page_ || self->page_->id != id)
            return;
        self->page_->groupWait = 0;
        self->layOutAfterFrame();
    });
}

void WebView::layOutAfterFrame()
{
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    fnd::RunLoop::main().postAfterFrame([weak, id = page_->id] {
        auto self = weak.lock();
        if (!self || !self->page_ || self->page_->id != id)
            return; // the page was left
        Page& page = *self->page_;
        page.layoutPosted = false;
        if (page.needsLayout && !std::exchange(page.laidOutThisFrame, true)) {
            fnd::RunLoop::main().postAfterFrame([weak, id] {
                if (auto self = weak.lock(); self && self->page_ && self->page_->id == id)
                    self->page_->laidOutThisFrame = false;
            });
        }
        self->layOutArrivedPictures();
        if (page.waiting.empty())
            self->finish(page.generation);
    });
}

void WebView::layOutArrivedPictures()
{
    if (page_ && page_->needsLayout)
        relayout();
}

void WebView::failed(unsigned generation, const fnd::Error& error)
{
    if (generation != generation_)
        return;
    loading_ = false;
    if (page_)
        page_->task.reset();
    if (auto d = delegate())
        d->didFailLoad(*this, error);
}

void WebView::finish(unsigned generation)
{
    if (generation != generation_ || !loading_)
        return;
    layOutArrivedPictures();
    loading_ = false;
    if (page_ && page_->pictureTimeout)
        fnd::RunLoop::main().cancel(std::exchange(page_->pictureTimeout, 0));
    if (auto d = delegate())
        d->didFinishLoad(*this);
}

void WebView::relayout()
{
    if (!page_ || !page_->document)
        return;
    double width = bounds().width() > 0 ? bounds().width() : ui::Screen::main().bounds().width();
    laidOutWidth_ = width;
    page_->needsLayout = false;
    page_->places.reset();
    page_->document->layout(width, bounds().height());
    const double height = page_->document->height();
    canvas_->setFrame({0, 0, width, height});
    canvas_->setNeedsDisplay();
    scrollView_->setContentSize({width, height});
    // The later pictures moved with the layout: once the member has scrolled,
    // those it brought near come now, and those queued where the member no
    // longer is wait again.
    fetchNearPictures(true);
}

void WebView::layoutSubviews()
{
    ui::View::layoutSubviews();
    scrollView_->setFrame(bounds());
    if (page_ && page_->document && bounds().width() > 0 && bounds().width() != laidOutWidth_)
        relayout();
    else
        fetchNearPictures(true); // what shows grew or shrank
}

void WebView::didMoveToWindow()
{
    ui::View::didMoveToWindow();
    watchAround(window() != nullptr);
    if (!window()) {
        // Covered, or its cell not shown: what is on its way arrives, nothing more starts.
        offWindow_ = true;
        return;
    }
    const bool away = std::exchange(offWindow_, false);
    if (!(std::exchange(left_, false) || away) || !page_)
        return;
    if (fetchPictures())
        pictureArrived(page_->movedAtOnce);
    fetchNearPictures(true);
}

void WebView::screenLeft()
{
    // Stopped as the member leaves, not once the screen has gone; asked
    // again should it show again.
    left_ = true;
    if (page_)
        for (std::size_t i = 0; i < page_->steps.size(); ++i)
            page_->stopFetching(i, i < kMaxPictures ? Page::Step::Queued : Page::Step::Later);
}

std::vector<WebView::PictureState> WebView::pictureStates() const
{
    std::vector<PictureState> states;
    if (!page_ || !page_->document)
        return states;
    const auto& places = page_->placesNow();
    for (std::size_t i = 0; i < page_->steps.size(); ++i) {
        const auto place = places.find(page_->wanted[i]);
        if (place != places.end())
            states.push_back({page_->wanted[i], place->second.top, place->second.bottom,
                              page_->steps[i] == Page::Step::Shown});
    }
    return states;
}

std::size_t WebView::decodedPictureBytes() const { return page_ ? page_->pictureBytes : 0; }

void WebView::tapAt(ui::Point point)
{
    layOutArrivedPictures();
    if (!page_ || !page_->document)
        return;
    const ui::Point offset = scrollView_->contentOffset();
    page_->document->tap({point.x + offset.x, point.y + offset.y});
}

void WebView::followLink(const std::string& url)
{
    if (detail::resolveWebAddress({}, url).empty()) {
        fnd::logInfo("web view did not follow a link that is not http or https");
        return;
    }
    start(HistoryItem{url, {}, std::nullopt}, WebNavigationType::LinkClicked, -1);
}

std::string WebView::stringByEvaluatingJavaScript(std::string_view script)
{
    std::string query(script);
    while (!query.empty() && (query.back() == ';' || query.back() == ' '))
        query.pop_back();
    layOutArrivedPictures();
    if (!page_ || !page_->document)
        return {};
    if (query == "document.body.offsetHeight")
        return std::to_string(static_cast<long>(std::lround(page_->document->bodyOffsetHeight())));
    if (query == "document.title")
        return page_->document->title();
    return {};
}

} // namespace kit
