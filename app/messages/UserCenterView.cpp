/*
 * Builds one account panel for the whole process and puts it, above a shared mask, into the view
 * of whichever screen is its parent. shareUserCenter sizes the panel and creates its subviews
 * before the first showUserCenter, which writes into those labels. Account data waits in userinfo_
 * until a show or refresh takes it into iquorUserInfo_, from which the labels are filled. The six
 * page buttons all end in openPage, which pushes a web screen on the parent's navigation
 * controller, so without a live parent they do nothing.
 */
#include "app/messages/UserCenterView.h"

#include "app/account/User.h"
#include "app/partner/ZTWebViewController.h"
#include "app/service/ZTConfig.h"
#include "app/shell/Storyboards.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/kit/ZTMasksView.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace {

// Fixed sizes, the same on every screen, unlike the lengths that go through per375.
constexpr double kBarHeight = 44;
constexpr double kIconSide = 20;
constexpr double kGap = 5;
constexpr double kBalanceWidth = 80;
constexpr double kLevelWidth = 40;

ui::Color greyText() { return ui::Color::rgb(139, 138, 138); }
ui::Color orange() { return ui::Color::rgb(250, 107, 36); }
ui::Color separatorColor() { return ui::Color::rgb(235, 235, 235); }

// The screen's shorter and longer side.
struct Sides {
    float m;
    float M;
};
// Ordering the sides makes the layout independent of orientation. Whole screen sizes are exact in
// a float, so the later tests such as M == 480 can compare with ==.
Sides sides()
{
    const ui::Rect b = ui::Screen::main().bounds();
    const auto w = static_cast<float>(b.width()), h = static_cast<float>(b.height());
    return {std::min(w, h), std::max(w, h)};
}

// k/375 of the shorter side, in single precision.
double per375(float m, float k) { return static_cast<double>(m * k / 375.0f); }

// A value as "%@" shows it: texts as they are, numbers as their text.
std::string textOf(const fnd::Json* info, const char* key)
{
    // No data, a missing key and a JSON null all give an empty text, so callers need no checks of
    // their own.
    if (!info || !info->is_object())
        return std::string();
    const auto it = info->find(key);
    if (it == info->end() || it->is_null())
        return std::string();
    if (it->is_string())
        return it->get<std::string>();
    // Integers must be caught before the general number case: "%g" keeps six significant digits
    // and would show an id of 12345678 as 1.23457e+07.
    if (it->is_number_integer())
        return std::to_string(it->get<long long>());
    if (it->is_number())
        return fnd::format("%g", it->get<double>());
    // What is left, such as a boolean or an array, is shown as its JSON text.
    return it->dump();
}

bool isNullAt(const fnd::Json* info, const char* key)
{
    // Data that is absent or not an object counts as null for every key.
    if (!info || !info->is_object())
        return true;
    const auto it = info->find(key);
    return it == info->end() || it->is_null();
}

} // namespace

UserCenterView::UserCenterView() = default;
UserCenterView::~UserCenterView() = default;

std::shared_ptr<UserCenterView> UserCenterView::shareUserCenter()
{
    // A function-local static is initialised once, even with several threads calling. The panel
    // has to be owned by a shared_ptr before createSubviews runs, because that asks for a shared
    // pointer to itself for the button targets. No parent is set at this point, so showUserCenter
    // only fills the labels and attaches nothing.
    static const std::shared_ptr<UserCenterView> shared = [] {
        auto panel = std::make_shared<UserCenterView>();
        panel->setFrame(panelFrame(ui::Screen::main().bounds().size));
        panel->createSubviews();
        panel->showUserCenter();
        return panel;
    }();
    return shared;
}

ui::Rect UserCenterView::panelFrame(ui::Size screen)
{
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float m = std::min(w, h);
    const float e = m * 60.0f / 375.0f;
    const float g = m * 40.0f / 375.0f;
    // Upright, the width leads: 375 by 667 gives margins of 40, a width of 295 and a height of 295
    // * 5 / 6, about 245.8, centred vertically. A square screen also comes here.
    if (w <= h) {
        const float pw = w - 2 * g;
        const float ph = pw * 5 / 6;
        return {g, (h - ph) / 2, pw, ph};
    }
    // On its side, the height leads: 667 by 375 gives margins of 60, a height of 255 and a width
    // of 306, starting at x = 180.5.
    const float ph = h - 2 * e;
    const float pw = ph * 6 / 5;
    return {(w - pw) / 2, e, pw, ph};
}

// Stores a fresh copy and leaves the labels alone. iquorUserInfo_ may still point at the previous
// object, which stays valid because it is shared and never modified.
void UserCenterView::setUserinfo(const fnd::Json& userinfo) { userinfo_ = std::make_shared<const fnd::Json>(userinfo); }

// Places everything from the panel's own size, so the frame must be set first. The worked numbers
// below are for a 375 by 667 screen, where the panel is 295 wide and per375 returns its argument
// unchanged.
void UserCenterView::createSubviews()
{
    const auto [m, M] = sides();
    const double pw = frame().width(), ph = frame().height();
    auto self = sharedAs<UserCenterView>();

    baseView_ = ui::View::make({0, 0, pw, ph});
    baseView_->setBackgroundColor(ui::Color::rgb(248, 248, 248));
    baseView_->layer().cornerRadius = 4;
    // Cuts the square corners of the title bar and the other children to the rounded outline.
    baseView_->layer().masksToBounds = true;
    addSubview(baseView_);

    titleView_ = ui::View::make({0, 0, pw, kBarHeight});
    titleView_->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    baseView_->addSubview(titleView_);
    auto logo = ui::ImageView::make({7, 7, 30, 30});
    logo->setImage(ui::Image::named("iquor_logo"));
    titleView_->addSubview(logo);
    const ui::Font titleFont = ui::Font::systemFont(14);
    titleLabel_ = ui::Label::make({44, per375(m, M == 480 ? 10 : 6), pw - 44, titleFont.lineHeight()});
    titleLabel_->setFont(titleFont);
    titleLabel_->setText(std::string(kTitle));
    titleView_->addSubview(titleLabel_);
    accountIdLabel_ = ui::Label::make(
        {44, titleLabel_->frame().maxY(), pw - 44, ui::Font::systemFont(13).lineHeight()});
    accountIdLabel_->setFont(ui::Font::systemFont(12));
    accountIdLabel_->setTextColor(greyText());
    accountIdLabel_->setIdentifier("accountIdLabel");
    titleView_->addSubview(accountIdLabel_);

    closeButton_ = ui::Button::make(ui::ButtonType::Custom);
    closeButton_->setFrame({pw - 44, 0, 44, 44});
    closeButton_->setImage(ui::Image::named("iquor_close_new"), ui::ControlState::Normal);
    closeButton_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    closeButton_->setIdentifier("userCenterClose");
    closeButton_->addTarget(self, &UserCenterView::hiddenUserCenter, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(closeButton_);

    const double switchWidth = per375(m, (M == 480 || M == 568) ? 80 : 70);
    exchangebutton_ = ui::Button::make(ui::ButtonType::Custom);
    // Sits directly left of the close button: that one starts at 251, so a width of 70 puts this
    // one at 181.
    exchangebutton_->setFrame({closeButton_->frame().x() - switchWidth, 0, switchWidth, 44});
    exchangebutton_->setImage(ui::Image::named("iquor_exchange"), ui::ControlState::Normal);
    exchangebutton_->setImage(ui::Image::named("iquor_exchange"), ui::ControlState::Highlighted);
    exchangebutton_->setTitle(std::string(kSwitchTitle), ui::ControlState::Normal);
    exchangebutton_->setTitleColor(ui::Color::rgb(32, 116, 207), ui::ControlState::Normal);
    exchangebutton_->titleLabel()->setFont(ui::Font::systemFont(13));
    exchangebutton_->setIdentifier("userCenterSwitch");
    exchangebutton_->addTarget(self, &UserCenterView::exchangeAction, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(exchangebutton_);

    const double top = titleView_->frame().maxY();
    // R is the height of the strip with level and balance. With the bar ending at 44 and R = 37,
    // the 20-point icon is centred at y = 52.5.
    const double R = per375(m, 37);
    auto separator = [&](ui::Rect rect) {
        auto line = ui::View::make(rect);
        line->setBackgroundColor(separatorColor());
        baseView_->addSubview(line);
    };
    separator({0, top, pw, 1});

    const double iconX = per375(m, (M == 568 || M == 480) ? 14 : 16);
    auto levelIcon = ui::ImageView::make({iconX, top + (R - kIconSide) / 2, kIconSide, kIconSide});
    levelIcon->setImage(ui::Image::named("iquor_level"));
    levelIcon->setContentMode(ui::ContentMode::ScaleAspectFit);
    baseView_->addSubview(levelIcon);
    auto levelName = ui::Label::make();
    levelName->setFont(ui::Font::systemFont(10));
    levelName->setTextColor(greyText());
    levelName->setText(std::string(kLevelName));
    // The text has to be measured before placing it: its height aligns its bottom with the icon's,
    // and its width decides where the level badge starts.
    levelName->sizeToFit();
    const ui::Size nameSize = levelName->frame().size;
    levelName->setFrame({levelIcon->frame().maxX() + kGap, levelIcon->frame().maxY() - nameSize.height, nameSize.width,
                         nameSize.height});
    baseView_->addSubview(levelName);
    const double levelHeight = per375(m, 18);
    levelLabel_ = ui::Label::make(
        {levelName->frame().maxX(), levelName->frame().maxY() - levelHeight, kLevelWidth, levelHeight});
    levelLabel_->setFont(ui::Font::systemFont(12));
    levelLabel_->setTextColor(ui::Color::white());
    levelLabel_->setTextAlignment(ui::TextAlignment::Center);
    levelLabel_->setBackgroundColor(orange());
    levelLabel_->layer().cornerRadius = 3;
    levelLabel_->layer().masksToBounds = true;
    levelLabel_->setIdentifier("levelLabel");
    baseView_->addSubview(levelLabel_);

    separator({pw / 2, top, 1, R});

    // Repeats the level icon's inset from the middle of the panel, so both halves of the strip
    // line up.
    chargeSign_ = ui::ImageView::make({pw / 2 + iconX, levelIcon->frame().y(), kIconSide, kIconSide});
    chargeSign_->setImage(ui::Image::named("iquor_unit"));
    baseView_->addSubview(chargeSign_);
    const ui::Font balanceFont = ui::Font::systemFont(10);
    chargeLabel_ = ui::Label::make({chargeSign_->frame().maxX() + kGap, chargeSign_->frame().maxY() - balanceFont.lineHeight(),
                                    kBalanceWidth, balanceFont.lineHeight()});
    chargeLabel_->setFont(balanceFont);
    chargeLabel_->setTextColor(greyText());
    chargeLabel_->setNumberOfLines(2);
    chargeLabel_->setIdentifier("chargeLabel");
    baseView_->addSubview(chargeLabel_);

    separator({0, top + R, pw, 1});

    const double L = per375(m, 50), B = per375(m, 70), G = per375(m, 40), V = per375(m, 10);
    // Centres three columns of width L with two gaps G: 3 * 50 + 2 * 40 = 230, which leaves 32.5
    // on either side of 295.
    const double left = (pw - 3 * L - 2 * G) / 2;
    const double below = top + R + 1;
    // Centres the two button rows in the space under the strip: it starts at 82, the rows take 2 *
    // 70 + 10 = 150 of the remaining 163.8, so they begin near 88.9.
    const double rowsTop = below + (ph - below - (2 * B + V)) / 2;
    const double titleLeft = -per375(m, (m == 414 || M == 568 || M == 480) ? 55 : 50);
    // Paired with kPages by position, so reordering one means reordering the other, and the
    // indices in the show functions too.
    const std::array<void (UserCenterView::*)(), 6> actions{
        &UserCenterView::showUserCenterWebView, &UserCenterView::showGiftWebView,
        &UserCenterView::showForumWebView,      &UserCenterView::showHelpWebView,
        &UserCenterView::showActiveWebView,     &UserCenterView::showSignWebView,
    };
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        const Page& page = kPages[i];
        // Fills row by row, three to a row: i = 4 is column 1 of row 1, at x = 32.5 + 90 = 122.5
        // and 80 below the first row.
        const double x = left + static_cast<double>(i % 3) * (L + G);
        const double y = rowsTop + static_cast<double>(i / 3) * (B + V);
        auto button = ui::Button::make(ui::ButtonType::Custom);
        button->setFrame({x, y, L, B});
        const std::string image = "iquor_" + std::string(page.key);
        button->setImage(ui::Image::named(image), ui::ControlState::Normal);
        button->setImage(ui::Image::named(image + "_s"), ui::ControlState::Highlighted);
        button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        // The picture is moved up and the title down and to the left, so the title ends up under
        // the picture instead of beside it.
        button->setImageEdgeInsets({-per375(m, 20), 0, 0, 0});
        button->setTitleEdgeInsets({per375(m, 50), titleLeft, 0, 0});
        button->setTitle(std::string(page.buttonTitle), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(12));
        button->setIdentifier("userCenterPage_" + std::string(page.key));
        button->addTarget(self, actions[i], ui::ControlEvent::TouchUpInside);
        baseView_->addSubview(button);
        pageButtons_[i] = button;
    }
}

// ---- texts

std::string UserCenterView::balanceText(const fnd::Json* money)
{
    // A balance sent as text counts as no number and shows the zero balance, just like a missing
    // one. The number 12.5 is shown with two decimals, as 12.50.
    if (!money || !money->is_number())
        return std::string(kNoBalance);
    return fnd::format(kBalanceFormat, money->get<double>());
}

void UserCenterView::fillId(const fnd::Json* info)
{
    accountIdLabel_->setText(fnd::format(kIdFormat, textOf(info, "uid")));
}

void UserCenterView::fillLevel(const fnd::Json* info, bool nullAsZero)
{
    // A missing level either resets the badge to LV0 or leaves it as it was. showUserCenter asks
    // for the reset, so a previous account's level does not linger; refreshUserCenter keeps the
    // level on display.
    if (isNullAt(info, "level")) {
        if (nullAsZero)
            levelLabel_->setText(fnd::format(kLevelFormat, "0"));
        return;
    }
    levelLabel_->setText(fnd::format(kLevelFormat, textOf(info, "level")));
}

void UserCenterView::fillBalance(const fnd::Json* info)
{
    // Points into info rather than copying, so it is only good while info lives. It stays null
    // when there is no such key, which balanceText accepts.
    const fnd::Json* money = nullptr;
    if (info && info->is_object())
        if (const auto it = info->find("money"); it != info->end())
            money = &*it;
    const std::string text = balanceText(money);
    const ui::Font font = ui::Font::systemFont(10);
    ui::AttributedString shown(text, ui::TextAttributes{.font = font, .foregroundColor = greyText()});
    // The colour range counts UTF-16 units, not bytes. For a balance of 12.50 the text has 10
    // units, so the range starts at 4 and covers 6: the currency sign and the digits.
    const std::size_t units = fnd::utf16Length(text);
    // Without this test a shorter text would make the unsigned subtraction wrap to a huge length.
    if (units > kAmountStart)
        shown.addForegroundColor({kAmountStart, units - kAmountStart}, orange());
    chargeLabel_->setAttributedText(shown);

    // One or two lines, the bottom staying on the coin's.
    const double oneLine = font.lineHeight();
    const ui::Size size = NSStringSize::sizeWithFont(text, font, static_cast<float>(kBalanceWidth), 1000.0f,
                                                     ui::LineBreakMode::WordWrap);
    // Rounded to exactly one or two lines, matching the label's limit of two, however tall the
    // measured text is.
    const double height = size.height > oneLine ? 2 * oneLine : oneLine;
    const ui::Rect f = chargeLabel_->frame();
    // Measured up from the coin's bottom edge, so a second line grows upwards and does not reach
    // the separator below.
    chargeLabel_->setFrame({f.x(), chargeSign_->frame().maxY() - height, f.width(), height});
}

// ---- showing

void UserCenterView::showUserCenter()
{
    // The first show happens inside shareUserCenter, so this title has replaced the one from
    // createSubviews before a caller gets the panel.
    exchangebutton_->setTitle(std::string(kSignOutTitle), ui::ControlState::Normal);
    const ui::Rect screen = ui::Screen::main().bounds();
    const ui::Rect f = frame();
    // Centres the panel again in the current screen bounds, but keeps the size it was created
    // with.
    setFrame({(screen.width() - f.width()) / 2, (screen.height() - f.height()) / 2, f.width(), f.height()});
    // Shares the object instead of copying it; a later setUserinfo replaces userinfo_ and does not
    // alter what is shown here.
    iquorUserInfo_ = userinfo_;
    fillId(iquorUserInfo_.get());
    fillLevel(iquorUserInfo_.get(), true);
    fillBalance(iquorUserInfo_.get());

    auto parent = parentVC();
    // The labels are already up to date here; without a live parent the panel is just not put on
    // screen.
    if (!parent)
        return;
    auto host = parent->view();
    if (superview() == host)
        removeFromSuperview();
    host->addSubview(sharedAs<UserCenterView>());
    auto mask = ZTMasksView::shareMasksView();
    mask->takeOffKeyWindow();
    host->addSubview(mask);
    // The mask was added last and would cover the panel, so the panel is raised above it again.
    host->bringSubviewToFront(this);
}

void UserCenterView::refreshUserCenter()
{
    fillId(iquorUserInfo_.get());
    fillLevel(iquorUserInfo_.get(), false);
    iquorUserInfo_ = userinfo_;
    fillBalance(iquorUserInfo_.get());
}

void UserCenterView::hiddenUserCenter()
{
    // This takes the panel off the screen without destroying it: the static in shareUserCenter
    // still owns it, labels and owner settings included. The mask is a separate view in the same
    // host and has to be removed on its own.
    removeFromSuperview();
    ZTMasksView::shareMasksView()->removeFromSuperview();
}

void UserCenterView::exchangeAction()
{
    // Without a block the button does nothing. The panel is not hidden here, so an owner that
    // wants it gone must call hiddenUserCenter.
    if (logoutBlock_)
        logoutBlock_();
}

// ---- pages

std::string UserCenterView::pageURL(const Page& page)
{
    // The forum has its own address and gets none of the query parameters below.
    if (page.path.empty())
        return ZTConfig::forumWebURL();
    // Nothing is put between site and path, so the separating slash has to come from
    // accountWebURL. The key is percent-encoded because a character such as & would otherwise end
    // the parameter early.
    return ZTConfig::accountWebURL() + std::string(page.path) + "?client_id=" +
           fnd::percentEncodeComponent(ZTConfig::applicationKey()) + "&pack_key=" + std::string(kPackKey) +
           "&from=" + std::string(kFrom);
}

std::vector<std::pair<std::string, std::string>> UserCenterView::pageHeaders()
{
    // The token goes in a header of the page's first load only, never in its
    // address, where histories, logs and referrers would keep it.
    const auto user = User::defauleUser()->unarchiverUserInfo();
    // A user without a token, or with an empty one, gets no header at all rather than a bare
    // "Bearer ".
    if (!user || !user->userToken || user->userToken->empty())
        return {};
    return {{"Authorization", "Bearer " + *user->userToken}};
}

void UserCenterView::openPage(std::size_t index)
{
    auto parent = parentVC();
    auto nav = parent ? parent->navigationController() : nullptr;
    // The index is checked before kPages is read, and a parent outside a navigation controller has
    // nowhere to push the page.
    if (!nav || index >= kPages.size())
        return;
    const Page& page = kPages[index];
    auto screen = Storyboards::instantiate(Storyboards::kConcept, kWebIdentifier);
    // The screen comes from a storyboard as a general type, so the web settings apply only if it
    // really is the web screen. They are made before the push, so the address and headers are in
    // place when the screen is presented.
    if (auto web = std::dynamic_pointer_cast<ZTWebViewController>(screen)) {
        web->setIsConcept(true);
        web->setUrlString(pageURL(page));
        web->setTitleStr(std::string(page.pageTitle));
        web->setShowLoadingView(true);
        web->setRequestHeaders(pageHeaders());
    }
    nav->pushViewController(screen, true);
}

std::string UserCenterView::bindJavaScript()
{
    return "var bind = {"
           "doFinish: function() { alert(3214); },"
           "onResetPwdSuccess: function() { window.location.href = 'ios://onResetPwdSuccess'; }"
           "};";
}
