#include "app/shell/TabBarViewController.h"

#include "app/service/client/ZTNoticeClient.h"
#include "app/service/entity/ZTMyMessageEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/MessagesTab.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/Storyboards.h"
#include "app/shell/UITabBar+badge.h"
#include "app/shell/placeholders/TabPlaceholders.h"

#include "platform/foundation/Log.h"
#include "app/shell/categories/NSDictionary+Log.h"
#include "platform/foundation/JsonFull.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"

#include <string>

namespace {

struct TabSpec {
    const char* title;
    const char* image;
    const char* selectedImage;
};

constexpr TabSpec kTabs[] = {
    {"首页", "home.png", "home_pressed.png"},
    {"社区", "community.png", "community_pressed.png"},
    {"商城", "store.png", "store_pressed.png"},
    {"消息", "news", "news_pressed"},
};

} // namespace

TabBarViewController::~TabBarViewController()
{
    if (pollTimer_)
        pollTimer_->invalidate();
}

void TabBarViewController::viewDidLoad()
{
    ui::TabBarController::viewDidLoad();
    tabBar()->setBackgroundColor(ui::Color::white());
    tabBar()->setTranslucent(false);
    configurationTabBarController();

    // The timer holds the controller weakly and is ended with it; the first
    // request goes out at once.
    std::weak_ptr<TabBarViewController> weak = sharedAs<TabBarViewController>();
    pollTimer_ = fnd::Timer::scheduled(
        kPollInterval, true,
        [weak](fnd::Timer& timer) {
            auto self = weak.lock();
            if (!self) {
                timer.invalidate();
                return;
            }
            self->getMessageStatus();
        },
        0.0);
}

void TabBarViewController::configurationTabBarController()
{
    noticeVC_ = Storyboards::instantiate(Storyboards::kHome, TabPlaceholders::kNotice);

    std::vector<std::shared_ptr<ui::ViewController>> screens = {
        CodeScreens::make(TabPlaceholders::kHotTopics),
        Storyboards::instantiate(Storyboards::kHome, TabPlaceholders::kColumn),
        CodeScreens::make(ScreenPlaceholders::kStoreHome),
        noticeVC_,
    };

    auto self = sharedAs<ui::ViewController>();
    ui::BarTextAttributes selected;
    selected.color = ui::Color::rgb(0, 183, 241);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const TabSpec& spec = kTabs[i];
        auto item = ui::TabBarItem::make(spec.title, ui::Image::named(spec.image), ui::Image::named(spec.selectedImage));
        item->setTitleTextAttributes(selected, ui::ControlState::Selected);
        screens[i]->setTabBarItem(item);
        if (auto base = std::dynamic_pointer_cast<BaseViewController>(screens[i]))
            base->setParentVC(self);
    }
    setViewControllers(screens);
    // The swipe loads each screen's view: only once it is a tab, so that its
    // lists end above the tab bar.
    for (const auto& screen : screens)
        if (auto base = std::dynamic_pointer_cast<BaseViewController>(screen))
            base->addShowSiedslipGesture();

    auto& layer = view()->layer();
    layer.shadowColor = ui::Color::black();
    layer.shadowOffset = {-15, 0};
    layer.shadowOpacity = 0.1;
    layer.shadowRadius = 10;
}

void TabBarViewController::getMessageStatus()
{
    std::weak_ptr<TabBarViewController> weak = sharedAs<TabBarViewController>();
    ZTNoticeClient::requestUnreadMessageSuccess(
        [weak](std::shared_ptr<ZTMyMessageEntity> record) {
            auto self = weak.lock();
            if (!self || !record || record->messages.empty())
                return;
            TabBarBadge::showBadgeOnItemIndex(*self->tabBar(), kMessagesIndex);
            self->redPointIsShow_ = true;
        },
        [](const fnd::Error&) {});
}

void TabBarViewController::tabBarDidSelectItem(ui::TabBar& bar, ui::TabBarItem& item)
{
    ui::TabBarController::tabBarDidSelectItem(bar, item);
    const auto& items = bar.items();
    int index = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == &item)
            index = static_cast<int>(i);
    if (index != kMessagesIndex || !redPointIsShow_)
        return;
    if (auto messages = std::dynamic_pointer_cast<MessagesTab>(noticeVC_))
        messages->showMessagesAfresh();
    TabBarBadge::hideBadgeOnItemIndex(bar, kMessagesIndex);
    redPointIsShow_ = false;
    setAllMessageToRead();
}

void TabBarViewController::setAllMessageToRead()
{
    ZTNoticeClient::requestForSetMessageStatus(
        [](net::JsonValue reply) {
            if (reply)
                fnd::logInfo(NSDictionaryLog::descriptionWithLocale(*reply));
        },
        [](const fnd::Error&) {});
}
