#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ScrollView;
}

namespace kit {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

inline constexpr std::string_view kWebViewErrorDomain = "PlumgroveWebViewErrorDomain";
// Not an absolute http or https address: refused, nothing is sent.
inline constexpr long kWebViewErrorUnsupportedURL = 101;
// The reply arrived but holds no page that can be shown (nested deeper than
// WebView::kMaxNesting).
inline constexpr long kWebViewErrorNoPage = 102;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before a page is fetched (a load from code or a link tap).
    virtual bool shouldStartLoad(WebView&, const std::string& /*url*/, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    // Once per load, when the page and its pictures are in (a picture still
    // missing after kPictureWait seconds counts as missing).
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, const fnd::Error&) {}
};

// A web page in a view: fetched over HTTP (2xx, text/html, in the charset the
// reply or the page names, else UTF-8), laid out and painted by an HTML and
// CSS engine at the view's width in the system font, inside a scroll view
// whose content is the laid-out page. Only absolute http and https addresses
// are fetched, pictures included. No script of the page ever runs.
class WebView : public ui::View {
public:
    WebView();
    explicit WebView(const ui::Rect& frame);
    ~WebView() override;
    static std::shared_ptr<WebView> make(const ui::Rect& frame = {});
    const char* className() const override { return "WebView"; }

    static constexpr double kPictureWait = 10;
    static constexpr int kMaxNesting = 1000;

    void loadRequest(const std::string& url);
    // `baseURL` resolves the page's relative links and pictures; without one
    // only absolute http and https addresses are followed.
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    // Loads the current address again (or the same text).
    void reload();
    void stopLoading();
    bool isLoading() const;
    // The address of the page shown or loading (empty for text without a base).
    const std::string& request() const;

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

    // Tests: answers addresses with page bytes (none: the page is missing)
    // instead of the network. Null goes back to HTTP.
    using PageLoader = std::function<std::optional<std::string>(const std::string& url)>;
    static void setPageLoaderForTesting(PageLoader loader);

    struct Page;

private:
    void setUp();
    void start(const std::string& url, std::optional<std::string> html, WebNavigationType type);
    void fetched(unsigned generation, std::string bytes, std::string contentType);
    void failed(unsigned generation, const fnd::Error& error);
    void pictureArrived(unsigned generation);
    void finish(unsigned generation);
    void relayout();
    void followLink(const std::string& url);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> canvas_;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::unique_ptr<Page> page_;
    std::string request_;
    std::optional<std::string> html_; // the text of a loadHTMLString, for reload
    unsigned generation_ = 0;
    bool loading_ = false;
    double laidOutWidth_ = -1;
};

} // namespace kit
