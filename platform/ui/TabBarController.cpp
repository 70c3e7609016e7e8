#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/Transitions.h"

#include <algorithm>

namespace ui {

class TabBarController::Container : public LayoutContainerView {
public:
    explicit Container(std::weak_ptr<TabBarController> owner)
        : LayoutContainerView(Screen::main().bounds()), owner_(std::move(owner))
    {
    }
    void layoutSubviews() override
    {
        if (auto tabs = owner_.lock())
            tabs->layoutContent();
    }

private:
    std::weak_ptr<TabBarController> owner_;
};

TabBarController::TabBarController()
{
    Rect screen = Screen::main().bounds();
    tabBar_ = TabBar::make({0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight});
}

TabBarController::~TabBarController() = default;

void TabBarController::loadView()
{
    auto container = std::make_shared<Container>(std::static_pointer_cast<TabBarController>(shared_from_this()));
    container->setBackgroundColor(Color::white());
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(container);
}

void TabBarController::viewDidLoad()
{
    auto self = std::static_pointer_cast<TabBarController>(shared_from_this());
    tabBar_->setDelegate(std::weak_ptr<TabBarDelegate>(self));
    auto v = view();
    if (auto sel = selectedViewController())
        v->addSubview(sel->view());
    v->addSubview(tabBar_);
    updateTabBarVisibility();
    layoutContent();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    auto& kids = childViewControllers();
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(kids.size()))
        return nullptr;
    return kids[static_cast<std::size_t>(selectedIndex_)];
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearanceForwarding() const
{
    auto sel = selectedViewController();
    if (sel && sel->isViewLoaded())
        return {sel};
    return {};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool)
{
    detail::flushTransitions();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    auto old = childViewControllers();
    auto from = selectedViewController();
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    for (auto& c : old)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
            c->willMoveToParentViewController(nullptr);
    std::vector<std::shared_ptr<ViewController>> added;
    for (auto& c : controllers)
        if (std::find(old.begin(), old.end(), c) == old.end()) {
            c->willMoveToParentViewController(this);
            c->setParentLink(self);
            added.push_back(c);
        }
    mutableChildren() = controllers;
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : controllers)
        items.push_back(c->tabBarItem());
    tabBar_->setItems(std::move(items));
    // Keep the selected screen when it stays; else the first.
    auto it = std::find(controllers.begin(), controllers.end(), from);
    selectedIndex_ = controllers.empty() ? -1
                     : it != controllers.end() ? static_cast<int>(it - controllers.begin())
                                               : 0;
    auto to = selectedViewController();
    show(from, to);
    for (auto& c : old)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            if (auto cv = c->viewIfLoaded(); cv && isViewLoaded() && cv->superviewPointer() == viewIfLoaded().get())
                cv->removeFromSuperview();
            c->setParentLink(nullptr);
            c->didMoveToParentViewController(nullptr);
        }
    for (auto& c : added)
        c->didMoveToParentViewController(this);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller)
{
    auto& kids = childViewControllers();
    auto it = std::find(kids.begin(), kids.end(), controller);
    if (it != kids.end())
        setSelectedIndex(static_cast<int>(it - kids.begin()));
}

void TabBarController::setSelectedIndex(int index)
{
    auto& kids = childViewControllers();
    if (index < 0 || index >= static_cast<int>(kids.size()))
        return;
    detail::flushTransitions();
    auto from = selectedViewController();
    selectedIndex_ = index;
    auto to = selectedViewController();
    show(from, to);
}

void TabBarController::show(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to)
{
    tabBar_->setSelectedItem(to ? to->tabBarItem() : nullptr);
    auto v = viewIfLoaded();
    if (!v || from == to) {
        updateTabBarVisibility();
        return;
    }
    auto state = appearanceState();
    bool shown = state == AppearanceState::Appeared || state == AppearanceState::Appearing;
    if (to)
        to->loadViewIfNeeded();
    if (shown) {
        if (from)
            from->beginAppearanceTransition(false, false);
        if (to)
            to->beginAppearanceTransition(true, false);
    }
    if (to) {
        auto tv = to->view();
        v->insertSubviewBelow(tv, tabBar_.get());
    }
    if (from)
        if (auto fv = from->viewIfLoaded(); fv && fv->superviewPointer() == v.get())
            fv->removeFromSuperview();
    updateTabBarVisibility();
    layoutContent();
    if (shown) {
        if (from)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
    }
}

void TabBarController::tabBarDidSelectItem(TabBar&, TabBarItem& item)
{
    auto& items = tabBar_->items();
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.get() == &item; });
    if (it == items.end())
        return;
    auto index = static_cast<std::size_t>(it - items.begin());
    auto& kids = childViewControllers();
    if (index >= kids.size())
        return;
    auto target = kids[index];
    auto d = delegate_.lock();
    if (d && !d->shouldSelectViewController(*this, *target)) {
        auto current = selectedViewController();
        tabBar_->setSelectedItem(current ? current->tabBarItem() : nullptr);
        return;
    }
    setSelectedIndex(static_cast<int>(index));
    if (d)
        d->didSelectViewController(*this, *target);
}

void TabBarController::updateTabBarVisibility()
{
    bool hide = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        auto& stack = nav->viewControllers();
        hide = std::any_of(stack.begin(), stack.end(), [](const auto& c) { return c->hidesBottomBarWhenPushed(); });
    }
    tabBar_->setHidden(hide);
    layoutContent();
}

Rect TabBarController::contentFrame() const
{
    auto v = viewIfLoaded();
    Rect b = v ? v->bounds() : Screen::main().bounds();
    if (tabBar_->isHidden() || tabBar_->isTranslucent())
        return b;
    return {b.x(), b.y(), b.width(), std::max(0.0, b.height() - TabBar::kHeight)};
}

void TabBarController::layoutContent()
{
    auto v = viewIfLoaded();
    if (!v)
        return;
    Rect b = v->bounds();
    tabBar_->setFrame({0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight});
    if (auto sel = selectedViewController())
        if (auto sv = sel->viewIfLoaded(); sv && sv->superviewPointer() == v.get())
            sv->setFrame(contentFrame());
    v->bringSubviewToFront(tabBar_.get());
}

} // namespace ui
