/*
 * Loads a goods' detail into a web view and sizes that view to the page. setRequestURL decides
 * whether anything has to load and in which form; the end of the load and later size changes both
 * lead to takeHeight, which resizes the view and reports the height. `shown_` keeps the same
 * detail from loading twice, and `loaded_` holds back measuring until a page is complete.
 */
#include "app/store/goods/ZTGoodsDetailCell.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>
#include <cmath>

ZTGoodsDetailCell::ZTGoodsDetailCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    webView_ = kit::WebView::make({0, 0, ui::Screen::main().bounds().width(), 1});
    webView_->scrollView()->setScrollEnabled(false);
    contentView()->addSubview(webView_);
}

bool ZTGoodsDetailCell::isAddress(std::string_view text)
{
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':')
            return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

void ZTGoodsDetailCell::setRequestURL(const std::string& detail)
{
    // Registered here and not in the constructor, because a shared pointer to the cell exists only
    // after construction. The flag keeps the observer from being added twice.
    webView_->setDelegate(std::static_pointer_cast<kit::WebViewDelegate>(sharedAs<ZTGoodsDetailCell>()));
    if (!std::exchange(observing_, true))
        webView_->scrollView()->addObserver(std::static_pointer_cast<ui::ScrollViewObserver>(sharedAs<ZTGoodsDetailCell>()));
    // The same page again (the row scrolled back, the table reloaded) stays
    // as it is: loading it again would cut its pictures' downloads.
    if (shown_ && *shown_ == detail)
        return;
    // Recorded before the load starts, so a failure reported during the call can still clear it.
    shown_ = detail;
    loaded_ = false;
    if (isAddress(detail))
        webView_->loadRequest(detail);
    else
        webView_->loadHTMLString(detail);
}

// " 1234 " gives 1234, "150000" is cut to 100000, and "12px" gives 0 because the number must reach
// the end of the text. "inf" parses as a number but is dropped by the finite check.
double ZTGoodsDetailCell::heightFromScript(std::string_view answer)
{
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.front())))
        answer.remove_prefix(1);
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back())))
        answer.remove_suffix(1);
    double height = 0;
    const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), height);
    if (answer.empty() || error != std::errc() || end != answer.data() + answer.size() || !std::isfinite(height) ||
        height < 0)
        return 0;
    return std::min(height, kMaxHeight);
}

void ZTGoodsDetailCell::didFinishLoad(kit::WebView&)
{
    // A finished load is reported even at an unchanged height, since a new page may be as tall as
    // the last.
    loaded_ = true;
    takeHeight(false);
}

void ZTGoodsDetailCell::didFailLoad(kit::WebView&, const fnd::Error&) { shown_.reset(); }

// Pictures past the first ones arrive after the load finished: the row
// grows with them, or they would lie below its end.
void ZTGoodsDetailCell::scrollViewDidChangeContentSize(ui::ScrollView&)
{
    if (loaded_)
        takeHeight(true);
}

void ZTGoodsDetailCell::takeHeight(bool onlyChanged)
{
    const double height = heightFromScript(webView_->stringByEvaluatingJavaScript(kHeightScript));
    ui::Rect frame = webView_->frame();
    // Resizing the view may itself change the content size; an unchanged height ends that round
    // here.
    if (onlyChanged && frame.height() == height)
        return;
    frame.size = {ui::Screen::main().bounds().width(), height};
    // The frame is set before the completion runs, so whoever measures rows in it meets the new
    // height.
    webView_->setFrame(frame);
    if (completeBlock_)
        completeBlock_(static_cast<float>(height));
}
