#include "app/shell/ScreenPlaceholders.h"

#include "app/orders/RWPayFunction.h"
#include "app/shell/CodeScreens.h"

#include "platform/ui/NavigationController.h"

PlaceholderStoreHome::PlaceholderStoreHome() : PlaceholderScreen(std::string(ScreenPlaceholders::kStoreHome)) {}

void PlaceholderStoreHome::createUI()
{
    PlaceholderScreen::createUI();
    showUserCenterBtn();
}

void PlaceholderStoreHome::viewDidLoad()
{
    PlaceholderScreen::viewDidLoad();
    std::weak_ptr<PlaceholderStoreHome> weak = sharedAs<PlaceholderStoreHome>();
    paySuccessObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(RWPayFunction::kPaySuccessNotification), [weak](const fnd::Notification&) {
            auto self = weak.lock();
            if (!self)
                return;
            if (auto nav = self->navigationController())
                nav->pushViewController(CodeScreens::make(ScreenPlaceholders::kOrdersList), false);
        });
}

void registerScreenPlaceholders()
{
    CodeScreens::registerClass<PlaceholderStoreHome>(ScreenPlaceholders::kStoreHome);
}
