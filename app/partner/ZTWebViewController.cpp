/*
 * Shows one web page under a bar of buttons built in code. createUI makes the web view, the
 * message label and the bar, then starts the first load; from there the web view's delegate calls
 * lead. A start raises the shared activity count, and a finish, a failure and the screen's
 * disappearance all go through endLoad, which lowers it. counted_ pairs the raises with the
 * lowers, and pageShown_ decides whether a failure covers the page area with text or only shows a
 * tip.
 */
#include "app/partner/ZTWebViewController.h"

#include "app/account/User.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/net/Request.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr double kButtonSide = 44;
constexpr double kStatusBar = 20;
constexpr double kTextButtonFontSize = 14;
constexpr double kMessageFontSize = 14;

ui::Color hex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

std::shared_ptr<ui::Button> imageButton(std::string_view image, const ui::Rect& frame)
{
    auto button = ui::Button::make(frame);
    button->setImage(ui::Image::named(image), ui::ControlState::Normal);
    return button;
}

std::shared_ptr<ui::Button> textButton(std::string_view title, const ui::Rect& frame)
{
    auto button = ui::Button::make(frame);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(hex("666666"), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kTextButtonFontSize));
    return button;
}

// The indicator is one shared object, so a raise without its matching lower would outlast this
// screen; didStartLoad raises it and endLoad lowers it.
net::NetworkActivityIndicator& activity() { return net::NetworkActivityIndicator::shared(); }

} // namespace

ZTWebViewController::ZTWebViewController() = default;
ZTWebViewController::~ZTWebViewController() = default;

// Splits the address at its first '#', so that the id lands before the fragment: page#top gives
// page and #top, and #top goes back on at the end. Without a '#', find returns npos and substr(0,
// npos) is the whole address. The id is percent-encoded so that a character such as & in it cannot
// start another query value.
std::string ZTWebViewController::pageAddress() const
{
    const auto user = User::defauleUser()->unarchiverUserInfo();
    if (urlString_.empty() || !user || !user->userId || user->userId->empty())
        return urlString_;
    // The id joins the query, ahead of any fragment.
    const auto hash = urlString_.find('#');
    const std::string fragment = hash == std::string::npos ? std::string() : urlString_.substr(hash);
    return net::appendQuery(urlString_.substr(0, hash),
                            std::string(kUserIdKey) + "=" + fnd::percentEncodeComponent(*user->userId)) +
           fragment;
}

void ZTWebViewController::createUI()
{
    view()->setBackgroundColor(ui::Color::white());
    webView_ = ZTWebViewVC::addPageView(*view());
    webView_->setDelegate(sharedAs<ZTWebViewController>());

    // The label covers the page area with the same frame. It must exist before loadRequest, since
    // didStartLoad and didFailLoad use it without a null check.
    messageLabel_ = ui::Label::make(webView_->frame());
    messageLabel_->setBackgroundColor(ui::Color::white());
    messageLabel_->setFont(ui::Font::systemFont(kMessageFontSize));
    messageLabel_->setTextColor(hex("999999"));
    messageLabel_->setTextAlignment(ui::TextAlignment::Center);
    messageLabel_->setHidden(true);
    view()->addSubview(messageLabel_);

    createBar();

    // The box goes up first: a refused address fails at once.
    if (showLoadingView_)
        VQActivityIndicatorView::sharedIndicator()->showIndicatorInView(view());
    // The web view loads only http and https addresses and fails the rest.
    webView_->loadRequest(kit::URLRequest{pageAddress(), requestHeaders_});
}

void ZTWebViewController::createBar()
{
    const double width = view()->bounds().width();
    barView_ = ui::View::make({0, 0, width, kBarHeight});
    barView_->setBackgroundColor(ui::Color::white());
    auto line = ui::View::make({0, kLineY, width, 1});
    line->setBackgroundColor(lineColor());
    barView_->addSubview(line);

    // Two button slots stay free on each side: on a 320-point width the title starts at 88 and is
    // 320 - 176 = 144 points wide.
    titleLabel_ = ui::Label::make({2 * kButtonSide, kStatusBar, width - 4 * kButtonSide, kButtonSide});
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    titleLabel_->setTextColor(hex("333333"));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setText(titleStr_);
    barView_->addSubview(titleLabel_);

    const auto self = sharedAs<ZTWebViewController>();
    // Back and person-centre share this slot; isRootController_ decides below which of the two is
    // hidden.
    const ui::Rect left{0, kStatusBar, kButtonSide, kButtonSide};
    backBtn_ = imageButton(kBackImage, left);
    // Named as every screen's back button is, for scripts.
    backBtn_->setIdentifier("backButton");
    backBtn_->addTarget(self, &ZTWebViewController::btnBackClick, ui::ControlEvent::TouchUpInside);
    personCenterBtn_ = imageButton(kUserImage, left);
    personCenterBtn_->addTarget(self, &ZTWebViewController::respondsToPersonCenterBtn,
                                ui::ControlEvent::TouchUpInside);
    (isRootController_ ? backBtn_ : personCenterBtn_)->setHidden(true);
    closebutton_ = textButton(kCloseTitle, {kButtonSide, kStatusBar, kButtonSide, kButtonSide});
    closebutton_->addTarget(self, &ZTWebViewController::btnCloseClick, ui::ControlEvent::TouchUpInside);
    barView_->addSubview(backBtn_);
    barView_->addSubview(personCenterBtn_);
    barView_->addSubview(closebutton_);

    if (!isConcept_) {
        auto search = textButton(kSearchTitle, {width - kButtonSide, kStatusBar, kButtonSide, kButtonSide});
        search->addTarget(self, &ZTWebViewController::searchClick, ui::ControlEvent::TouchUpInside);
        barView_->addSubview(search);
        // Held weakly, so the bar's hold on its subview is what keeps the button alive.
        btnSearch_ = search;
    }
    view()->addSubview(barView_);
}

void ZTWebViewController::btnBackClick()
{
    // Asked at each tap, so the screen is left only once the page has no history to step back
    // through.
    if (webView_ && webView_->canGoBack()) {
        webView_->goBack();
        return;
    }
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTWebViewController::btnCloseClick()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTWebViewController::respondsToPersonCenterBtn() { siedslipAction(); }

void ZTWebViewController::searchClick()
{
    if (auto nav = navigationController())
        nav->pushViewController(Storyboards::instantiate(Storyboards::kHome, kSearchScene), true);
}

// endLoad is called here directly, so the count drops without waiting for a delegate call. Should
// the stop report a failure as well, counted_ keeps the count from dropping twice.
void ZTWebViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (webView_)
        webView_->stopLoading();
    endLoad();
}

void ZTWebViewController::didStartLoad(kit::WebView&)
{
    messageLabel_->setHidden(true);
    // A load that replaces a running one keeps the count it raised.
    if (!counted_) {
        activity().increment();
        counted_ = true;
    }
}

void ZTWebViewController::didFinishLoad(kit::WebView&)
{
    pageShown_ = true;
    endLoad();
}

// endLoad comes first so that the loading box is told to hide before either text appears.
void ZTWebViewController::didFailLoad(kit::WebView&, const fnd::Error& error)
{
    endLoad();
    // An error code has meaning only within its domain, so both are compared.
    const bool refused = error.domain == kit::kWebViewErrorDomain && error.code == kit::kWebViewErrorUnsupportedURL;
    const std::string_view text = refused ? kBadAddressText : kFailedText;
    // A page already shown stays: a link that failed is only told.
    if (pageShown_)
        showTips(text);
    else
        showMessage(text);
}

void ZTWebViewController::showMessage(std::string_view text)
{
    messageLabel_->setText(std::string(text));
    messageLabel_->setHidden(false);
}

// May be called repeatedly: the count is lowered once per raise. The box is hidden even when
// counted_ is false, which covers a failure that arrives without a start.
void ZTWebViewController::endLoad()
{
    VQActivityIndicatorView::sharedIndicator()->hideIndicatorInView(view());
    if (counted_) {
        activity().decrement();
        counted_ = false;
    }
}

void registerContentWebScreen()
{
    Storyboards::registerScene<ZTWebViewController>(Storyboards::kConcept, ZTWebViewController::kStoryboardIdentifier);
}
