/*
 * Runs the partner home page: a member header, three content blocks and a grid of games.
 * viewDidLoad wires the views and starts a session check; tokenChecked then fetches the blocks in
 * every case, and the games once the token is valid or a silent sign-in succeeds. Game data
 * returns through the client's softwareDataChanged callback to observeValueForKeyPath, which
 * resizes and reloads the grid from the page model that the grid callbacks also read. Asynchronous
 * callbacks hold the page weakly, so an answer arriving after it is gone does nothing.
 */
#include "app/partner/home/HomeViewController.h"

#include "app/account/AccountModel.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/ZTNickChangeViewController.h"
#include "app/account/ZTUserCenterViewController.h"
#include "app/community/ZTColumnViewController.h"
#include "app/messages/ZTNoticeViewController.h"
#include "app/partner/PartnerBar.h"
#include "app/partner/ZTGameInfoViewController.h"
#include "app/partner/home/HomeScreenClass.h"
#include "app/partner/home/ZTCollectionViewCell.h"
#include "app/partner/home/ZTHomeBaseView.h"
#include "app/partner/home/ZTHomeItem.h"
#include "app/partner/home/ZTHomePageModel.h"
#include "app/partner/home/ZTStoreProductViewController.h"
#include "app/partner/news/ZTNewsFeedViewController.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTHomePageClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/Tools.h"
#include "app/store/home/ZTStoreViewController.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberReading.h"
#include "platform/foundation/Regex.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebImage.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A reply's value as the text "%@" makes of it ("" for none).
std::string textOf(const fnd::Json& object, const char* key)
{
    // Items inside a reply may be of another type; those read as empty text instead of failing in
    // find.
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    // A missing key and a value without a scalar description both give "", so callers cannot tell
    // them apart.
    return it == object.end() ? std::string() : fnd::scalarDescription(*it).value_or("");
}

bool isBareScheme(std::string_view text)
{
    // The cast matters: isalpha is undefined for a negative char, which a byte of 0x80 or above
    // can be.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The 0x80 bound keeps out bytes that some locales class as letters. The scan covers the
        // first character again, so the bound holds for it too.
        return u < 0x80 && (std::isalnum(u) || c == '+' || c == '.' || c == '-');
    });
}

} // namespace

HomeViewController::HomeViewController() = default;
HomeViewController::~HomeViewController() = default;

// ---- geometry

int HomeViewController::gridColumns() { return HomeScreenClass::isWide() ? 4 : 3; }

// The width is the screen's divided by the column count, and the height is half of what remains
// after 128 points and the header. With a header height of 200, a 320 by 568 screen gives about
// 106.7 by 120; a 414 by 736 screen has four columns and gives 103.5 by 204 - 40 = 164.
ui::Size HomeViewController::gridItemSize()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    const float W = static_cast<float>(screen.width());
    const float H = static_cast<float>(screen.height());
    const float T = static_cast<float>(ZTHomeBaseView::headerHeight());
    const bool four = gridColumns() == 4;
    const float width = four ? W * 0.25f : W / 3;
    float height = (H - 128 - T) * 0.5f;
    if (four)
        height -= 40;
    return {width, height};
}

// Rounds up to whole rows: 7 games in 3 columns give (7 + 2) / 3 = 3 rows, and 6 give 8 / 3 = 2.
// No games, or a negative count, give 0 rows and a height of 0.
double HomeViewController::gridHeight(int count)
{
    const int columns = gridColumns();
    const int rows = (std::max(count, 0) + columns - 1) / columns;
    return gridItemSize().height * rows;
}

std::optional<std::string> HomeViewController::gameAddress(std::string_view scheme)
{
    if (!isBareScheme(scheme))
        return std::nullopt;
    const std::string lower = fnd::asciiLowercase(scheme);
    for (std::string_view refused : kRefusedSchemes)
        if (lower == refused)
            return std::nullopt;
    return std::string(scheme) + "://";
}

// ---- load

void HomeViewController::createUI()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    const double W = screen.width();
    view()->setBackgroundColor(ZTHomeBaseView::backColor());

    // The content starts where the bar ends, so the two do not overlap.
    homeBaseView_ = std::make_shared<ZTHomeBaseView>(ui::Rect{0, kBarHeight, W, screen.height() - kBarHeight});
    view()->addSubview(homeBaseView_);

    barView_ = ui::View::make({0, 0, W, kBarHeight});
    barView_->setBackgroundColor(PartnerBar::color());
    // The title leaves two 44-point button slots on each side; on a 320-point width it is 320 -
    // 176 = 144 points wide.
    titleLabel_ = ui::Label::make({88, 20, W - 176, 44});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    barView_->addSubview(titleLabel_);
    btnNotice_ = ui::Button::make({W - 88, 20, 44, 44});
    btnNotice_->setIdentifier("homeNotice");
    btnNotice_->setImage(ui::Image::named(kNoticeImage), ui::ControlState::Normal);
    barView_->addSubview(btnNotice_);
    searchBtn_ = ui::Button::make({W - 44, 20, 44, 44});
    searchBtn_->setIdentifier("homeSearch");
    searchBtn_->setTitle(std::string(kSearchTitle), ui::ControlState::Normal);
    searchBtn_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    searchBtn_->titleLabel()->setFont(ui::Font::systemFont(14));
    barView_->addSubview(searchBtn_);
    // Buttons of the scene that the page gives neither a look nor an action.
    newsFeedBtn_ = ui::Button::make({0, 20, 44, 44});
    conceptBtn_ = ui::Button::make({44, 20, 44, 44});
    for (const auto& unused : {newsFeedBtn_, conceptBtn_}) {
        unused->setHidden(true);
        barView_->addSubview(unused);
    }
    view()->addSubview(barView_);
}

void HomeViewController::viewDidLoad()
{
    // initUI uses homeBaseView_, titleLabel_ and btnNotice_ without null checks, so createUI must
    // have run by the time this call returns.
    BaseViewController::viewDidLoad();
    initUI();
    std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
    // This observer is kept apart from shownObservers_, which is emptied whenever the page
    // disappears. A sign-in made on another screen therefore still updates the header here.
    loginObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTNewLoginViewController::kLoginStatusChangedNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->refreshHeaderContent();
        });
    // Set before checkSession, because a check that answers at once may already request the games,
    // and their arrival is announced through this callback.
    pageModel().homePageClient()->softwareDataChanged = [weak] {
        if (auto self = weak.lock())
            self->observeValueForKeyPath(self->pageModel().addObserverKeyPath());
    };
    // tokenChecked takes this message down on its early returns; when it tries a silent sign-in,
    // silentSignInReported does so.
    Tools::showHudWithMessage(std::nullopt);
    // Until the check answers, the signed-out look (set first: an offline
    // check answers at once).
    homeBaseView_->avatarImageView()->setImage(ui::Image::named(kDefaultHeadImage));
    homeBaseView_->usernameLabel()->setText(std::string(kSignInText));
    homeBaseView_->relayout();
    checkSession();
}

void HomeViewController::initUI()
{
    auto self = sharedAs<HomeViewController>();
    std::weak_ptr<HomeViewController> weak = self;
    // The header's block holds the page weakly, since the page owns the scroll view that the
    // header is attached to.
    auto header = kit::RefreshHeader::make();
    // A pull-down asks for the blocks and the games again.
    header->setRefreshingBlock([weak] {
        // The locked pointer keeps the page alive through both requests. The reply to loadItems,
        // good or bad, ends the refresh; the games request has no such callback here and relies on
        // the notifications observed in viewWillAppear.
        if (auto page = weak.lock()) {
            page->loadItems();
            page->getHomeData();
        }
    });
    header->stateLabel()->setTextColor(ui::Color::white());
    header->stateLabel()->setFont(ui::Font::systemFont(kRefreshStateFontSize));
    header->lastUpdatedTimeLabel()->setTextColor(ui::Color::white());
    header->lastUpdatedTimeLabel()->setFont(ui::Font::systemFont(kRefreshTimeFontSize));
    header->activityIndicatorView()->setStyle(ui::ActivityIndicatorStyle::White);
    homeBaseView_->scrollView()->setAlwaysBounceVertical(true);
    kit::setRefreshHeader(*homeBaseView_->scrollView(), header);

    addTap(*homeBaseView_->avatarImageView(), &HomeViewController::quitLoginAction);
    addTap(*homeBaseView_->usernameLabel(), &HomeViewController::quitLoginAction);
    homeBaseView_->usernameLabel()->setText(User::defauleUser()->unarchiverUserInfo()->userNick.value_or(""));

    auto grid = homeBaseView_->collectionView();
    // The cell class is registered before the data source is set, so a dequeue finds it from the
    // first request on.
    grid->registerCell(std::string(ZTCollectionViewCell::kReuseIdentifier),
                       [] { return std::make_shared<ZTCollectionViewCell>(); });
    grid->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    grid->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));

    titleLabel_->setText(std::string(kTitle));
    titleLabel_->setFont(ui::Font::boldSystemFont(kTitleFontSize));
    titleLabel_->setTextColor(ui::Color::white());

    addTap(*homeBaseView_->bbsItem(), &HomeViewController::dashBoardClick);
    addTap(*homeBaseView_->conceptItem(), &HomeViewController::conceptClick);
    addTap(*homeBaseView_->newsfeedItem(), &HomeViewController::newsfeedClick);
    btnNotice_->addTarget(self, &HomeViewController::noticeClick, ui::ControlEvent::TouchUpInside);
    // Runs last because it settles which bar buttons show and lays the header out with the texts
    // set above.
    refreshHeaderContent();
}

// Makes a view answer taps with one of the page's methods. The page owns the view, the view its
// recognizer and the recognizer this action, so a strong capture would form a cycle and the page
// would never be freed.
void HomeViewController::addTap(ui::View& view, void (HomeViewController::*action)())
{
    std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction([weak, action](ui::GestureRecognizer& recognizer) {
        // Acts on the completed tap only, so other states of the same gesture cannot push a second
        // screen.
        if (recognizer.state() != ui::GestureState::Ended)
            return;
        if (auto self = weak.lock())
            ((*self).*action)();
    });
    // Switched on here so that callers may pass views that do not take touches yet, such as images
    // and labels.
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(tap);
}

// Created on first use, because the grid may ask for its item count as soon as initUI sets the
// data source, before viewDidLoad touches the model itself. The reference stays valid while the
// page lives.
ZTHomePageModel& HomeViewController::pageModel()
{
    if (!pageModel_)
        pageModel_ = std::make_unique<ZTHomePageModel>();
    return *pageModel_;
}

// ---- session

bool HomeViewController::isSignedIn() { return User::defauleUser()->unarchiverUserInfo()->isLogin(); }

void HomeViewController::checkSession()
{
    std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
    // false has two meanings here, a rejected token and a check that got no answer; tokenChecked
    // separates them by reachability.
    AccountModel::isEffectiveForUserTokenSuccessBlock([weak](bool valid) {
        if (auto self = weak.lock())
            self->tokenChecked(valid);
    });
}

// Has four outcomes: a valid token loads the games; unreachable servers leave the member signed in
// without requesting games; a rejected token without saved credentials ends signed out; with saved
// credentials it goes on to a silent sign-in.
void HomeViewController::tokenChecked(bool valid)
{
    // The blocks are requested whatever the outcome, so a signed-out visitor gets them too.
    loadItems();
    if (valid) {
        Tools::hideHudMessage();
        refreshHeaderContent();
        isChangeView_ = false;
        getHomeData();
        return;
    }
    // A check that could not reach the servers says nothing of the token:
    // the member stays signed in.
    if (net::Reachability::statusForHost(ZTConfig::reachabilityHost()) != net::Reachability::Status::Reachable) {
        refreshHeaderContent();
        Tools::hideHudMessage();
        return;
    }
    // The stored user must be cleared before the header is refreshed, since refreshHeaderContent
    // reads the sign-in state from it.
    User::cleanUserInfo();
    refreshHeaderContent();
    const auto userName = ZTSavedCredentials::userName();
    const auto password = ZTSavedCredentials::password();
    // A sign-in needs both values; if either is absent or empty, no attempt is made and the page
    // stays signed out.
    if (!userName || userName->empty() || !password || password->empty()) {
        Tools::hideHudMessage();
        return;
    }
    std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
    // The loading message stays up during this request, and silentSignInReported hides it on
    // success and failure alike.
    AccountModel::loginNoMasksByPhoneNumber(*userName, *password, sharedAs<HomeViewController>(),
                                            [weak](bool signedIn) {
                                                if (auto self = weak.lock())
                                                    self->silentSignInReported(signedIn);
                                            });
}

// The header is rebuilt for both results: a success replaces the signed-out look that tokenChecked
// set, and a failure keeps it. Only a success requests the games.
void HomeViewController::silentSignInReported(bool signedIn)
{
    refreshHeaderContent();
    isChangeView_ = false;
    Tools::hideHudMessage();
    if (signedIn)
        getHomeData();
}

// Brings the avatar, the nickname and the two bar buttons in line with the stored user. It can run
// at any time and repeatedly, because it sets each of them in both the signed-in and the
// signed-out state.
void HomeViewController::refreshHeaderContent()
{
    if (!homeBaseView_)
        return;
    auto& avatar = *homeBaseView_->avatarImageView();
    auto& nick = *homeBaseView_->usernameLabel();
    const auto user = User::defauleUser()->unarchiverUserInfo();
    const bool signedIn = user->isLogin();
    if (signedIn) {
        // The community record and its avatar are both optional. If either is missing, url stays
        // empty and the default head image is all the call is given.
        const auto account = gBindedUser.entity();
        std::optional<std::string> url;
        if (account && account->avatar)
            url = account->avatar->getImageURLFitSize({kAvatarFetchSize, kAvatarFetchSize});
        kit::setImageWithURL(avatar, url, ui::Image::named(kDefaultHeadImage));
        // Without the community record (offline), the session's own nickname.
        nick.setText(account && account->nick ? *account->nick : user->userNick.value_or(""));
    } else {
        kit::setImageWithURL(avatar, std::nullopt, ui::Image::named(kDefaultHeadImage));
        nick.setText(std::string(kSignInText));
    }
    btnNotice_->setHidden(!signedIn);
    searchBtn_->setHidden(!signedIn);
    // Laid out last, as the nickname's text has just changed.
    homeBaseView_->relayout();
}

// ---- blocks

void HomeViewController::loadItems()
{
    std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
    // Both outcomes end the pull-down. A reply that refreshItems rejects also gets there, because
    // refreshItems simply returns.
    ZTHomePageClient::cmsRequestForItemsSuccess(
        [weak](const fnd::Json& reply) {
            if (auto self = weak.lock()) {
                self->refreshItems(reply);
                self->endRefresh();
            }
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefresh();
        });
}

// Fills the three blocks from the reply, or leaves them as they were: the status and the item
// count are checked before the first block is touched, so a bad reply cannot leave a half-updated
// row.
void HomeViewController::refreshItems(const fnd::Json& reply)
{
    // The status is compared through its text, so 200 is accepted both as a number and as the
    // string "200".
    if (!reply.is_object() || fnd::intValue(textOf(reply, "errno")) != 200)
        return;
    auto data = reply.find("data");
    // Entries beyond kBannerItems are ignored; fewer reject the whole reply, which also keeps the
    // indexing below in range.
    if (data == reply.end() || !data->is_array() || data->size() < kBannerItems)
        return;
    // The order decides which entry goes where: entry 0 to bbsItem, 1 to conceptItem, 2 to
    // newsfeedItem.
    const std::array<std::shared_ptr<ZTHomeItem>, kBannerItems> blocks = {
        homeBaseView_->bbsItem(), homeBaseView_->conceptItem(), homeBaseView_->newsfeedItem()};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const fnd::Json& item = (*data)[i];
        blocks[i]->setContentImage(ZTConfig::contentAddress(textOf(item, "thumb")));
        blocks[i]->setDetailText(textOf(item, "title"));
    }
    homeBaseView_->relayout();
}

// Several events can end the same pull-down, so this is called without checking whether a refresh
// is running.
void HomeViewController::endRefresh()
{
    if (!homeBaseView_)
        return;
    if (auto header = kit::refreshHeader(*homeBaseView_->scrollView()))
        header->endRefreshing();
}

// ---- games

void HomeViewController::getHomeData() { pageModel().requestForSoftwareData(); }

// The model's change reaches both the notice icon and the grid. Other key paths are ignored.
void HomeViewController::observeValueForKeyPath(std::string_view keyPath)
{
    if (keyPath != pageModel().addObserverKeyPath())
        return;
    btnNotice_->setImage(ui::Image::named(pageModel().isHaveNotice() ? kNoticeWaitingImage : kNoticeImage),
                         ui::ControlState::Normal);
    reloadGrid();
}

// The grid is made tall enough for all its rows: 7 games in 3 columns take three item heights. The
// height is set from the same model count that numberOfItems reports, so the two must go on using
// one source.
void HomeViewController::reloadGrid()
{
    auto grid = homeBaseView_->collectionView();
    homeBaseView_->setGridHeight(gridHeight(pageModel().numberOfItemsInSection(0)));
    grid->reloadData();
}

// The scheme is checked first; a refused or malformed one counts as not installed and the system
// is not asked.
bool HomeViewController::canOpenAppwithUrlScheme(std::string_view scheme) const
{
    const auto address = gameAddress(scheme);
    return address && ui::Application::shared().canOpenURL(*address);
}

// Goes through gameAddress again rather than relying on the caller's check, so a refused scheme
// opens nothing here either.
void HomeViewController::openGame(std::string_view scheme)
{
    if (const auto address = gameAddress(scheme))
        ui::Application::shared().openURL(*address);
}

void HomeViewController::openStore(const std::string& appId)
{
    // An empty sheet would tell the member nothing.
    if (appId.empty()) {
        QX::showSuccess(kNoDownloadText, view());
        return;
    }
    auto nav = navigationController();
    if (!nav)
        return;
    // The member keeps the sheet alive after this method returns; the next opening replaces it.
    store_ = std::make_shared<ZTStoreProductViewController>();
    store_->view()->setBackgroundColor(ZTStoreProductViewController::backColor());
    store_->setDelegate(std::static_pointer_cast<kit::StoreProductViewControllerDelegate>(
        sharedAs<HomeViewController>()));
    // Without a key window the sheet keeps the frame it has.
    if (auto key = ui::Application::shared().keyWindow())
        store_->view()->setFrame(key->bounds());
    // The sheet is presented before its product is requested, so the member sees it without
    // waiting for the store's answer.
    nav->presentViewController(store_, true);
    // A failed load is only logged. Nothing here closes the sheet; that waits for
    // productViewControllerDidFinish.
    store_->loadProductWithParameters({{std::string(kit::kStoreItemIdentifierKey), appId}},
                                      [](bool, const std::optional<fnd::Error>& error) {
                                          if (error)
                                              fnd::logInfo(kStoreFailedLog);
                                      });
}

void HomeViewController::productViewControllerDidFinish(kit::StoreProductViewController& sheet)
{
    sheet.dismissViewController(true);
}

int HomeViewController::numberOfItems(ui::CollectionView&, int section)
{
    return pageModel().numberOfItemsInSection(section);
}

// One size for all cells: gridHeight multiplies this same height by the row count, so cells of
// differing heights would no longer fit the grid.
std::optional<ui::Size> HomeViewController::sizeForItem(ui::CollectionView&, const ui::IndexPath&)
{
    return gridItemSize();
}

// Fills a reused or new cell from the model. Cells are reused, so each branch sets the mask
// outright; a branch that skipped it would show the state of the game the cell held before.
std::shared_ptr<ui::CollectionViewCell> HomeViewController::cellForItem(ui::CollectionView& collection,
                                                                       const ui::IndexPath& indexPath)
{
    auto cell = collection.dequeueReusableCellAs<ZTCollectionViewCell>(
        std::string(ZTCollectionViewCell::kReuseIdentifier), indexPath);
    if (!cell)
        return std::make_shared<ui::CollectionViewCell>();
    auto& model = pageModel();
    cell->setBackgroundColor(ZTHomeBaseView::backColor());
    kit::setImageWithURL(*cell->iconImageView(), model.cellGameImagePathAtIndexPath(indexPath),
                         ui::Image::named(ZTCollectionViewCell::kPlaceholderIcon));
    // The status is tested before the scheme, in the same order as in didSelectItem, so the mask
    // matches what a tap will do: "0" leads to the info page, an installed game opens, and others
    // go to the store.
    if (model.cellGameStatusAtIndexPath(indexPath) == "0")
        cell->addPlusMask(false);
    else if (canOpenAppwithUrlScheme(model.cellGameUrlSchemeAtIndexPath(indexPath)))
        cell->setMasksViewHidden();
    else
        cell->addPlusMask(true);
    cell->setData(model.cellGameTitleAtIndexPath(indexPath));
    return cell;
}

void HomeViewController::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    // Whether the game can be opened is asked again at the tap, since it may have been installed
    // or removed after the cell was drawn.
    auto& model = pageModel();
    if (model.cellGameStatusAtIndexPath(indexPath) == "0") {
        auto page = Storyboards::instantiateAs<ZTGameInfoViewController>(
            Storyboards::kHome, ZTGameInfoViewController::kStoryboardIdentifier);
        if (!page)
            return;
        // Title and id are set before the push, so they are in place when the page comes on
        // screen.
        page->setTitleName(model.cellGameTitleAtIndexPath(indexPath));
        page->setGame_id(model.cellGameDownLoadIdAtIndexPath(indexPath));
        push(page);
        return;
    }
    const std::string scheme = model.cellGameUrlSchemeAtIndexPath(indexPath);
    if (canOpenAppwithUrlScheme(scheme))
        openGame(scheme);
    else
        openStore(model.cellGameAppIdAtIndexPath(indexPath));
}

// ---- taps

void HomeViewController::push(std::shared_ptr<ui::ViewController> screen)
{
    // Without a navigation controller or a screen the tap does nothing, so callers can pass an
    // instantiated scene on without checking it.
    if (auto nav = navigationController(); nav && screen)
        nav->pushViewController(std::move(screen), true);
}

void HomeViewController::pushSignIn()
{
    if (auto nav = navigationController())
        ZTNewLoginViewController::showSharedLoginView(*nav);
}

// Does not sign out, despite its name: a signed-in member goes to the user centre, anyone else to
// the sign-in screen. The avatar and the nickname both lead here.
void HomeViewController::quitLoginAction()
{
    if (isSignedIn())
        push(Storyboards::instantiate(Storyboards::kUserCenter, ZTUserCenterViewController::kStoryboardIdentifier));
    else
        pushSignIn();
}

// A signed-in member without the "is_setnick" flag is sent to choose a nickname before the column
// screen becomes reachable. The flag is read only after the sign-in test.
void HomeViewController::dashBoardClick()
{
    if (!isSignedIn())
        pushSignIn();
    else if (gBindedUser.flag("is_setnick"))
        push(Storyboards::instantiate(Storyboards::kHome, ZTColumnViewController::kStoryboardIdentifier));
    else
        push(Storyboards::instantiate(Storyboards::kHome, ZTNickChangeViewController::kStoryboardIdentifier));
}

// This screen is constructed directly, while the other tap targets come from storyboard scenes.
void HomeViewController::conceptClick()
{
    if (isSignedIn())
        push(std::make_shared<ZTStoreViewController>());
    else
        pushSignIn();
}

void HomeViewController::newsfeedClick()
{
    if (isSignedIn())
        push(Storyboards::instantiate(Storyboards::kNew, ZTNewsFeedViewController::kStoryboardIdentifier));
    else
        pushSignIn();
}

// The button is hidden while signed out, but the session can end while it shows. Such a tap only
// hides the button and opens nothing.
void HomeViewController::noticeClick()
{
    if (!isSignedIn()) {
        btnNotice_->setHidden(true);
        return;
    }
    // Drops the waiting icon at once; the next model change sets it again from isHaveNotice.
    btnNotice_->setImage(ui::Image::named(kNoticeImage), ui::ControlState::Normal);
    push(Storyboards::instantiate(Storyboards::kHome, ZTNoticeViewController::kStoryboardIdentifier));
}

// ---- appearance

void HomeViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Emptied first, so a second appearance without a disappearance between does not leave two
    // sets of observers and show each failure twice.
    shownObservers_.clear();
    shownObservers_.push_back(center.addObserver(std::string(ZTBaseRequest::kRequestFailureNotification),
                                                 [weak](const fnd::Notification&) {
                                                     auto self = weak.lock();
                                                     if (!self)
                                                         return;
                                                     // A failed request may belong to a pull-down, so the
                                                     // header is released before the message.
                                                     // isChangeView_ picks the text: it is true after a
                                                     // child screen was added, until a valid check or a
                                                     // finished silent sign-in resets it.
                                                     self->endRefresh();
                                                     QX::showSuccess(self->isChangeView_ ? kReloginText
                                                                                         : kLoadFailedText,
                                                                     self->view());
                                                 }));
    // Both events only release the pull-down header, so they share one handler.
    for (std::string_view name : {ZTBaseRequest::kNetworkIsAvailableNotification,
                                  ZTHomePageClient::kRefreshEndNotification})
        shownObservers_.push_back(center.addObserver(std::string(name), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->endRefresh();
        }));
    PartnerBar::showLightStatusBar();
}

void HomeViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The swipe-back gesture belongs to the navigation controller, not to this page, so
    // viewWillDisappear must turn it on again for the screens that follow.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void HomeViewController::viewWillDisappear(bool animated)
{
    // From here on request failures show no message on this page, as they may come from the screen
    // now in front.
    shownObservers_.clear();
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
    BaseViewController::viewWillDisappear(animated);
}

void HomeViewController::externTouchMethod(const ui::TouchSet&) { view()->endEditing(true); }

// The child is recorded by the base class first, then its view is added, and only then is it told
// that the move is complete. The flag set last makes a later request failure show the
// sign-in-again text.
void HomeViewController::addChildViewController(std::shared_ptr<ui::ViewController> child)
{
    BaseViewController::addChildViewController(child);
    view()->addSubview(child->view());
    child->didMoveToParentViewController(this);
    isChangeView_ = true;
}

void registerHomeScreen()
{
    Storyboards::registerScene<HomeViewController>(Storyboards::kHome, HomeViewController::kStoryboardIdentifier);
}
