#pragma once

// The own-store goods page's detail row: the goods' HTML detail page at its
// full height, in a web view that never scrolls by itself. When a page has
// loaded, and again whenever pictures arriving later make it taller or
// shorter, the row takes the page's height and tells its completion, so the
// page can measure its rows again.

#include "platform/kit/WebView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTGoodsDetailCell : public ui::TableViewCell, public kit::WebViewDelegate, public ui::ScrollViewObserver {
public:
    static constexpr std::string_view kReuseIdentifier = "goodsDetailCell";
    static constexpr std::string_view kHeightScript = "document.body.offsetHeight";
    // A page never makes the row taller than this: a description of 200
    // photos at the screen's width is about 52,000 points.
    static constexpr double kMaxHeight = 100000;

    explicit ZTGoodsDetailCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTGoodsDetailCell"; }

    // Loads the detail at once, unless it is the one shown: an http or https
    // address as a page, any other address is refused by the web view,
    // anything else is the page's HTML.
    void setRequestURL(const std::string& detail);
    // Called with the row's new height after each page has loaded.
    void setCompleteBlock(std::function<void(float)> completeBlock) { completeBlock_ = std::move(completeBlock); }

    // The height script's answer as a row height: 0 for no number or a
    // negative one, at most kMaxHeight.
    static double heightFromScript(std::string_view answer);
    // True when the text reads as an address (a scheme and ":") rather than HTML.
    static bool isAddress(std::string_view text);

    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

    void didFinishLoad(kit::WebView& webView) override;
    // The detail failed: given again, it loads again.
    void didFailLoad(kit::WebView& webView, const fnd::Error& error) override;
    void scrollViewDidChangeContentSize(ui::ScrollView&) override;

private:
    // Tells the completion the page's height, when it changed only if `onlyChanged`.
    void takeHeight(bool onlyChanged);
    std::optional<std::string> shown_; // the detail given last, unless its load failed
    bool loaded_ = false;    // the page shown has finished loading
    bool observing_ = false; // hears the page's size change
    std::shared_ptr<kit::WebView> webView_;
    std::function<void(float)> completeBlock_;
};
