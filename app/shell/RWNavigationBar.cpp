#include "app/shell/RWNavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

RWNavigationBar::RWNavigationBar() : RWNavigationBar(ui::Rect{}) {}

RWNavigationBar::RWNavigationBar(const ui::Rect& frame) : ui::NavigationBar(frame) {}

RWNavigationBar::~RWNavigationBar() = default;

std::shared_ptr<RWNavigationBar> RWNavigationBar::make() { return make(ui::Rect{}); }

std::shared_ptr<RWNavigationBar> RWNavigationBar::make(const ui::Rect& frame)
{
    auto bar = std::make_shared<RWNavigationBar>(frame);
    bar->setUp();
    return bar;
}

void RWNavigationBar::setUp()
{
    showBackItem_ = true;
    if (!topItem()) {
        navigationItem_ = std::make_shared<ui::NavigationItem>("");
        pushNavigationItem(navigationItem_, false);
    }
    backButton_ = ui::Button::make(ui::ButtonType::Custom);
    backButton_->setFrame({0, 0, kBackButtonSide, kBackButtonSide});
    backButton_->setImage(ui::Image::named(kBackImage), ui::ControlState::Normal);
    backButton_->setImageEdgeInsets({0, -18, 0, 18});
    // The bar owns the item that owns the button, so the bar outlives its target use.
    backButton_->addTarget(this, &RWNavigationBar::backAction, ui::ControlEvent::TouchUpInside);
    leftItems_ = {ui::BarButtonItem::withCustomView(backButton_)};
    navigationItem_->setLeftBarButtonItems(leftItems_, false);
}

void RWNavigationBar::setLeftItem(std::shared_ptr<ui::BarButtonItem> item)
{
    leftItem_ = std::move(item);
    if (navigationItem_)
        navigationItem_->setLeftBarButtonItem(leftItem_, false);
}

void RWNavigationBar::setLeftItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items)
{
    leftItems_ = std::move(items);
    if (navigationItem_)
        navigationItem_->setLeftBarButtonItems(leftItems_, false);
}

void RWNavigationBar::setTitleView(std::shared_ptr<ui::View> view)
{
    titleView_ = std::move(view);
    if (navigationItem_)
        navigationItem_->setTitleView(titleView_);
}

void RWNavigationBar::setRightItem(std::shared_ptr<ui::BarButtonItem> item)
{
    rightItem_ = std::move(item);
    if (navigationItem_)
        navigationItem_->setRightBarButtonItem(rightItem_, false);
}

void RWNavigationBar::setRightItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items)
{
    rightItems_ = std::move(items);
    if (navigationItem_)
        navigationItem_->setRightBarButtonItems(rightItems_, false);
}

void RWNavigationBar::setTitle(std::string title)
{
    title_ = std::move(title);
    if (navigationItem_)
        navigationItem_->setTitle(title_);
}

void RWNavigationBar::backAction()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void RWNavigationBar::layoutSubviews()
{
    ui::NavigationBar::layoutSubviews();
    const double shift = (bounds().height() - kHeight) / 2;
    auto top = topItem();
    if (shift <= 0 || !top)
        return;
    // The base centres the items in the whole bar; move them into its lowest 44 points.
    auto lower = [&](const std::shared_ptr<ui::View>& v) {
        if (v && v->superviewPointer() == this) {
            auto f = v->frame();
            v->setFrame({f.x(), f.y() + shift, f.width(), f.height()});
        }
    };
    for (auto* list : {&top->leftBarButtonItems(), &top->rightBarButtonItems()})
        for (auto& item : *list)
            if (!item->isSpace())
                lower(item->view());
    lower(top->titleView() ? top->titleView() : std::static_pointer_cast<ui::View>(titleLabel()));
    lower(backButton());
}
