/*
 * Builds a container screen with a dark menu at the bottom and a tab bar controller's view on top
 * of it. Loading adds the header and the table first and the tabs last, so the tabs hide the menu
 * until their view is moved or transformed. Table rows and the avatar share one row switch, which
 * puts the tabs back in place before it pushes a screen. The header is filled from the sign-in
 * state and the bound account, at load and at each login status notification. The root view owns
 * the menu's subviews; the controller holds them weakly.
 */
#include "app/shell/ZTSiedslipViewController.h"

#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/InfoCenter.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/Storyboards.h"
#include "app/shell/TabBarViewController.h"
#include "app/shell/categories/UIView+ZTAddation.h"
#include "app/shell/placeholders/TabPlaceholders.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <functional>

namespace {

struct MenuRow {
    const char* title;
    const char* image;
};

// A row's position here is the number that openRow switches on, so reordering or inserting rows
// means changing that switch as well.
constexpr MenuRow kRows[] = {
    {"个人信息", "个人信息"},
    {"最新资讯", "最新资讯"},
    {"我的商城", "我的商城"},
    {"设置", "setting"},
};

// The menu's own look: a dark ground, the avatar high in the uncovered strip,
// the nickname under it and the rows below.
constexpr double kAvatarTop = 96;
constexpr double kNickGap = 12;
constexpr double kNickHeight = 22;
constexpr double kTableTop = 250;
constexpr double kTableLeft = 40;
ui::Color menuBackground() { return ui::Color::rgb(43, 48, 56); }

// The root view: its layout pass is the container's.
class MenuRootView : public ui::View {
public:
    using View::View;
    // May stay empty, in which case only the base layout runs.
    std::function<void()> onLayout;
    void layoutSubviews() override
    {
        // The base pass goes first, so the frames set by the callback are the ones that stay.
        View::layoutSubviews();
        if (onLayout)
            onLayout();
    }
};

// Nothing is cached here, so each caller gets the state at the moment it asks.
bool isSignedIn() { return User::defauleUser()->unarchiverUserInfo()->isLogin(); }

// The shared sign-in screen: back to the root while it lives there, pushed otherwise.
void showSignIn(ui::NavigationController& nav)
{
    auto login = CodeScreens::make(ScreenPlaceholders::kSignIn);
    // A screen with a parent is already in a controller tree, so it is not pushed again; the stack
    // unwinds to its root instead.
    if (login->parentViewController())
        nav.popToRootViewController(true);
    else
        nav.pushViewController(login, true);
}

double screenWidth() { return ui::Screen::main().bounds().width(); }

// The width the slid tab bar leaves uncovered: the slide plus the margin the
// shrink opens on its left.
double uncoveredWidth()
{
    const double w = screenWidth();
    // Shrinking about the centre frees half of the lost width on each side, hence the division by
    // 2. At w = 400 with, say, a ratio of 0.6 and a scale of 0.8, this is 240 + 40 = 280.
    return w * BaseViewController::kSlideRatio + w * (1 - BaseViewController::kSlideScale) / 2;
}

} // namespace

ZTSiedslipViewController::ZTSiedslipViewController() = default;

ZTSiedslipViewController::~ZTSiedslipViewController()
{
    // The load's callback refers only to the button, so nothing else ends a running load when the
    // controller goes away.
    if (avatarLoad_)
        avatarLoad_->cancel();
}

void ZTSiedslipViewController::loadView()
{
    auto root = std::make_shared<MenuRootView>(ui::Screen::main().bounds());
    // The controller owns the root view and the view owns the callback, so a strong capture would
    // close a cycle and neither would be freed.
    std::weak_ptr<ZTSiedslipViewController> weak = sharedAs<ZTSiedslipViewController>();
    root->onLayout = [weak] {
        if (auto self = weak.lock())
            self->layoutContent();
    };
    setView(root);
}

void ZTSiedslipViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    view()->setBackgroundColor(menuBackground());
    buildMenu();

    tabs_ = std::make_shared<TabBarViewController>();
    // The parent is set before the child's view is added, and the child is told last that the move
    // is complete.
    addChildViewController(tabs_);
    view()->addSubview(tabs_->view());
    tabs_->didMoveToParentViewController(this);

    // The data source counts and indexes these two vectors, so they are filled in pairs and before
    // the table reloads.
    for (const auto& row : kRows) {
        userDataName_.emplace_back(row.title);
        userDataImage_.emplace_back(row.image);
    }
    if (auto table = userInfoTableView())
        table->reloadData();

    refreshHeaderContent();
    // Weak, so that the registration does not keep the controller alive. The handler ignores the
    // notification's content and reads the session again.
    std::weak_ptr<ZTSiedslipViewController> weak = sharedAs<ZTSiedslipViewController>();
    loginObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(InfoCenter::kLoginStatusChangedNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->refreshHeaderContent();
        });
    // A layout pass before the rows were filled would have given the table no height; this one
    // sees all of them.
    layoutContent();
}

void ZTSiedslipViewController::buildMenu()
{
    auto root = view();
    const double w = screenWidth();
    const double strip = uncoveredWidth();
    // Puts the avatar's centre in the middle of the uncovered strip.
    headBtnConstraint_ = -(w - strip) / 2;

    auto head = ui::Button::make(ui::ButtonType::Custom);
    head->setIdentifier("headBtn");
    // With w = 400 and a strip of 280 the offset is -60, so the avatar's centre lies at 140, half
    // the strip, and its left edge at 105.
    head->setFrame({w / 2 + headBtnConstraint_ - kAvatarSize / 2, kAvatarTop, kAvatarSize, kAvatarSize});
    auto avatarView = head->imageView();
    // Half the width of a 70-point square is 35, which rounds it into a circle.
    avatarView->layer().cornerRadius = head->frame().width() / 2;
    avatarView->setClipsToBounds(true);
    head->layer().cornerRadius = kAvatarSize / 2;
    head->setClipsToBounds(true);
    head->addTarget(sharedAs<ZTSiedslipViewController>(), &ZTSiedslipViewController::avatarClickAction,
                    ui::ControlEvent::TouchUpInside);
    root->addSubview(head);
    headBtn_ = head;

    // The top is 96 + 70 + 12 = 178, so the label ends at 200, 50 points above the table. It is as
    // wide as the strip, which puts its centred text under the avatar.
    auto nick = ui::Label::make({0, kAvatarTop + kAvatarSize + kNickGap, strip, kNickHeight});
    nick->setTextAlignment(ui::TextAlignment::Center);
    nick->setTextColor(ui::Color::white());
    nick->setFont(ui::Font::systemFont(16));
    nick->setIdentifier("nickNameLabel");
    root->addSubview(nick);
    nickNameLabel_ = nick;

    // The height stays 0 until layoutContent, because the rows are not known yet.
    auto table = ui::TableView::make({kTableLeft, kTableTop, strip - kTableLeft, 0});
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(false);
    table->setIdentifier("userInfoTableView");
    table->setDataSource(sharedAs<ZTSiedslipViewController>());
    table->setDelegate(sharedAs<ZTSiedslipViewController>());
    root->addSubview(table);
    userInfoTableView_ = table;
}

// Runs from the root view's layout pass and at the end of viewDidLoad, so it must cope with a
// window, table or tab view that is not there yet. Four rows of 46 points make the table 184 high.
void ZTSiedslipViewController::layoutContent()
{
    if (auto window = ui::Application::shared().keyWindow())
        view()->setFrame(window->frame());
    if (auto table = userInfoTableView())
        ZTAddation::setHeight(*table, static_cast<double>(userDataName_.size()) * kRowHeight);
    // A pass while the menu is open must not undo the slide.
    if (tabs_ && tabs_->isViewLoaded() && tabs_->view()->transform().isIdentity())
        tabs_->view()->setFrame(ui::Screen::main().bounds());
}

// Signed out, the header shows the default picture and a fixed nickname. Signed in, the nickname
// is set at once, while the picture is the default one or comes later from the load.
void ZTSiedslipViewController::refreshHeaderContent()
{
    auto head = headBtn();
    auto nick = nickNameLabel();
    if (!head || !nick)
        return;
    // Cancelled before any branch is taken: a late picture of the previous account would otherwise
    // replace what is set below.
    if (avatarLoad_) {
        avatarLoad_->cancel();
        avatarLoad_.reset();
    }
    if (!isSignedIn()) {
        head->setImage(ui::Image::named(kDefaultAvatarImage), ui::ControlState::Normal);
        nick->setText(std::string(kSignedOutNick));
        return;
    }

    // An empty entity stands in for a missing one, so the lines below need no null checks.
    auto account = gBindedUser.entity();
    if (!account)
        account = std::make_shared<ZTAccountEntity>();
    std::optional<std::string> url;
    if (account->avatar)
        url = account->avatar->getImageURLFitSize({kAvatarFetchSize, kAvatarFetchSize});
    if (url && !url->empty()) {
        // The header keeps what it shows until the picture arrives; one that
        // cannot be fetched leaves the button without an image.
        std::weak_ptr<ui::Button> weakHead = head;
        // A picture larger than the size asked of the server is decoded to
        // cover that size, not whole: a camera photo would hold tens of MB.
        const double pixels = kAvatarFetchSize * ui::Screen::main().scale();
        // The operation is kept so that the next refresh or the destructor can cancel it. On a
        // screen of scale 3 the decoding size is 120 x 3 = 360 pixels a side.
        avatarLoad_ = kit::ImageManager::shared().loadImage(
            *url, kit::ImageOptions::RetryFailed,
            [weakHead](const ui::Image& image, const std::optional<fnd::Error>&, kit::ImageCacheType,
                       const std::string&) {
                if (auto button = weakHead.lock())
                    button->setImage(image, ui::ControlState::Normal);
            },
            [pixels](ui::Size) { return std::optional<ui::Size>(ui::Size{pixels, pixels}); });
    } else {
        head->setImage(ui::Image::named(kDefaultAvatarImage), ui::ControlState::Normal);
    }
    nick->setText(account->nick.value_or(""));
}

int ZTSiedslipViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(userDataName_.size()); }

std::shared_ptr<ui::TableViewCell> ZTSiedslipViewController::cellForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Made anew at each request, so no state from another row has to be reset.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
    const auto row = static_cast<std::size_t>(indexPath.row);
    // at() throws for a row outside the vectors; numberOfRows keeps the table within them.
    cell->imageView()->setImage(ui::Image::named(userDataImage_.at(row)));
    auto title = cell->textLabel();
    title->setText(userDataName_.at(row));
    title->setTextColor(ui::Color::white());
    title->setFont(ui::Font::systemFont(kTitleFontSize));
    cell->setBackgroundColor(ui::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void ZTSiedslipViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) { openRow(indexPath.row); }

void ZTSiedslipViewController::avatarClickAction() { openRow(0); }

void ZTSiedslipViewController::openRow(int row)
{
    // Comes before the checks, so the menu closes even without a navigation controller or for an
    // unknown row.
    hiddleInfoCenter();
    auto nav = navigationController();
    if (!nav)
        return;
    switch (row) {
    case 0:
        // Only this row looks at the session; rows 1 to 3 push their screens either way.
        if (isSignedIn())
            showUserCenterVC();
        else
            showSignIn(*nav);
        break;
    case 1:
        nav->pushViewController(Storyboards::instantiate(Storyboards::kNew, TabPlaceholders::kNewsFeed), true);
        break;
    case 2:
        nav->pushViewController(CodeScreens::make(kMyMallClass), true);
        break;
    case 3:
        nav->pushViewController(Storyboards::instantiate(Storyboards::kHome, TabPlaceholders::kSetting), true);
        break;
    default:
        break;
    }
}

// Does not check the sign-in itself; openRow does so before calling it.
void ZTSiedslipViewController::showUserCenterVC()
{
    if (auto nav = navigationController())
        nav->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, kUserCenterIdentifier), true);
}

// Resets the shared menu flag as well as the view, so the two agree. With the menu already closed
// it ends in the same state, but the notification is still posted.
void ZTSiedslipViewController::hiddleInfoCenter()
{
    fnd::NotificationCenter::defaultCenter().post(InfoCenter::kChangeItemImageNotification);
    InfoCenter::defaultsInfoCenter().setIsLeftMenuShow(false);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    if (!tabs_)
        return;
    auto moved = tabs_->view();
    moved->setUserInteractionEnabled(true);
    // A transform does not change a view's centre, so both are restored. The identity transform
    // also lets layoutContent set the tabs' frame again.
    moved->setCenter(view()->center());
    moved->setTransform(ui::Transform::identity());
}

void ZTSiedslipViewController::touchesBegan(const ui::TouchSet&, const ui::Event&)
{
    std::weak_ptr<ZTSiedslipViewController> weak = sharedAs<ZTSiedslipViewController>();
    // The same close as for a chosen row, but inside an animation block, so the tabs glide back
    // instead of jumping.
    ui::View::animate(kCloseDuration, [weak] {
        if (auto self = weak.lock())
            self->hiddleInfoCenter();
    });
}
